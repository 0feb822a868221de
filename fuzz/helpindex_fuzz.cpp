// The help index and a topic file as found on disk. The parser must keep the
// topic list consistent with the entries; reading the same bytes from a file
// must give the same index; a topic file reads as text without CR.

#include "core/helpindex.h"
#include "fuzz/fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

bool SameEntry(const THelpFiles& A, const THelpFiles& B) {
    return A.Topic == B.Topic && A.FileName == B.FileName && A.TypeT == B.TypeT &&
           A.Number == B.Number && A.WindowWidth == B.WindowWidth && A.FontName == B.FontName &&
           A.FontColor == B.FontColor && A.FontSize == B.FontSize && A.FontStyle == B.FontStyle &&
           A.WinStyle == B.WinStyle;
}

// The program paths of this process's folder, with its help folder, made once.
const TProgramPaths& Paths() {
    static const TProgramPaths P = [] {
        const TProgramPaths Made = fuzz::SetUpProgramFolder("helpindex").Paths;
        std::filesystem::create_directories(NativeName(Made.PathApp + "help"));
        return Made;
    }();
    return P;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Paths();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    const TProgramPaths& P = Paths();
    auto Index = std::make_unique<THelpIndex>();
    ParseHelpIndex(Bytes, *Index);
    fuzz::Require(Index->State == THelpIndexState::Read ||
                  Index->State == THelpIndexState::Stopped);
    fuzz::Require(Index->Items.size() <= MaxHelpFiles + 1);
    if (Index->State == THelpIndexState::Stopped)
        fuzz::Require(Index->Items.empty());
    for (std::size_t K = 0; K < Index->Items.size(); ++K) {
        const THelpFiles& E = Index->HelpFiles[Index->PosItem[K]];
        fuzz::Require(Index->Items[K] == E.Topic && !E.Topic.empty() && E.TypeT == 1);
        fuzz::Require(K == 0 || Index->PosItem[K] > Index->PosItem[K - 1]);
    }

    // Only a short prefix decides the file path, to keep the files small.
    if (Size > 0 && Data[0] == '[') {
        fuzz::PutFile(P.HelpPro, Bytes);
        const auto FromFile = std::make_unique<THelpIndex>(ReadHelpIndex(P.HelpPro));
        fuzz::Require(FromFile->State == Index->State && FromFile->Items == Index->Items);
        for (int I = 0; I <= MaxHelpFiles; ++I)
            fuzz::Require(SameEntry(FromFile->HelpFiles[I], Index->HelpFiles[I]));
    }

    THelpFiles Entry;
    Entry.FileName = "topic.txt";
    fuzz::PutFile(HelpTopicName(P.PathApp, Entry), Bytes);
    std::string Text, Error;
    fuzz::Require(ReadHelpTopic(P.PathApp, HelpTopicName(P.PathApp, Entry), Text, Error));
    fuzz::Require(Error.empty() && Text.find('\r') == std::string::npos && Text.size() <= Size);
    return 0;
}
