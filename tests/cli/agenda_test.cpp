/*
 * Runs the built agenda program under libfaketime on planner folders the fixture writes, and
 * checks the printed rows, exit codes, error lines and that the folder is left as it was. The
 * Agenda fixture gives each test a fresh temporary root holding the planner folder and an io
 * folder. Sample or direct edits of Records and Settings are written out by MakeFolder, and Run
 * then starts the program through the shell at noon of a chosen day and reads back both streams.
 * Snapshot, taken before and after a run, shows any write to the folder. AgendaText is also
 * checked directly on a hand-built check result, and a locale test runs both console programs
 * under Russian and C locales.
 */
#include "cli/agenda.h"
#include "core/check.h"
#include "core/datafiles.h"
#include "core/settings.h"
#include "core/startup.h"
#include "lib/dates.h"
#include "lib/messages.h"
#include "lib/paths.h"
#include "tests/support/faketime.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Result of one program run. Exit stays -1 unless the shell ended normally, and Out and Err hold
// the captured streams.
struct TRun {
    int Exit = -1;
    std::string Out, Err;
};

// Wraps S in single quotes for the shell, and each embedded quote becomes '\'' (close, escaped
// quote, reopen). So it's becomes 'it'\''s', and nothing inside is expanded or split.
std::string Quote(const std::string& S) {
    std::string Q = "'";
    for (char C : S)
        Q += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Q + "'";
}

// Names, contents and modification times of everything in a folder.
std::map<std::string, std::string> Snapshot(const fs::path& Dir) {
    std::map<std::string, std::string> Out;
    for (const auto& E : fs::directory_iterator(Dir)) {
        // The stamp is the raw tick count of the modification time, so a rewrite with identical
        // bytes still changes the entry. The listing is not recursive: a subfolder shows only as
        // <dir>, and a new or removed entry changes the map's keys.
        const auto Stamp =
            std::to_string(fs::last_write_time(E.path()).time_since_epoch().count()) + ":";
        Out[E.path().filename().string()] =
            Stamp + (E.is_directory() ? std::string("<dir>") : ReadAll(E.path()));
    }
    return Out;
}

