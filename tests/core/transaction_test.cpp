// The eight data files as one unit: a missing file comes back from its copy,
// readers never block or read without bound, links stay links, and a save
// cut short after its commit is seen whole by every reader.

#include "core/safefile.h"
#include "core/startup.h"
#include "tests/core/core_fixture.h"

#include <functional>
#include <sys/stat.h>

namespace {

void WriteFile(const fs::path& Name, const std::string& Bytes) {
    std::ofstream(Name, std::ios::binary) << Bytes;
}

class Transaction : public CoreFolder {
protected:
    void FillSome() {
        Records.Birthdays[0] = {"Иван Петрович", 1950, 3, 8};
        Records.Birthdays[9] = {"Анна", 1988, 2, 29};
        Records.BirthdayPictures[0] = "Heart+";
        Records.BirthdayPictures[9] = "Cookie";
        Records.Tasks[3] = {"Отчёт", 0, 2012, 3, 8, 9, 30};
        Records.TaskRepeats[3] = {true, 2};
        Records.Tasks[4] = {"Квартира", 0, 2012, 1, 31, 10, 0};
        Records.TaskRepeats[4] = {true, 128};
    }

    // What the files hold for a reader, read into Records.
    TRecords Loaded() {
        Records = TRecords();
        ReadDataFiles(Folder.Files, Records);
        return Records;
    }

    void Recover() { RecoverDataFiles(Folder.Files, Folder.Paths.NameIni); }

    // Saves FillSome's records, then cuts a save of changed ones short after
    // its commit, at its rename number Renames; returns the records that save
    // stands for.
    TRecords CrashAfterCommit(int Renames = 2) {
        FillSome();
        SaveFiles(Records, Folder.Files);
        Records.Birthdays[0].Name = "Изменено";
        Records.BirthdayPictures[0] = "Cookie";
        Records.TaskRepeats[3] = {false, 1};
        int Renamed = 0;
        SetCommitStepHook([&Renamed, Renames](const std::string& Step) {
            if (Step.rfind("rename ", 0) == 0 && ++Renamed == Renames)
                throw std::runtime_error("killed");
        });
        EXPECT_THROW(SaveFiles(Records, Folder.Files), std::runtime_error);
        SetCommitStepHook({});
        return Records;
    }
};

// A data file deleted while its copy holds the records: the records come
// back, with their pictures and repetitions, and a later save keeps them.
TEST_F(Transaction, MissingFileComesBackFromItsCopyAndASaveKeepsIt) {
    for (const char* Gone : {"HolyDay.Dat", "HolyDayGlyph.Dat", "Job.Dat", "JobRep.Dat"}) {
        Records = TRecords();
        FillSome();
        SaveFiles(Records, Folder.Files);
        const TRecords Saved = Records;
        fs::remove(P(Gone));
        Shown.clear();
        ASSERT_EQ(RunStartUp(Folder.Paths.NameApp, {}, TStartMode::Window).Outcome,
                  TStartOutcome::Ended)
            << Gone;
        ASSERT_EQ(Shown.size(), 2u) << Gone;
        EXPECT_EQ(Shown[0].Text, "Файл не найден.");
        EXPECT_NE(Shown[1].Text.find(std::string(Gone) + " восстановлен"), std::string::npos)
            << Shown[1].Text;
        // The next start reads it all, and a save writes it all back.
        EXPECT_EQ(Loaded(), Saved) << Gone;
        SaveFiles(Records, Folder.Files);
        EXPECT_EQ(Loaded(), Saved) << Gone;
        EXPECT_EQ(ReadAll(P(std::string(Gone).replace(std::string(Gone).size() - 3, 3, "Old"))),
                  ReadAll(P(Gone)));
    }
}

// A copy too short to stand for its file is set aside, never saved over.
TEST_F(Transaction, DamagedCopyIsKeptAsideWhenAnEmptyFileMustBeMade) {
    FillSome();
    SaveFiles(Records, Folder.Files);
    const std::string Partial = ReadAll(P("Job.Old")).substr(0, 1000);
    WriteAll(P("Job.Old"), Partial);
    fs::remove(P("Job.Dat"));
    Records = TRecords();
    EXPECT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Missing);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_NE(Shown[1].Text.find("Job.Old.damaged"), std::string::npos) << Shown[1].Text;
    EXPECT_EQ(ReadAll(P("Job.Old.damaged")), Partial);
    EXPECT_EQ(ReadAll(P("Job.Dat")), std::string(132000, '\0'));
    SaveFiles(Records, Folder.Files);
    EXPECT_EQ(ReadAll(P("Job.Old.damaged")), Partial);

