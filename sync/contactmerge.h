#pragma once
// The merge of an account's address books into the birthday list, property
// by property (the name, the date) against the contact's values last seen.
// Pure: the records, the links and the server's view in, the new records,
// links and the lines for the user out.

#include "core/datafiles.h"
#include "sync/contactstate.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

struct TMergeCounts {
    int Added = 0, Changed = 0, Removed = 0, Conflicts = 0, NoRoom = 0, Kept = 0;
};

struct TMergeResult {
    TBirthdays Birthdays;
    TBirthdayPictures Pictures;
    std::vector<TContactLink> Links; // all accounts' links, slots as found now
    std::vector<std::string> Lines;  // one a change, conflict or thing left
    TMergeCounts Counts;
};

// Finds each link's record again: in its slot, else in the one slot that
// holds what the sync left there, else the record edited in its slot, under
// its name, or the one record left with its date. A link whose record is
// gone gets slot -1.
std::vector<TContactLink> LocateLinks(const TBirthdays& Birthdays,
                                      const std::vector<TContactLink>& Links);

// Books: the account's address books as the server holds them now (with
// every card). Links: every account's links, as LocateLinks found them.
// Fresh: the cards (book, href) read from the server this time; a card left
// out because its person stands already is named only then.
using TCardKeys = std::set<std::pair<std::string, std::string>>;
TMergeResult MergeContacts(const TBirthdays& Birthdays, const TBirthdayPictures& Pictures,
                           const std::vector<TContactLink>& Links, const std::string& Account,
                           const std::vector<TBookState>& Books, const TCardKeys& Fresh);

// "15.03.1985" ("15.03" without a year, or year 0: a card without one).
std::string PersonDateText(const TBirthday& P, bool NoYear = false);