// Fixture for runs of the agenda program. Root is unique per process and test (pid plus a
// counter), and Dir is the planner folder inside it.
class Agenda : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test of this fixture runs the program with libfaketime preloaded, so without the
        // library the test is skipped rather than failed.
        if (FakeTimeLibrary().empty())
            GTEST_SKIP() << "libfaketime is not installed";
        // Serial is shared by all tests in this process, so two tests never share a root even
        // though they run in one process with the same pid.
        static int Serial = 0;
        Root = fs::temp_directory_path() /
               ("tempra-agenda-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial));
        // Clears what an earlier run that had the same pid may have left behind.
        fs::remove_all(Root);
        Dir = Root / "planner";
        fs::create_directories(Dir);
        // io receives the redirected stdout and stderr of Run. It is kept outside the planner
        // folder, so Snapshot(Dir) never sees it.
        fs::create_directories(Root / "io");
    }
    void TearDown() override { fs::remove_all(Root); }

    // Writes a planner folder with the records and settings as they stand.
    void MakeFolder(const fs::path& Folder) {
        fs::create_directories(Folder);
        // PlannerFolder is given the path of a program named Tempra in the folder and derives from
        // it the data files and the settings file name. SaveFiles and SaveIni then overwrite them,
        // so MakeFolder may be called again after Records or Settings change.
        const TPlannerFolder Own = PlannerFolder((Folder / "Tempra").string());
        SaveFiles(Records, Own.Files);
        SaveIni(Own.Paths.NameIni, Settings);
    }

    // Resets Records and Settings and writes a fixed folder. On 2012-03-05 Анна (5 March 1980) is
    // due today, aged 32, and Пётр (7 March 1970) in 2 days, aged 42. Далеко on 1 September is not
    // listed, and the slots used are scattered (9, 5, 1).
    void Sample() {
        Records = TRecords();
        Settings = TSettings();
        Records.Birthdays[9] = {"Пётр", 1970, 3, 7};
        Records.Birthdays[5] = {"Анна", 1980, 3, 5};
        Records.BirthdayPictures[5] = "Heart";
        Records.Birthdays[1] = {"Далеко", 1980, 9, 1};
        // A one-time task on 2012-03-08 at 09:30, which is 3 days after 5 March.
        Records.Tasks[0] = {"Сдать отчёт", 0, 2012, 3, 8, 9, 30};
        Records.Tasks[4] = {"Квартплата", 0, 2010, 1, 31, 10, 0};
        // Repeat value 128 with day 31 is monthly on the 31st. From 5 March the next one is 31
        // March, 26 days away, and in February 2013 it falls on the 28th, the month's last day.
        Records.TaskRepeats[4] = {true, 128};
        Records.Tasks[6] = {"Раз в два года", 0, 2011, 3, 6, 0, 0};
        // Every second year from 2011-03-06, so it is due in 2013 but not in 2012, and it shows
        // only in FollowsTheDate.
        Records.TaskRepeats[6] = {true, 2};
        MakeFolder(Dir);
    }

    // Runs Exe through the shell in Root with the clock set to noon of Day, which is given as
    // YYYY-MM-DD. The leading @ makes libfaketime start from that absolute time.
    TRun Run(const std::string& Day, const std::vector<std::string>& Args,
             const std::string& Exe = TEMPRA_AGENDA) {
        // Looked up once for the whole process; SetUp has already skipped the test when it is
        // empty.
        static const std::string FakeTime = FakeTimeLibrary();
        // FAKETIME_DONT_FAKE_MONOTONIC=1 leaves the monotonic clock real, so only wall-clock dates
        // move.
        std::string Cmd = "cd " + Quote(Root.string()) + " && LD_PRELOAD=" + Quote(FakeTime) +
                          " FAKETIME=" + Quote("@" + Day + " 12:00:00") +
                          " FAKETIME_DONT_FAKE_MONOTONIC=1 " + Quote(Exe);
        for (const auto& A : Args)
            Cmd += " " + Quote(A);
        // These paths are relative to Root because of the cd at the front of the command.
        Cmd += " >io/out 2>io/err";
        const int Status = std::system(Cmd.c_str());
        TRun R;
        // A run ended by a signal reports -1, which no test expects.
        R.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        R.Out = ReadAll(Root / "io/out");
        R.Err = ReadAll(Root / "io/err");
        return R;
    }

    TRecords Records;
    TSettings Settings;
    fs::path Root, Dir;
};

TEST_F(Agenda, PrintsTheDueRows) {
    // On Monday 5 March 2012 the sample gives both due birthdays and two tasks. The two-yearly
    // task is absent, since its years are odd (2011, 2013).
    Sample();
    const auto Before = Snapshot(Dir);
    const TRun R = Run("2012-03-05", {Dir.string()});
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Err, "");
    EXPECT_EQ(R.Out, "Сегодня   5.03.2012, Понедельник\n"
                     "До дня рождения осталось ...\n"
                     "Анна\tСегодня !!!\tУже 32\n"
                     "Пётр\t2  дня\tУже 42\n"
                     "До свершения дела осталось ...\n"
                     "Сдать отчёт\t3  дня\t08.03.2012\t09:30\n"
                     "Квартплата\t26  дней\t31.01.2010\t10:00\tповтор\n");
    // The snapshot must match, so showing the agenda never rewrites or touches a file.
    EXPECT_EQ(Snapshot(Dir), Before);
}

TEST_F(Agenda, FollowsTheDate) {
    // On 28 February 2013 the birthdays on 5 and 7 March are 5 and 7 days off and a year older.
    // The monthly 31st is due today, on February's last day, and the 8 March 2012 task is past and
    // gone. The two-yearly task is due 2013-03-06, 6 days away.
    Sample();
    const TRun R = Run("2013-02-28", {Dir.string()});
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Out, "Сегодня   28.02.2013, Четверг\n"
                     "До дня рождения осталось ...\n"
                     "Анна\t5  дней\tУже 33\n"
                     "Пётр\t7  дней\tУже 43\n"
                     "До свершения дела осталось ...\n"
                     "Квартплата\tСегодня !!!\t31.01.2010\t10:00\tповтор\n"
                     "Раз в два года\t6  дней\t06.03.2011\t00:00\tповтор\n");
}

