/*
 * Tests the fixed-size record layout and the load and save of the planner's eight files: a .Dat
 * and an .Old copy each for birthdays, tasks, birthday pictures and task repetitions. Byte-level
 * tests encode and decode single records. The rest run in the fixture's temporary folder, save or
 * damage files there, and compare the whole folder before and after. Together they require three
 * things: a first start writes fresh files only after its message, a failed load or save changes
 * no file and no slot, and reads give the same result however they are cut into pieces.
 */
#include "core/listsave.h"
#include "core/safefile.h"
#include "tests/core/core_fixture.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// Four Cyrillic letters of two bytes each, so a length byte of 8 shows that names are measured in
// bytes.
const std::string Masha = "Маша"; // 8 bytes of UTF-8

// Fills the first and last slots and uses names at their maximum length, so a round trip reaches
// both ends of each file and each name field.
void FillSample(TRecords& R) {
    R.Birthdays[0] = {"Иван Петрович", 1950, 3, 8};
    R.Birthdays[7] = {std::string(HolyDayNameMax, 'h'), 2001, 12, 31};
    R.BirthdayPictures[0] = "Heart+";
    R.BirthdayPictures[7] = "Cookie";
    R.Tasks[3] = {Masha, 0, 2012, 3, 8, 9, 30};
    R.Tasks[499] = {std::string(JobNameMax, 'j'), 7, 2020, 1, 31, 23, 59};
    R.TaskRepeats[3] = {true, 128};
    R.TaskRepeats[499] = {true, 2};
}

TEST(Records, TaskBytesAsOnDisk) {
    const std::string B = EncodeJob({Masha, 0, 2012, 3, 8, 9, 30});
    ASSERT_EQ(B.size(), JobRecordSize);
    // The first byte is the name's length. The name field is zero-filled up to offset 256, where
    // the numbers start. That makes 264 bytes a record, matching the 132000-byte file of 500
    // records.
    EXPECT_EQ(B[0], 8);
    EXPECT_EQ(B.substr(1, 8), Masha);
    EXPECT_EQ(B.substr(9, 247), std::string(247, '\0'));
    EXPECT_EQ(B.substr(256), std::string("\xDC\x07\x03\x00\x08\x00\x09\x1E", 8));
    EXPECT_EQ(DecodeJob(B.data()), (TTask{Masha, 0, 2012, 3, 8, 9, 30}));
}

TEST(Records, BirthdayAndRepetitionBytes) {
    const std::string B = EncodeHolyDay({"Ann", 1980, 12, 31});
    // A birthday record keeps its name field up to offset 128, then six bytes of numbers: 134
    // bytes a record, 67000 for the file.
    ASSERT_EQ(B.size(), HolyDayRecordSize);
    EXPECT_EQ(B.substr(0, 4), "\x03"
                              "Ann");
    EXPECT_EQ(B.substr(128), std::string("\xBC\x07\x0C\x00\x1F\x00", 6));
    // A repetition takes two bytes, flag then period.
    EXPECT_EQ(EncodeRep({true, 128}), std::string("\x01\x80", 2));
    EXPECT_EQ(EncodeRep({false, 1}), std::string("\x00\x01", 2));
    EXPECT_TRUE(DecodeRep("\x02\x05").Rep) << "any non-zero byte repeats";
}

TEST(Records, NameLengthAboveCapacityIsCutToTheField) {
    std::string H(HolyDayRecordSize, 'x');
    // A length byte of 200 overruns the 127-byte name field, so decoding stops at the field's end
    // and the numbers at offset 128 still read correctly.
    H[0] = static_cast<char>(200);
    H.replace(128, 6, std::string("\xD0\x07\x05\x00\x09\x00", 6));
    const TBirthday R = DecodeHolyDay(H.data());
    EXPECT_EQ(R.Name, std::string(127, 'x'));
    EXPECT_EQ(R.Year, 2000);
    EXPECT_EQ(R.Month, 5);

    std::string J(JobRecordSize, 'y');
    J[0] = static_cast<char>(255);
    // The task name field holds 254 bytes and byte 255 is padding. A length of 255 therefore
    // yields 254 characters, and the 'Z' is left out.
    J[255] = 'Z';
    EXPECT_EQ(DecodeJob(J.data()).Name, std::string(254, 'y')) << "the padding byte is no text";

    // Writing never lets a long name spill into the numbers.
    const std::string W = EncodeHolyDay({std::string(300, 'n'), 1999, 1, 2});
    // A 300-byte name is cut to 127 on writing, so the year stored behind it comes back intact.
    EXPECT_EQ(static_cast<uint8_t>(W[0]), 127);
    EXPECT_EQ(DecodeHolyDay(W.data()).Year, 1999);
}

