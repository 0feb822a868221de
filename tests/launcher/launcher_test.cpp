#include "controls/captionstrip.h"
#include "launcher/launcherwindow.h"
#include "lib/shortstring.h"
#include "tests/support/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string DesignCaption = "Вызов программы Tempra для редактирования";

void WriteBytes(const QString& Name, const std::string& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << Name.toStdString();
    ASSERT_EQ(F.write(Bytes.data(), qint64(Bytes.size())), qint64(Bytes.size()));
}

std::string ReadBytes(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    return F.readAll().toStdString();
}

// A stand-in planner: writes its argument count and arguments, one a line,
// to the file named by TEMPRA_ARGS_OUT (through a rename, so a reader never
// sees half of it).
void WriteFakePlanner(const QString& Path) {
    WriteBytes(Path, "#!/bin/sh\n"
                     "printf '%s\\n' \"$#\" \"$@\" > \"$TEMPRA_ARGS_OUT.part\"\n"
                     "mv \"$TEMPRA_ARGS_OUT.part\" \"$TEMPRA_ARGS_OUT\"\n");
    ASSERT_EQ(::chmod(QFile::encodeName(Path).constData(), 0755), 0);
}

// Runs each test in a fresh current folder, with the program end recorded.
class LauncherWindow : public ::testing::Test {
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

    QTemporaryDir Dir;
    QString OldCurrent;
    int Ends = 0;
};

TEST_F(LauncherWindow, WindowAsDesigned) {
    TLauncherWindow Window;
    EXPECT_EQ(Window.objectName(), "LauncherWindow");
    EXPECT_EQ(Window.windowTitle(), "Edit Tempra");
    EXPECT_EQ(Window.size(), QSize(518, 83));
    ASSERT_EQ(Window.findChild<TCaptionStrip*>("PlannerCaption"), Window.PlannerCaption);
    EXPECT_EQ(Window.PlannerCaption->geometry(), QRect(16, 24, 480, 24));
    EXPECT_EQ(Window.PlannerCaption->Pen().Color, clBlue);
    EXPECT_EQ(Window.PlannerCaption->Gradient().Count, 3);
    EXPECT_EQ(Window.PlannerCaption->Gradient().Colors[1], clWhite);
    EXPECT_EQ(Window.PlannerCaption->Aligment(), paCenter);
    ASSERT_EQ(Window.findChild<QTimer*>("StartTimer"), Window.StartTimer);
    EXPECT_TRUE(Window.StartTimer->isActive());
    EXPECT_EQ(Window.StartTimer->interval(), 1000);
}

TEST_F(LauncherWindow, CaptionNamesTheFirstLineOnly) {
    // The ini holds the path in Windows-1251; the planner's path is the
    // system's name (UTF-8), and so is the caption. A path the code page
    // cannot hold is stored in UTF-8 and taken as it is when it exists.
    const std::string Utf8Path = "/opt/Планировщик/Tempra";
    WriteBytes(Path("café 🎂"), "");
    const std::string Cafe = Path("café 🎂").toStdString();
    struct TCase {
        std::string Bytes;
        std::string Name;
    } Cases[] = {
        {ToAnsi(Utf8Path) + "\r\n/other/Tempra\r\n", Utf8Path},
        {ToAnsi(Utf8Path) + "\n/other/Tempra\n", Utf8Path},
        {ToAnsi(Utf8Path), Utf8Path},
        {Cafe + "\r\n", Cafe},
        {" /x y/Tempra \r\n", " /x y/Tempra "}, // taken whole, no trimming
        {"", ""},
        {"\r\n/other/Tempra\r\n", ""},
    };
    for (const TCase& C : Cases) {
        WriteBytes(Path("Edit_Tempra.Ini"), C.Bytes);
        TLauncherWindow Window;
        EXPECT_EQ(Window.PlannerPath(), C.Name);
        EXPECT_EQ(Window.PlannerCaption->Caption(),
                  "Вызов программы " + C.Name + " для редактирования");
    }
}

TEST_F(LauncherWindow, MissingIniKeepsTheDesignCaption) {
    TLauncherWindow Window;
    EXPECT_EQ(Window.PlannerPath(), "");
    EXPECT_EQ(Window.PlannerCaption->Caption(), DesignCaption);
}

// Every way of not naming an existing file ends in the same error and exit.
TEST_F(LauncherWindow, FileNotFoundIsReportedThenTheProgramEnds) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Tempra folder"));
    const std::vector<std::pair<const char*, std::string>> Cases = {
        {"no ini", ""},
        {"empty first line", "\r\n" + Path("Tempra folder").toStdString() + "\r\n"},
        {"missing planner", Path("gone/Tempra").toStdString() + "\r\n"},
        {"a folder", Path("Tempra folder").toStdString() + "\r\n"},
    };
    for (const auto& [What, Ini] : Cases) {
        QFile::remove(Path("Edit_Tempra.Ini"));
        if (std::string(What) != "no ini")
            WriteBytes(Path("Edit_Tempra.Ini"), Ini);
        Ends = 0;
        TLauncherWindow Window;
        Window.show();
        TMessageRecorder Messages;
        Window.StartPlanner();
        ASSERT_EQ(Messages.Shown.size(), 1u) << What;
        EXPECT_EQ(Messages.Shown[0].Text, "Файл не найден") << What;
        EXPECT_EQ(Messages.Shown[0].Kind, TMsgDlgType::mtError) << What;
        EXPECT_EQ(Ends, 1) << What;
        EXPECT_FALSE(Window.StartTimer->isActive()) << What;
    }
}