TEST_F(Agenda, NothingDuePrintsTheEditModeHeadings) {
    // A fresh fixture with one birthday on 1 January. It is not listed on 31 December, so only the
    // two empty-list headings are printed.
    Records.Birthdays[0] = {"Прошло", 1990, 1, 1};
    MakeFolder(Dir);
    const TRun R = Run("2012-12-31", {Dir.string()});
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Err, "");
    EXPECT_EQ(R.Out, "Сегодня   31.12.2012, Понедельник\n"
                     "Пока ничего ...\n"
                     "Дел никаких нет!\n");
}

TEST_F(Agenda, MissingSettingsFileMeansDefaultsAndMessage31) {
    Sample();
    // Without the settings file the defaults still give the 26-day Квартплата row. A single
    // warning line goes to stderr, the exit code stays 0, and no settings file is written.
    fs::remove(Dir / "Tempra_121207.ini");
    const auto Before = Snapshot(Dir);
    const TRun R = Run("2012-03-05", {Dir.string()});
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Err, "Файл инициализации программы не найден. Продолжение возможно.\n");
    EXPECT_NE(R.Out.find("Квартплата\t26  дней"), std::string::npos) << R.Out;
    EXPECT_EQ(Snapshot(Dir), Before) << "the settings file is not created";
}

TEST_F(Agenda, SettingsAreHonoured) {
    Sample();
    // Written in binary mode so the CRLF line ends reach disk as they are. INTERVALH=1 keeps only
    // birthdays due today, so Пётр at 2 days drops out; a window of N days thus covers 0 to N-1
    // days ahead. INTERVALJ=0 drops every task, even the one 3 days off.
    std::ofstream(Dir / "Tempra_121207.ini", std::ios::binary) << "INTERVALH=1\r\nINTERVALJ=0\r\n";
    const TRun R = Run("2012-03-05", {Dir.string()});
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Out, "Сегодня   5.03.2012, Понедельник\n"
                     "До дня рождения осталось ...\n"
                     "Анна\tСегодня !!!\tУже 32\n"
                     "Дел никаких нет!\n");
}

// Each case damages a fresh sample folder. The program must then exit 2, print nothing on stdout,
// and write exactly one error line holding every InErr part. It must also leave the folder as it
// found it.
TEST_F(Agenda, UnusableFilesExitWithTwoAndOneLine) {
    struct Case {
        const char* Name;
        // The captureless lambdas below convert to this plain function pointer.
        void (*Damage)(const fs::path&);
        std::vector<std::string> InErr;
    };
    const Case Cases[] = {
        {"missing task file",
         [](const fs::path& D) { fs::remove(D / "Job.Dat"); },
         {"Job.Dat: ", "No such file"}},
        {"short birthday file",
         [](const fs::path& D) { fs::resize_file(D / "HolyDay.Dat", 100); },
         {"HolyDay.Dat: ", "500"}},
        {"folder for a file",
         [](const fs::path& D) {
             // The file is removed first, so a directory of the same name can take its place.
             fs::remove(D / "JobRep.Dat");
             fs::create_directory(D / "JobRep.Dat");
         },
         {"JobRep.Dat: ", "directory"}},
        {"bad interval",
         [](const fs::path& D) {
             // Replaces the whole settings file, and the second line's value is not a number.
             std::ofstream(D / "Tempra_121207.ini") << "INTERVALJ=5\r\nINTERVALH=abc\r\n";
         },
         {"Tempra_121207.ini: ", "строка 2", "\"abc\""}},
        {"empty folder",
         [](const fs::path& D) {
             // Keeps the folder itself but none of its files.
             fs::remove_all(D);
             fs::create_directory(D);
         },
         {"HolyDay.Dat: "}},
    };
    for (const auto& C : Cases) {
        Sample();
        // Damage runs after Sample, so it always changes a complete folder.
        C.Damage(Dir);
        const auto Before = Snapshot(Dir);
        const TRun R = Run("2012-03-05", {Dir.string()});
        EXPECT_EQ(R.Exit, 2) << C.Name;
        EXPECT_EQ(R.Out, "") << C.Name;
        ASSERT_FALSE(R.Err.empty()) << C.Name;
        // The only newline must be the last character, so the message is exactly one line.
        EXPECT_EQ(R.Err.find('\n'), R.Err.size() - 1) << C.Name << ": one line: " << R.Err;
        for (const auto& Part : C.InErr)
            EXPECT_NE(R.Err.find(Part), std::string::npos) << C.Name << ": " << R.Err;
        EXPECT_EQ(Snapshot(Dir), Before) << C.Name << ": nothing is created or changed";
        // Removed so the next Sample writes into an empty folder; MakeFolder creates it again.
        fs::remove_all(Dir);
    }
    // A folder that does not exist is an error too, and the run must not create it.
    const TRun R = Run("2012-03-05", {(Root / "no-such-folder").string()});
    EXPECT_EQ(R.Exit, 2);
    EXPECT_FALSE(fs::exists(Root / "no-such-folder"));
}