using DataFiles = CoreFolder;

TEST_F(DataFiles, FirstStartShowsMessageThenLeavesEightFreshFiles) {
    // Starts true, so the check below also fails if the message never arrives. The sink records
    // whether the folder already held a file when the message was shown.
    bool AnyFileAtMessage = true;
    SetMessageSink([&](TMsgDlgType K, const std::string& T) {
        Shown.push_back({K, T});
        AnyFileAtMessage = !fs::is_empty(Dir);
    });
    EXPECT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Missing);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Shown[0].Text, "Файл не найден.");
    EXPECT_FALSE(AnyFileAtMessage) << "the message comes before any file is written";
    // The load leaves no pending error number behind.
    EXPECT_EQ(PendingMessage, 0);

    std::string Glyphs, Reps;
    // Fresh picture files hold 500 lines of None with CR LF, six bytes each, 3000 in all. Fresh
    // repetition files hold 500 pairs of two bytes.
    for (int I = 0; I < 500; ++I) {
        Glyphs += "None\r\n";
        Reps += std::string("\x00\x01", 2);
    }
    const std::map<std::string, std::string> Expected = {{"HolyDay.Dat", std::string(67000, '\0')},
                                                         {"HolyDay.Old", std::string(67000, '\0')},
                                                         {"Job.Dat", std::string(132000, '\0')},
                                                         {"Job.Old", std::string(132000, '\0')},
                                                         {"HolyDayGlyph.Dat", Glyphs},
                                                         {"HolyDayGlyph.Old", Glyphs},
                                                         {"JobRep.Dat", Reps},
                                                         {"JobRep.Old", Reps}};
    EXPECT_EQ(FolderContents(Dir), Expected);
    EXPECT_EQ(Glyphs.size(), 3000u);
}

TEST_F(DataFiles, SaveThenLoadGivesTheSameRecords) {
    FillSample(Records);
    const TBirthdays H = Records.Birthdays;
    const TTasks J = Records.Tasks;
    const auto G = Records.BirthdayPictures;
    const auto R = Records.TaskRepeats;
    SaveFiles(Records, Folder.Files);

    const auto Files = FolderContents(Dir);
    // Exactly eight files, and each .Old matches its .Dat after the save.
    ASSERT_EQ(Files.size(), 8u) << "no temporary file is left behind";
    for (const char* Base : {"HolyDay", "Job", "HolyDayGlyph", "JobRep"})
        EXPECT_EQ(Files.at(std::string(Base) + ".Old"), Files.at(std::string(Base) + ".Dat"));

    Records = TRecords();
    EXPECT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Loaded);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Records.Birthdays, H);
    EXPECT_EQ(Records.Tasks, J);
    EXPECT_EQ(Records.BirthdayPictures, G);
    EXPECT_EQ(Records.TaskRepeats, R);
    EXPECT_EQ(FolderContents(Dir), Files) << "loading writes nothing";
}

