#pragma once
// A private program folder for one fuzzing process. It lies on /dev/shm when
// that exists, so the readers' files and the saves' fsync cost next to nothing,
// and it is removed when the process ends normally.

#include "core/startup.h"
#include "lib/messages.h"
#include "lib/paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

inline std::filesystem::path& Folder() {
    static std::filesystem::path Dir;
    return Dir;
}

// Sets up the folder and returns the planner's files inside it; messages go
// nowhere.
inline TPlannerFolder SetUpProgramFolder(const char* Tag) {
    namespace fs = std::filesystem;
    std::error_code Ec;
    fs::path Base = "/dev/shm";
    if (!fs::is_directory(Base, Ec) || ::access(Base.c_str(), W_OK) != 0)
        Base = fs::temp_directory_path();
    Folder() = Base / ("tempra-fuzz-" + std::string(Tag) + "-" + std::to_string(::getpid()));
    fs::remove_all(Folder(), Ec);
    fs::create_directories(Folder());
    std::atexit([] {
        std::error_code E;
        std::filesystem::remove_all(Folder(), E);
    });
    SetMessageSink([](TMsgDlgType, const std::string&) {});
    return OpenPlannerFolder((Folder() / "Tempra").string());
}

// Puts Bytes under an ANSI name, replacing whatever stood there.
inline void PutFile(const std::string& AnsiName, const std::string& Bytes) {
    std::error_code Ec;
    std::filesystem::remove_all(NativeName(AnsiName), Ec);
    std::ofstream(NativeName(AnsiName), std::ios::binary | std::ios::trunc) << Bytes;
}

inline std::string GetFile(const std::string& AnsiName) {
    std::ifstream In(NativeName(AnsiName), std::ios::binary | std::ios::ate);
    std::string Bytes(static_cast<std::size_t>(std::max<std::streamoff>(In.tellg(), 0)), '\0');
    In.seekg(0);
    In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return Bytes;
}

// Whole UTF-8 sequences only (their values unchecked).
inline bool ValidUtf8(const std::string& S) {
    std::size_t I = 0;
    while (I < S.size()) {
        const auto C = static_cast<unsigned char>(S[I]);
        const std::size_t N = C < 0x80         ? 1
                              : (C >> 5) == 6  ? 2
                              : (C >> 4) == 14 ? 3
                              : (C >> 3) == 30 ? 4
                                               : 0;
        if (N == 0 || I + N > S.size())
            return false;
        for (std::size_t K = 1; K < N; ++K)
            if ((static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80)
                return false;
        I += N;
    }
    return true;
}

// A broken property is a finding like a crash.
inline void Require(bool Ok) {
    if (!Ok)
        std::abort();
}

} // namespace fuzz
