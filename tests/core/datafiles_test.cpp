#include "tests/core/core_fixture.h"
#include "core/safefile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

const std::string Masha = "Маша"; // 8 bytes of UTF-8

void FillSample() {
    HolyDay[0] = {"Иван Петрович", 1950, 3, 8};
    HolyDay[7] = {std::string(HolyDayNameMax, 'h'), 2001, 12, 31};
    BirthdayPictures[0] = "Heart+";
    BirthdayPictures[7] = "Cookie";
    Job[3] = {Masha, 0, 2012, 3, 8, 9, 30};
    Job[499] = {std::string(JobNameMax, 'j'), 7, 2020, 1, 31, 23, 59};
    TaskRepeats[3] = {true, 128};
    TaskRepeats[499] = {true, 2};
}

TEST(Records, TaskBytesAsOnDisk) {
    const std::string B = EncodeJob({Masha, 0, 2012, 3, 8, 9, 30});
    ASSERT_EQ(B.size(), JobRecordSize);
    EXPECT_EQ(B[0], 8);
    EXPECT_EQ(B.substr(1, 8), Masha);
    EXPECT_EQ(B.substr(9, 247), std::string(247, '\0'));
    EXPECT_EQ(B.substr(256), std::string("\xDC\x07\x03\x00\x08\x00\x09\x1E", 8));
    EXPECT_EQ(DecodeJob(B.data()), (TTask{Masha, 0, 2012, 3, 8, 9, 30}));
}

TEST(Records, BirthdayAndRepetitionBytes) {
    const std::string B = EncodeHolyDay({"Ann", 1980, 12, 31});
    ASSERT_EQ(B.size(), HolyDayRecordSize);
    EXPECT_EQ(B.substr(0, 4), "\x03"
                              "Ann");
    EXPECT_EQ(B.substr(128), std::string("\xBC\x07\x0C\x00\x1F\x00", 6));
    EXPECT_EQ(EncodeRep({true, 128}), std::string("\x01\x80", 2));
    EXPECT_EQ(EncodeRep({false, 1}), std::string("\x00\x01", 2));
    EXPECT_TRUE(DecodeRep("\x02\x05").Rep) << "any non-zero byte repeats";
}

TEST(Records, NameLengthAboveCapacityIsCutToTheField) {
    std::string H(HolyDayRecordSize, 'x');
    H[0] = static_cast<char>(200);
    H.replace(128, 6, std::string("\xD0\x07\x05\x00\x09\x00", 6));
    const TBirthday R = DecodeHolyDay(H.data());
    EXPECT_EQ(R.Name, std::string(127, 'x'));
    EXPECT_EQ(R.Year, 2000);
    EXPECT_EQ(R.Month, 5);

    std::string J(JobRecordSize, 'y');
    J[0] = static_cast<char>(255);
    J[255] = 'Z';
    EXPECT_EQ(DecodeJob(J.data()).Name, std::string(254, 'y')) << "the padding byte is no text";

    // Writing never lets a long name spill into the numbers.
    const std::string W = EncodeHolyDay({std::string(300, 'n'), 1999, 1, 2});
    EXPECT_EQ(static_cast<uint8_t>(W[0]), 127);
    EXPECT_EQ(DecodeHolyDay(W.data()).Year, 1999);
}

using DataFiles = CoreFolder;

TEST_F(DataFiles, FirstStartShowsMessageThenLeavesEightFreshFiles) {
    bool AnyFileAtMessage = true;
    SetMessageSink([&](TMsgDlgType K, const std::string& T) {
        Shown.push_back({K, T});
        AnyFileAtMessage = !fs::is_empty(Dir);
    });
    EXPECT_EQ(LoadFiles(), TLoadResult::Missing);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Shown[0].Text, "Файл не найден.");
    EXPECT_FALSE(AnyFileAtMessage) << "the message comes before any file is written";
    EXPECT_EQ(PendingMessage, 0);

    std::string Glyphs, Reps;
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
    FillSample();
    const TBirthdays H = HolyDay;
    const TTasks J = Job;
    const auto G = BirthdayPictures;
    const auto R = TaskRepeats;
    SaveFiles();

    const auto Files = FolderContents(Dir);
    ASSERT_EQ(Files.size(), 8u) << "no temporary file is left behind";
    for (const char* Base : {"HolyDay", "Job", "HolyDayGlyph", "JobRep"})
        EXPECT_EQ(Files.at(std::string(Base) + ".Old"), Files.at(std::string(Base) + ".Dat"));

    InitRecords();
    EXPECT_EQ(LoadFiles(), TLoadResult::Loaded);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(HolyDay, H);
    EXPECT_EQ(Job, J);
    EXPECT_EQ(BirthdayPictures, G);
    EXPECT_EQ(TaskRepeats, R);
    EXPECT_EQ(FolderContents(Dir), Files) << "loading writes nothing";
}

