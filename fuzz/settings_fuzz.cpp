// The settings file as found on disk. LoadIni must either take the lines or
// throw EIniError naming a line of the file; what it took must save and load
// back unchanged.

#include "fuzz/fuzz_folder.h"
#include "core/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

namespace {

auto Settings() {
    return std::make_tuple(IntervalH, IntervalJ, FlashH, FlashJ, VisibleH, VisibleJ);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SetUpProgramFolder("settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    fuzz::PutFile(NameIni, Bytes);
    SetIniDefaults();
    try {
        LoadIni();
    } catch (const EIniError& E) {
        // Lines end at CR LF, LF or a lone CR.
        std::size_t Lines = 1;
        for (std::size_t I = 0; I < Bytes.size(); ++I)
            Lines += Bytes[I] == '\n' ||
                     (Bytes[I] == '\r' && (I + 1 == Bytes.size() || Bytes[I + 1] != '\n'));
        fuzz::Require(E.FileName == NameIni && E.Line >= 1 &&
                      static_cast<std::size_t>(E.Line) <= Lines);
        return 0;
    }
    const auto Loaded = Settings();
    SaveIni();
    IntervalH = IntervalJ = -7;
    FlashH = !FlashH;
    VisibleJ = !VisibleJ;
    LoadIni();
    fuzz::Require(Settings() == Loaded);
    return 0;
}
