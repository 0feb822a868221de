/*
 * Keeps each record's reminder entry in a line-based text file, tied to its birthday or task by
 * slot, a random identity and a fingerprint of the record's name and date. RemindersImage writes
 * the file. TReminderReader takes its bytes in pieces and checks each line in TakeLine. Finish
 * then either refuses the whole file with one note or hands the entries to their records, moving
 * an entry whose fingerprint no longer matches its slot. ReminderSlotsAfterSave and PackedRowSlots
 * carry entries through a grid that renumbers records.
 */
#include "core/reminders.h"

#include "core/datafiles.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view Head = "TEMPRA-REMINDERS 1";
constexpr std::string_view OptionNextPeriod = "NEXTPERIOD";
constexpr std::string_view End = "END";
constexpr std::size_t LineMax = 200;

// Always 16 zero-padded lower-case digits, so 255 gives 00000000000000ff; the buffer holds those
// 16 plus the terminating NUL.
std::string Hex64(uint64_t V) {
    char Buf[17];
    std::snprintf(Buf, sizeof Buf, "%016llx", static_cast<unsigned long long>(V));
    return Buf;
}

// The value of a lower-case hex digit, -1 for any other byte: a table, as
// a thousand identities are read at every log-on.
constexpr std::array<int8_t, 256> HexValues = [] {
    std::array<int8_t, 256> T{};
    T.fill(-1);
    for (int C = '0'; C <= '9'; ++C)
        T[static_cast<std::size_t>(C)] = static_cast<int8_t>(C - '0');
    for (int C = 'a'; C <= 'f'; ++C)
        T[static_cast<std::size_t>(C)] = static_cast<int8_t>(C - 'a' + 10);
    return T;
}();

// 16 lower-case hex digits.
bool Hex16(std::string_view S, uint64_t& Out) {
    if (S.size() != 16)
        return false;
    uint64_t V = 0;
    // Any invalid byte gives -1, and its sign bit stays set in Bad through the OR, so one check
    // after the loop replaces a test per digit; D & 0xF keeps the shift defined meanwhile.
    int Bad = 0;
    for (const char C : S) {
        const int D = HexValues[static_cast<unsigned char>(C)];
        Bad |= D;
        V = V << 4 | static_cast<uint64_t>(D & 0xF);
    }
    Out = V;
    return Bad >= 0;
}

// A decimal integer in [Min, Max], nothing else.
bool Number(std::string_view S, int32_t Min, int32_t Max, int32_t& Out) {
    // More than eight characters is refused before parsing, so every accepted text fits int32_t.
    if (S.empty() || S.size() > 8 || S.front() == '+')
        return false;
    const char* B = S.data();
    const char* E = B + S.size();
    const auto R = std::from_chars(B, E, Out);
    return R.ec == std::errc() && R.ptr == E && Out >= Min && Out <= Max;
}

// The blank-separated fields of a line: exactly N of them, or false.
template <std::size_t N> bool Fields(std::string_view Line, std::array<std::string_view, N>& Out) {
    std::size_t K = 0, From = 0;
    for (std::size_t I = 0; I < Line.size(); ++I) {
        if (Line[I] != ' ')
            continue;
        // A space that would start field N+1 ends the parse: with N = 8 the eighth space finds K =
        // 7 and returns false. Two adjacent spaces give an empty field, which the later checks
        // refuse.
        if (K + 1 >= N)
            return false;
        Out[K++] = Line.substr(From, I - From);
        From = I + 1;
    }
    Out[K++] = Line.substr(From);
    return K == N;
}

void PutLine(std::string& Out, char Kind, std::size_t Slot, const TReminder& R, uint64_t Print) {
    Out += Kind;
    Out += ' ' + std::to_string(Slot) + ' ' + Hex64(R.Id) + ' ' + Hex64(Print) + ' ' +
           std::to_string(R.Lead) + ' ' + (R.NoYear ? "1" : "0") + ' ' + std::to_string(R.DoneDay) +
           ' ' + std::to_string(R.SnoozeUntil) + '\n';
}

} // namespace

