#include "tests/support/dialogs.h"
#include "core/folderlock.h"
#include "tests/support/ink.h"
#include "setupnote/oldcopy.h"
#include "core/safefile.h"
#include "setupnote/notewindow.h"
#include "setupnote/datachoicewindow.h"
#include "controls/gradientbutton.h"
#include "controls/gradientprogressbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const Olds[] = {"HolyDay.Old", "Job.Old", "JobRep.Old", "HolyDayGlyph.Old"};
const char* const Dats[] = {"HolyDay.Dat", "Job.Dat", "JobRep.Dat", "HolyDayGlyph.Dat"};

std::string Pattern(std::size_t Size, int Seed) {
    std::string S(Size, '\0');
    for (std::size_t I = 0; I < Size; ++I)
        S[I] = static_cast<char>((I * 7 + Seed * 31 + I / 251) & 0xFF);
    return S;
}

void WriteBytes(const QString& Name, const std::string& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << Name.toStdString();
    ASSERT_EQ(F.write(Bytes.data(), qint64(Bytes.size())), qint64(Bytes.size()));
}

std::optional<std::string> ReadBytes(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly))
        return std::nullopt;
    return F.readAll().toStdString();
}

std::string Digest(const std::string& Bytes) {
    return std::to_string(Bytes.size()) + " bytes #" +
           std::to_string(std::hash<std::string>{}(Bytes));
}

// Each test runs in a fresh installation folder as the current folder.
class Setupnote : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        OldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Dir.path()));
        SetProgramEnd([this] { ++Ends; });
    }
    void TearDown() override {
        QDir::setCurrent(OldCurrent);
        SetProgramEnd(nullptr);
    }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    // Every file of the folder with its size and a hash of its bytes (folders
    // as "<dir>"), short enough to read in a failure.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> M;
        for (const QFileInfo& I :
             QDir(Dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (I.fileName() != LockFileName)
                M[I.fileName().toStdString()] =
                    I.isDir() ? "<dir>"
                              : Digest(ReadBytes(I.absoluteFilePath()).value_or("<unreadable>"));
        return M;
    }

    QTemporaryDir Dir;
    QString OldCurrent;
    int Ends = 0;
};

TEST_F(Setupnote, NoteWindowShowsTheNoteExactly) {
    TNoteWindow Form;
    EXPECT_EQ(Form.windowTitle(), "Предварительная информация");
    EXPECT_EQ(Form.size(), QSize(547, 363));
    ASSERT_EQ(Form.findChild<QPlainTextEdit*>("Memo1"), Form.Memo1);
    const QStringList Lines = Form.Memo1->toPlainText().split('\n');
    ASSERT_EQ(Lines.size(), 26);
    // Typed out again here, spaces and quotes included.
    EXPECT_EQ(Lines[0], "Прочтите, пожалуйста, следующую информацию.");
    EXPECT_EQ(Lines[2], "При инсталляции программы создается ярлык в      директории ");
    EXPECT_EQ(Lines[8], "меньше или равен   заданному  (см.  \"Настройка программы\"),   ");
    EXPECT_EQ(Lines[10], "программа  остается в   активном  состоянии.  Если   ни   одно   ");
    EXPECT_EQ(Lines[13], "");
    EXPECT_EQ(Lines[18], "производить    изменение     и     дополнение     баз     данных, ");
    EXPECT_EQ(Lines[21], "Edit_Tempra.exe,  ярлыки которой устанавливаются на рабочий");
    EXPECT_EQ(Lines[22], "стол и в папку \"Пуск\".");
    EXPECT_EQ(Lines[25], "отсутствии события в интервале контроля.");
    EXPECT_EQ(Lines, NoteLines());

    // The memo is blended into the window.
    EXPECT_EQ(Form.palette().color(QPalette::Window), ToQColor(0xB6D3D2));
    EXPECT_EQ(Form.Memo1->palette().color(QPalette::Base), ToQColor(0xB6D3D2));
    EXPECT_EQ(Form.Memo1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Form.Memo1->geometry(), QRect(32, 24, 488, 280));
    EXPECT_EQ(Form.Memo1->font().pixelSize(), 15);
    EXPECT_NE(Form.findChild<QWidget*>("Bevel1"), nullptr);
    EXPECT_NE(Form.findChild<QWidget*>("Bevel2"), nullptr);

    ASSERT_EQ(Form.findChild<TGradientButton*>("VxColorPanel1"), Form.VxColorPanel1);
    EXPECT_EQ(Form.VxColorPanel1->Text(), "Ok");
    EXPECT_EQ(Form.VxColorPanel1->geometry(), QRect(224, 325, 104, 24));
    for (TButtonMode M : {bmLeave, bmEnter, bmPress})
        EXPECT_EQ(Form.VxColorPanel1->Param(M).BevelWidth(), 3);
}

