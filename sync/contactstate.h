#pragma once
// "Contacts.Dat": what the address-book sync remembers between runs, saved
// in the same transaction as the data files. Per address book its listing
// (the sync-token or ctag, each card's href, ETag, UID and the birthday it
// held); per birthday that came from a contact its link: the record's slot,
// the contact's values last seen, and the record as the sync left it, by
// which the record is found again after the list window has moved it.
//
// The file, lines ended by LF, fields by TAB, each field with "%", TAB,
// CR, LF and other control bytes written as %XX:
//   TEMPRA-CONTACTS 1
//   RUN   <account> <unix time> <outcome>
//   BOOK  <account> <book> <1: sync-collection, 0: ctag> <sync-token> <ctag>
//   CARD  <book> <href> <etag> <uid> <F full | Y no year | N none> <name> <y> <m> <d>
//   LINK  <account> <book> <href> <etag> <slot or -1> <seen name> <y> <m> <d>
//         <left name> <y> <m> <d>
//   END
// A link with slot -1 is a record deleted here whose contact stays.

#include "core/datafiles.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr const char* ContactStateFileName = "Contacts.Dat";
constexpr std::size_t ContactStateLimit = 32u << 20;

enum class TCardKind : char { Full = 'F', NoYear = 'Y', None = 'N' };

// A card as far as the planner cares: its birthday's person, the name cut
// to what a record holds.
struct TCardSeen {
    std::string ETag, Uid;
    TCardKind Kind = TCardKind::None;
    TBirthday Person; // Year 0 for NoYear
    bool operator==(const TCardSeen&) const = default;
};

struct TBookState {
    std::string Account, Url;
    bool SyncCollection = false;
    std::string SyncToken, CTag;
    std::map<std::string, TCardSeen> Cards; // by href
    bool operator==(const TBookState&) const = default;
};

struct TContactLink {
    std::string Account, Book, Href, ETag;
    int Slot = -1;
    TBirthday Seen; // the contact's values at the last sync
    TBirthday Left; // the record as the last sync left it
    bool operator==(const TContactLink&) const = default;
};

struct TSyncRun {
    std::string Account;
    int64_t Time = 0;
    std::string Outcome;
    bool operator==(const TSyncRun&) const = default;
};

struct TContactState {
    std::vector<TSyncRun> Runs;
    std::vector<TBookState> Books;
    std::vector<TContactLink> Links;
    bool Empty() const { return Runs.empty() && Books.empty() && Links.empty(); }
    bool operator==(const TContactState&) const = default;
};

// Throws std::runtime_error with the reason (line number and what is wrong)
// when Bytes are not such a file. Every book named by a card or link must
// have its BOOK line, every slot be -1..499, no two links share a slot.
TContactState ParseContactState(const std::string& Bytes);
std::string ContactStateImage(const TContactState& State);

// Forgets everything of Account.
void DropAccount(TContactState& State, const std::string& Account);
