#pragma once
// Whole files and whole folders, for tests that prove what was (not) written.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

inline std::string ReadAll(const std::filesystem::path& P) {
    std::ifstream In(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

inline void WriteAll(const std::filesystem::path& P, const std::string& Bytes) {
    std::ofstream Out(P, std::ios::binary);
    Out << Bytes;
}

// Every entry of a folder by name: the file's bytes, or "<dir>" for a folder.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& Dir) {
    std::map<std::string, std::string> Out;
    for (const auto& E : std::filesystem::directory_iterator(Dir))
        Out[E.path().filename().string()] =
            E.is_directory() ? std::string("<dir>") : ReadAll(E.path());
    return Out;
}

// As FolderContents, with each entry's time: "nothing written" is equality
// of two snapshots.
inline std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>
FolderSnapshot(const std::filesystem::path& Dir) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Out;
    for (const auto& E : std::filesystem::directory_iterator(Dir))
        Out[E.path().filename().string()] = {E.is_directory() ? std::string("<dir>")
                                                              : ReadAll(E.path()),
                                             std::filesystem::last_write_time(E.path())};
    return Out;
}
