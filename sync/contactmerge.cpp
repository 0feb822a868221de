/*
 * A two-way merge between the birthday list, a fixed array of SlotCount slots, and the
 * address-book cards of one account. Each TContactLink ties a card (book, href) to a slot and
 * keeps Seen, the card as last synced, and Left, the record as last left. LocateLinks moves each
 * link's Slot to where its record now stands, or to -1. MergeContacts then drops links whose book
 * or card has gone and merges name and date against Seen. It brings back contacts deleted here but
 * edited there, and adds cards no link holds into free slots. Every outcome also produces a
 * Russian report line and a count.
 */
#include "sync/contactmerge.h"

#include "lib/printable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

bool SameDate(const TBirthday& A, const TBirthday& B) {
    return A.Year == B.Year && A.Month == B.Month && A.Day == B.Day;
}

bool SamePerson(const TBirthday& A, const TBirthday& B) {
    return A.Name == B.Name && SameDate(A, B);
}

// A free slot has no name and month 0. A nameless record that has a date is not free.
bool FreeSlot(const TBirthday& R) {
    return R.Name.empty() && R.Month == 0;
}

std::string Who(const TBirthday& P) {
    return (P.Name.empty() ? std::string("(без имени)") : Printable(P.Name)) + ", " +
           PersonDateText(P);
}

} // namespace

// Year 0 means a date without a year. Day 5, Month 3, Year 1980 gives "05.03.1980", and Year 0
// gives "05.03".
std::string PersonDateText(const TBirthday& P, bool NoYear) {
    char Buf[32];
    if (NoYear || P.Year == 0)
        std::snprintf(Buf, sizeof Buf, "%02u.%02u", P.Day, P.Month);
    else
        std::snprintf(Buf, sizeof Buf, "%02u.%02u.%u", P.Day, P.Month, P.Year);
    return Buf;
}

// Five passes run from the strictest match to the loosest. Each claimed slot goes to one link
// only, and a link found in an early pass is never moved by a later one. Links with Slot -1
// (deleted here) stay -1 in every pass.
std::vector<TContactLink> LocateLinks(const TBirthdays& Birthdays,
                                      const std::vector<TContactLink>& Links) {
    std::vector<TContactLink> Out = Links;
    std::vector<bool> Claimed(SlotCount, false), Found(Links.size(), false);
    const auto Claim = [&](std::size_t L, std::size_t Slot) {
        Out[L].Slot = static_cast<int>(Slot);
        Claimed[Slot] = Found[L] = true;
    };
    // In its own slot, as left.
    for (std::size_t L = 0; L < Out.size(); ++L) {
        const int S = Links[L].Slot;
        if (S >= 0 && !Claimed[S] && SamePerson(Birthdays[S], Links[L].Left))
            Claim(L, static_cast<std::size_t>(S));
    }
    // Moved by a save of the list, unchanged.
    for (std::size_t L = 0; L < Out.size(); ++L)
        for (std::size_t S = 0; !Found[L] && Links[L].Slot >= 0 && S < SlotCount; ++S)
            if (!Claimed[S] && SamePerson(Birthdays[S], Links[L].Left))
                Claim(L, S);
    // Edited in its slot: the name or the date stayed.
    for (std::size_t L = 0; L < Out.size(); ++L) {
        const int S = Links[L].Slot;
        // A freed slot means the record was deleted here, so a slot that merely kept the link's
        // position does not count as an edit.
        if (Found[L] || S < 0 || Claimed[S] || FreeSlot(Birthdays[S]))
            continue;
        const TBirthday& R = Birthdays[S];
        if (R.Name == Links[L].Left.Name || SameDate(R, Links[L].Left))
            Claim(L, static_cast<std::size_t>(S));
    }
    // Edited and moved: found by its name.
    for (std::size_t L = 0; L < Out.size(); ++L)
        for (std::size_t S = 0; !Found[L] && Links[L].Slot >= 0 && S < SlotCount; ++S)
            if (!Claimed[S] && !Links[L].Left.Name.empty() &&
                Birthdays[S].Name == Links[L].Left.Name)
                Claim(L, S);
    // Renamed and moved (a save of the list packs its rows): found by its
    // date, when no other record left has that date.
    for (std::size_t L = 0; L < Out.size(); ++L) {
        // A link whose record was left without a date has nothing to search by here.
        if (Found[L] || Links[L].Slot < 0 || Links[L].Left.Month == 0)
            continue;
        int Only = -1, Count = 0;
        for (std::size_t S = 0; S < SlotCount; ++S)
            if (!Claimed[S] && !FreeSlot(Birthdays[S]) && SameDate(Birthdays[S], Links[L].Left)) {
                Only = static_cast<int>(S);
                ++Count;
            }
        // For two unclaimed records both dated 05.03.1980, Count is 2 and the link is not guessed;
        // it ends up at -1.
        if (Count == 1)
            Claim(L, static_cast<std::size_t>(Only));
    }
    for (std::size_t L = 0; L < Out.size(); ++L)
        if (!Found[L])
            Out[L].Slot = -1;
    return Out;
}