    // Damaged again later: the earlier one stays, the new one takes the
    // next free number, whatever stands at the names (a link included).
    fs::create_symlink(P("elsewhere"), P("Job.Old.damaged.2"));
    const std::string Again = ReadAll(P("Job.Old")).substr(0, 77);
    WriteAll(P("Job.Old"), Again);
    fs::remove(P("Job.Dat"));
    Shown.clear();
    Records = TRecords();
    EXPECT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Missing);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_NE(Shown[1].Text.find("Job.Old.damaged.3"), std::string::npos) << Shown[1].Text;
    EXPECT_EQ(ReadAll(P("Job.Old.damaged")), Partial);
    EXPECT_TRUE(fs::is_symlink(P("Job.Old.damaged.2")));
    EXPECT_FALSE(fs::exists(P("elsewhere")));
    EXPECT_EQ(ReadAll(P("Job.Old.damaged.3")), Again);
}

// Nothing at a data file's or the settings' name can hang or exhaust the
// start: a pipe, a device, a file far beyond the format.
TEST_F(Transaction, ReadersRefuseWhatIsNoRegularFileOrFarTooLarge) {
    FillSome();
    SaveFiles(Records, Folder.Files);
    SaveIni(Folder.Paths.NameIni, Settings);
    struct TCase {
        const char* Name;
        const char* What;
        std::string Reason;
    };
    const TCase Cases[] = {
        {"HolyDay.Dat", "fifo", "не обычный файл"},
        {"Job.Dat", "zero", "не обычный файл"},
        {"HolyDayGlyph.Dat", "sparse", "слишком велик"},
        {"JobRep.Dat", "fifo", "не обычный файл"},
        {"Tempra_121207.ini", "fifo", "не обычный файл"},
        {"Tempra_121207.ini", "sparse", "слишком велик"},
    };
    for (const auto& C : Cases) {
        const auto Keep = ReadAll(P(C.Name));
        fs::remove(P(C.Name));
        const std::string What = C.What;
        if (What == "fifo")
            ASSERT_EQ(::mkfifo(P(C.Name).c_str(), 0644), 0);
        else if (What == "zero")
            fs::create_symlink("/dev/zero", P(C.Name));
        else {
            WriteAll(P(C.Name), "x");
            fs::resize_file(P(C.Name), 1ull << 30);
        }
        const TStartUp R = RunStartUp(Folder.Paths.NameApp, {}, TStartMode::ReadOnly);
        EXPECT_EQ(R.Outcome, TStartOutcome::Fatal) << C.Name << " " << What;
        EXPECT_NE(R.Reason.find(C.Name), std::string::npos) << R.Reason;
        EXPECT_NE(R.Reason.find(C.Reason), std::string::npos) << R.Reason;
        EXPECT_EQ(R.Data.Records.Birthdays[0], TBirthday{}) << "no half-read record stays";
        fs::remove(P(C.Name));
        WriteAll(P(C.Name), Keep);
    }
}

TEST_F(Transaction, SettingsLinesEndAtCrLfOrEither) {
    for (const std::string End : {"\r", "\n", "\r\n"}) {
        WriteAll(P("Tempra_121207.ini"),
                 "INTERVALH=5" + End + "INTERVALJ=7" + End + "FLASHH=TRUE" + End + "VISIBLEJ=TRUE");
        Settings = TSettings();
        LoadIni(Folder.Paths.NameIni, Settings);
        EXPECT_EQ(Settings.IntervalH, 5);
        EXPECT_EQ(Settings.IntervalJ, 7);
        EXPECT_TRUE(Settings.FlashH);
        EXPECT_TRUE(Settings.VisibleJ);
    }
    WriteAll(P("Tempra_121207.ini"), "INTERVALH=5\rINTERVALJ=x\r");
    try {
        LoadIni(Folder.Paths.NameIni, Settings);
        ADD_FAILURE() << "a bad number is an error";
    } catch (const EIniError& E) {
        EXPECT_EQ(E.Line, 2);
    }
}

