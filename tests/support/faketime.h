#pragma once
// libfaketime, preloaded directly. The faketime wrapper command keeps a named
// semaphore per process id and leaves it behind when its process is killed,
// so a later run that gets the same id fails ("sem_open: File exists").

#include <filesystem>
#include <string>

// The library's path, or empty when libfaketime is not installed.
inline std::string FakeTimeLibrary() {
    for (const char* P :
         {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
          "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
          "/usr/lib/faketime/libfaketime.so.1", "/usr/local/lib/faketime/libfaketime.so.1"})
        if (std::filesystem::exists(P))
            return P;
    return {};
}