TEST_F(DataFiles, PictureLinesAndOversizedFiles) {
    // A first save creates all eight files, so each case below replaces only the picture file.
    SaveFiles(Records, Folder.Files);
    struct Case {
        const char* Glyphs;
        std::vector<std::string> First; // BirthdayPictures[0..]
        std::string Slot499;
    };
    // Names are cut to 10 characters, a lone LF ends a line as CR LF does, and a last line without
    // an end still counts. An empty line gives an empty slot, and slots beyond the file's lines
    // stay empty.
    const std::vector<Case> Cases = {
        {"Heart+Cookie\r\nHeart\r\n", {"Heart+Cook", "Heart", ""}, ""},
        {"", {"", ""}, ""},
        {"Cookie\nHeart", {"Cookie", "Heart", ""}, ""},
        {"\r\nNone\r\n", {"", "None", ""}, ""},
    };
    for (const auto& C : Cases) {
        WriteAll(P("HolyDayGlyph.Dat"), C.Glyphs);
        ASSERT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Loaded);
        for (std::size_t I = 0; I < C.First.size(); ++I)
            EXPECT_EQ(Records.BirthdayPictures[I], C.First[I]) << C.Glyphs << " slot " << I;
        EXPECT_EQ(Records.BirthdayPictures[499], C.Slot499);
    }

    // Entries beyond the 500th are ignored, and the next save cuts them off.
    std::string Lines;
    // 501 lines: slot 499 gets Heart and the 501st line is dropped. After the save, 499 lines of 6
    // bytes plus Heart's 7 give the 3001 bytes checked below.
    for (int I = 0; I < 501; ++I)
        Lines += (I == 499 ? "Heart\r\n" : I == 500 ? "Cookie\r\n" : "None\r\n");
    WriteAll(P("HolyDayGlyph.Dat"), Lines);
    // Job.Dat gains one extra record, which loading ignores and the next save trims back to 132000
    // bytes.
    std::string Jobs = ReadAll(P("Job.Dat")) + EncodeJob({"extra", 0, 2012, 1, 1, 0, 0});
    WriteAll(P("Job.Dat"), Jobs);
    ASSERT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Loaded);
    EXPECT_EQ(Records.BirthdayPictures[499], "Heart");
    SaveFiles(Records, Folder.Files);
    EXPECT_EQ(fs::file_size(P("Job.Dat")), 132000u);
    EXPECT_EQ(fs::file_size(P("HolyDayGlyph.Dat")), 3001u);
}

// Any flag byte but 00 repeats. A save that does not rebuild the
// repetitions (the options' save, a copy) writes each byte back as it was
// read, unless that repetition was changed since; a list save of the tasks
// rebuilds them and writes 01 and 00.
TEST_F(DataFiles, StoredRepetitionFlagsSurviveASaveThatDoesNotRebuildThem) {
    // Five stored tasks give loaded flags to compare. Slot 9 stays without a task, to show what a
    // rebuild does with such a slot.
    for (std::size_t I = 0; I < 5; ++I)
        Records.Tasks[I] = {"T" + std::to_string(I), 0, 2012, 3, 8, 9, 30};
    SaveFiles(Records, Folder.Files);
    std::string Stored = ReadAll(P("JobRep.Dat"));
    // Flag and period of slots 0..4, and of slot 9 that holds no task.
    Stored.replace(0, 10, std::string("\x02\x05\xFF\x80\x01\x03\x00\x07\x02\x02", 10));
    Stored.replace(18, 2, std::string("\x02\x04", 2));
    WriteAll(P("JobRep.Dat"), Stored);
    Records = TRecords();
    ASSERT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Loaded);
    EXPECT_TRUE(Records.TaskRepeats[0].Rep);
    EXPECT_TRUE(Records.TaskRepeats[1].Rep);
    EXPECT_FALSE(Records.TaskRepeats[3].Rep);

    Records.Birthdays[0] = {"Иван", 1950, 3, 8}; // a change elsewhere
    // A save that changes only a birthday writes JobRep.Dat and its copy byte for byte as they
    // were read.
    SaveFiles(Records, Folder.Files);
    EXPECT_EQ(ReadAll(P("JobRep.Dat")), Stored);
    EXPECT_EQ(ReadAll(P("JobRep.Old")), Stored);

    Records.TaskRepeats[4].Rep = false; // was 02
    Records.TaskRepeats[3].Rep = true;  // was 00
    SaveFiles(Records, Folder.Files);
    std::string Changed = Stored;
    // Only the two changed slots get a rewritten flag byte, 01 for true and 00 for false. Their
    // periods and all other slots stay as read.
    Changed.replace(6, 4, std::string("\x01\x07\x00\x02", 4));
    EXPECT_EQ(ReadAll(P("JobRep.Dat")), Changed);

    const TListSaveResult R =
        SaveList(TListKind::Tasks, ListCells(TListKind::Tasks, Records), Records, Folder.Files);
    ASSERT_EQ(R.Outcome, TListSaveResult::TOutcome::Saved) << R.FileName << ": " << R.Reason;
    std::string Rebuilt = Changed;
    // A list save rewrites every flag as 01 or 00. Slot 9, holding no task, returns to the
    // fresh-file bytes.
    Rebuilt.replace(0, 10, std::string("\x01\x05\x01\x80\x01\x03\x01\x07\x00\x02", 10));
    Rebuilt.replace(18, 2, std::string("\x00\x01", 2));
    EXPECT_EQ(ReadAll(P("JobRep.Dat")), Rebuilt);
    EXPECT_EQ(ReadAll(P("JobRep.Old")), Rebuilt);
}

