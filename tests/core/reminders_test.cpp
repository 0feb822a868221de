// The reminders file beside the data files: absent, it changes nothing;
// present, it is read with the records, saved with them, follows each record
// through list saves, and hostile content changes nothing outside it.

#include "core/folderlock.h"
#include "core/listsave.h"
#include "core/noticechoice.h"
#include "core/reminders.h"
#include "lib/dates.h"
#include "tests/core/core_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

class Reminders : public CoreFolder {
protected:
    void Save() { SaveFiles(Records, Folder.Files); }
    TRecords Read() {
        TRecords R;
        ReadDataFiles(Folder.Files, R);
        return R;
    }
    TReminder Lead(int32_t Days) {
        TReminder E;
        E.Id = NewReminderId();
        E.Lead = Days;
        return E;
    }
    void Put(const std::string& Name, const std::string& Bytes) {
        std::ofstream(P(Name), std::ios::binary) << Bytes;
    }
};

TEST_F(Reminders, AbsentMeansTheEightFilesOnly) {
    Records.Birthdays[0] = {"Анна", 1990, 5, 5};
    Save();
    EXPECT_FALSE(fs::exists(P("Reminders.Dat")));
    EXPECT_FALSE(fs::exists(P("Reminders.Old")));
    const TRecords Back = Read();
    EXPECT_EQ(Back, Records);
    EXPECT_FALSE(Back.Reminders.Present);
    // A list save without any reminder writes none either.
    auto Cells = ListCells(TListKind::Birthdays, Records);
    Cells[HColName][1] = "Анна Петровна";
    ASSERT_EQ(SaveList(TListKind::Birthdays, Cells, Records, Folder.Files).Outcome,
              TListSaveResult::TOutcome::Saved);
    EXPECT_FALSE(fs::exists(P("Reminders.Dat")));
}

TEST_F(Reminders, SavedWithItsCopyAndReadBack) {
    Records.Birthdays[2] = {"Анна", 0, 5, 5};
    Records.Tasks[4] = {"Оплатить квартиру", 0, 2020, 1, 10, 9, 0};
    Records.TaskRepeats[4] = {true, 128};
    Records.Reminders.Birthdays[2] = Lead(7);
    Records.Reminders.Birthdays[2].NoYear = true;
    Records.Reminders.Tasks[4] = Lead(0);
    Records.Reminders.Tasks[4].DoneDay = 9841;
    Records.Reminders.Tasks[4].SnoozeUntil = 9850;
    Records.Reminders.NextPeriod = true;
    Save();
    ASSERT_TRUE(fs::exists(P("Reminders.Dat")));
    EXPECT_EQ(ReadAll(P("Reminders.Dat")), ReadAll(P("Reminders.Old")));
    TRecords Back = Read();
    EXPECT_TRUE(Back.Reminders.Present);
    EXPECT_TRUE(Back.Reminders.Notes.empty());
    EXPECT_EQ(Back.Reminders.Birthdays[2], Records.Reminders.Birthdays[2]);
    EXPECT_EQ(Back.Reminders.Tasks[4], Records.Reminders.Tasks[4]);
    EXPECT_TRUE(Back.Reminders.NextPeriod);
    // The eight files are as a save without reminders writes them.
    const std::string Holy = ReadAll(P("HolyDay.Dat"));
    TRecords Plain = Records;
    Plain.Reminders = TReminders();
    fs::remove(P("Reminders.Dat"));
    fs::remove(P("Reminders.Old"));
    SaveFiles(Plain, Folder.Files);
    EXPECT_EQ(ReadAll(P("HolyDay.Dat")), Holy);
}

// A corrected name or date keeps the entry; a row cleared and typed over
// with someone else does not inherit it; packing moves it with its record.
TEST_F(Reminders, EntryFollowsItsRecordThroughListSaves) {
    Records.Birthdays[0] = {"Анна", 1990, 5, 5};
    Records.Birthdays[5] = {"Пётр", 1980, 6, 6};
    Records.Birthdays[9] = {"Мария", 1970, 7, 7};
    Records.Reminders.Birthdays[5] = Lead(3);
    Records.Reminders.Birthdays[9] = Lead(9);
    const uint64_t IdPetr = Records.Reminders.Birthdays[5].Id;
    Save();
    auto Cells = ListCells(TListKind::Birthdays, Records);
    // Rows: 1 Анна (slot 0), 2 Пётр (slot 5), 3 Мария (slot 9).
    auto Rows = FilledRowSlots(TListKind::Birthdays, Records, Cells[0].size());
    Cells[HColName][2] = "Пётр Иванович";
    Cells[HColDay][2] = "16";
    // Мария's row is cleared and someone else typed in.
    Cells[HColName][3] = "Ольга";
    Rows[3] = -1;
    ASSERT_EQ(SaveList(TListKind::Birthdays, Cells, Records, Folder.Files, &Rows).Outcome,
              TListSaveResult::TOutcome::Saved);
    // Saved into slots 0, 1, 2.
    EXPECT_EQ(Records.Reminders.Birthdays[1].Id, IdPetr);
    EXPECT_EQ(Records.Reminders.Birthdays[1].Lead, 3);
    EXPECT_FALSE(Records.Reminders.Birthdays[2].Says());
    EXPECT_FALSE(Records.Reminders.Birthdays[5].Says());
    const TRecords Back = Read();
    EXPECT_EQ(Back.Reminders.Birthdays[1].Id, IdPetr);
    EXPECT_EQ(Back.Reminders.Birthdays[1].Lead, 3);
    EXPECT_FALSE(Back.Reminders.Birthdays[2].Says());
}