const TReminder& TReminderSlots::operator[](std::size_t I) const {
    static const TReminder None;
    return FSlots.empty() ? None : FSlots[I];
}

TReminder& TReminderSlots::operator[](std::size_t I) {
    if (FSlots.empty())
        FSlots.resize(Count);
    return FSlots[I];
}

const TReminder& TReminderSlots::at(std::size_t I) const {
    if (I >= Count)
        throw std::out_of_range("TReminderSlots");
    return (*this)[I];
}

TReminder& TReminderSlots::at(std::size_t I) {
    if (I >= Count)
        throw std::out_of_range("TReminderSlots");
    return (*this)[I];
}

bool TReminderSlots::operator==(const TReminderSlots& Other) const {
    // An unallocated side reads defaults slot by slot, so an allocated list of default entries
    // equals an empty one.
    if (!Any() && !Other.Any())
        return true;
    for (std::size_t I = 0; I < Count; ++I)
        if (!((*this)[I] == Other[I]))
            return false;
    return true;
}

std::string RefusedNote(const std::string& FileName, const std::string& Why) {
    return "Файл " + FileName + " не принят (" + Why +
           "); напоминания записей не учитываются, файл не изменён.";
}

bool TReminders::Says() const {
    if (NextPeriod)
        return true;
    for (const auto* Slots : {&Birthdays, &Tasks})
        for (std::size_t I = 0; Slots->Any() && I < TReminderSlots::Count; ++I)
            if ((*Slots)[I].Says())
                return true;
    return false;
}

bool TReminders::Needed() const {
    return Present || Says();
}

uint64_t NewReminderId() {
    // The system's randomness; the library's device only where it fails.
    uint64_t V = 0;
    // Zero marks an entry without identity, so a zero draw is drawn again. When the open or the
    // 8-byte read fails, two random_device draws are combined, one shifted 32 bits up.
    while (V == 0) {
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
    }
    return V;
}

TReminder& EntryToChange(TReminders& R, bool Birthday, std::size_t Slot) {
    // at throws std::out_of_range for slot 500 or more, and the non-const form allocates the list
    // on first use; the identity is set only once, so later changes keep it.
    TReminder& E = (Birthday ? R.Birthdays : R.Tasks).at(Slot);
    if (E.Id == 0)
        E.Id = NewReminderId();
    return E;
}

bool LeadFromText(const std::string& Text, int32_t& Lead) {
    if (Text.empty()) {
        Lead = -1;
        return true;
    }
    // Only digits pass, so a minus sign never reaches Number and -1 comes only from empty text;
    // 366 fails the range, while 007 reads as 7.
    for (const char C : Text)
        if (C < '0' || C > '9')
            return false;
    return Number(Text, 0, LeadMax, Lead);
}

// The fingerprint of a record: its name's bytes (as the record holds them)
// in little-endian 64-bit words, the last one filled with zeros, then one
// word of the date fields (16 bits each, for a task the hour and minute in
// the top 16); each word taken in as H = (H ^ W) * P, H ^= H >> 32 from the
// FNV offset basis. Words, not bytes: a thousand records are printed at
// every log-on.
uint64_t PrintWords(std::string_view Name, uint64_t Tail) {
    constexpr uint64_t P = 1099511628211ull;
    uint64_t H = 14695981039346656037ull;
    const auto Take = [&H](uint64_t W) {
        H = (H ^ W) * P;
        H ^= H >> 32;
    };
    static_assert(std::endian::native == std::endian::little, "words are read little-endian");
    // A 10-byte name gives two words: bytes 0..7, then bytes 8..9 with six zero bytes above them;
    // an empty name gives none, and only the tail is taken.
    for (std::size_t I = 0; I < Name.size(); I += 8) {
        uint64_t W = 0;
        std::memcpy(&W, Name.data() + I, std::min<std::size_t>(8, Name.size() - I));
        Take(W);
    }
    Take(Tail);
    return H;
}

