#pragma once
// The accounts of a folder, address books and calendars: the non-secret
// part (the address and the user name) in "Tempra_accounts.ini" beside the
// data files; the
// password only in the desktop's Secret Service (sync/secretstore.h). A
// folder without the file has no account and behaves as before.
//
// The file, lines ended by CR LF, one section an account:
//   [CardDAV]
//   URL=https://dav.example.org/
//   USER=ivan
//   [CalDAV]
//   URL=https://dav.example.org/
//   USER=ivan
//   CALENDAR=https://dav.example.org/ivan/tasks/
// CALENDAR names which of the calendars discovery finds is the account's;
// it is only ever matched against what the server names, never asked for
// on the file's word.

#include <cstddef>
#include <string>
#include <vector>

inline constexpr const char* AccountsFileName = "Tempra_accounts.ini";
// Far above what a handful of accounts takes.
constexpr std::size_t AccountsFileLimit = 64u << 10;
constexpr std::size_t AccountsMax = 16;
constexpr std::size_t AccountUrlMax = 2048;
constexpr std::size_t AccountUserMax = 256;

enum class TAccountKind { CardDav, CalDav };

struct TAccount {
    std::string Url;
    std::string User;
    TAccountKind Kind = TAccountKind::CardDav;
    std::string Calendar{}; // CalDAV only
    bool operator==(const TAccount&) const = default;
};

// Why Url cannot be an account's address, empty when it can: http or https
// with a host, no user or password inside it, no fragment, printable ASCII.
// Plain http only to this machine (127.0.0.1, ::1, localhost): elsewhere the
// password would cross the network in the clear.
std::string AccountUrlProblem(const std::string& Url);
std::string AccountUserProblem(const std::string& User);

// "CardDAV" or "CalDAV", as the file and the account list name it.
const char* AccountKindName(TAccountKind Kind);

// The file's accounts. Throws std::runtime_error with the reason (in
// Russian, without the file's name) when the bytes are not such a file.
std::vector<TAccount> ParseAccounts(const std::string& Bytes);
std::string AccountsImage(const std::vector<TAccount>& Accounts);