// A data file that is a link (into a synced folder, say) stays a link: the
// save replaces its target, in the target's folder; a link that leads
// nowhere is refused and nothing is written anywhere.
TEST_F(Transaction, LinksStayLinksAndDanglingOnesAreRefused) {
    const fs::path Elsewhere = Dir / "synced";
    fs::create_directories(Elsewhere);
    FillSome();
    SaveFiles(Records, Folder.Files);
    fs::rename(P("HolyDay.Dat"), Elsewhere / "HolyDay.Dat");
    fs::create_symlink(Elsewhere / "HolyDay.Dat", P("HolyDay.Dat"));
    Records.Birthdays[1] = {"Новый", 2000, 1, 1};
    SaveFiles(Records, Folder.Files);
    EXPECT_TRUE(fs::is_symlink(P("HolyDay.Dat")));
    EXPECT_EQ(ReadAll(Elsewhere / "HolyDay.Dat"), ReadAll(P("HolyDay.Old")));
    EXPECT_EQ(Loaded().Birthdays[1].Name, "Новый");

    fs::remove(Elsewhere / "HolyDay.Dat");
    const auto Before = FolderContents(Dir);
    EXPECT_THROW(SaveFiles(Records, Folder.Files), EInOutError);
    EXPECT_EQ(FolderContents(Dir), Before);
    EXPECT_TRUE(fs::is_empty(Elsewhere)) << "no file is made where the link points";
}

// A save cut short after its commit: readers see the new set before anyone
// recovers, and the next writer completes it.
TEST_F(Transaction, CommittedSaveIsSeenWholeBeforeAndAfterRecovery) {
    FillSome();
    const TRecords Old = Records;
    const TRecords New = CrashAfterCommit(3);
    ASSERT_TRUE(fs::exists(P("Tempra.journal")));
    EXPECT_NE(ReadAll(P("HolyDay.Dat")), ReadAll(P("HolyDay.Old")))
        << "on disk the new birthdays stand beside the old copies until recovery";
    EXPECT_EQ(Loaded(), New);
    Recover();
    EXPECT_FALSE(fs::exists(P("Tempra.journal")));
    EXPECT_EQ(Loaded(), New);
    EXPECT_EQ(FolderContents(Dir).size(), 8u) << "no temporary file is left";
    EXPECT_FALSE(Old == New);
}

// The planner's folder reached through a link (a home folder that is one,
// say): the journal and its readers still name the same files.
TEST_F(Transaction, CommittedSaveIsSeenWholeThroughALinkedFolder) {
    const fs::path Real = Dir / "real";
    fs::create_directories(Real);
    fs::create_symlink(Real, Dir / "linked");
    Folder = PlannerFolder((Dir / "linked" / "Tempra").string());
    const TRecords New = CrashAfterCommit();
    EXPECT_EQ(Loaded(), New);
    Recover();
    EXPECT_EQ(Loaded(), New);
    EXPECT_EQ(FolderContents(Real).size(), 8u);
}

// Before the commit nothing counts: the old set stays for every reader.
TEST_F(Transaction, SaveCutShortBeforeItsCommitLeavesTheOldSet) {
    FillSome();
    SaveFiles(Records, Folder.Files);
    const TRecords Old = Records;
    Records.Birthdays[0].Name = "Изменено";
    SetCommitStepHook([](const std::string& Step) {
        if (Step == "write JobRep.Old")
            throw std::runtime_error("killed");
    });
    EXPECT_THROW(SaveFiles(Records, Folder.Files), std::runtime_error);
    SetCommitStepHook({});
    EXPECT_EQ(Loaded(), Old);
    Recover();
    EXPECT_EQ(Loaded(), Old);
    EXPECT_EQ(FolderContents(Dir).size(), 8u);
}