// Names are the user's text: a tab, a line break, an escape sequence, a C1
// control or a bidirectional one (which turns text round to pass for
// another name) never splits a row or reaches the terminal.
TEST_F(Agenda, ControlCharactersInNamesAreShownAsPictures) {
    Sample();
    // The tab, the line break and ESC must come out as Unicode control pictures, and the rest as
    // text.
    Records.Birthdays[5].Name = "Ан\tна\n\x1b[31m";
    // CR and DEL become pictures too, and the C1 control U+009B (bytes C2 9B) becomes U+FFFD. The
    // literal is split so the hex escape ends before the digit 2.
    Records.Tasks[0].Name = "Отчёт\r\x7f\xc2\x9b"
                            "2J";
    // The bidirectional controls U+202E, U+2066, U+202A and U+2069 each become U+FFFD. The date, 6
    // March, is 1 day off, so the row is listed.
    Records.Birthdays[6] = {"\u202Eгоп\u2066ь\u202Aа\u2069", 1990, 3, 6};
    MakeFolder(Dir);
    const TRun R = Run("2012-03-05", {Dir.string()});
    EXPECT_EQ(R.Exit, 0) << R.Err;
    EXPECT_NE(R.Out.find("Ан␉на␊␛[31m\tСегодня !!!"), std::string::npos) << R.Out;
    EXPECT_NE(R.Out.find("Отчёт␍␡\xEF\xBF\xBD"
                         "2J\t"),
              std::string::npos)
        << R.Out;
    EXPECT_NE(R.Out.find("\xEF\xBF\xBDгоп\xEF\xBF\xBDь\xEF\xBF\xBDа\xEF\xBF\xBD\t"),
              std::string::npos)
        << R.Out;
    for (const char* Bidi : {"\u202A", "\u202E", "\u2066", "\u2069"})
        EXPECT_EQ(R.Out.find(Bidi), std::string::npos);
    // Every byte left must be a newline, a tab or at least 0x20. The bytes of multibyte UTF-8
    // letters all have the high bit set, so they pass.
    for (char C : R.Out)
        EXPECT_TRUE(C == '\n' || C == '\t' || static_cast<unsigned char>(C) >= 0x20) << int(C);
}

TEST_F(Agenda, DefaultFolderIsTheExecutables) {
    Sample();
    // The copy of the binary in Dir, run without arguments, must find the records that lie beside
    // it.
    fs::copy_file(TEMPRA_AGENDA, Dir / "tempra-agenda");
    const TRun R = Run("2012-03-05", {}, (Dir / "tempra-agenda").string());
    EXPECT_EQ(R.Exit, 0) << R.Err;
    EXPECT_NE(R.Out.find("Анна\tСегодня !!!"), std::string::npos) << R.Out;
}

