// The settings file as found on disk. LoadIni must either take the lines or
// throw EIniError naming a line of the file; what it took must save and load
// back unchanged.

#include "core/settings.h"
#include "fuzz/fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The settings file of this process's folder, made once.
const std::string& NameIni() {
    static const std::string Name = fuzz::SetUpProgramFolder("settings").Paths.NameIni;
    return Name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    NameIni();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    const std::string& Ini = NameIni();
    fuzz::PutFile(Ini, Bytes);
    TSettings Settings;
    try {
        LoadIni(Ini, Settings);
    } catch (const EIniError& E) {
        // Lines end at CR LF, LF or a lone CR.
        std::size_t Lines = 1;
        for (std::size_t I = 0; I < Bytes.size(); ++I)
            Lines += Bytes[I] == '\n' ||
                     (Bytes[I] == '\r' && (I + 1 == Bytes.size() || Bytes[I + 1] != '\n'));
        fuzz::Require(E.FileName == Ini && E.Line >= 1 &&
                      static_cast<std::size_t>(E.Line) <= Lines);
        return 0;
    }
    const TSettings Loaded = Settings;
    SaveIni(Ini, Settings);
    Settings.IntervalH = Settings.IntervalJ = -7;
    Settings.FlashH = !Settings.FlashH;
    Settings.VisibleJ = !Settings.VisibleJ;
    LoadIni(Ini, Settings);
    fuzz::Require(Settings == Loaded);
    return 0;
}