// A folder moved or copied after a crash finishes its own save in its own
// place and never touches the folder it came from.
TEST_F(Transaction, MovedOrCopiedFolderFinishesItsOwnSave) {
    const fs::path First = Dir / "first", Moved = Dir / "moved", Copy = Dir / "copy";
    fs::create_directories(First);
    Folder = PlannerFolder((First / "Tempra").string());
    const TRecords New = CrashAfterCommit();
    ASSERT_TRUE(fs::exists(First / "Tempra.journal"));

    fs::copy(First, Copy);
    const auto FirstBefore = FolderContents(First);
    Folder = PlannerFolder((Copy / "Tempra").string());
    EXPECT_EQ(Loaded(), New);
    Recover();
    EXPECT_EQ(Loaded(), New);
    EXPECT_EQ(FolderContents(Copy).size(), 8u);
    EXPECT_EQ(FolderContents(First), FirstBefore) << "the copy reached into its original";

    fs::rename(First, Moved);
    Folder = PlannerFolder((Moved / "Tempra").string());
    EXPECT_EQ(Loaded(), New);
    Recover();
    EXPECT_EQ(Loaded(), New);
    EXPECT_EQ(FolderContents(Moved).size(), 8u);
}

// A save cut short before an upgrade left a journal of full paths: those
// that lie in the folder itself are still rolled forward.
TEST_F(Transaction, AnOlderJournalOfThisFolderIsFinished) {
    const TRecords New = CrashAfterCommit();
    const std::string Bare = ReadAll(P("Tempra.journal"));
    const std::string Head = "TEMPRA-JOURNAL 2\n", End = "END\n";
    ASSERT_EQ(Bare.compare(0, Head.size(), Head), 0);
    std::string Old = "TEMPRA-JOURNAL 1\n";
    const std::string Body = Bare.substr(Head.size(), Bare.size() - Head.size() - End.size());
    for (std::size_t I = 0; I < Body.size();) {
        const auto Nul = Body.find('\0', I);
        Old += (Dir / Body.substr(I, Nul - I)).string() + '\0';
        I = Nul + 1;
    }
    WriteFile(P("Tempra.journal"), Old + End);
    Recover();
    EXPECT_FALSE(fs::exists(P("Tempra.journal")));
    EXPECT_EQ(Loaded(), New);
}

// Names and kinds of a folder's entries, with each file's bytes (a link's
// as the text it holds): "nothing moved" is equality of two of these.
std::map<std::string, std::string> Entries(const fs::path& Folder) {
    std::map<std::string, std::string> Out;
    for (const auto& E : fs::directory_iterator(Folder))
        Out[E.path().filename().string()] = E.is_symlink()
                                                ? "link to " + fs::read_symlink(E.path()).string()
                                            : E.is_directory() ? std::string("<dir>")
                                                               : ReadAll(E.path());
    return Out;
}

// Records of every slot, made so that each list, picture and repetition
// tells which save it came from: any mix of two sets shows in some slot.
TRecords TaggedRecords(const std::string& Tag, int Shift) {
    static const char* const Pictures[] = {"None", "Heart", "Cookie", "Heart+"};
    TRecords R;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const auto N = static_cast<uint16_t>(I);
        R.Birthdays[I] = {Tag + " " + std::to_string(I), static_cast<uint16_t>(1950 + I % 50),
                          static_cast<uint16_t>(1 + I % 12), static_cast<uint16_t>(1 + I % 28)};
        R.BirthdayPictures[I] = Pictures[(I + Shift) % 4];
        R.Tasks[I] = {
            Tag + " дело " + std::to_string(I),    0,
            static_cast<uint16_t>(2000 + I % 30),  static_cast<uint16_t>(1 + (I + Shift) % 12),
            static_cast<uint16_t>(1 + I % 28),     static_cast<uint8_t>(I % 24),
            static_cast<uint8_t>((N + Shift) % 60)};
        R.TaskRepeats[I] = {(I + Shift) % 3 != 0, static_cast<uint8_t>(1 + (I + Shift) % 127)};
    }
    return R;
}