TEST_F(Agenda, AnyFolderName) {
    // The folder names use Cyrillic, accented Latin letters, a space and an emoji. Dir is replaced
    // each round, and Sample writes the records there.
    for (const char* Name : {"Ежедневник", "müller", "café", "дела 🎂"}) {
        Dir = Root / Name;
        Sample();
        const TRun R = Run("2012-03-05", {Dir.string()});
        EXPECT_EQ(R.Exit, 0) << Name << ": " << R.Err;
        EXPECT_NE(R.Out.find("Квартплата"), std::string::npos) << Name << ": " << R.Out;
    }
}

// Every cell the check gives a row is printed, in order, a cell it adds
// one day too; a row without a name is skipped.
TEST(AgendaText, PrintsEveryCellOfEachRow) {
    // AgendaText is checked as a pure formatter on a result built by hand. Now is {2012, 3, 5, 2},
    // and weekday 2 prints as Понедельник.
    TCheckResult Check;
    Check.Now = {2012, 3, 5, 2};
    Check.BirthdayHeading = "До дня рождения осталось ...";
    Check.TaskHeading = "До свершения дела осталось ...";
    const auto Row = [](std::vector<TCell> Cells, bool Repeats = false) {
        TRow R;
        R.Cells = std::move(Cells);
        R.Repeats = Repeats;
        return R;
    };
    // The second row has an empty name and must not appear at all, though its other cells are
    // filled.
    Check.BirthdayRows = {Row({{"Анна"}, {"Сегодня !!!"}, {"Уже 32"}, {"новая"}}),
                          Row({{""}, {"Завтра !"}, {"Уже 1"}})};
    // Repeats adds a trailing повтор cell after every cell the row carries, including the extra
    // one.
    Check.TaskRows = {Row({{"Дело"}, {"3  дня"}, {"08.03.2012"}, {"09:30"}, {"новая"}}, true)};
    EXPECT_EQ(AgendaText(Check), "Сегодня   5.03.2012, Понедельник\n"
                                 "До дня рождения осталось ...\n"
                                 "Анна\tСегодня !!!\tУже 32\tновая\n"
                                 "До свершения дела осталось ...\n"
                                 "Дело\t3  дня\t08.03.2012\t09:30\tновая\tповтор\n");
}

TEST_F(Agenda, UsageError) {
    // Two folder arguments are one too many: exit 2, nothing on stdout, and the usage line on
    // stderr.
    const TRun R = Run("2012-03-05", {"a", "b"});
    EXPECT_EQ(R.Exit, 2);
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err.find("Использование: tempra-agenda [--] [ПАПКА]"), std::string::npos);
}

} // namespace

namespace {

// The shipped sample folder has something due on every day of the year.
TEST_F(Agenda, ExamplesAlwaysHaveADueTask) {
    // Copies the shipped examples, leaving out the .md notes, so the runs read a copy. Exactly 9
    // files are expected.
    const fs::path Copy = Root / "examples";
    fs::create_directories(Copy);
    for (const auto& E : fs::directory_iterator(TEMPRA_EXAMPLES))
        if (E.path().extension() != ".md")
            fs::copy_file(E.path(), Copy / E.path().filename());
    const auto Before = Snapshot(Copy);
    ASSERT_EQ(Before.size(), 9u);
    // Days at the year's edges, month ends and the 2024 leap day. Each must show the task heading,
    // which means at least one task is due.
    for (const char* Day : {"2025-01-01", "2025-02-28", "2024-02-29", "2025-03-29", "2025-04-30",
                            "2025-05-31", "2025-12-29", "2025-12-31"}) {
        const TRun R = Run(Day, {Copy.string()});
        EXPECT_EQ(R.Exit, 0) << Day;
        EXPECT_EQ(R.Err, "") << Day;
        EXPECT_NE(R.Out.find("До свершения дела осталось ...\n"), std::string::npos) << Day << "\n"
                                                                                     << R.Out;
    }
    EXPECT_EQ(Snapshot(Copy), Before);
}

} // namespace