// The files are read a piece at a time: a line end may fall on the seam of
// two pieces, a CR LF even across it.
TEST_F(DataFiles, PictureLinesEndAlikeWhereverTheReadIsCut) {
    SaveFiles(Records, Folder.Files);
    for (const std::string End : {"\r\n", "\r", "\n"}) {
        for (const std::size_t Seam : {4096u, 8192u, 16384u, 32768u}) {
            // Line lengths from three below to one above each seam put the line end just before,
            // on and across the cut between two pieces.
            for (std::size_t Long = Seam - 3; Long <= Seam + 1; ++Long) {
                const std::string Glyphs =
                    std::string(Long, 'x') + End + "Heart" + End + End + "Cookie";
                WriteAll(P("HolyDayGlyph.Dat"), Glyphs);
                ReadDataFiles(Folder.Files, Records);
                // The long line comes back cut to 10 characters, the doubled line end gives an
                // empty slot, the last line needs no end, and the slot after it stays empty.
                const std::vector<std::string> Want = {"xxxxxxxxxx", "Heart", "", "Cookie", ""};
                const std::vector<std::string> Got(Records.BirthdayPictures.begin(),
                                                   Records.BirthdayPictures.begin() + Want.size());
                EXPECT_EQ(Got, Want) << "line of " << Long << " bytes, end " << End.size()
                                     << (End == "\n" ? " LF" : " CR");
            }
        }
    }
}

// What another program does to a file while it is read: a save renames
// (handled by the journal tests), anything else may shorten the file in
// place. The read then starts again and gives what the files now hold.
TEST_F(DataFiles, AFileShortenedWhileItIsReadIsReadAgain) {
    WriteAll(P("a"), std::string(40000, 'a'));
    WriteAll(P("b"), std::string(40000, 'b'));
    struct TSink : TFileSetSink {
        fs::path Shorten;
        int Begun = 0;
        std::vector<std::size_t> Sizes;
        std::array<std::string, 2> Got;
        // Begin clears the collected bytes, so after a restart only the second pass's data
        // remains.
        void Begin(const std::vector<std::size_t>& S) override {
            ++Begun;
            Sizes = S;
            Got = {};
        }
        void Take(std::size_t I, const char* Data, std::size_t Size) override {
            Got[I].append(Data, Size);
            // Shortens b once, while a is handed over in the first pass. The read must then notice
            // b's new size and begin again.
            if (Begun == 1 && I == 0)
                fs::resize_file(Shorten, 100);
        }
        void End(std::size_t) override {}
    } Sink;
    Sink.Shorten = P("b");
    const std::size_t All = std::numeric_limits<std::size_t>::max();
    ReadFileSet({{P("a").string(), All, 1u << 20}, {P("b").string(), All, 1u << 20}}, Sink);
    // Two passes, the second seeing b at its new size of 100 bytes.
    EXPECT_EQ(Sink.Begun, 2);
    EXPECT_EQ(Sink.Sizes, (std::vector<std::size_t>{40000, 100}));
    EXPECT_EQ(Sink.Got[0], std::string(40000, 'a'));
    EXPECT_EQ(Sink.Got[1], std::string(100, 'b'));

    // A refusal comes before the first byte is handed over.
    fs::create_directory(P("c"));
    Sink.Begun = 0;
    EXPECT_THROW(
        ReadFileSet({{P("a").string(), All, 1u << 20}, {P("c").string(), All, 1u << 20}}, Sink),
        EInOutError);
    EXPECT_EQ(Sink.Begun, 0);
}