uint64_t BirthdayPrint(const TBirthday& R) {
    // Year in bits 0..15, month in 16..31, day in 32..47, with the name cut to HolyDayNameMax
    // first.
    return PrintWords(std::string_view(R.Name).substr(0, HolyDayNameMax),
                      uint64_t(R.Year) | uint64_t(R.Month) << 16 | uint64_t(R.Day) << 32);
}

uint64_t TaskPrint(const TTask& R) {
    return PrintWords(std::string_view(R.Name).substr(0, JobNameMax),
                      uint64_t(R.Year) | uint64_t(R.Month) << 16 | uint64_t(R.Day) << 32 |
                          uint64_t(R.Hour) << 48 | uint64_t(R.Minute) << 56);
}

std::string RemindersImage(const TReminders& R, const std::array<TBirthday, 500>& Birthdays,
                           const std::array<TTask, 500>& Tasks) {
    std::string Out = std::string(Head) + '\n';
    if (R.NextPeriod)
        Out += std::string(OptionNextPeriod) + '\n';
    // Only slots whose record has a name and whose entry has an identity are written; an entry
    // with Id 0 is not saved even when it says something.
    for (std::size_t I = 0; R.Birthdays.Any() && I < SlotCount; ++I) {
        const TReminder& E = R.Birthdays[I];
        if (!Birthdays[I].Name.empty() && E.Id != 0)
            PutLine(Out, 'B', I, E, BirthdayPrint(Birthdays[I]));
    }
    for (std::size_t I = 0; R.Tasks.Any() && I < SlotCount; ++I) {
        TReminder E = R.Tasks[I];
        // The reader refuses the whole file when a task line's noyear field is not 0, so the
        // written copy clears it.
        E.NoYear = false;
        if (!Tasks[I].Name.empty() && E.Id != 0)
            PutLine(Out, 'T', I, E, TaskPrint(Tasks[I]));
    }
    return Out + std::string(End) + '\n';
}

TReminderReader::TReminderReader(const std::array<TBirthday, 500>& Birthdays,
                                 const std::array<TTask, 500>& Tasks)
    : FBirthdays(Birthdays), FTasks(Tasks) {
    FOut.Present = true;
}

void TReminderReader::Refuse(std::string Why) {
    // Only the first reason is kept, so the note names the earliest failure.
    if (FWhy.empty())
        FWhy = std::move(Why);
}

void TReminderReader::Take(const char* Data, std::size_t Size) {
    // Counted before parsing, so a file over ReminderFileLimit is refused even when its lines are
    // valid.
    FBytes += Size;
    if (FBytes > ReminderFileLimit)
        Refuse("файл слишком велик");
    if (!FWhy.empty())
        return;
    const std::string_view In(Data, Size);
    for (std::size_t I = 0; I < In.size() && FWhy.empty();) {
        const std::size_t Lf = In.find('\n', I);
        const std::string_view Piece = In.substr(I, Lf == std::string_view::npos ? Lf : Lf - I);
        // The carried part counts too, so a line split across calls is held to LineMax as a whole:
        // 200 bytes pass, 201 are refused.
        if (FLine.size() + Piece.size() > LineMax) {
            Refuse("строка " + std::to_string(FLineNo + 1) + ": слишком длинная");
            return;
        }
        // A piece without LF waits for the next call; Finish refuses it if no more bytes come.
        if (Lf == std::string_view::npos) {
            FLine.append(Piece);
            return;
        }
        if (FLine.empty()) {
            TakeLine(Piece);
        } else {
            FLine.append(Piece);
            TakeLine(FLine);
            FLine.clear();
        }
        I = Lf + 1;
    }
}