namespace {

// The agenda of a folder with reminders, day by day: own lead times, a
// birthday without a year, a done and a snoozed occurrence, the next year.
class AgendaReminders : public Agenda {};

// Анна has no year (Year 0, NoYear) and falls on 2 January. Пётр on 24 December has a lead of 3, a
// window of the 22nd, 23rd and 24th. So on the 21st, 3 days off, he is absent, and on the 22nd he
// shows at 2 days, aged 56.
TEST_F(AgendaReminders, TableOfDays) {
    Records = TRecords();
    Settings = TSettings();
    Records.Birthdays[0] = {"Анна", 0, 1, 2};
    Records.Reminders.Birthdays[0].Id = NewReminderId();
    Records.Reminders.Birthdays[0].NoYear = true;
    Records.Birthdays[1] = {"Пётр", 1970, 12, 24};
    Records.Reminders.Birthdays[1].Id = NewReminderId();
    Records.Reminders.Birthdays[1].Lead = 3;
    // Monthly on the 22nd and marked done for 22 December 2026, so it is absent in December and
    // next shows for 22 January.
    Records.Tasks[0] = {"Оплатить квартиру", 0, 2020, 1, 22, 9, 0};
    Records.TaskRepeats[0] = {true, 128};
    Records.Reminders.Tasks[0].Id = NewReminderId();
    Records.Reminders.Tasks[0].DoneDay = DaysFrom2000(2026, 12, 22);
    // A one-time task on 31 December, snoozed until 21 December. It is absent on the 20th, 10 days
    // off on the 21st and Завтра on the 30th, and gone in 2027.
    Records.Tasks[1] = {"Сдать отчёт", 0, 2026, 12, 31, 10, 0};
    Records.Reminders.Tasks[1].Id = NewReminderId();
    Records.Reminders.Tasks[1].SnoozeUntil = DaysFrom2000(2026, 12, 21);
    MakeFolder(Dir);
    struct Case {
        const char* Day;
        bool NextPeriod;
        const char* Out;
    };
    // On 30 December NextPeriod lets the check see 2 January: Анна at 3 days, with no age cell
    // since her year is unknown. It also sees 22 January, the monthly task at 23 days.
    const Case Cases[] = {
        {"2026-12-20", false,
         "Сегодня   20.12.2026, Воскресенье\n"
         "Пока ничего ...\n"
         "Дел никаких нет!\n"},
        {"2026-12-21", false,
         "Сегодня   21.12.2026, Понедельник\n"
         "Пока ничего ...\n"
         "До свершения дела осталось ...\n"
         "Сдать отчёт\t10  дней\t31.12.2026\t10:00\n"},
        {"2026-12-22", false,
         "Сегодня   22.12.2026, Вторник\n"
         "До дня рождения осталось ...\n"
         "Пётр\t2  дня\tУже 56\n"
         "До свершения дела осталось ...\n"
         "Сдать отчёт\t9  дней\t31.12.2026\t10:00\n"},
        {"2026-12-30", true,
         "Сегодня   30.12.2026, Среда\n"
         "До дня рождения осталось ...\n"
         "Анна\t3  дня\n"
         "До свершения дела осталось ...\n"
         "Оплатить квартиру\t23  дня\t22.01.2020\t09:00\tповтор\n"
         "Сдать отчёт\tЗавтра !\t31.12.2026\t10:00\n"},
        {"2027-01-02", false,
         "Сегодня   2.01.2027, Суббота\n"
         "До дня рождения осталось ...\n"
         "Анна\tСегодня !!!\n"
         "До свершения дела осталось ...\n"
         "Оплатить квартиру\t20  дней\t22.01.2020\t09:00\tповтор\n"},
    };
    for (const auto& C : Cases) {
        // The flag is part of the records written to the folder, so MakeFolder writes it again
        // before each day.
        Records.Reminders.NextPeriod = C.NextPeriod;
        MakeFolder(Dir);
        const TRun R = Run(C.Day, {Dir.string()});
        EXPECT_EQ(R.Exit, 0) << C.Day;
        EXPECT_EQ(R.Err, "") << C.Day;
        EXPECT_EQ(R.Out, C.Out) << C.Day;
    }
}

// Every due row done or snoozed: the log-on front ends silently.
TEST_F(AgendaReminders, DoneAndSnoozedLeaveTheLogOnSilent) {
    // Settings keep the fixture's defaults. Before any reminder is set, the birthday on 20
    // December shows on the 18th.
    Records = TRecords();
    Records.Birthdays[0] = {"Анна", 1990, 12, 20};
    Records.Tasks[0] = {"Оплатить квартиру", 0, 2020, 1, 22, 9, 0};
    Records.TaskRepeats[0] = {true, 128};
    MakeFolder(Dir);
    EXPECT_NE(Run("2026-12-18", {Dir.string()}).Out.find("Анна"), std::string::npos);
    Records.Reminders.Birthdays[0].Id = NewReminderId();
    // The birthday is done for this year, and the monthly task due 22 December is snoozed until
    // the 19th. So nothing is due on the 18th.
    Records.Reminders.Birthdays[0].DoneDay = DaysFrom2000(2026, 12, 20);
    Records.Reminders.Tasks[0].Id = NewReminderId();
    Records.Reminders.Tasks[0].SnoozeUntil = DaysFrom2000(2026, 12, 19);
    MakeFolder(Dir);
    // The front (built dynamically, so that faketime reaches it) finds its
    // folder by its own place; a window it started instead would fail here.
    fs::copy_file(TEMPRA_FRONT, Dir / "Tempra");
    // The front, run without arguments from the folder, must exit 0 with no output on either
    // stream.
    const TRun R = Run("2026-12-18", {}, (Dir / "Tempra").string());
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Out, "");
    EXPECT_EQ(R.Err, "");
}