TEST_F(DataFiles, SomeFilesMissingNeverOverwritesWhatExists) {
    FillSample(Records);
    SaveFiles(Records, Folder.Files);
    // An earlier installation's copy that differs from the current data.
    WriteAll(P("HolyDay.Old"), std::string(67000, 'o'));
    // Job.Dat and two copies are removed, and HolyDay.Old differs from HolyDay.Dat. A restore must
    // add only the missing files and leave the differing copy untouched.
    fs::remove(P("Job.Dat"));
    fs::remove(P("HolyDayGlyph.Old"));
    fs::remove(P("JobRep.Old"));
    const auto Before = FolderContents(Dir);

    Records = TRecords();
    // Two messages: the not-found notice, then one naming the restored Job.Dat. No record is read.
    EXPECT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Missing);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Text, "Файл не найден.");
    EXPECT_NE(Shown[1].Text.find("Job.Dat восстановлен из его копии"), std::string::npos)
        << Shown[1].Text;

    const auto After = FolderContents(Dir);
    for (const auto& [Name, Bytes] : Before)
        EXPECT_EQ(After.at(Name), Bytes) << Name << " must stay as it was";
    EXPECT_EQ(After.size(), 8u);
    // A missing .Dat is taken from its .Old, and a missing .Old from its .Dat.
    EXPECT_EQ(After.at("Job.Dat"), Before.at("Job.Old")) << "the tasks come back from their copy";
    EXPECT_EQ(After.at("HolyDayGlyph.Old"), After.at("HolyDayGlyph.Dat"));
    EXPECT_EQ(After.at("JobRep.Old"), After.at("JobRep.Dat"));
    EXPECT_EQ(Records.Birthdays[0], TBirthday{}) << "nothing is read";
}

TEST_F(DataFiles, ShortOrUnreadableFileIsReportedAndNothingIsWritten) {
    FillSample(Records);
    SaveFiles(Records, Folder.Files);
    Records = TRecords();
    struct Case {
        const char* File;
        void (*Damage)(const fs::path&);
        int Errno; // 0: our own reason
    };
    // Job.Dat one byte short, JobRep.Dat empty, HolyDay.Dat turned into a directory. The first two
    // are the loader's own refusals with ErrorCode 0; the third fails in the system with EISDIR.
    const Case Cases[] = {
        {"Job.Dat", [](const fs::path& F) { fs::resize_file(F, 131999); }, 0},
        {"JobRep.Dat", [](const fs::path& F) { fs::resize_file(F, 0); }, 0},
        {"HolyDay.Dat",
         [](const fs::path& F) {
             fs::remove(F);
             fs::create_directory(F);
         },
         EISDIR},
    };
    for (const auto& C : Cases) {
        const auto Saved = ReadAll(P(C.File));
        C.Damage(P(C.File));
        const auto Before = FolderContents(Dir);
        try {
            LoadFiles(Folder.Files, Records);
            ADD_FAILURE() << C.File << ": no error";
        } catch (const EInOutError& E) {
            EXPECT_EQ(fs::path(E.FileName).filename(), C.File);
            EXPECT_NE(std::string(E.what()).find(C.File), std::string::npos) << E.what();
            EXPECT_EQ(E.ErrorCode, C.Errno) << E.what();
        }
        // A failed load shows no message, writes nothing and fills no slot.
        EXPECT_TRUE(Shown.empty());
        EXPECT_EQ(FolderContents(Dir), Before) << C.File;
        EXPECT_EQ(Records.Birthdays[0], TBirthday{}) << "no slot takes data from a failed load";
        EXPECT_EQ(Records.Tasks[3], TTask{});
        // remove_all also clears the directory case, and the saved bytes go back, so each case
        // damages only its own file.
        fs::remove_all(P(C.File));
        WriteAll(P(C.File), Saved);
    }
}