void TReminderReader::TakeLine(std::string_view Line) {
    ++FLineNo;
    const auto At = [this] { return "строка " + std::to_string(FLineNo) + ": "; };
    if (FLineNo == 1) {
        if (Line != Head)
            Refuse("не файл напоминаний Ежедневника");
        return;
    }
    if (FEnded)
        return Refuse(At() + "после END");
    if (Line == End) {
        FEnded = true;
        return;
    }
    if (Line == OptionNextPeriod) {
        FOut.NextPeriod = true;
        return;
    }
    std::array<std::string_view, 8> F;
    if (!Fields(Line, F) || (F[0] != "B" && F[0] != "T"))
        return Refuse(At() + "не запись");
    TMoved E{F[0] == "B", 0, 0, {}};
    int32_t Slot = 0, NoYear = 0;
    if (!Number(F[1], 0, static_cast<int32_t>(SlotCount) - 1, Slot))
        return Refuse(At() + "номер записи вне 0..499");
    E.Slot = static_cast<std::size_t>(Slot);
    // One flag array per list: slot 7 may appear once as B and once as T, but a second B 7 refuses
    // the file.
    bool& Seen = (E.Birthday ? FSeenB : FSeenT)[E.Slot];
    if (Seen)
        return Refuse(At() + "запись " + std::string(F[1]) + " повторена");
    Seen = true;
    if (!Hex16(F[2], E.R.Id) || E.R.Id == 0 || !Hex16(F[3], E.Print))
        return Refuse(At() + "неверный код записи");
    FIds.push_back(E.R.Id);
    if (!Number(F[4], -1, LeadMax, E.R.Lead))
        return Refuse(At() + "срок напоминания вне -1..365");
    // The upper bound is 1 for birthdays and 0 for tasks, so a task line with noyear 1 refuses the
    // file.
    if (!Number(F[5], 0, E.Birthday ? 1 : 0, NoYear))
        return Refuse(At() + "неверный признак года");
    E.R.NoYear = NoYear == 1;
    if (!Number(F[6], NoDay, DayNumberMax, E.R.DoneDay) ||
        !Number(F[7], NoDay, DayNumberMax, E.R.SnoozeUntil))
        return Refuse(At() + "неверный день");
    // Most entries stand with the record they were written with.
    const bool Same =
        E.Birthday
            ? !FBirthdays[E.Slot].Name.empty() && BirthdayPrint(FBirthdays[E.Slot]) == E.Print
            : !FTasks[E.Slot].Name.empty() && TaskPrint(FTasks[E.Slot]) == E.Print;
    // A matching print places the entry at once; any other entry, including one for an empty slot,
    // waits for Finish.
    if (Same)
        (E.Birthday ? FOut.Birthdays : FOut.Tasks)[E.Slot] = E.R;
    else
        FMoved.push_back(E);
}