TEST_F(LauncherWindow, TimerStartsThePlannerOnceWithoutAMessage) {
    WriteFakePlanner(Path("Tempra"));
    WriteBytes(Path("Edit_Tempra.Ini"), Path("Tempra").toStdString() + "\r\n");
    qputenv("TEMPRA_ARGS_OUT", Path("args").toLocal8Bit());
    TLauncherWindow Window;
    Window.show();
    TMessageRecorder Messages;
    // The real timer, about a second after creation.
    QElapsedTimer Clock;
    Clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(Ends, 1, 5000);
    EXPECT_GE(Clock.elapsed(), 900);
    EXPECT_FALSE(Window.StartTimer->isActive());
    EXPECT_TRUE(Messages.Shown.empty());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Path("args")), 5000);
    EXPECT_EQ(ReadBytes(Path("args")), "1\nedit\n");
    // The timer is off: nothing can end the program a second time.
    EXPECT_EQ(Ends, 1);
    qunsetenv("TEMPRA_ARGS_OUT");
}

// A planner that cannot be started is not reported: the launcher just ends.
TEST_F(LauncherWindow, UnstartablePlannerEndsSilently) {
    WriteBytes(Path("Tempra"), "not a program"); // exists, but not executable
    WriteBytes(Path("Edit_Tempra.Ini"), Path("Tempra").toStdString());
    TLauncherWindow Window;
    TMessageRecorder Messages;
    Window.StartPlanner();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(Ends, 1);
}

TEST_F(LauncherWindow, UnreadableIniIsReportedByName) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    WriteBytes(Path("Edit_Tempra.Ini"), "/usr/bin/true\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("Edit_Tempra.Ini")).constData(), 0), 0);
    TMessageRecorder Messages;
    TLauncherWindow Window;
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text.rfind("Edit_Tempra.Ini: ", 0), 0u) << Messages.Shown[0].Text;
    EXPECT_EQ(Window.PlannerPath(), "");
    EXPECT_EQ(Window.PlannerCaption->Caption(), DesignCaption);
    Window.StartPlanner();
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Messages.Shown[1].Text, "Файл не найден");
}

TEST(LauncherReadFirstLine, ReportsTheFileAndTheReason) {
    try {
        ReadFirstLine("/nonexistent/Edit_Tempra.Ini");
        FAIL() << "no error";
    } catch (const std::runtime_error& E) {
        EXPECT_EQ(std::string(E.what()).rfind("/nonexistent/Edit_Tempra.Ini: ", 0), 0u) << E.what();
    }
}

// Neither a pipe nor a file far beyond one line can hang the launcher or
// fill its memory; a line ends at CR or LF.
TEST(LauncherReadFirstLine, ReadsOneLineFromARegularFileOfSaneSize) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Ini = Dir.filePath("Edit_Tempra.Ini").toStdString();
    WriteBytes(Dir.filePath("Edit_Tempra.Ini"), "/opt/tempra/Tempra\rrest");
    EXPECT_EQ(ReadFirstLine(Ini), "/opt/tempra/Tempra");
    const struct {
        const char* What;
        std::function<void()> Make;
        const char* Reason;
    } Cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(Ini.c_str(), 0644), 0); }, "не обычный файл"},
        {"huge line", [&] { std::filesystem::resize_file(Ini, 10u << 20); }, "слишком велик"},
    };
    for (const auto& C : Cases) {
        std::filesystem::remove(Ini);
        WriteBytes(Dir.filePath("Edit_Tempra.Ini"), "x");
        if (std::string(C.What) == "pipe")
            std::filesystem::remove(Ini);
        C.Make();
        try {
            ReadFirstLine(Ini);
            ADD_FAILURE() << C.What << ": no error";
        } catch (const std::runtime_error& E) {
            EXPECT_EQ(std::string(E.what()).rfind(Ini + ": ", 0), 0u) << E.what();
            EXPECT_NE(std::string(E.what()).find(C.Reason), std::string::npos) << E.what();
        }
    }
}