TEST_F(DataFiles, ShortFileMessageSaysWhy) {
    SaveFiles(Records, Folder.Files);
    // 134 bytes is a single birthday record. The message gives the path, the record count, and the
    // size found against the size needed.
    fs::resize_file(P("HolyDay.Dat"), 134);
    try {
        ReadDataFiles(Folder.Files, Records);
        FAIL();
    } catch (const EInOutError& E) {
        EXPECT_EQ(std::string(E.what()),
                  (Dir / "HolyDay.Dat").string() + ": файл короче 500 записей (134 байт из 67000)");
    }
}

// Each case breaks the folder so that one of the eight writes must fail.
class FailedSave : public CoreFolder {
protected:
    // Snapshots the folder and tries a save of different records. It requires an error naming the
    // expected file with a non-empty reason, and the folder unchanged byte for byte.
    void ExpectOldFilesWhole(const char* FailingFile) {
        const auto Before = FolderContents(Dir);
        FillSample(Records);
        try {
            SaveFiles(Records, Folder.Files);
            ADD_FAILURE() << "save reported success";
        } catch (const EInOutError& E) {
            EXPECT_EQ(fs::path(E.FileName).filename(), FailingFile) << E.what();
            EXPECT_NE(E.Reason, "");
        }
        EXPECT_EQ(FolderContents(Dir), Before);
    }
    void SetUp() override {
        CoreFolder::SetUp();
        // The initial save holds a birthday the sample lacks, so any file written by the failed
        // save would differ from the snapshot.
        Records.Birthdays[1] = {"old", 1970, 1, 1};
        SaveFiles(Records, Folder.Files);
        Records = TRecords();
    }
};

TEST_F(FailedSave, FolderInPlaceOfTheLastFile) {
    fs::remove(P("JobRep.Old"));
    // A directory where JobRep.Old must be written makes that write fail; the folder must still
    // match the snapshot.
    fs::create_directory(P("JobRep.Old"));
    ExpectOldFilesWhole("JobRep.Old");
}

TEST_F(FailedSave, ReadOnlyFile) {
    fs::permissions(P("Job.Dat"), fs::perms::owner_read | fs::perms::group_read);
    ExpectOldFilesWhole("Job.Dat");
}

TEST_F(FailedSave, ReadOnlyFolder) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    // A read-only folder stops the very first file, HolyDay.Dat. The fixture's teardown gives the
    // owner all rights back so the folder can be removed.
    fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectOldFilesWhole("HolyDay.Dat");
}

TEST_F(FailedSave, DiskFullHalfWay) {
    // A file size limit makes writes fail as on a full disk; the child process
    // keeps the limit away from the test runner.
    const auto Before = FolderContents(Dir);
    FillSample(Records);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // 100000 bytes admits the 67000-byte birthday file but not the 132000-byte task file, so
        // Job.Dat is the write that fails.
        const rlimit Limit{100000, 100000};
        ::setrlimit(RLIMIT_FSIZE, &Limit);
        try {
            SaveFiles(Records, Folder.Files);
        } catch (const EInOutError& E) {
            // _exit leaves the child without running the test framework's exit handling. Exit code
            // 0 means the expected file failed for the expected reason.
            _exit(E.ErrorCode == EFBIG && fs::path(E.FileName).filename() == "Job.Dat" ? 0 : 2);
        }
        _exit(1);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "1: no error, 2: wrong file or reason";
    EXPECT_EQ(FolderContents(Dir), Before);
}

TEST_F(DataFiles, SaveKeepsTheFilesPermissions) {
    SaveFiles(Records, Folder.Files);
    // Owner read and write only; the second save must keep exactly these rights on the rewritten
    // file.
    fs::permissions(P("Job.Dat"), fs::perms::owner_read | fs::perms::owner_write);
    SaveFiles(Records, Folder.Files);
    EXPECT_EQ(fs::status(P("Job.Dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