TReminders TReminderReader::Finish(const std::string& FileName) {
    // Only the first failing check is reported, and a refusal returns no entries and exactly one
    // note, discarding FOut.
    if (FWhy.empty() && FBytes == 0)
        Refuse("файл пуст");
    if (FWhy.empty() && !FLine.empty())
        Refuse("последняя строка не закончена");
    if (FWhy.empty() && !FEnded)
        Refuse("файл не закончен");
    std::sort(FIds.begin(), FIds.end());
    if (FWhy.empty() && std::adjacent_find(FIds.begin(), FIds.end()) != FIds.end())
        Refuse("код записи повторён");
    if (!FWhy.empty()) {
        TReminders R;
        R.Present = R.Refused = true;
        R.Notes.push_back(RefusedNote(FileName, FWhy));
        return R;
    }
    // An entry whose record changed goes with the one record of its print
    // that has no entry; a record changed by another program keeps none, as
    // it may now be someone else.
    for (const bool Birthday : {true, false}) {
        TReminderSlots& Out = Birthday ? FOut.Birthdays : FOut.Tasks;
        std::array<uint64_t, SlotCount> Prints{};
        std::array<bool, SlotCount> Free{};
        bool Any = false;
        for (const TMoved& E : FMoved)
            Any = Any || E.Birthday == Birthday;
        if (!Any)
            continue;
        for (std::size_t I = 0; I < SlotCount; ++I) {
            const bool Named = Birthday ? !FBirthdays[I].Name.empty() : !FTasks[I].Name.empty();
            // Free means a named record that got no entry from the file; prints are computed only
            // for these.
            Free[I] = Named && Out[I] == TReminder();
            if (Free[I])
                Prints[I] = Birthday ? BirthdayPrint(FBirthdays[I]) : TaskPrint(FTasks[I]);
        }
        for (const TMoved& E : FMoved) {
            if (E.Birthday != Birthday)
                continue;
            std::size_t Found = SlotCount;
            int Count = 0;
            for (std::size_t I = 0; I < SlotCount; ++I)
                if (Free[I] && Prints[I] == E.Print) {
                    Found = I;
                    ++Count;
                }
            const bool Empty =
                Birthday ? FBirthdays[E.Slot].Name.empty() : FTasks[E.Slot].Name.empty();
            // Exactly one free record with the same print takes the entry and stops being free.
            // With none, or two equal records, the entry is dropped, with a note, numbered from 1,
            // only when its own slot is empty.
            if (Count == 1) {
                Out[Found] = E.R;
                Free[Found] = false;
            } else if (Empty) {
                FOut.Notes.push_back(
                    "Файл " + FileName + ", " + (Birthday ? "день рождения " : "дело ") +
                    std::to_string(E.Slot + 1) + ": строка для пустой записи пропущена.");
            }
        }
    }
    // FOut is moved out, so a reader serves one file.
    return std::move(FOut);
}

TReminders ParseReminders(const std::string& Bytes, const std::array<TBirthday, 500>& Birthdays,
                          const std::array<TTask, 500>& Tasks, const std::string& FileName) {
    TReminderReader Reader(Birthdays, Tasks);
    Reader.Take(Bytes.data(), Bytes.size());
    return Reader.Finish(FileName);
}

TReminderSlots ReminderSlotsAfterSave(const TReminderSlots& Before,
                                      const std::vector<int>& RowSlots,
                                      const std::vector<bool>& RowNamed) {
    TReminderSlots After;
    if (!Before.Any())
        return After;
    std::array<bool, SlotCount> Used{};
    // Row 0 is never read, and row r saves to slot r - 1. Example: RowSlots {-1, 4, 2} with rows 1
    // and 2 named puts Before[4] into slot 0 and Before[2] into slot 1.
    for (std::size_t Row = 1; Row < RowNamed.size() && Row <= SlotCount; ++Row) {
        if (!RowNamed[Row] || Row >= RowSlots.size())
            continue;
        const int From = RowSlots[Row];
        // Only the first row filled from a slot takes its entry, so a copied row never duplicates
        // an identity.
        if (From < 0 || From >= static_cast<int>(SlotCount) || Used[static_cast<std::size_t>(From)])
            continue;
        Used[static_cast<std::size_t>(From)] = true;
        // Default entries are not copied, keeping After unallocated when nothing is carried.
        if (Before[static_cast<std::size_t>(From)] == TReminder())
            continue;
        After[Row - 1] = Before[static_cast<std::size_t>(From)];
    }
    return After;
}

std::vector<int> PackedRowSlots(const std::vector<bool>& SlotUsed, std::size_t RowCount) {
    // Used slots fill rows from 1 in order, while row 0 and any rows left over stay -1: SlotUsed
    // {false, true, true} with RowCount 4 gives {-1, 1, 2, -1}.
    std::vector<int> Out(RowCount, -1);
    std::size_t Row = 1;
    for (std::size_t I = 0; I < SlotUsed.size() && Row < RowCount; ++I)
        if (SlotUsed[I])
            Out[Row++] = static_cast<int>(I);
    return Out;
}