TMergeResult MergeContacts(const TBirthdays& Birthdays, const TBirthdayPictures& Pictures,
                           const std::vector<TContactLink>& Links, const std::string& Account,
                           const std::vector<TBookState>& Books, const TCardKeys& Fresh) {
    TMergeResult M;
    M.Birthdays = Birthdays;
    M.Pictures = Pictures;
    // The map is keyed by book address, then href, so iterating it visits cards in that sorted
    // order.
    std::map<std::pair<std::string, std::string>, const TCardSeen*> Cards;
    for (const auto& B : Books)
        for (const auto& [Href, C] : B.Cards)
            Cards[{B.Url, Href}] = &C;
    std::set<std::string> BookUrls;
    for (const auto& B : Books)
        BookUrls.insert(B.Url);
    // Any card missing from this set is treated as new at the end of the merge.
    std::set<std::pair<std::string, std::string>> Taken; // cards a link holds
    for (const auto& L : Links)
        if (L.Account == Account)
            Taken.insert({L.Book, L.Href});
    // Free is taken from the input list. TakeSlot skips listed slots that are no longer free in
    // M.Birthdays.
    std::vector<std::size_t> Free;
    for (std::size_t S = 0; S < SlotCount; ++S)
        if (FreeSlot(Birthdays[S]))
            Free.push_back(S);
    std::size_t NextFree = 0;
    const auto TakeSlot = [&]() -> int {
        while (NextFree < Free.size() && !FreeSlot(M.Birthdays[Free[NextFree]]))
            ++NextFree;
        return NextFree < Free.size() ? static_cast<int>(Free[NextFree++]) : -1;
    };
    const auto Put = [&](int Slot, const TBirthday& P) {
        M.Birthdays[Slot] = P;
        // A record added by sync gets the picture value "None".
        M.Pictures[Slot] = "None";
    };
    // ReAdd holds positions in Pending, not slots.
    std::vector<TContactLink> Pending; // this account's links, the cleared ones left out
    std::vector<int> ReAdd;            // their links deleted here, to come back

    // Cleared records first, so that the slots they free are there for
    // the contacts added below.
    for (const auto& L0 : Links) {
        // Another account's link passes through unchanged.
        if (L0.Account != Account) {
            M.Links.push_back(L0);
            continue;
        }
        TContactLink L = L0;
        // The link is dropped. When the record was still in the list it stays, and is reported and
        // counted once.
        if (!BookUrls.count(L.Book)) {
            // The whole book is gone from the server: nothing says its
            // people were deleted, so their records stay, as the user's own.
            if (L.Slot >= 0) {
                ++M.Counts.Kept;
                M.Lines.push_back("адресной книги больше нет на сервере, запись остаётся вашей: " +
                                  Who(M.Birthdays[L.Slot]));
            }
            continue;
        }
        const TCardSeen* C = nullptr;
        if (const auto It = Cards.find({L.Book, L.Href}); It != Cards.end())
            C = It->second;
        // A twin is an untaken live card equal to Seen. The first one in map order takes over, and
        // Taken moves to its key, so the twin is not added again later.
        if (!C || C->Kind == TCardKind::None) {
            // The contact's twin takes over the record (the same person
            // twice in the address book, the first one deleted).
            for (const auto& [Key, Twin] : Cards) {
                if (Taken.count(Key) || Twin->Kind == TCardKind::None ||
                    !SamePerson(Twin->Person, L.Seen))
                    continue;
                Taken.erase({L.Book, L.Href});
                Taken.insert(Key);
                L.Book = Key.first;
                L.Href = Key.second;
                C = Twin;
                break;
            }
        }
        const bool There = C && C->Kind != TCardKind::None;
        if (L.Slot < 0) {
            if (!There)
                continue; // deleted on both sides
            // Unchanged there, so the deletion here stands. The link stays with the fresh ETag, so
            // later syncs still know the card.
            if (SamePerson(C->Person, L.Seen)) {
                L.ETag = C->ETag;
                // Said once, the sync after the deletion; Left empty marks it.
                if (!L.Left.Name.empty() || L.Left.Month != 0) {
                    M.Lines.push_back("удалено здесь, в адресной книге не изменилось, остаётся "
                                      "удалённым: " +
                                      Who(L.Seen));
                    L.Left = TBirthday();
                }
                M.Links.push_back(L);
                continue;
            }
            // Changed there after it was deleted here: the edit wins.
            L.Seen = C->Person;
            L.ETag = C->ETag;
            ReAdd.push_back(static_cast<int>(Pending.size()));
            Pending.push_back(L);
            continue;
        }
        const TBirthday Local = M.Birthdays[L.Slot];
        if (!There) {
            // Unchanged here, so the record follows the deletion. Edited here, so it is kept. In
            // both cases the link is dropped.
            if (SamePerson(Local, L.Seen)) {
                M.Birthdays[L.Slot] = TBirthday();
                ++M.Counts.Removed;
                M.Lines.push_back("удалено (контакт удалён или у него нет дня рождения): " +
                                  Who(Local));
            } else {
                ++M.Counts.Kept;
                M.Lines.push_back("изменено здесь, а контакт удалён: запись остаётся вашей: " +
                                  Who(Local));
            }
            continue;
        }
        L.ETag = C->ETag;
        Pending.push_back(L);
    }

    // The records still linked: property by property.
    for (std::size_t I = 0; I < Pending.size(); ++I) {
        TContactLink& L = Pending[I];
        if (L.Slot < 0)
            continue;
        // The card is always found: a linked Pending entry reached this point only with C taken
        // from Cards under the link's current key.
        const auto It = Cards.find({L.Book, L.Href});
        const TBirthday& Remote = It->second->Person;
        TBirthday R = M.Birthdays[L.Slot];
        const TBirthday Before = R;
        bool Conflict = false;
        const bool NameHere = R.Name != L.Seen.Name, NameThere = Remote.Name != L.Seen.Name;
        if (NameThere && !NameHere)
            R.Name = Remote.Name;
        else if (NameThere && NameHere && R.Name != Remote.Name)
            Conflict = true;
        const bool DateHere = !SameDate(R, L.Seen), DateThere = !SameDate(Remote, L.Seen);
        if (DateThere && !DateHere) {
            R.Year = Remote.Year;
            R.Month = Remote.Month;
            R.Day = Remote.Day;
        } else if (DateThere && DateHere && !SameDate(R, Remote)) {
            Conflict = true;
        }
        if (Conflict) {
            ++M.Counts.Conflicts;
            M.Lines.push_back("изменено и здесь, и в адресной книге: оставлено здешнее " + Who(R) +
                              ", в адресной книге " + Who(Remote));
        }
        if (!SamePerson(R, Before)) {
            M.Birthdays[L.Slot] = R;
            ++M.Counts.Changed;
            M.Lines.push_back("изменено: " + Who(Before) + " -> " + Who(R));
        }
        // Seen and Left become the base for the next sync.
        L.Seen = Remote;
        L.Left = R;
    }

    // Persons the account now has in the list: a twin of one is not added.
    std::set<std::tuple<std::string, uint16_t, uint16_t, uint16_t>> Have;
    const auto Key = [](const TBirthday& P) {
        return std::make_tuple(P.Name, P.Year, P.Month, P.Day);
    };
    for (const auto& L : Pending)
        Have.insert(Key(L.Seen));
    for (const auto& L : M.Links)
        if (L.Account == Account)
            Have.insert(Key(L.Seen));
    // The slot taken; -1 no room, -2 the person stands there already.
    const auto Add = [&](const TBirthday& P, std::string& Why) -> int {
        for (std::size_t S = 0; S < SlotCount; ++S)
            if (SamePerson(M.Birthdays[S], P)) {
                Why = "уже в списке (эту запись синхронизация не изменяет): ";
                return -2;
            }
        const int Slot = TakeSlot();
        if (Slot < 0) {
            Why = "не поместилось, в списке нет свободного места: ";
            ++M.Counts.NoRoom;
            return -1;
        }
        Put(Slot, P);
        ++M.Counts.Added;
        return Slot;
    };

    for (const int I : ReAdd) {
        TContactLink& L = Pending[I];
        std::string Why;
        // std::max folds -2 into -1. The link stays with no slot, its Left is cleared below, and
        // later syncs see it as deleted here.
        L.Slot = std::max(Add(L.Seen, Why), -1);
        if (L.Slot >= 0) {
            L.Left = L.Seen;
            M.Lines.push_back("удалено здесь, но контакт изменён: добавлено снова: " + Who(L.Seen));
        } else {
            M.Lines.push_back(Why + Who(L.Seen));
            L.Left = TBirthday();
        }
        Have.insert(Key(L.Seen));
    }
    for (auto& L : Pending)
        M.Links.push_back(L);

    for (const auto& B : Books) {
        for (const auto& [Href, C] : B.Cards) {
            if (Taken.count({B.Url, Href}))
                continue;
            if (C.Kind == TCardKind::None)
                continue;
            if (Have.count(Key(C.Person)))
                continue; // the same person twice in the address book
            Have.insert(Key(C.Person));
            std::string Why;
            const int Slot = Add(C.Person, Why);
            // No room is always reported. An existing equal record is reported only for a card
            // listed in Fresh.
            if (Slot < 0) {
                if (Slot == -1 || Fresh.count({B.Url, Href}))
                    M.Lines.push_back(Why + Who(C.Person));
                continue;
            }
            M.Lines.push_back("добавлено: " + Who(C.Person));
            // A new link starts with Seen and Left both equal to the card, so the next merge sees
            // no change on either side.
            M.Links.push_back({Account, B.Url, Href, C.ETag, Slot, C.Person, C.Person});
        }
    }
    return M;
}