// A journal of the earlier version written for the current one's: every
// entry as the full paths of the real file and its temporary file.
std::string AsEarlierJournal(const std::string& Bare, const fs::path& Folder) {
    const std::string Head = "TEMPRA-JOURNAL 2\n", End = "END\n";
    std::string Old = "TEMPRA-JOURNAL 1\n";
    const std::string Body = Bare.substr(Head.size(), Bare.size() - Head.size() - End.size());
    std::vector<std::string> Fields;
    for (std::size_t I = 0; I < Body.size();) {
        const auto Nul = Body.find('\0', I);
        Fields.push_back(Body.substr(I, Nul - I));
        I = Nul + 1;
    }
    for (std::size_t F = 0; F < Fields.size(); F += 2) {
        const fs::path Real = fs::canonical(Folder / Fields[F + 1]);
        Old += (Real.parent_path() / Fields[F]).string() + '\0' + Real.string() + '\0';
    }
    return Old + End;
}

// A save of the earlier version cut short, with every data file a link into
// another folder (a synced one): its journal names the links' targets. Where
// the folder's own links point there, the save is finished, whichever rename
// it stopped at; readers see the whole new set before and after, every
// record with its own picture and repetition; no temporary file stays.
TEST_F(Transaction, AnEarlierJournalOfLinkedFilesIsFinishedWhereTheLinksPointThere) {
    const fs::path Synced = Dir / "synced";
    const TRecords Old = TaggedRecords("Старый", 0), New = TaggedRecords("Новый", 1);
    for (int Renames = 0; Renames <= 8; ++Renames) {
        SCOPED_TRACE("renames done: " + std::to_string(Renames));
        fs::remove_all(Synced);
        fs::create_directories(Synced);
        for (const auto& Name : Folder.Files.All()) {
            const fs::path Link = NativeName(Name);
            std::error_code Ec;
            fs::remove(Link, Ec);
            WriteAll(Synced / ("мои " + Link.filename().string()), "");
            fs::create_symlink(Synced / ("мои " + Link.filename().string()), Link);
        }
        Records = Old;
        SaveFiles(Records, Folder.Files);
        Records = New;
        int Done = 0;
        SetCommitStepHook([&Done, Renames](const std::string& Step) {
            if ((Step == "commit" && Renames == 0) ||
                (Step.rfind("rename ", 0) == 0 && ++Done == Renames))
                throw std::runtime_error("killed");
        });
        EXPECT_THROW(SaveFiles(Records, Folder.Files), std::runtime_error);
        SetCommitStepHook({});
        ASSERT_TRUE(fs::exists(P("Tempra.journal")));
        WriteFile(P("Tempra.journal"), AsEarlierJournal(ReadAll(P("Tempra.journal")), Dir));

        const TRecords Before = Loaded();
        for (std::size_t I = 0; I < SlotCount; ++I) {
            ASSERT_EQ(Before.Birthdays[I], New.Birthdays[I]) << I;
            ASSERT_EQ(Before.BirthdayPictures[I], New.BirthdayPictures[I]) << I;
            ASSERT_EQ(Before.Tasks[I], New.Tasks[I]) << I;
            ASSERT_EQ(Before.TaskRepeats[I], New.TaskRepeats[I]) << I;
        }
        Recover();
        EXPECT_FALSE(fs::exists(P("Tempra.journal")));
        EXPECT_EQ(Loaded(), New);
        for (const auto& Name : Folder.Files.All())
            EXPECT_TRUE(fs::is_symlink(NativeName(Name))) << Name;
        EXPECT_EQ(Entries(Synced).size(), 8u) << "temporary files stayed";
        EXPECT_EQ(Entries(Dir).size(), 9u) << "temporary files stayed"; // the links and "synced"
        Records = Loaded();
        SaveFiles(Records, Folder.Files);
        EXPECT_EQ(Loaded(), New);
    }
}