// A planner that does not know the file moved or changed records: an entry
// goes with the one record it was written for, or nowhere.
TEST_F(Reminders, EntryOfARecordChangedElsewhere) {
    Records.Birthdays[5] = {"Пётр", 1980, 6, 6};
    Records.Birthdays[6] = {"Анна", 1990, 1, 1};
    Records.Reminders.Birthdays[5] = Lead(3);
    Records.Reminders.Birthdays[6] = Lead(4);
    Save();
    // Packed by a save that kept the file as it was; Анна renamed there.
    TRecords Other;
    Other.Birthdays[0] = {"Пётр", 1980, 6, 6};
    Other.Birthdays[1] = {"Анна Сергеевна", 1990, 1, 1};
    const std::string Store = ReadAll(P("Reminders.Dat"));
    Other.Reminders = TReminders();
    SaveFiles(Other, Folder.Files);
    Put("Reminders.Dat", Store);
    const TRecords Back = Read();
    EXPECT_EQ(Back.Reminders.Birthdays[0].Lead, 3);
    for (std::size_t I = 1; I < SlotCount; ++I)
        EXPECT_FALSE(Back.Reminders.Birthdays[I].Says()) << I;
}

TEST_F(Reminders, HostileFilesAreRefusedAndNamed) {
    Records.Birthdays[0] = {"Анна", 1990, 5, 5};
    Save();
    char Print[17];
    std::snprintf(Print, sizeof Print, "%016llx",
                  static_cast<unsigned long long>(BirthdayPrint(Records.Birthdays[0])));
    const std::string Good =
        "TEMPRA-REMINDERS 1\nB 0 0123456789abcdef " + std::string(Print) + " 5 0 -1 -1\nEND\n";
    struct Case {
        const char* What;
        std::string Bytes;
        bool Refused;
    };
    const Case Cases[] = {
        {"good", Good, false},
        {"not ours", "hello\n", true},
        {"no end", "TEMPRA-REMINDERS 1\n", true},
        {"torn line", Good.substr(0, Good.size() - 1), true},
        {"slot out of range",
         "TEMPRA-REMINDERS 1\nB 500 0123456789abcdef 0123456789abcdef 5 0 -1 -1\nEND\n", true},
        {"lead out of range",
         "TEMPRA-REMINDERS 1\nB 0 0123456789abcdef 0123456789abcdef 366 0 -1 -1\nEND\n", true},
        {"task with no year",
         "TEMPRA-REMINDERS 1\nT 0 0123456789abcdef 0123456789abcdef 1 1 -1 -1\nEND\n", true},
        {"same id twice",
         "TEMPRA-REMINDERS 1\nB 0 0123456789abcdef 0123456789abcdef 1 0 -1 -1\nB 1 "
         "0123456789abcdef 0123456789abcdef 1 0 -1 -1\nEND\n",
         true},
        {"huge line", "TEMPRA-REMINDERS 1\n" + std::string(100000, 'B') + "\nEND\n", true},
        {"huge file", std::string(ReminderFileLimit + 1, '\n'), true},
        {"binary", std::string("TEMPRA-REMINDERS 1\n\0\xff\nEND\n", 26), true},
        {"zero id", "TEMPRA-REMINDERS 1\nB 0 0000000000000000 0123456789abcdef 1 0 -1 -1\nEND\n",
         true},
        {"a field too many",
         "TEMPRA-REMINDERS 1\nB 0 0123456789abcdef 0123456789abcdef 1 0 -1 -1 9\nEND\n", true},
        {"after the end", Good + "B 1\n", true},
    };
    const std::string Holy = ReadAll(P("HolyDay.Dat"));
    for (const auto& C : Cases) {
        Put("Reminders.Dat", C.Bytes);
        TRecords Back;
        ReadDataFiles(Folder.Files, Back);
        EXPECT_EQ(Back.Reminders.Refused, C.Refused) << C.What;
        EXPECT_EQ(Back.Birthdays, Records.Birthdays) << C.What;
        if (C.Refused) {
            ASSERT_EQ(Back.Reminders.Notes.size(), 1u) << C.What;
            EXPECT_NE(Back.Reminders.Notes[0].find("Reminders.Dat"), std::string::npos) << C.What;
            // A save leaves it as it is.
            SaveFiles(Back, Folder.Files);
            EXPECT_EQ(ReadAll(P("Reminders.Dat")), C.Bytes) << C.What;
        } else {
            EXPECT_EQ(Back.Reminders.Birthdays[0].Lead, 5);
        }
        EXPECT_EQ(ReadAll(P("HolyDay.Dat")), Holy) << C.What;
    }
}

