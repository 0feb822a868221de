#pragma once
// Account passwords in the desktop's Secret Service (GNOME Keyring, KWallet)
// through QtKeychain, never anywhere else: no file, log, argument or error
// text ever holds one. Each call waits for its answer on a local event loop
// (a QCoreApplication must exist).

#include "sync/accounts.h"

#include <optional>
#include <string>

// The reason, in Russian, when the store did not take the password; empty
// when it did.
std::string StorePassword(const TAccount& Account, const std::string& Password);
// The account's password; nullopt with Problem set when it cannot be had.
std::optional<std::string> ReadPassword(const TAccount& Account, std::string& Problem);
// Empty when removed (or there was none).
std::string ForgetPassword(const TAccount& Account);