TEST_F(Setupnote, QuestionWindowAsDesigned) {
    TDataChoiceWindow Form;
    EXPECT_EQ(Form.windowTitle(), "Confirmation");
    EXPECT_EQ(Form.size(), QSize(392, 140));
    EXPECT_EQ(Form.palette().color(QPalette::Window), ToQColor(0xD3D2EE));
    ASSERT_EQ(Form.findChild<QLabel*>("Label1"), Form.Label1);
    EXPECT_TRUE(Form.Label1->wordWrap());
    EXPECT_TRUE(Form.Label1->text().endsWith("заменить их новыми? "));
    TGradientProgressBar* Bar = Form.findChild<TGradientProgressBar*>("VxProgressBar1");
    ASSERT_EQ(Bar, Form.VxProgressBar1);
    EXPECT_TRUE(Bar->isHidden());
    EXPECT_EQ(Bar->geometry(), QRect(32, 72, 328, 24));
    EXPECT_EQ(Bar->Max(), 100u);
    EXPECT_EQ(Bar->Position(), 50u);
    EXPECT_EQ(Bar->Margin(), 2);
    EXPECT_EQ(Bar->Gradient().Colors(), 3);
    EXPECT_EQ(Bar->Gradient().Color2(), clRed);
    EXPECT_EQ(Bar->BrushBackground().Color, clFuchsia);
    EXPECT_EQ(Bar->BrushGradient().Color, 0x78E4CC);
    EXPECT_EQ(Form.findChild<TGradientButton*>("VxColorPanel1")->Text(), "Новые");
    EXPECT_EQ(Form.findChild<TGradientButton*>("VxColorPanel2")->Text(), "Старые");
    EXPECT_EQ(Form.VxColorPanel1->x(), 208);
    EXPECT_EQ(Form.VxColorPanel2->x(), 88);
    EXPECT_EQ(F3, "JobRep.Old");
    EXPECT_EQ(F41, "HolyDayGlyph.Dat");
}