// Under a Russian locale the reasons the system gives (a missing file, no
// permission) read in Cyrillic in both console programs, as in the windows,
// whether LC_ALL or only LANG names the locale; under C they stay English.
TEST(ConsolePrograms, SystemReasonsInTheUsersLanguage) {
    // Saves the test process's locale, checks that ru_RU.UTF-8 can be set, and restores it at
    // once; only the child programs run in Russian.
    const char* Was = std::setlocale(LC_ALL, nullptr);
    const std::string Keep = Was ? Was : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr)
        << "the locale ru_RU.UTF-8 is not installed (scripts/deps makes it)";
    std::setlocale(LC_ALL, Keep.c_str());
    const fs::path Root =
        fs::temp_directory_path() / ("tempra-locale-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root / "empty");
    // The agenda on an empty folder fails on HolyDay.Dat, and the exchange program on a missing
    // vCard file. Each message is the path, a colon and a space, then the system's reason.
    const struct {
        const char* Program;
        std::string Args, Says;
    } Programs[] = {
        {TEMPRA_AGENDA, Quote((Root / "empty").string()),
         (Root / "empty" / "HolyDay.Dat").string() + ": "},
        {TEMPRA_EXCHANGE, "import-vcard " + Quote((Root / "none.vcf").string()),
         (Root / "none.vcf").string() + ": "},
    };
    // The second entry empties LC_ALL, LC_MESSAGES and LC_CTYPE, so only LANG decides. C.UTF-8
    // keeps the English reason.
    const struct {
        const char* Env;
        const char* Reason;
    } Locales[] = {
        {"LC_ALL=ru_RU.UTF-8", "Нет такого файла или каталога"},
        {"LC_ALL= LC_MESSAGES= LC_CTYPE= LANG=ru_RU.UTF-8", "Нет такого файла или каталога"},
        {"LC_ALL=C.UTF-8", "No such file or directory"},
    };
    for (const auto& P : Programs)
        for (const auto& L : Locales) {
            SCOPED_TRACE(std::string(P.Program) + " under " + L.Env);
            // env sets the variables for this child alone. stdout is left as it is, and stderr
            // goes to Root/err.
            const std::string Cmd = std::string("env ") + L.Env + " " + Quote(P.Program) + " " +
                                    P.Args + " 2>" + Quote((Root / "err").string());
            const int Status = std::system(Cmd.c_str());
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 2) << Status;
            const std::string Err = ReadAll(Root / "err");
            // The reason must end the line, followed directly by its newline.
            EXPECT_NE(Err.find(P.Says + L.Reason + "\n"), std::string::npos) << Err;
        }
    fs::remove_all(Root);
}

} // namespace