// Runs the built Edit_Tempra in Dir with the ini holding IniBytes; returns
// the stand-in planner's record, or "" when it was not started.
std::string RunLauncher(const QTemporaryDir& Dir, const std::string& IniBytes) {
    WriteBytes(Dir.filePath("Edit_Tempra.Ini"), IniBytes);
    QProcess P;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    Env.insert("TEMPRA_ARGS_OUT", Dir.filePath("args"));
    P.setProcessEnvironment(Env);
    P.setWorkingDirectory(Dir.path());
    P.start(EDIT_TEMPRA_EXE, {});
    EXPECT_TRUE(P.waitForFinished(10000));
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P.exitCode(), 0);
    // The planner is detached: its record may come a little later.
    // A planner that was not started leaves no record: "" is the answer then.
    static_cast<void>(
        QTest::qWaitFor([&Dir] { return QFile::exists(Dir.filePath("args")); }, 5000));
    return ReadBytes(Dir.filePath("args"));
}

// The built program, started in a prepared folder as the installation does:
// whatever the planner's path, it is started with "edit" alone, the first
// line of the ini taken whole and nothing of it run by a shell.
TEST(LauncherProcess, StartsThePlannerWhateverItsPath) {
    const struct {
        const char* What;
        QString Planner; // inside the folder
        bool Ansi;       // held in Windows-1251, else in UTF-8
    } Cases[] = {
        {"spaces and shell characters",
         "Program Files; $(touch pwned) & 'x' \"y\" `z` |w/Tempra planner", false},
        {"longer than 255 bytes",
         QString(100, 'a') + "/" + QString(100, 'b') + "/" + QString(100, 'c') + "/Tempra", false},
        {"Cyrillic in the ANSI code page", "Планировщик дел/Tempra", true},
        {"ü, outside the code page, in UTF-8", "müller/Tempra", false},
        {"é, outside the code page, in UTF-8", "café/Tempra", false},
        {"Cyrillic with an emoji, in UTF-8", "дела 🎂/Tempra", false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        QTemporaryDir Dir;
        ASSERT_TRUE(Dir.isValid());
        const QString Planner = Dir.filePath(C.Planner);
        const QString Folder = QFileInfo(Planner).path();
        ASSERT_TRUE(QDir().mkpath(Folder));
        WriteFakePlanner(Planner);
        const std::string First = C.Ansi ? ToAnsi(Planner.toStdString()) : Planner.toStdString();
        EXPECT_EQ(RunLauncher(Dir, First + "\r\n" + Dir.filePath("other").toStdString() + "\r\n"),
                  "1\nedit\n");
        EXPECT_FALSE(QFile::exists(Dir.filePath("pwned")));
        EXPECT_FALSE(QFile::exists(Folder + "/pwned"));
    }
}

// Many starts, several at once as a busy machine has them: every one ends
// with code 0 only after the planner has been started with "edit".
TEST(LauncherProcess, EveryStartOfManyStartsThePlanner) {
    constexpr int Starts = 200, AtOnce = 8;
    struct TStart {
        std::unique_ptr<QTemporaryDir> Dir;
        std::unique_ptr<QProcess> Process;
    };
    std::vector<TStart> Running;
    int Started = 0, Done = 0;
    std::vector<std::string> Failures;
    auto Finish = [&](TStart& S) {
        ++Done;
        // Waiting on another start's record may have seen this one end.
        const bool Ended =
            S.Process->state() == QProcess::NotRunning || S.Process->waitForFinished(30000);
        const int Code = S.Process->exitCode();
        const QString Args = S.Dir->filePath("args");
        static_cast<void>(QTest::qWaitFor([&] { return QFile::exists(Args); }, 10000));
        const std::string Record = ReadBytes(Args);
        if (!Ended || S.Process->exitStatus() != QProcess::NormalExit || Code != 0 ||
            Record != "1\nedit\n")
            Failures.push_back("start " + std::to_string(Done) + (Ended ? "" : ": did not end") +
                               ": exit " + std::to_string(Code) + ", planner got \"" + Record +
                               "\", " + S.Process->readAllStandardError().toStdString());
    };
    while (Started < Starts || !Running.empty()) {
        while (Started < Starts && static_cast<int>(Running.size()) < AtOnce) {
            TStart S{std::make_unique<QTemporaryDir>(), std::make_unique<QProcess>()};
            ASSERT_TRUE(S.Dir->isValid());
            WriteFakePlanner(S.Dir->filePath("Tempra"));
            WriteBytes(S.Dir->filePath("Edit_Tempra.Ini"),
                       S.Dir->filePath("Tempra").toStdString() + "\r\n");
            QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
            Env.insert("QT_QPA_PLATFORM", "offscreen");
            Env.insert("TEMPRA_ARGS_OUT", S.Dir->filePath("args"));
            S.Process->setProcessEnvironment(Env);
            S.Process->setWorkingDirectory(S.Dir->path());
            S.Process->start(EDIT_TEMPRA_EXE, {});
            ++Started;
            Running.push_back(std::move(S));
        }
        Finish(Running.front());
        Running.erase(Running.begin());
    }
    EXPECT_EQ(Done, Starts);
    EXPECT_TRUE(Failures.empty()) << Failures.size() << " of " << Starts
                                  << ", first: " << Failures.front();
}

} // namespace