TEST_F(Setupnote, OkWithoutOldCopiesEndsWithoutAsking) {
    WriteBytes(Path("Job.Dat"), Pattern(500, 1));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("HolyDay.Old")); // a folder is no old copy
    TDataChoiceWindow Question;
    TNoteWindow Form;
    Form.DataChoiceWindow = &Question;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    const auto Before = Snapshot();
    TModalAnswerer Answerer;
    QTest::mouseClick(Form.VxColorPanel1, Qt::LeftButton);
    QTRY_COMPARE(Ends, 1);
    EXPECT_TRUE(Answerer.Modals.empty());
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(Setupnote, ClosingTheQuestionReturnsToTheNote) {
    WriteBytes(Path("JobRep.Old"), Pattern(1000, 3));
    WriteBytes(Path("JobRep.Dat"), Pattern(1000, 4));
    TDataChoiceWindow Question;
    TNoteWindow Form;
    Form.DataChoiceWindow = &Question;
    Form.show();
    const auto Before = Snapshot();
    TModalAnswerer Answerer;
    Form.VxColorPanel1Click();
    Form.VxColorPanel1Click(); // "Ok" can be pressed again
    EXPECT_EQ(Answerer.Modals, (std::vector<std::string>{"DataChoiceWindow", "DataChoiceWindow"}));
    EXPECT_EQ(Ends, 0);
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(Setupnote, NewKeepsEveryFile) {
    for (int I = 0; I < 4; ++I) {
        WriteBytes(Path(Olds[I]), Pattern(300 + I, I));
        WriteBytes(Path(Dats[I]), Pattern(700 + I, 10 + I));
    }
    TDataChoiceWindow Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    const auto Before = Snapshot();
    QTest::mouseClick(Form.VxColorPanel1, Qt::LeftButton);
    QTRY_COMPARE(Ends, 1);
    EXPECT_EQ(Snapshot(), Before);
}

// Sizes of the four old copies (-1: absent) and the steps the bar must make.
struct TCopyCase {
    const char* What;
    long Sizes[4];
    std::uint32_t Steps;
};

TEST_F(Setupnote, OldCopiesReplaceTheirDataFilesWithOneStepPer100Bytes) {
    const TCopyCase Cases[] = {
        {"only JobRep.Old", {-1, -1, 1000, -1}, 10},
        {"empty old copy", {0, -1, -1, -1}, 0},
        {"count restarts per file", {199, 199, -1, -1}, 2},
        {"standard set", {67000, 132000, 1000, 3000}, 2030},
        {"larger files stop at Max", {67000, 200000, 1000, 3000}, 2030},
        {"odd sizes", {99, 100, 101, 250}, 4},
    };
    for (const TCopyCase& C : Cases) {
        SCOPED_TRACE(C.What);
        for (const QString& Name : QDir(Dir.path()).entryList(QDir::Files))
            QFile::remove(Path(Name));
        for (int I = 0; I < 4; ++I) {
            if (C.Sizes[I] >= 0)
                WriteBytes(Path(Olds[I]), Pattern(std::size_t(C.Sizes[I]), I));
            if (I != 3) // no HolyDayGlyph.Dat yet: the copy creates it
                WriteBytes(Path(Dats[I]), Pattern(555, 20 + I));
        }
        const auto Before = Snapshot();
        Ends = 0;
        TDataChoiceWindow Form;
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        std::vector<std::uint32_t> Painted;
        QObject::connect(Form.VxProgressBar1, &TGradientProgressBar::painting,
                         [&] { Painted.push_back(Form.VxProgressBar1->Position()); });
        TMessageRecorder Messages;
        Form.VxColorPanel2Click();

        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_EQ(Ends, 1);
        EXPECT_TRUE(Form.VxProgressBar1->isVisible());
        EXPECT_EQ(Form.VxProgressBar1->Max(), 2030u);
        EXPECT_EQ(Form.VxProgressBar1->Position(), C.Steps);
        // The bar was on screen at every step.
        for (std::uint32_t Step = 1; Step <= C.Steps; ++Step)
            ASSERT_NE(std::find(Painted.begin(), Painted.end(), Step), Painted.end()) << Step;

        const auto After = Snapshot();
        for (int I = 0; I < 4; ++I) {
            const std::string Old = Olds[I];
            const std::string Dat = Dats[I];
            if (C.Sizes[I] >= 0) {
                EXPECT_EQ(After.at(Old), Before.at(Old)) << Old;
                EXPECT_EQ(After.at(Dat), Before.at(Old)) << Dat;
            } else {
                EXPECT_EQ(After.count(Dat), Before.count(Dat)) << Dat;
                if (Before.count(Dat)) {
                    EXPECT_EQ(After.at(Dat), Before.at(Dat)) << Dat;
                }
            }
        }
        EXPECT_EQ(After.size(), Before.size() + (C.Sizes[3] >= 0 ? 1 : 0)) << "stray files";
    }
}

// A copy that fails leaves every data file as it was (the four belong
// together), names the file and the reason, and leaves the question open.
TEST_F(Setupnote, FailedCopyLeavesEveryDataFileAsItWas) {
    WriteBytes(Path("HolyDay.Old"), Pattern(6700, 1));
    WriteBytes(Path("HolyDay.Dat"), Pattern(100, 2));
    WriteBytes(Path("JobRep.Old"), Pattern(1000, 3));
    ASSERT_TRUE(QDir(Dir.path()).mkpath("JobRep.Dat"));
    WriteBytes(Path("JobRep.Dat/inside"), "kept");
    WriteBytes(Path("HolyDayGlyph.Old"), Pattern(3000, 5));
    WriteBytes(Path("HolyDayGlyph.Dat"), Pattern(300, 6));
    const auto Before = Snapshot();

    TDataChoiceWindow Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    TMessageRecorder Messages;
    Form.VxColorPanel2Click();

    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgDlgType::mtError);
    const std::string& Text = Messages.Shown[0].Text;
    EXPECT_EQ(Text.rfind("JobRep.Dat: ", 0), 0u) << Text;
    EXPECT_GT(Text.find('\n'), std::string("JobRep.Dat: ").size()) << "no reason: " << Text;
    EXPECT_EQ(Ends, 0);
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Form.VxProgressBar1->Position(), 107u) << "every copy was read";
    EXPECT_EQ(Snapshot(), Before) << "nothing changed, no temporary file left";
    EXPECT_EQ(ReadBytes(Path("JobRep.Dat/inside")), "kept");

    // Once the obstacle is gone, "Старые" again finishes the job.
    ASSERT_TRUE(QDir(Path("JobRep.Dat")).removeRecursively());
    Form.VxColorPanel2Click();
    EXPECT_EQ(Ends, 1);
    const auto After = Snapshot();
    EXPECT_EQ(After.at("HolyDay.Dat"), Before.at("HolyDay.Old"));
    EXPECT_EQ(After.at("JobRep.Dat"), Before.at("JobRep.Old"));
    EXPECT_EQ(After.at("HolyDayGlyph.Dat"), Before.at("HolyDayGlyph.Old"));
}