TEST_F(Reminders, EntryForAnEmptySlotIsDroppedAndNamed) {
    Records.Birthdays[0] = {"Анна", 1990, 5, 5};
    Save();
    Put("Reminders.Dat",
        "TEMPRA-REMINDERS 1\nB 7 0123456789abcdef 0123456789abcdef 5 0 -1 -1\nEND\n");
    const TRecords Back = Read();
    EXPECT_FALSE(Back.Reminders.Refused);
    for (std::size_t I = 0; I < SlotCount; ++I)
        EXPECT_FALSE(Back.Reminders.Birthdays[I].Says()) << I;
    ASSERT_EQ(Back.Reminders.Notes.size(), 1u);
    EXPECT_NE(Back.Reminders.Notes[0].find("Reminders.Dat"), std::string::npos);
}

TEST_F(Reminders, LinkIsNeverFollowed) {
    Records.Birthdays[0] = {"Анна", 1990, 5, 5};
    Save();
    const fs::path Outside = Dir.parent_path() / (Dir.filename().string() + "-outside");
    std::ofstream(Outside) << "TEMPRA-REMINDERS 1\nEND\n";
    fs::create_symlink(Outside, P("Reminders.Dat"));
    TRecords Back = Read();
    EXPECT_TRUE(Back.Reminders.Refused);
    ASSERT_FALSE(Back.Reminders.Notes.empty());
    EXPECT_NE(Back.Reminders.Notes[0].find("Reminders.Dat"), std::string::npos);
    Back.Reminders.Birthdays[0] = Lead(3); // what a window would set
    SaveFiles(Back, Folder.Files);
    EXPECT_EQ(ReadAll(Outside), "TEMPRA-REMINDERS 1\nEND\n");
    // The window's start sets it aside, and the next save writes our own.
    SetAsideRefusedReminders(Folder.Files, Back);
    EXPECT_TRUE(fs::is_symlink(P("Reminders.Dat.damaged")));
    Back.Reminders.Birthdays[0] = Lead(3);
    SaveFiles(Back, Folder.Files);
    EXPECT_FALSE(fs::is_symlink(P("Reminders.Dat")));
    EXPECT_EQ(Read().Reminders.Birthdays[0].Lead, 3);
    EXPECT_EQ(ReadAll(Outside), "TEMPRA-REMINDERS 1\nEND\n");
    fs::remove(Outside);
}

} // namespace

namespace {

// The notification's "Выполнено" and "Напомнить завтра", saved under the lock.
TEST_F(Reminders, NoticeChoicesMarkTheDueRows) {
    SetTodayProvider([] { return TToday{2026, 12, 18, 6}; });
    Records.Birthdays[2] = {"Анна", 1990, 12, 20};
    Save();
    EXPECT_EQ(ApplyNoticeChoice(Dir, TNoticeChoice::Done), "");
    EXPECT_EQ(Read().Reminders.Birthdays[2].DoneDay, DaysFrom2000(2026, 12, 20));
    // Two due rows: "Выполнено" is not offered and changes nothing;
    // "Напомнить завтра" puts both off.
    Records = Read();
    Records.Tasks[0] = {"Сдать отчёт", 0, 2026, 12, 19, 9, 0};
    Records.Birthdays[3] = {"Пётр", 1980, 12, 25};
    Save();
    const std::string Before = ReadAll(P("Reminders.Dat"));
    EXPECT_EQ(ApplyNoticeChoice(Dir, TNoticeChoice::Done), "");
    EXPECT_EQ(ReadAll(P("Reminders.Dat")), Before);
    EXPECT_EQ(ApplyNoticeChoice(Dir, TNoticeChoice::Tomorrow), "");
    const TRecords After = Read();
    EXPECT_EQ(After.Reminders.Tasks[0].SnoozeUntil, DaysFrom2000(2026, 12, 19));
    EXPECT_EQ(After.Reminders.Birthdays[3].SnoozeUntil, DaysFrom2000(2026, 12, 19));
    EXPECT_EQ(After.Reminders.Birthdays[2].SnoozeUntil, NoDay) << "done, not due";
    const TCheckResult C = CheckCompute({After, TSettings(), false, TToday{2026, 12, 18, 6}});
    EXPECT_TRUE(C.MustEnd);
    // A folder another program holds is left alone, and said so.
    pid_t Holder = 0;
    const auto Lock = TFolderLock::TryTake(Dir, Holder);
    ASSERT_TRUE(Lock);
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(ApplyNoticeChoice(Dir, TNoticeChoice::Tomorrow).empty() ? 1 : 0);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    SetTodayProvider({});
}

} // namespace
