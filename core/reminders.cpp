#include "core/reminders.h"

#include "core/datafiles.h"

#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

constexpr const char* Head = "TEMPRA-REMINDERS 1";
constexpr const char* OptionNextPeriod = "NEXTPERIOD";
constexpr const char* End = "END";
constexpr std::size_t LineMax = 200;

std::string Hex64(uint64_t V) {
    char Buf[17];
    std::snprintf(Buf, sizeof Buf, "%016llx", static_cast<unsigned long long>(V));
    return Buf;
}

bool IsHex16(const std::string& S) {
    if (S.size() != 16)
        return false;
    for (const char C : S)
        if (!((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f')))
            return false;
    return true;
}

uint64_t Fnv1a(const std::string& Bytes) {
    uint64_t H = 14695981039346656037ull; // FNV-1a
    for (const unsigned char C : Bytes) {
        H ^= C;
        H *= 1099511628211ull;
    }
    return H;
}

// A decimal integer in [Min, Max], nothing else.
bool Number(const std::string& S, int32_t Min, int32_t Max, int32_t& Out) {
    if (S.empty() || S.size() > 8)
        return false;
    const char* B = S.data();
    const char* E = B + S.size();
    if (*B == '+')
        return false;
    const auto R = std::from_chars(B, E, Out);
    return R.ec == std::errc() && R.ptr == E && Out >= Min && Out <= Max;
}

std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> Out;
    std::size_t I = 0;
    while (I <= Line.size()) {
        const auto Sp = Line.find(' ', I);
        Out.push_back(Line.substr(I, Sp == std::string::npos ? std::string::npos : Sp - I));
        if (Sp == std::string::npos)
            break;
        I = Sp + 1;
    }
    return Out;
}

void PutLine(std::string& Out, char Kind, std::size_t Slot, const TReminder& R,
             const std::string& Print) {
    Out += Kind;
    Out += ' ' + std::to_string(Slot) + ' ' + R.Id + ' ' + Print + ' ' + std::to_string(R.Lead) +
           ' ' + (R.NoYear ? "1" : "0") + ' ' + std::to_string(R.DoneDay) + ' ' +
           std::to_string(R.SnoozeUntil) + '\n';
}

struct TParsedEntry {
    bool Birthday;
    std::size_t Slot;
    std::string Print;
    TReminder R;
};

// Puts each entry with its record: in its own slot when the record there is
// the one it was written with, else in the one slot without an entry whose
// record has its fingerprint.
template <class TRecordArray, class TPrint>
void Place(std::vector<TParsedEntry>& Entries, bool Birthdays, const TRecordArray& Records,
           TPrint PrintOf, TReminderSlots& Out, std::vector<std::string>* Notes, const char* What) {
    std::array<std::string, SlotCount> Prints;
    for (std::size_t I = 0; I < SlotCount; ++I)
        if (!Records[I].Name.empty())
            Prints[I] = PrintOf(Records[I]);
    std::array<bool, SlotCount> Taken{};
    std::vector<const TParsedEntry*> Moved;
    for (const auto& E : Entries) {
        if (E.Birthday != Birthdays)
            continue;
        if (!Prints[E.Slot].empty() && Prints[E.Slot] == E.Print) {
            Out[E.Slot] = E.R;
            Taken[E.Slot] = true;
        } else {
            Moved.push_back(&E);
        }
    }
    for (const auto* E : Moved) {
        std::size_t Found = SlotCount;
        int Count = 0;
        for (std::size_t I = 0; I < SlotCount; ++I)
            if (!Taken[I] && !Prints[I].empty() && Prints[I] == E->Print) {
                Found = I;
                ++Count;
            }
        // A record changed by another program keeps no entry: it may now be
        // someone else.
        if (Count == 1) {
            Out[Found] = E->R;
            Taken[Found] = true;
        } else if (Records[E->Slot].Name.empty() && Notes) {
            Notes->push_back(std::string(What) + " " + std::to_string(E->Slot + 1) +
                             ": строка для пустой записи пропущена");
        }
    }
}

} // namespace

std::string RefusedNote(const std::string& FileName, const std::string& Why) {
    return "Файл " + FileName + " не принят (" + Why +
           "); напоминания записей не учитываются, файл не изменён.";
}

bool TReminders::Says() const {
    if (NextPeriod)
        return true;
    for (const auto* Slots : {&Birthdays, &Tasks})
        for (const auto& R : *Slots)
            if (R.Says())
                return true;
    return false;
}

bool TReminders::Needed() const {
    return Present || Says();
}

std::string NewReminderId() {
    // The system's randomness; a clock-seeded engine only where it fails.
    uint64_t V = 0;
    const int Fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    bool Got = false;
    if (Fd >= 0) {
        Got = ::read(Fd, &V, sizeof V) == static_cast<ssize_t>(sizeof V);
        ::close(Fd);
    }
    if (!Got) {
        std::random_device Rd;
        V = (static_cast<uint64_t>(Rd()) << 32) ^ Rd();
    }
    return Hex64(V);
}

TReminder& EntryToChange(TReminders& R, bool Birthday, std::size_t Slot) {
    TReminder& E = (Birthday ? R.Birthdays : R.Tasks).at(Slot);
    if (E.Id.empty())
        E.Id = NewReminderId();
    return E;
}

bool LeadFromText(const std::string& Text, int32_t& Lead) {
    if (Text.empty()) {
        Lead = -1;
        return true;
    }
    for (const char C : Text)
        if (C < '0' || C > '9')
            return false;
    return Number(Text, 0, LeadMax, Lead);
}

std::string BirthdayPrint(const TBirthday& R) {
    return Hex64(Fnv1a(EncodeHolyDay(R)));
}

std::string TaskPrint(const TTask& R) {
    TTask T = R;
    T.Align = 0; // the padding byte says nothing of the task
    return Hex64(Fnv1a(EncodeJob(T)));
}

std::string RemindersImage(const TReminders& R, const std::array<TBirthday, 500>& Birthdays,
                           const std::array<TTask, 500>& Tasks) {
    std::string Out = std::string(Head) + '\n';
    if (R.NextPeriod)
        Out += std::string(OptionNextPeriod) + '\n';
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TReminder& E = R.Birthdays[I];
        if (!Birthdays[I].Name.empty() && !E.Id.empty())
            PutLine(Out, 'B', I, E, BirthdayPrint(Birthdays[I]));
    }
    for (std::size_t I = 0; I < SlotCount; ++I) {
        TReminder E = R.Tasks[I];
        E.NoYear = false;
        if (!Tasks[I].Name.empty() && !E.Id.empty())
            PutLine(Out, 'T', I, E, TaskPrint(Tasks[I]));
    }
    return Out + End + '\n';
}

