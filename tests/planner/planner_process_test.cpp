// The two planner programs as a user's log-on runs them: copied into a
// temporary folder with prepared data files, started under faketime on
// Monday 5 March 2012. The windows are driven under Xvfb with xdotool, as a
// person would; those tests are skipped where Xvfb or xdotool is missing.

#include "core/datafiles.h"
#include "tests/support/datafolder.h"
#include "tests/support/faketime.h"
#include "tests/support/testfiles.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const Today = "@2012-03-05 12:00:00";

bool OnPath(const char* Program) {
    return std::system((std::string("command -v ") + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// A started child; ends it at destruction if it still runs.
class TChild {
public:
    TChild(const fs::path& Dir, const std::vector<std::string>& Args,
           const std::vector<std::string>& Env) {
        const std::string ErrFile = (Dir / ".stderr").string();
        Pid = fork();
        if (Pid == 0) {
            if (chdir(Dir.c_str()) != 0)
                _exit(126);
            const int Fd = open(ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(Fd, 2);
            const int Null = open("/dev/null", O_RDWR);
            dup2(Null, 0);
            dup2(Null, 1);
            for (const auto& E : Env)
                putenv(const_cast<char*>(E.c_str()));
            std::vector<char*> Argv;
            for (const auto& A : Args)
                Argv.push_back(const_cast<char*>(A.c_str()));
            Argv.push_back(nullptr);
            execvp(Argv[0], Argv.data());
            _exit(127);
        }
        ErrName = ErrFile;
    }
    ~TChild() {
        if (Running()) {
            kill(Pid, SIGKILL);
            Wait(5s);
        }
    }

    bool Running() {
        if (Done)
            return false;
        int Status = 0;
        if (waitpid(Pid, &Status, WNOHANG) == Pid) {
            Done = true;
            Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        }
        return !Done;
    }

    // The exit code, or nothing when the child still runs after Limit.
    std::optional<int> Wait(std::chrono::milliseconds Limit) {
        const auto End = std::chrono::steady_clock::now() + Limit;
        while (Running() && std::chrono::steady_clock::now() < End)
            std::this_thread::sleep_for(20ms);
        if (Running())
            return std::nullopt;
        return Code;
    }

    // The program the process runs now.
    std::string Image() const {
        std::error_code Ec;
        return fs::read_symlink("/proc/" + std::to_string(Pid) + "/exe", Ec).filename().string();
    }

    std::string Stderr() const { return ReadAll(ErrName); }

    pid_t Pid = -1;

private:
    bool Done = false;
    int Code = -1;
    std::string ErrName;
};

// An Xvfb server of our own, on a display it picks itself.
class TXvfb {
public:
    // Tests run side by side, each with its own server: a display is ours
    // once its lock file names our server and it takes connections.
    TXvfb() {
        for (int Attempt = 0; Attempt < 20 && Display.empty(); ++Attempt) {
            const int Number = 100 + (getpid() * 7 + Attempt * 37) % 800;
            const std::string Name = ":" + std::to_string(Number);
            Pid = fork();
            if (Pid == 0) {
                const int Null = open("/dev/null", O_RDWR);
                dup2(Null, 1);
                dup2(Null, 2);
                execlp("Xvfb", "Xvfb", Name.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            const std::string Lock = "/tmp/.X" + std::to_string(Number) + "-lock";
            for (int I = 0; I < 200; ++I) {
                if (waitpid(Pid, nullptr, WNOHANG) == Pid) {
                    Pid = -1; // taken by another server, or no Xvfb
                    break;
                }
                if (std::strtol(ReadAll(Lock).c_str(), nullptr, 10) == Pid &&
                    std::system(("DISPLAY=" + Name + " xdotool getmouselocation >/dev/null 2>&1")
                                    .c_str()) == 0) {
                    Display = Name;
                    break;
                }
                std::this_thread::sleep_for(50ms);
            }
            if (Display.empty() && Pid > 0) {
                kill(Pid, SIGTERM);
                waitpid(Pid, nullptr, 0);
                Pid = -1;
            }
        }
    }
    ~TXvfb() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    bool Up() const { return !Display.empty(); }

    // Runs xdotool on this display; its output.
    std::string Xdotool(const std::string& Args) const {
        const std::string Cmd =
            "DISPLAY=" + Display + " timeout 20 xdotool " + Args + " 2>/dev/null";
        std::string Out;
        if (FILE* P = popen(Cmd.c_str(), "r")) {
            char Buf[256];
            while (fgets(Buf, sizeof Buf, P) != nullptr)
                Out += Buf;
            pclose(P);
        }
        return Out;
    }

    // Whether Window carries the planner's icon (its smallest size is
    // enough), waiting for it up to Limit.
    bool HasIcon(const std::string& Window, std::chrono::milliseconds Limit) const {
        const std::string Cmd = "DISPLAY=" + Display + " xprop -id " + Window +
                                " -notype _NET_WM_ICON 2>/dev/null | grep -aq 'Icon (16 x 16)'";
        const auto End = std::chrono::steady_clock::now() + Limit;
        while (std::system(Cmd.c_str()) != 0) {
            if (std::chrono::steady_clock::now() >= End)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    // The first window whose name is Name, waiting for it up to 20 s.
    std::string FindWindow(const std::string& Name) const {
        // xdotool gives up when a window it is looking at goes away in the
        // meantime (a message box closing): then it searches again.
        for (int Try = 0; Try < 20; ++Try) {
            const std::string Out = Xdotool("search --sync --onlyvisible --name '^" + Name + "$'");
            if (!Out.empty())
                return Out.substr(0, Out.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // Presses Return in a window (the message box's OK).
    void Answer(const std::string& Window) const {
        Xdotool("windowfocus --sync " + Window + " key Return");
    }

    // Clicks at a point of a window's client area.
    void Click(const std::string& Window, int X, int Y) const {
        Xdotool("mousemove --window " + Window + " " + std::to_string(X) + " " + std::to_string(Y) +
                " click 1");
    }

    std::string Display;

private:
    pid_t Pid = -1;
};

class PlannerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        FakeTime = FakeTimeLibrary();
        if (FakeTime.empty())
            GTEST_SKIP() << "libfaketime is not installed";
        char Name[] = "/tmp/tempra-process-XXXXXX";
        ASSERT_NE(mkdtemp(Name), nullptr);
        Dir = Name;
        fs::copy_file(TEMPRA_EXE, Dir / "Tempra");
        Holy.fill(TBirthday{});
        Jobs.fill(TTask{});
        Glyphs.fill("None");
        Reps.fill(TRepeat{});
    }
    void TearDown() override {
        if (!Dir.empty())
            fs::remove_all(Dir);
    }

public:
    // The window program and the help set it reads at start.
    void AddWindowProgram() {
        fs::copy_file(TEMPRA_WINDOW_EXE, Dir / "tempra-window");
        const fs::path Help = fs::path(TEMPRA_WINDOW_EXE).parent_path() / "help";
        if (fs::exists(Help))
            fs::copy(Help, Dir / "help", fs::copy_options::recursive);
    }

    void WriteData() { WriteDataFolder(Dir, Holy, Jobs, Glyphs, Reps); }

    void WriteIni(const std::string& Text) { WriteAll(Dir / "Tempra_121207.ini", Text); }

    // Data with nothing due on 5 March 2012 within 30 days.
    void WriteQuietDay() {
        Holy[0] = {"Иван", 1980, 12, 6};
        Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
        WriteData();
        WriteIni(
            "INTERVALH=30\r\nINTERVALJ=30\r\nFLASHH=FALSE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\n"
            "VISIBLEJ=FALSE\r\n");
    }

    std::unique_ptr<TChild> Start(std::vector<std::string> Params,
                                  const std::string& Display = "") {
        std::vector<std::string> Args = {"./Tempra"};
        Args.insert(Args.end(), Params.begin(), Params.end());
        std::vector<std::string> Env = {"LD_PRELOAD=" + FakeTime, std::string("FAKETIME=") + Today,
                                        "FAKETIME_DONT_FAKE_MONOTONIC=1"};
        if (Display.empty()) {
            Env.push_back("QT_QPA_PLATFORM=offscreen");
        } else {
            Env.push_back("QT_QPA_PLATFORM=xcb");
            Env.push_back("DISPLAY=" + Display);
        }
        return std::make_unique<TChild>(Dir, Args, Env);
    }

    fs::path Dir;
    std::string FakeTime;
    TBirthdays Holy;
    TTasks Jobs;
    std::array<std::string, SlotCount> Glyphs;
    std::array<TRepeat, SlotCount> Reps;
};

// The silent path never starts the window program: here there is none, and
// its absence does not matter.
TEST_F(PlannerProcess, NothingDueEndsAtOnceWritingNothingWithoutTheWindowProgram) {
    WriteQuietDay();
    for (const std::vector<std::string>& Params :
         {std::vector<std::string>{}, {"/edit"}, {"EDIT2"}, {"x", "edit"}}) {
        SCOPED_TRACE(::testing::PrintToString(Params));
        const auto Before = FolderSnapshot(Dir);
        auto P = Start(Params);
        EXPECT_EQ(P->Wait(10s), 0) << P->Stderr();
        fs::remove(Dir / ".stderr");
        EXPECT_EQ(FolderSnapshot(Dir), Before);
    }
}

// The shipped front is linked statically, where faketime cannot reach: with
// intervals of 0 nothing is ever due, whatever today is.
TEST_F(PlannerProcess, ShippedFrontEndsSilentlyAndHandsOverInEditMode) {
    fs::copy_file(TEMPRA_STATIC_EXE, Dir / "Tempra", fs::copy_options::overwrite_existing);
    Holy[0] = {"Иван", 1980, 12, 6};
    WriteData();
    WriteIni("INTERVALH=0\r\nINTERVALJ=0\r\n");
    const auto Before = FolderSnapshot(Dir);
    auto Quiet = Start({});
    EXPECT_EQ(Quiet->Wait(10s), 0) << Quiet->Stderr();
    fs::remove(Dir / ".stderr");
    EXPECT_EQ(FolderSnapshot(Dir), Before);

    auto Edit = Start({"edit"});
    const auto Code = Edit->Wait(10s);
    EXPECT_TRUE(Code.has_value() && *Code != 0);
    EXPECT_NE(Edit->Stderr().find((Dir / "tempra-window").string()), std::string::npos)
        << Edit->Stderr();
}

// Whatever must be shown hands over to the window program; without it the
// failure says so.
TEST_F(PlannerProcess, AnythingToShowHandsOverToTheWindowProgram) {
    struct {
        const char* Case;
        std::function<void(PlannerProcess&)> Prepare;
        std::vector<std::string> Params;
    } const Cases[] = {
        {"birthday tomorrow",
         [](PlannerProcess& T) {
             T.Holy[1] = {"Пётр", 1990, 3, 6};
             T.WriteData();
         },
         {}},
        {"task today",
         [](PlannerProcess& T) {
             T.Jobs[2] = {"Позвонить", 0, 2012, 3, 5, 23, 0};
             T.WriteData();
         },
         {}},
        {"edit mode", [](PlannerProcess&) {}, {"eDiT"}},
        {"settings missing",
         [](PlannerProcess& T) { fs::remove(T.Dir / "Tempra_121207.ini"); },
         {}},
        {"data file missing", [](PlannerProcess& T) { fs::remove(T.Dir / "JobRep.Dat"); }, {}},
        {"short data file",
         [](PlannerProcess& T) { fs::resize_file(T.Dir / "HolyDay.Dat", 134 * 499); },
         {}},
        {"bad interval", [](PlannerProcess& T) { T.WriteIni("INTERVALJ=7x\r\n"); }, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Case);
        Holy.fill(TBirthday{});
        Jobs.fill(TTask{});
        WriteQuietDay();
        C.Prepare(*this);
        const auto Before = FolderSnapshot(Dir);
        auto P = Start(C.Params);
        const auto Code = P->Wait(10s);
        EXPECT_TRUE(Code.has_value() && *Code != 0);
        EXPECT_NE(P->Stderr().find((Dir / "tempra-window").string()), std::string::npos)
            << P->Stderr();
        fs::remove(Dir / ".stderr");
        EXPECT_EQ(FolderSnapshot(Dir), Before);
    }
}

// A pipe at the name of any file the log-on check reads is refused at once:
// here, without the window program, the front ends with its own error.
TEST_F(PlannerProcess, APipeInPlaceOfAnyInputNeverHangsTheLogOnCheck) {
    WriteQuietDay();
    for (const char* Name :
         {"HolyDay.Dat", "HolyDayGlyph.Dat", "JobRep.Dat", "Job.Dat", "Tempra_121207.ini"}) {
        SCOPED_TRACE(Name);
        const std::string Keep = ReadAll(Dir / Name);
        fs::remove(Dir / Name);
        ASSERT_EQ(::mkfifo((Dir / Name).c_str(), 0644), 0);
        auto P = Start({});
        const auto Exit = P->Wait(5s);
        EXPECT_TRUE(Exit.has_value()) << "the check hangs";
        EXPECT_EQ(Exit.value_or(-1), 1) << P->Stderr();
        if (!Exit)
            kill(P->Pid, SIGKILL);
        fs::remove(Dir / Name);
        WriteAll(Dir / Name, Keep);
    }
}

TEST_F(PlannerProcess, EditModeKeepsTheWindowProgramRunningWithoutWriting) {
    WriteQuietDay();
    AddWindowProgram();
    const auto Before = FolderSnapshot(Dir);
    auto P = Start({"edit"});
    // The process becomes the window program and stays.
    const auto End = std::chrono::steady_clock::now() + 10s;
    while (P->Running() && P->Image() != "tempra-window" && std::chrono::steady_clock::now() < End)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(P->Image(), "tempra-window");
    EXPECT_FALSE(P->Wait(2s).has_value()) << P->Stderr();
    kill(P->Pid, SIGTERM);
    P->Wait(5s);
    fs::remove(Dir / ".stderr");
    EXPECT_TRUE(fs::exists(Dir / "Tempra.lock")) << "the window held the folder";
    fs::remove(Dir / "Tempra.lock");
    EXPECT_EQ(FolderSnapshot(Dir), Before);
}

// A second planner in the same folder brings the first one's window forward
// and ends; the first one stays, the only writer.
TEST_F(PlannerProcess, SecondPlannerInTheFolderLeavesTheFirstAlone) {
    WriteQuietDay();
    AddWindowProgram();
    auto First = Start({"edit"});
    const auto End = std::chrono::steady_clock::now() + 10s;
    const std::string Pid = std::to_string(First->Pid) + "\n";
    while (ReadAll(Dir / "Tempra.lock") != Pid && std::chrono::steady_clock::now() < End)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(ReadAll(Dir / "Tempra.lock"), Pid) << First->Stderr();
    for (const std::vector<std::string>& Params : {std::vector<std::string>{"edit"}, {}}) {
        auto Second = Start(Params);
        EXPECT_EQ(Second->Wait(10s), 0) << Second->Stderr();
    }
    EXPECT_TRUE(First->Running()) << "a raise request does not end the first";
    kill(First->Pid, SIGTERM);
    First->Wait(5s);
}

class PlannerOnScreen : public PlannerProcess {
protected:
    void SetUp() override {
        PlannerProcess::SetUp();
        if (IsSkipped())
            return;
        if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("xprop"))
            GTEST_SKIP() << "Xvfb, xdotool or xprop is not installed";
        X = std::make_unique<TXvfb>();
        ASSERT_TRUE(X->Up());
        AddWindowProgram();
    }
    void TearDown() override {
        X.reset();
        PlannerProcess::TearDown();
    }
    std::unique_ptr<TXvfb> X;
};

TEST_F(PlannerOnScreen, EditThenExitWritesTheSettings) {
    WriteQuietDay();
    fs::remove(Dir / "Tempra_121207.ini");
    WriteIni("INTERVALH=12\r\n");
    auto P = Start({"edit"}, X->Display);
    const std::string W = X->FindWindow("Ежедневник");
    ASSERT_FALSE(W.empty()) << P->Stderr();
    // The icon comes just after the window's first paint.
    EXPECT_TRUE(X->HasIcon(W, 10s));
    std::system(("DISPLAY=" + X->Display + " import -window " + W + " " +
                 (Dir / "shot.png").string() + " >/dev/null 2>&1")
                    .c_str());
    X->Click(W, 480 + 52, 337 + 12); // "Выход"
    EXPECT_EQ(P->Wait(10s), 0) << P->Stderr();
    EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"),
              "INTERVALH=12\r\nINTERVALJ=30\r\nFLASHH=FALSE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\n"
              "VISIBLEJ=FALSE\r\n");
}

TEST_F(PlannerOnScreen, FirstStartShowsTheMessageThenCreatesTheFilesAndEnds) {
    auto P = Start({}, X->Display);
    const std::string W = X->FindWindow("Ошибка");
    ASSERT_FALSE(W.empty()) << P->Stderr();
    // The message comes before anything is written.
    EXPECT_FALSE(fs::exists(Dir / "HolyDay.Dat"));
    X->Answer(W);
    EXPECT_EQ(P->Wait(10s), 0) << P->Stderr();
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Dat"), std::string(67000, '\0'));
    EXPECT_EQ(ReadAll(Dir / "Job.Dat"), std::string(132000, '\0'));
    std::string Rep, Glyph;
    for (int I = 0; I < 500; ++I) {
        Rep += std::string("\0\1", 2);
        Glyph += "None\r\n";
    }
    EXPECT_EQ(ReadAll(Dir / "JobRep.Dat"), Rep);
    EXPECT_EQ(ReadAll(Dir / "HolyDayGlyph.Dat"), Glyph);
    for (const char* Name : {"HolyDay", "Job", "JobRep", "HolyDayGlyph"})
        EXPECT_EQ(ReadAll(Dir / (std::string(Name) + ".Old")),
                  ReadAll(Dir / (std::string(Name) + ".Dat")));
    EXPECT_FALSE(fs::exists(Dir / "Tempra_121207.ini"));
}

TEST_F(PlannerOnScreen, MissingSettingsShowMessage31ThenTheWindow) {
    Holy[0] = {"Пётр", 1990, 3, 6};
    WriteData();
    auto P = Start({}, X->Display);
    const std::string M = X->FindWindow("Ошибка");
    ASSERT_FALSE(M.empty()) << P->Stderr();
    // A message before the main window is up has the icon from the start.
    EXPECT_TRUE(X->HasIcon(M, 0ms));
    X->Answer(M);
    const std::string W = X->FindWindow("Ежедневник");
    ASSERT_FALSE(W.empty()) << P->Stderr();
    X->Click(W, 480 + 52, 337 + 12);
    EXPECT_EQ(P->Wait(10s), 0) << P->Stderr();
    EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"),
              "INTERVALH=30\r\nINTERVALJ=30\r\nFLASHH=FALSE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\n"
              "VISIBLEJ=FALSE\r\n");
}

TEST_F(PlannerOnScreen, AShortDataFileIsReportedAndNothingIsWritten) {
    Holy[0] = {"Пётр", 1990, 3, 6};
    WriteData();
    WriteIni("INTERVALH=30\r\n");
    fs::resize_file(Dir / "Job.Dat", 1000);
    const auto Before = FolderSnapshot(Dir);
    auto P = Start({}, X->Display);
    const std::string M = X->FindWindow("Ошибка");
    ASSERT_FALSE(M.empty()) << P->Stderr();
    X->Answer(M);
    EXPECT_EQ(P->Wait(10s), 0) << P->Stderr();
    // No main window came up.
    EXPECT_TRUE(X->Xdotool("search --name '^Ежедневник$'").empty());
    fs::remove(Dir / ".stderr");
    fs::remove(Dir / "Tempra.lock");
    EXPECT_TRUE(FolderSnapshot(Dir) == Before);
}

// A screenshot of a window as 8-bit RGB rows.
struct TShot {
    int Width = 0;
    int Height = 0;
    std::string Rgb;
    bool Has(int X1, int Y1, int X2, int Y2, unsigned char R, unsigned char G,
             unsigned char B) const {
        for (int Y = std::max(Y1, 0); Y < std::min(Y2, Height); ++Y)
            for (int X = std::max(X1, 0); X < std::min(X2, Width); ++X) {
                const std::size_t P = (static_cast<std::size_t>(Y) * Width + X) * 3;
                if (static_cast<unsigned char>(Rgb[P]) == R &&
                    static_cast<unsigned char>(Rgb[P + 1]) == G &&
                    static_cast<unsigned char>(Rgb[P + 2]) == B)
                    return true;
            }
        return false;
    }
};

TShot Grab(const TXvfb& X, const std::string& Window, const fs::path& File) {
    std::system(("DISPLAY=" + X.Display + " import -window " + Window +
                 " -depth 8 ppm:" + File.string() + " >/dev/null 2>&1")
                    .c_str());
    TShot Shot;
    std::ifstream In(File, std::ios::binary);
    std::string Magic;
    int Max = 0;
    In >> Magic >> Shot.Width >> Shot.Height >> Max;
    In.get();
    if (Magic != "P6" || Max != 255)
        return {};
    Shot.Rgb.resize(static_cast<std::size_t>(Shot.Width) * Shot.Height * 3);
    In.read(Shot.Rgb.data(), static_cast<std::streamsize>(Shot.Rgb.size()));
    return Shot;
}

// Waits until a file holds Text, up to 10 s.
bool FileGets(const fs::path& File, const std::string& Text) {
    for (int I = 0; I < 200; ++I) {
        if (ReadAll(File).find(Text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// A first start leaves empty files; the lists, typed into in edit mode, then
// make the next ordinary start show both rows.
TEST_F(PlannerOnScreen, RowsTypedIntoTheListsAreShownAtTheNextStart) {
    {
        auto First = Start({}, X->Display);
        const std::string M = X->FindWindow("Ошибка");
        ASSERT_FALSE(M.empty()) << First->Stderr();
        X->Answer(M);
        ASSERT_EQ(First->Wait(10s), 0) << First->Stderr();
    }
    auto P = Start({"edit"}, X->Display);
    const std::string M = X->FindWindow("Ошибка"); // no settings file yet: message 31
    ASSERT_FALSE(M.empty()) << P->Stderr();
    X->Answer(M);
    const std::string W = X->FindWindow("Ежедневник");
    ASSERT_FALSE(W.empty()) << P->Stderr();
    const auto Type = [&](const std::string& Window, int Xc, int Yc, const std::string& Text) {
        X->Click(Window, Xc, Yc);
        X->Xdotool("windowfocus --sync " + Window + " type --delay 30 '" + Text + "'");
    };

    // The birthday list: one person, born 6 March 1990, tomorrow.
    X->Click(W, 152 + 92, 337 + 12);
    const std::string H = X->FindWindow("Список дней рождения");
    ASSERT_FALSE(H.empty()) << P->Stderr();
    const int RowY = 1 + 24 + 12; // frame, header row, half a row
    Type(H, 1 + 24 + 150, RowY, "Petr");
    Type(H, 1 + 24 + 307 + 32, RowY, "6");
    Type(H, 1 + 24 + 307 + 64 + 32, RowY, "3");
    Type(H, 1 + 24 + 307 + 128 + 32, RowY, "1990");
    X->Click(H, 500 + 52, 272 + 12); // "Сохранить"
    ASSERT_TRUE(FileGets(Dir / "HolyDay.Dat", "Petr")) << P->Stderr();
    X->Click(H, 388 + 52, 272 + 12); // "Закрыть/Отмена"

    // The task list: a task on the 5th, every month, so today.
    X->Click(W, 24 + 52, 337 + 12);
    const std::string J = X->FindWindow("Список дел");
    ASSERT_FALSE(J.empty()) << P->Stderr();
    const int Left[] = {2,        24,       24 + 697, 24 + 737, 24 + 801,
                        24 + 853, 24 + 892, 24 + 929, 24 + 993};
    Type(J, Left[1] + 100, RowY, "Call");
    Type(J, Left[2] + 15, RowY, "5");
    Type(J, Left[3] + 20, RowY, "3");
    Type(J, Left[4] + 20, RowY, "2012");
    Type(J, Left[5] + 15, RowY, "10");
    Type(J, Left[6] + 15, RowY, "0");
    X->Click(J, Left[8] + 20, RowY); // the period column opens the chooser
    const std::string C = X->FindWindow("Call");
    ASSERT_FALSE(C.empty()) << P->Stderr();
    X->Click(C, 392 + 8, 16 + 8);   // "Ежемесячно"
    X->Click(C, 296 + 52, 84 + 12); // "Ok"
    X->Click(J, 977 + 52, 272 + 12);
    ASSERT_TRUE(FileGets(Dir / "Job.Dat", "Call")) << P->Stderr();
    X->Click(J, 865 + 52, 272 + 12);
    X->Click(W, 480 + 52, 337 + 12); // "Выход"
    ASSERT_EQ(P->Wait(10s), 0) << P->Stderr();

    const std::string HolyFile = ReadAll(Dir / "HolyDay.Dat");
    const std::string JobFile = ReadAll(Dir / "Job.Dat");
    ASSERT_EQ(HolyFile.size(), 67000u);
    ASSERT_EQ(JobFile.size(), 132000u);
    EXPECT_EQ(DecodeHolyDay(HolyFile.data()), (TBirthday{"Petr", 1990, 3, 6}));
    EXPECT_EQ(DecodeJob(JobFile.data()), (TTask{"Call", 0, 2012, 3, 5, 10, 0}));
    EXPECT_EQ(ReadAll(Dir / "JobRep.Dat").substr(0, 2), std::string("\x01\x80", 2));

    // The same day, no "edit": both rows are due, so the window comes up.
    auto Again = Start({}, X->Display);
    const std::string W2 = X->FindWindow("Ежедневник");
    ASSERT_FALSE(W2.empty()) << Again->Stderr();
    // "Завтра !" in fuchsia in the birthday pane, "Сегодня !!!" in red in
    // the task pane, once the window has drawn them (up to 10 s).
    const auto Drawn = [](const TShot& S) {
        return S.Has(24 + 345, 48, 24 + 460, 48 + 97, 255, 0, 255) &&
               S.Has(24 + 350, 206, 24 + 418, 206 + 97, 255, 0, 0);
    };
    TShot Shot = Grab(*X, W2, Dir / "shot.ppm");
    for (int I = 0; I < 100 && !Drawn(Shot); ++I) {
        std::this_thread::sleep_for(100ms);
        Shot = Grab(*X, W2, Dir / "shot.ppm");
    }
    ASSERT_GT(Shot.Width, 0);
    EXPECT_TRUE(Shot.Has(24 + 345, 48, 24 + 460, 48 + 97, 255, 0, 255));
    EXPECT_TRUE(Shot.Has(24 + 350, 206, 24 + 418, 206 + 97, 255, 0, 0));
    X->Click(W2, 480 + 52, 337 + 12);
    EXPECT_EQ(Again->Wait(10s), 0) << Again->Stderr();
}

// Any folder name works: the paths never pass through Windows-1251, so the
// files are found and the settings written back in the folder itself.
TEST_F(PlannerOnScreen, FolderNamesOutsideTheCodePage) {
    const fs::path Top = Dir;
    for (const char* Name : {"müller", "café", "дела 🎂"}) {
        Dir = Top / Name;
        fs::create_directories(Dir);
        for (const char* File : {"Tempra", "tempra-window"})
            fs::copy_file(Top / File, Dir / File);
        if (fs::exists(Top / "help"))
            fs::copy(Top / "help", Dir / "help", fs::copy_options::recursive);
        Holy[0] = {"Пётр", 1990, 3, 6};
        WriteData();
        WriteIni("INTERVALH=30\r\n");
        auto P = Start({}, X->Display);
        const std::string W = X->FindWindow("Ежедневник");
        ASSERT_FALSE(W.empty()) << Name << ": " << P->Stderr();
        X->Click(W, 480 + 52, 337 + 12); // "Выход" writes the settings
        EXPECT_EQ(P->Wait(10s), 0) << Name << ": " << P->Stderr();
        EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini").substr(0, 28),
                  "INTERVALH=30\r\nINTERVALJ=30\r\n")
            << Name;
    }
    Dir = Top;
}

} // namespace