// The disk refuses the copy part way through (here the file size limit).
TEST_F(Setupnote, CopyCutShortByTheSystemLeavesTheDataFileWhole) {
    WriteBytes(Path("Job.Old"), Pattern(132000, 1));
    WriteBytes(Path("Job.Dat"), Pattern(777, 2));
    const auto Before = Snapshot();

    TDataChoiceWindow Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    TMessageRecorder Messages;
    rlimit Old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Old), 0);
    rlimit Low = Old;
    Low.rlim_cur = 50000;
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Low), 0);
    Form.VxColorPanel2Click();
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text.rfind("Job.Dat: ", 0), 0u) << Messages.Shown[0].Text;
    EXPECT_EQ(Ends, 0);
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(Setupnote, ReadOnlyFolderLeavesEverythingAsItWas) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    WriteBytes(Path("Job.Old"), Pattern(1320, 1));
    WriteBytes(Path("Job.Dat"), Pattern(777, 2));
    const auto Before = Snapshot();
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0555), 0);
    TDataChoiceWindow Form;
    TMessageRecorder Messages;
    Form.VxColorPanel2Click();
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0755);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text.rfind("Job.Dat: ", 0), 0u) << Messages.Shown[0].Text;
    EXPECT_EQ(Ends, 0);
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(Setupnote, CopyOfAMissingOldFileNamesIt) {
    int Steps = 0;
    const auto Failure = CopyOldFile("Job.Old", "Job.Dat", [&] { ++Steps; });
    ASSERT_TRUE(Failure.has_value());
    EXPECT_EQ(Failure->FileName, "Job.Old");
    EXPECT_FALSE(Failure->Reason.empty());
    EXPECT_EQ(Steps, 0);
    EXPECT_FALSE(QFile::exists(Path("Job.Dat")));
}

// While a planner has the folder, "Старые" says so and copies nothing.
TEST_F(Setupnote, PlannerRunningInTheFolderMeansNothingIsCopied) {
    WriteBytes(Path("Job.Old"), Pattern(1320, 1));
    WriteBytes(Path("Job.Dat"), Pattern(777, 2));
    const auto Before = Snapshot();
    pid_t Holder = 0;
    const auto Planner = TFolderLock::TryTake(Dir.path().toStdString(), Holder);
    ASSERT_NE(Planner, nullptr);
    TDataChoiceWindow Form;
    TMessageRecorder Answerer;
    Form.VxColorPanel2Click();
    ASSERT_EQ(Answerer.Shown.size(), 1u);
    EXPECT_NE(Answerer.Shown[0].Text.find("сейчас открыта"), std::string::npos)
        << Answerer.Shown[0].Text;
    EXPECT_EQ(Ends, 0);
    EXPECT_EQ(Snapshot(), Before);
}