TReminders ParseReminders(const std::string& Bytes, const std::array<TBirthday, 500>& Birthdays,
                          const std::array<TTask, 500>& Tasks, const std::string& FileName) {
    TReminders Out;
    Out.Present = true;
    auto Refuse = [&FileName](const std::string& Why) {
        TReminders R;
        R.Present = R.Refused = true;
        R.Notes.push_back(RefusedNote(FileName, Why));
        return R;
    };
    if (Bytes.size() > ReminderFileLimit)
        return Refuse("файл слишком велик");
    std::vector<std::string> Lines;
    std::size_t I = 0;
    while (I < Bytes.size()) {
        const auto Lf = Bytes.find('\n', I);
        if (Lf == std::string::npos)
            return Refuse("последняя строка не закончена");
        if (Lf - I > LineMax)
            return Refuse("строка " + std::to_string(Lines.size() + 1) + " слишком длинная");
        Lines.push_back(Bytes.substr(I, Lf - I));
        I = Lf + 1;
    }
    if (Lines.empty() || Lines.front() != Head)
        return Refuse("не файл напоминаний Ежедневника");
    if (Lines.back() != End)
        return Refuse("файл не закончен");
    std::vector<TParsedEntry> Entries;
    std::vector<std::string> Ids;
    std::array<bool, SlotCount> SeenB{}, SeenT{};
    for (std::size_t L = 1; L + 1 < Lines.size(); ++L) {
        const std::string At = "строка " + std::to_string(L + 1) + ": ";
        if (Lines[L] == OptionNextPeriod) {
            Out.NextPeriod = true;
            continue;
        }
        const auto F = Fields(Lines[L]);
        if (F.size() != 8 || (F[0] != "B" && F[0] != "T"))
            return Refuse(At + "не запись");
        TParsedEntry E;
        E.Birthday = F[0] == "B";
        int32_t Slot = 0, NoYear = 0;
        if (!Number(F[1], 0, static_cast<int32_t>(SlotCount) - 1, Slot))
            return Refuse(At + "номер записи вне 0..499");
        E.Slot = static_cast<std::size_t>(Slot);
        auto& Seen = E.Birthday ? SeenB : SeenT;
        if (Seen[E.Slot])
            return Refuse(At + "запись " + F[1] + " повторена");
        Seen[E.Slot] = true;
        if (!IsHex16(F[2]) || !IsHex16(F[3]))
            return Refuse(At + "неверный код записи");
        for (const auto& Id : Ids)
            if (Id == F[2])
                return Refuse(At + "код записи повторён");
        Ids.push_back(F[2]);
        E.R.Id = F[2];
        E.Print = F[3];
        if (!Number(F[4], -1, LeadMax, E.R.Lead))
            return Refuse(At + "срок напоминания вне -1..365");
        if (!Number(F[5], 0, E.Birthday ? 1 : 0, NoYear))
            return Refuse(At + "неверный признак года");
        E.R.NoYear = NoYear == 1;
        if (!Number(F[6], NoDay, DayNumberMax, E.R.DoneDay) ||
            !Number(F[7], NoDay, DayNumberMax, E.R.SnoozeUntil))
            return Refuse(At + "неверный день");
        Entries.push_back(std::move(E));
    }
    std::vector<std::string> Dropped;
    Place(Entries, true, Birthdays, BirthdayPrint, Out.Birthdays, &Dropped, "день рождения");
    Place(Entries, false, Tasks, TaskPrint, Out.Tasks, &Dropped, "дело");
    for (const auto& D : Dropped)
        Out.Notes.push_back("Файл " + FileName + ", " + D + ".");
    return Out;
}

TReminderSlots ReminderSlotsAfterSave(const TReminderSlots& Before,
                                      const std::vector<int>& RowSlots,
                                      const std::vector<bool>& RowNamed) {
    TReminderSlots After{};
    std::array<bool, SlotCount> Used{};
    for (std::size_t Row = 1; Row < RowNamed.size() && Row <= SlotCount; ++Row) {
        if (!RowNamed[Row] || Row >= RowSlots.size())
            continue;
        const int From = RowSlots[Row];
        if (From < 0 || From >= static_cast<int>(SlotCount) || Used[static_cast<std::size_t>(From)])
            continue;
        Used[static_cast<std::size_t>(From)] = true;
        After[Row - 1] = Before[static_cast<std::size_t>(From)];
    }
    return After;
}

std::vector<int> PackedRowSlots(const std::vector<bool>& SlotUsed, std::size_t RowCount) {
    std::vector<int> Out(RowCount, -1);
    std::size_t Row = 1;
    for (std::size_t I = 0; I < SlotUsed.size() && Row < RowCount; ++I)
        if (SlotUsed[I])
            Out[Row++] = static_cast<int>(I);
    return Out;
}