TEST_F(DataFiles, PictureLinesAndOversizedFiles) {
    SaveFiles();
    struct Case {
        const char* Glyphs;
        std::vector<std::string> First; // BirthdayPictures[0..]
        std::string Slot499;
    };
    const std::vector<Case> Cases = {
        {"Heart+Cookie\r\nHeart\r\n", {"Heart+Cook", "Heart", ""}, ""},
        {"", {"", ""}, ""},
        {"Cookie\nHeart", {"Cookie", "Heart", ""}, ""},
        {"\r\nNone\r\n", {"", "None", ""}, ""},
    };
    for (const auto& C : Cases) {
        WriteAll(P("HolyDayGlyph.Dat"), C.Glyphs);
        ASSERT_EQ(LoadFiles(), TLoadResult::Loaded);
        for (std::size_t I = 0; I < C.First.size(); ++I)
            EXPECT_EQ(BirthdayPictures[I], C.First[I]) << C.Glyphs << " slot " << I;
        EXPECT_EQ(BirthdayPictures[499], C.Slot499);
    }

    // Entries beyond the 500th are ignored, and the next save cuts them off.
    std::string Lines;
    for (int I = 0; I < 501; ++I)
        Lines += (I == 499 ? "Heart\r\n" : I == 500 ? "Cookie\r\n" : "None\r\n");
    WriteAll(P("HolyDayGlyph.Dat"), Lines);
    std::string Jobs = ReadAll(P("Job.Dat")) + EncodeJob({"extra", 0, 2012, 1, 1, 0, 0});
    WriteAll(P("Job.Dat"), Jobs);
    ASSERT_EQ(LoadFiles(), TLoadResult::Loaded);
    EXPECT_EQ(BirthdayPictures[499], "Heart");
    SaveFiles();
    EXPECT_EQ(fs::file_size(P("Job.Dat")), 132000u);
    EXPECT_EQ(fs::file_size(P("HolyDayGlyph.Dat")), 3001u);
}