// Where the folder's links do not prove that the earlier journal's files are
// its own (a link since pointed elsewhere, a path no link leads to, two
// links to one file), nothing is renamed or removed, the journal is named,
// and readers refuse rather than read new files beside old ones.
TEST_F(Transaction, AnEarlierJournalOfLinkedFilesThatCannotBeProvedMovesNothing) {
    const fs::path Synced = Dir / "synced", Other = Dir / "other";
    const TRecords Old = TaggedRecords("Старый", 0), New = TaggedRecords("Новый", 1);
    const struct {
        const char* What;
        std::function<void()> Spoil;
    } Cases[] = {
        {"a link pointed elsewhere since",
         [&] {
             fs::remove(P("Job.Dat"));
             fs::create_symlink(Other / "Job.Dat", P("Job.Dat"));
         }},
        {"a path no link of the folder leads to",
         [&] {
             std::string J = ReadAll(P("Tempra.journal"));
             const std::string From = (Synced / "мои JobRep.Dat").string();
             const std::string To = (Other / "мои JobRep.Dat").string();
             for (std::size_t At; (At = J.find(From)) != std::string::npos;)
                 J.replace(At, From.size(), To);
             WriteFile(P("Tempra.journal"), J);
         }},
        {"two links to one file",
         [&] { fs::create_symlink(Synced / "мои HolyDay.Dat", P("another link")); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        for (const fs::path& F : {Synced, Other}) {
            fs::remove_all(F);
            fs::create_directories(F);
        }
        std::error_code Ec;
        fs::remove(P("another link"), Ec);
        fs::remove(P("Tempra.journal"), Ec);
        for (const auto& Name : Folder.Files.All()) {
            const fs::path Link = NativeName(Name);
            fs::remove(Link, Ec);
            WriteAll(Synced / ("мои " + Link.filename().string()), "");
            WriteAll(Other / ("мои " + Link.filename().string()), "");
            fs::create_symlink(Synced / ("мои " + Link.filename().string()), Link);
        }
        Records = Old;
        SaveFiles(Records, Folder.Files);
        Records = New;
        int Done = 0;
        SetCommitStepHook([&Done](const std::string& Step) {
            if (Step.rfind("rename ", 0) == 0 && ++Done == 1)
                throw std::runtime_error("killed");
        });
        EXPECT_THROW(SaveFiles(Records, Folder.Files), std::runtime_error);
        SetCommitStepHook({});
        WriteFile(P("Tempra.journal"), AsEarlierJournal(ReadAll(P("Tempra.journal")), Dir));
        C.Spoil();
        const auto InFolder = Entries(Dir), InSynced = Entries(Synced), InOther = Entries(Other);
        try {
            Recover();
            ADD_FAILURE() << "the journal was acted on";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.FileName, P("Tempra.journal").string());
            EXPECT_NE(std::string(E.what()).find("ничего не переименовано и не удалено"),
                      std::string::npos)
                << E.what();
        }
        EXPECT_EQ(Entries(Dir), InFolder);
        EXPECT_EQ(Entries(Synced), InSynced) << "the temporary files are the new data: kept";
        EXPECT_EQ(Entries(Other), InOther);
        try {
            Loaded();
            ADD_FAILURE() << "a reader read past a journal it could not follow";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.FileName, P("Tempra.journal").string());
        }
        const TStartUp R = RunStartUp(Folder.Paths.NameApp, {}, TStartMode::ReadOnly);
        EXPECT_EQ(R.Outcome, TStartOutcome::Fatal);
        EXPECT_NE(R.Reason.find("Tempra.journal"), std::string::npos) << R.Reason;
    }
}