// A data file that is a link stays a link, its target gets the copy; a link
// that leads nowhere is refused and no file appears anywhere.
TEST_F(Setupnote, LinksAtDataNamesAreFollowedAndDanglingOnesRefused) {
    QTemporaryDir Synced;
    WriteBytes(Path("Job.Old"), Pattern(1320, 1));
    WriteBytes(Synced.filePath("Job.Dat"), Pattern(777, 2));
    ASSERT_EQ(::symlink(QFile::encodeName(Synced.filePath("Job.Dat")).constData(),
                        QFile::encodeName(Path("Job.Dat")).constData()),
              0);
    TDataChoiceWindow Form;
    {
        TMessageRecorder Answerer;
        Form.VxColorPanel2Click();
        EXPECT_TRUE(Answerer.Shown.empty());
    }
    EXPECT_EQ(Ends, 1);
    EXPECT_TRUE(QFileInfo(Path("Job.Dat")).isSymLink());
    EXPECT_EQ(ReadBytes(Synced.filePath("Job.Dat")), Pattern(1320, 1));

    ASSERT_TRUE(QFile::remove(Synced.filePath("Job.Dat")));
    const auto Before = Snapshot();
    TMessageRecorder Answerer;
    Form.VxColorPanel2Click();
    ASSERT_EQ(Answerer.Shown.size(), 1u);
    EXPECT_EQ(Answerer.Shown[0].Text.rfind("Job.Dat: ", 0), 0u) << Answerer.Shown[0].Text;
    EXPECT_EQ(Ends, 1);
    EXPECT_FALSE(QFile::exists(Synced.filePath("Job.Dat")));
    EXPECT_EQ(QDir(Synced.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

// Killed at any step of its copy, the four data files are afterwards all as
// they were or all copied, and the next writer leaves no temporary file.
TEST_F(Setupnote, KilledDuringTheCopyLeavesAllOrNothing) {
    for (int I = 0; I < 4; ++I) {
        WriteBytes(Path(Olds[I]), Pattern(500 + 100 * I, I));
        WriteBytes(Path(Dats[I]), Pattern(300 + 10 * I, 10 + I));
    }
    const auto Before = Snapshot();
    std::vector<std::string> Steps;
    for (const char* D : Dats)
        Steps.push_back(std::string("write ") + D);
    Steps.push_back("commit");
    for (const char* D : Dats)
        Steps.push_back(std::string("rename ") + D);
    Steps.push_back("done");
    for (const auto& KillAfter : Steps) {
        SCOPED_TRACE(KillAfter);
        const pid_t Child = ::fork();
        if (Child == 0) {
            SetCommitStepHook([&KillAfter](const std::string& Step) {
                if (Step == KillAfter)
                    ::kill(::getpid(), SIGKILL);
            });
            std::vector<std::pair<std::string, std::string>> Pairs;
            for (int I = 0; I < 4; ++I)
                Pairs.emplace_back(Olds[I], Dats[I]);
            CopyOldFiles(Pairs, [] {});
            ::_exit(0);
        }
        int Status = 0;
        ::waitpid(Child, &Status, 0);
        ASSERT_TRUE(WIFSIGNALED(Status));
        RecoverFiles(".", {Olds[0], Olds[1], Olds[2], Olds[3], Dats[0], Dats[1], Dats[2], Dats[3]});
        const auto Now = Snapshot();
        int Copied = 0, Kept = 0;
        for (int I = 0; I < 4; ++I) {
            Copied += Now.at(Dats[I]) == Before.at(Olds[I]);
            Kept += Now.at(Dats[I]) == Before.at(Dats[I]);
        }
        EXPECT_TRUE(Copied == 4 || Kept == 4) << Copied << " copied, " << Kept << " kept";
        EXPECT_EQ(Now.size(), Before.size()) << "stray files";
        for (int I = 0; I < 4; ++I)
            WriteBytes(Path(Dats[I]), Pattern(300 + 10 * I, 10 + I));
    }
}

// The built program comes up in its folder and stays until answered.
TEST_F(Setupnote, ProgramShowsTheNote) {
    QProcess P;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    P.setProcessEnvironment(Env);
    P.setWorkingDirectory(Dir.path());
    P.start(SETUPNOTE_EXE, {});
    ASSERT_TRUE(P.waitForStarted(5000));
    EXPECT_FALSE(P.waitForFinished(700)) << P.readAllStandardError().toStdString();
    P.kill();
    P.waitForFinished(5000);
}

// Without Tahoma the question falls back to DejaVu Sans, which is wider:
// the label grows within the window, above the progress bar, and shows the
// whole question, its last line ("заменить их новыми?") included.
TEST_F(Setupnote, FallbackFontShowsTheWholeQuestion) {
    TDataChoiceWindow Form;
    if (QFontInfo(Form.Label1->font()).family() != "DejaVu Sans")
        GTEST_SKIP() << "a Tahoma is installed; the fallback font is not in use";
    Form.show();
    const QRect L = Form.Label1->geometry();
    EXPECT_GE(L.top(), 0);
    EXPECT_LE(L.bottom(), Form.VxProgressBar1->y() - 1);
    EXPECT_LE(L.right(), Form.width() - 1);
    const QImage Shot = Form.grab().toImage();
    const int Whole = TextInk(Form.Label1->text(), Form.Label1->font(), L.width(),
                              Form.palette().color(QPalette::Window),
                              Form.Label1->palette().color(QPalette::WindowText));
    EXPECT_GE(Ink(Shot, L), Whole * 995 / 1000) << Ink(Shot, L) << " of " << Whole;
}

} // namespace
