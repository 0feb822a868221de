#pragma once
// The address-book commands of tempra-exchange: "account add|list|remove"
// and "sync". Needs a QCoreApplication (the network and the Secret Service
// answer on its event loop).

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Whether Args (without the program's name) is one of these commands.
bool IsSyncCommand(const std::vector<std::string>& Args);

// Runs it; the exit codes are tempra-exchange's: 0 done, 2 failed and
// nothing written (one line on Err with the reason), 3 saved but a step
// after the commit failed.
int RunSyncCommand(const std::vector<std::string>& Args, const std::filesystem::path& DefaultFolder,
                   std::ostream& Out, std::ostream& Err);
