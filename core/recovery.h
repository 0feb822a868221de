#pragma once
// Finishing what a save cut short by a crash left in a folder.

#include <filesystem>
#include <string>
#include <vector>

// Under the folder's lock only: completes a committed journal in Folder and
// removes what interrupted saves of the named files left behind. The journal
// may name only AnsiNames' bare names and their temporary names; any other
// journal (a path, a name outside the set, damaged, too large) is refused
// with EInOutError naming it, and nothing is renamed or removed.
void RecoverFiles(const std::filesystem::path& Folder, const std::vector<std::string>& AnsiNames);