// A journal planted in the folder (a shared or synced folder, a restored
// backup) is refused, naming the journal: nothing is renamed or removed,
// inside the folder or out of it, and readers keep the files as they are.
TEST_F(Transaction, PlantedJournalIsRefusedAndNothingMoves) {
    const TRecords New = CrashAfterCommit();
    Recover();
    const fs::path Outside = Dir.parent_path() / ("tempra-outside-" + std::to_string(::getpid()));
    WriteFile(Outside, "the user's own file\n");
    WriteFile(P("evil"), "planted\n");
    WriteFile(P("HolyDay.Dat.~1-1"), "planted\n");
    const std::string Temp = "HolyDay.Dat.~1-1";
    auto Journal = [](std::vector<std::pair<std::string, std::string>> Entries) {
        std::string J = "TEMPRA-JOURNAL 2\n";
        for (const auto& [T, N] : Entries)
            J += T + '\0' + N + '\0';
        return J + "END\n";
    };
    const std::string Ok = Journal({{Temp, "HolyDay.Dat"}});
    const struct {
        const char* What;
        std::string Text;
    } Cases[] = {
        {"an absolute path", Journal({{(Dir / "evil").string(), Outside.string()}})},
        {"a path out of the folder", Journal({{Temp, "../" + Outside.filename().string()}})},
        {"a name outside the set", Journal({{Temp, Outside.filename().string()}})},
        {"a name that is no temporary file of its target", Journal({{"evil", "HolyDay.Dat"}})},
        {"another file's temporary name", Journal({{Temp, "Job.Dat"}})},
        {"an older journal naming no temporary file",
         "TEMPRA-JOURNAL 1\n" + (Dir / "evil").string() + '\0' + (Dir / "Job.Dat").string() + '\0' +
             "END\n"},
        {"a torn journal", Ok.substr(0, Ok.size() - 2)},
        {"a name twice", Journal({{Temp, "HolyDay.Dat"}, {Temp + "2", "HolyDay.Dat"}})},
        {"an oversized journal", Journal({{Temp, "HolyDay.Dat"}}) + std::string(1 << 20, 'x')},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        WriteFile(P("Tempra.journal"), C.Text);
        const auto Before = FolderContents(Dir);
        try {
            Recover();
            ADD_FAILURE() << "the journal was acted on";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.FileName, P("Tempra.journal").string());
            EXPECT_NE(std::string(E.what()).find("ничего не переименовано"), std::string::npos)
                << E.what();
        }
        EXPECT_EQ(FolderContents(Dir), Before);
        EXPECT_EQ(ReadAll(Outside), "the user's own file\n");
        // Readers follow no journal of another's. Where it names their files
        // they do not read past it either (which of them a save renamed is
        // unknown), and say so naming it.
        try {
            EXPECT_EQ(Loaded(), New);
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.FileName, P("Tempra.journal").string());
        }
    }
    // The temporary file of a link's target may not be a link either.
    fs::remove(P(Temp));
    fs::create_symlink(Outside, P(Temp));
    WriteFile(P("Tempra.journal"), Ok);
    EXPECT_THROW(Recover(), EInOutError);
    EXPECT_TRUE(fs::is_symlink(P(Temp)));
    EXPECT_THROW(Loaded(), EInOutError);
    // Once the journal is dealt with, the files read as they stand.
    fs::remove(P("Tempra.journal"));
    EXPECT_EQ(Loaded(), New);
    fs::remove(Outside);
}

// Links planted at every name the journal's temporary file could take: the
// save goes on and the file they point to stays as it was.
TEST_F(Transaction, LinksAtTheJournalsTemporaryNamesAreNeverFollowed) {
    FillSome();
    SaveFiles(Records, Folder.Files);
    const fs::path Outside = Dir.parent_path() / ("tempra-outside-" + std::to_string(::getpid()));
    WriteFile(Outside, "the user's own file\n");
    for (int N = 1; N <= 3000; ++N)
        fs::create_symlink(
            Outside, P("Tempra.journal.~" + std::to_string(::getpid()) + "-" + std::to_string(N)));
    Records.Birthdays[0].Name = "Изменено";
    const TRecords New = Records;
    SaveFiles(Records, Folder.Files);
    EXPECT_EQ(ReadAll(Outside), "the user's own file\n");
    EXPECT_EQ(Loaded(), New);
    fs::remove(Outside);
}

// An install cut short leaves the launcher's settings half written; the next
// start under the lock removes the temporary file and nothing that only
// looks like one.
TEST_F(Transaction, LeftoversOfTheLaunchersSettingsGoAtTheNextStart) {
    FillSome();
    SaveFiles(Records, Folder.Files);
    WriteFile(P("Edit_Tempra.Ini"), "/opt/Tempra\r\n");
    WriteFile(P("Edit_Tempra.Ini.~4321-7"), "/opt/Tem");
    WriteFile(P("Edit_Tempra.Ini.~backup"), "mine");
    Recover();
    EXPECT_FALSE(fs::exists(P("Edit_Tempra.Ini.~4321-7")));
    EXPECT_EQ(ReadAll(P("Edit_Tempra.Ini")), "/opt/Tempra\r\n");
    EXPECT_EQ(ReadAll(P("Edit_Tempra.Ini.~backup")), "mine");
}

} // namespace