// The files are read a piece at a time: a line end may fall on the seam of
// two pieces, a CR LF even across it.
TEST_F(DataFiles, PictureLinesEndAlikeWhereverTheReadIsCut) {
    SaveFiles();
    for (const std::string End : {"\r\n", "\r", "\n"}) {
        for (const std::size_t Seam : {4096u, 8192u, 16384u, 32768u}) {
            for (std::size_t Long = Seam - 3; Long <= Seam + 1; ++Long) {
                const std::string Glyphs =
                    std::string(Long, 'x') + End + "Heart" + End + End + "Cookie";
                WriteAll(P("HolyDayGlyph.Dat"), Glyphs);
                ReadDataFiles();
                const std::vector<std::string> Want = {"xxxxxxxxxx", "Heart", "", "Cookie", ""};
                const std::vector<std::string> Got(BirthdayPictures.begin(),
                                                   BirthdayPictures.begin() + Want.size());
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
        void Begin(const std::vector<std::size_t>& S) override {
            ++Begun;
            Sizes = S;
            Got = {};
        }
        void Take(std::size_t I, const char* Data, std::size_t Size) override {
            Got[I].append(Data, Size);
            if (Begun == 1 && I == 0)
                fs::resize_file(Shorten, 100);
        }
        void End(std::size_t) override {}
    } Sink;
    Sink.Shorten = P("b");
    const std::size_t All = std::numeric_limits<std::size_t>::max();
    ReadFileSet({{P("a").string(), All, 1u << 20}, {P("b").string(), All, 1u << 20}}, Sink);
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
    FillSample();
    SaveFiles();
    // An earlier installation's copy that differs from the current data.
    WriteAll(P("HolyDay.Old"), std::string(67000, 'o'));
    fs::remove(P("Job.Dat"));
    fs::remove(P("HolyDayGlyph.Old"));
    fs::remove(P("JobRep.Old"));
    const auto Before = FolderContents(Dir);

    InitRecords();
    EXPECT_EQ(LoadFiles(), TLoadResult::Missing);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Text, "Файл не найден.");
    EXPECT_NE(Shown[1].Text.find("Job.Dat восстановлен из его копии"), std::string::npos)
        << Shown[1].Text;

    const auto After = FolderContents(Dir);
    for (const auto& [Name, Bytes] : Before)
        EXPECT_EQ(After.at(Name), Bytes) << Name << " must stay as it was";
    EXPECT_EQ(After.size(), 8u);
    EXPECT_EQ(After.at("Job.Dat"), Before.at("Job.Old")) << "the tasks come back from their copy";
    EXPECT_EQ(After.at("HolyDayGlyph.Old"), After.at("HolyDayGlyph.Dat"));
    EXPECT_EQ(After.at("JobRep.Old"), After.at("JobRep.Dat"));
    EXPECT_EQ(HolyDay[0], TBirthday{}) << "nothing is read";
}

TEST_F(DataFiles, ShortOrUnreadableFileIsReportedAndNothingIsWritten) {
    FillSample();
    SaveFiles();
    InitRecords();
    struct Case {
        const char* File;
        void (*Damage)(const fs::path&);
        int Errno; // 0: our own reason
    };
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
            LoadFiles();
            ADD_FAILURE() << C.File << ": no error";
        } catch (const EInOutError& E) {
            EXPECT_EQ(fs::path(E.FileName).filename(), C.File);
            EXPECT_NE(std::string(E.what()).find(C.File), std::string::npos) << E.what();
            EXPECT_EQ(E.ErrorCode, C.Errno) << E.what();
        }
        EXPECT_TRUE(Shown.empty());
        EXPECT_EQ(FolderContents(Dir), Before) << C.File;
        EXPECT_EQ(HolyDay[0], TBirthday{}) << "no slot takes data from a failed load";
        EXPECT_EQ(Job[3], TTask{});
        fs::remove_all(P(C.File));
        WriteAll(P(C.File), Saved);
    }
}

TEST_F(DataFiles, ShortFileMessageSaysWhy) {
    SaveFiles();
    fs::resize_file(P("HolyDay.Dat"), 134);
    try {
        ReadDataFiles();
        FAIL();
    } catch (const EInOutError& E) {
        EXPECT_EQ(std::string(E.what()),
                  (Dir / "HolyDay.Dat").string() + ": файл короче 500 записей (134 байт из 67000)");
    }
}

// Each case breaks the folder so that one of the eight writes must fail.
class FailedSave : public CoreFolder {
protected:
    void ExpectOldFilesWhole(const char* FailingFile) {
        const auto Before = FolderContents(Dir);
        FillSample();
        try {
            SaveFiles();
            ADD_FAILURE() << "save reported success";
        } catch (const EInOutError& E) {
            EXPECT_EQ(fs::path(E.FileName).filename(), FailingFile) << E.what();
            EXPECT_NE(E.Reason, "");
        }
        EXPECT_EQ(FolderContents(Dir), Before);
    }
    void SetUp() override {
        CoreFolder::SetUp();
        HolyDay[1] = {"old", 1970, 1, 1};
        SaveFiles();
        InitRecords();
    }
};

TEST_F(FailedSave, FolderInPlaceOfTheLastFile) {
    fs::remove(P("JobRep.Old"));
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
    fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectOldFilesWhole("HolyDay.Dat");
}

TEST_F(FailedSave, DiskFullHalfWay) {
    // A file size limit makes writes fail as on a full disk; the child process
    // keeps the limit away from the test runner.
    const auto Before = FolderContents(Dir);
    FillSample();
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit Limit{100000, 100000};
        ::setrlimit(RLIMIT_FSIZE, &Limit);
        try {
            SaveFiles();
        } catch (const EInOutError& E) {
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
    SaveFiles();
    fs::permissions(P("Job.Dat"), fs::perms::owner_read | fs::perms::owner_write);
    SaveFiles();
    EXPECT_EQ(fs::status(P("Job.Dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
