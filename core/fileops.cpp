/*
 * File-system helpers for a save: the folder of a name, the real file a name leads to, temporary
 * names beside a target, and flushing a folder's entries to disk. TempNameFor and IsTempOf share
 * the pattern "<target>.~<pid>-<number>", so leftovers can be recognized by name.
 */
#include "core/fileops.h"

#include "core/inouterror.h"
#include "lib/paths.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <system_error>

namespace fileops {

std::filesystem::path FolderOf(const std::filesystem::path& Name) {
    auto Folder = Name.parent_path();
    return Folder.empty() ? std::filesystem::path(".") : Folder;
}

// A dangling symbolic link throws instead of being written through; when canonicalizing fails, the
// unresolved absolute path is returned.
std::filesystem::path RealTarget(const std::string& AnsiName) {
    const auto Name = NativeName(AnsiName);
    std::error_code Ec;
    const auto St = std::filesystem::symlink_status(Name, Ec);
    if (!Ec && std::filesystem::is_symlink(St) && !std::filesystem::exists(Name, Ec))
        throw EInOutError(AnsiName, "символическая ссылка указывает на несуществующий файл");
    // Links in the folders above are resolved too, so that the journal and
    // its readers name every file the same way.
    auto Real = std::filesystem::weakly_canonical(Name, Ec);
    return Ec ? std::filesystem::absolute(Name) : Real;
}

// The first attempt uses a per-process counter, e.g. pid 42 on its third name gives ".~42-3";
// retries draw a random number from 1 to 10^12 so a clash is not simply repeated.
std::filesystem::path TempNameFor(const std::filesystem::path& Target, unsigned Attempt) {
    static unsigned Counter = 0;
    auto Name = Target;
    std::uint64_t Number = ++Counter;
    if (Attempt > 0) {
        static std::random_device Device;
        Number = (std::uint64_t{Device()} << 32 | Device()) % 1000000000000u + 1;
    }
    Name += ".~" + std::to_string(::getpid()) + "-" + std::to_string(Number);
    return Name;
}

// The rest must be digits, one dash, digits, each side non-empty: "X.~42-7" matches, while
// "X.~42-" and "X.~4-2-1" do not.
bool IsTempOf(const std::string& Entry, const std::string& Target) {
    const std::string Prefix = Target + ".~";
    if (Entry.compare(0, Prefix.size(), Prefix) != 0)
        return false;
    const std::string Rest = Entry.substr(Prefix.size());
    const auto Dash = Rest.find('-');
    return Dash != std::string::npos && Dash != 0 && Dash + 1 != Rest.size() &&
           Rest.find_first_not_of("0123456789-") == std::string::npos &&
           Rest.find('-', Dash + 1) == std::string::npos;
}

int SyncFolder(const std::filesystem::path& Folder) {
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return errno;
    int R = ::fsync(Fd) == 0 ? 0 : errno;
    ::close(Fd);
    // File systems that cannot sync a directory count as success.
    if (R == EINVAL || R == ENOTSUP || R == EROFS)
        R = 0;
    return R;
}

} // namespace fileops
