/*
 * Tests Setupnote's note window, its question window and the restore of old copies over the data
 * files. Each test runs with a fresh temporary folder as the current folder, and the program's end
 * is swapped for a counter so a test can see that a window ended the program while the process
 * goes on. Snapshot reduces the folder to each name with its size and hash, so one comparison
 * shows any changed or stray file. The restore tests compare data files with old copies, follow
 * the progress bar's steps, put obstacles in the way and kill a forked copy at each commit step,
 * then check that the four data files come whole from before or whole from after.
 */
#include "controls/gradientbutton.h"
#include "controls/gradientprogressbar.h"
#include "core/folderlock.h"
#include "core/safefile.h"
#include "setupnote/datachoicewindow.h"
#include "setupnote/notewindow.h"
#include "setupnote/oldcopy.h"
#include "tests/support/datafolder.h"
#include "tests/support/dialogs.h"
#include "tests/support/ink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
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

// The ASSERTs return only from this helper, not from the calling test. QFile's WriteOnly
// truncates, so an existing file is overwritten in full.
void WriteBytes(const QString& Name, const std::string& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << Name.toStdString();
    ASSERT_EQ(F.write(Bytes.data(), qint64(Bytes.size())), qint64(Bytes.size()));
}

// Returns nullopt when the file cannot be opened, which keeps a missing file apart from an empty
// one.
std::optional<std::string> ReadBytes(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly))
        return std::nullopt;
    return F.readAll().toStdString();
}

// Size plus std::hash of the bytes, for example "500 bytes #…". Two equal digests are taken as
// equal content throughout these tests.
std::string Digest(const std::string& Bytes) {
    return std::to_string(Bytes.size()) + " bytes #" +
           std::to_string(std::hash<std::string>{}(Bytes));
}

// Each test runs in a fresh installation folder as the current folder.
class Setupnote : public ::testing::Test {
protected:
    // The old current path is saved before the switch so TearDown can restore it. Relative names
    // such as "Job.Dat", used by the code under test, resolve inside Dir.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        OldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Dir.path()));
        // The lambda captures this. TearDown clears it so a later end cannot reach a fixture that
        // is gone.
        SetProgramEnd([this] { ++Ends; });
    }
    void TearDown() override {
        QDir::setCurrent(OldCurrent);
        SetProgramEnd(nullptr);
    }
    // Gives an absolute path inside Dir, so the helpers do not depend on the current folder.
    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    // Every file of the folder with its size and a hash of its bytes (folders
    // as "<dir>"), short enough to read in a failure.
    std::map<std::string, std::string> Snapshot() const {
        // The lock file is left out, so a writer taking the folder's lock does not count as a
        // change. Hidden entries are included so a leftover temporary file shows up, and a file
        // that cannot be read gives the digest of "<unreadable>".
        std::map<std::string, std::string> M;
        for (const QFileInfo& I :
             QDir(Dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (I.fileName() != LockFileName)
                M[I.fileName().toStdString()] =
                    I.isDir() ? "<dir>"
                              : Digest(ReadBytes(I.absoluteFilePath()).value_or("<unreadable>"));
        return M;
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir Dir;
    QString OldCurrent;
    // Counts calls of the program end installed in SetUp. Tests check it for 0 (the window stays)
    // or 1 (the program ended once).
    int Ends = 0;
};

TEST_F(Setupnote, NoteWindowShowsTheNoteExactly) {
    TNoteWindow Note;
    EXPECT_EQ(Note.windowTitle(), "Предварительная информация");
    EXPECT_EQ(Note.size(), QSize(547, 363));
    ASSERT_EQ(Note.findChild<QPlainTextEdit*>("NoteText"), Note.NoteText);
    const QStringList Lines = Note.NoteText->toPlainText().split('\n');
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
    // The whole text is also compared with NoteLines(), which both this test and the next one use
    // as the reference.
    EXPECT_EQ(Lines, NoteLines());

    // The note is blended into the window.
    EXPECT_EQ(Note.palette().color(QPalette::Window), ToQColor(0xB6D3D2));
    EXPECT_EQ(Note.NoteText->palette().color(QPalette::Base), ToQColor(0xB6D3D2));
    EXPECT_EQ(Note.NoteText->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Note.NoteText->geometry(), QRect(32, 24, 488, 280));
    EXPECT_EQ(Note.NoteText->font().pixelSize(), 15);
    EXPECT_NE(Note.NoteTopLine, nullptr);
    EXPECT_NE(Note.NoteBottomLine, nullptr);
    EXPECT_EQ(Note.findChild<QWidget*>("NoteTopLine"), Note.NoteTopLine);
    EXPECT_EQ(Note.findChild<QWidget*>("NoteBottomLine"), Note.NoteBottomLine);

    ASSERT_EQ(Note.findChild<TGradientButton*>("OkButton"), Note.OkButton);
    EXPECT_EQ(Note.OkButton->Text(), "Ok");
    EXPECT_EQ(Note.OkButton->geometry(), QRect(224, 325, 104, 24));
    // The bevel stays 3 wide whether the mouse has left, entered or pressed the button.
    for (TButtonMode M : {bmLeave, bmEnter, bmPress})
        EXPECT_EQ(Note.OkButton->Param(M).BevelWidth(), 3);
}

// The note is read, not edited: typing changes nothing, Tab leaves it for
// the button, and a reader is told it once the window is up.
TEST_F(Setupnote, TheNoteIsReadOnlyAndToldWhenShown) {
    TNoteWindow Note;
    Note.show();
    Note.activateWindow();
    // Key events only reach a widget in an active window, so the test waits for activation before
    // typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Note));
    Note.NoteText->setFocus();
    const QString Before = Note.NoteText->toPlainText();
    QTest::keyClicks(Note.NoteText, "x");
    QTest::keyClick(Note.NoteText, Qt::Key_Return);
    // Neither "x" nor Return changes the text. The keyboard may select text but not edit it.
    EXPECT_EQ(Note.NoteText->toPlainText(), Before);
    EXPECT_TRUE(Note.NoteText->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QTest::keyClick(Note.NoteText, Qt::Key_Tab);
    EXPECT_EQ(Note.NoteText->toPlainText(), Before);
    // Tab moves focus on to the button instead of inserting a tab, and the text is still
    // unchanged.
    EXPECT_TRUE(Note.OkButton->hasFocus());
    // The expected announcement is the title, ". ", then all 26 lines joined by spaces with runs
    // of whitespace collapsed by simplified(). The test waits up to 5000 ms because the Announcer
    // child may appear only after the window is up.
    const QString Told = Note.windowTitle() + ". " + NoteLines().join(' ').simplified();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto* A = Note.findChild<QWidget*>("Announcer");
            return A != nullptr && A->accessibleName() == Told;
        },
        5000));
}

TEST_F(Setupnote, QuestionWindowAsDesigned) {
    TDataChoiceWindow Question;
    EXPECT_EQ(Question.windowTitle(), "Confirmation");
    EXPECT_EQ(Question.size(), QSize(392, 140));
    EXPECT_EQ(Question.palette().color(QPalette::Window), ToQColor(0xD3D2EE));
    ASSERT_EQ(Question.findChild<QLabel*>("QuestionLabel"), Question.QuestionLabel);
    EXPECT_TRUE(Question.QuestionLabel->wordWrap());
    EXPECT_TRUE(Question.QuestionLabel->text().endsWith("заменить их новыми? "));
    TGradientProgressBar* Bar = Question.findChild<TGradientProgressBar*>("ProgressBar");
    ASSERT_EQ(Bar, Question.ProgressBar);
    // The bar stays hidden until a restore starts. The restore then sets Max to 2030, so 100 and
    // 50 are only its values before any copy.
    EXPECT_TRUE(Bar->isHidden());
    EXPECT_EQ(Bar->geometry(), QRect(32, 72, 328, 24));
    EXPECT_EQ(Bar->Max(), 100u);
    EXPECT_EQ(Bar->Position(), 50u);
    EXPECT_EQ(Bar->Margin(), 2);
    EXPECT_EQ(Bar->Gradient().Count, 3);
    EXPECT_EQ(Bar->Gradient().Colors[1], clRed);
    EXPECT_EQ(Bar->BrushBackground().Color, clFuchsia);
    EXPECT_EQ(Bar->BrushGradient().Color, 0x78E4CC);
    ASSERT_EQ(Question.findChild<TGradientButton*>("KeepNewButton"), Question.KeepNewButton);
    ASSERT_EQ(Question.findChild<TGradientButton*>("RestoreOldButton"), Question.RestoreOldButton);
    EXPECT_EQ(Question.KeepNewButton->Text(), "Новые");
    EXPECT_EQ(Question.RestoreOldButton->Text(), "Старые");
    EXPECT_EQ(Question.KeepNewButton->x(), 208);
    EXPECT_EQ(Question.RestoreOldButton->x(), 88);
}

TEST_F(Setupnote, OkWithoutOldCopiesEndsWithoutAsking) {
    WriteBytes(Path("Job.Dat"), Pattern(500, 1));
    // A folder that carries an old copy's name does not count as a copy, so Ok must not ask.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("HolyDay.Old")); // a folder is no old copy
    TDataChoiceWindow Question;
    TNoteWindow Note;
    Note.DataChoiceWindow = &Question;
    Note.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Note));
    const auto Before = Snapshot();
    // The answerer's Modals list records the windows opened modally, so an empty list means the
    // question was never shown.
    TModalAnswerer Answerer;
    QTest::mouseClick(Note.OkButton, Qt::LeftButton);
    // QTRY_COMPARE keeps the event loop running until the click's handler has ended the program
    // once.
    QTRY_COMPARE(Ends, 1);
    EXPECT_TRUE(Answerer.Modals.empty());
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(Setupnote, ClosingTheQuestionReturnsToTheNote) {
    WriteBytes(Path("JobRep.Old"), Pattern(1000, 3));
    WriteBytes(Path("JobRep.Dat"), Pattern(1000, 4));
    TDataChoiceWindow Question;
    TNoteWindow Note;
    Note.DataChoiceWindow = &Question;
    Note.show();
    const auto Before = Snapshot();
    TModalAnswerer Answerer;
    // JobRep.Old exists, so Ok opens the question modally. The answerer closes it, and control
    // comes back to the note each time.
    Note.Ok();
    Note.Ok(); // "Ok" can be pressed again
    EXPECT_EQ(Answerer.Modals, (std::vector<std::string>{"DataChoiceWindow", "DataChoiceWindow"}));
    // Closing the question must neither end the program nor touch any file.
    EXPECT_EQ(Ends, 0);
    EXPECT_TRUE(Note.isVisible());
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(Setupnote, NewKeepsEveryFile) {
    for (int I = 0; I < 4; ++I) {
        WriteBytes(Path(Olds[I]), Pattern(300 + I, I));
        WriteBytes(Path(Dats[I]), Pattern(700 + I, 10 + I));
    }
    TDataChoiceWindow Question;
    Question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Question));
    const auto Before = Snapshot();
    // Every old copy and data file keeps its bytes, and the program ends once.
    QTest::mouseClick(Question.KeepNewButton, Qt::LeftButton);
    QTRY_COMPARE(Ends, 1);
    EXPECT_EQ(Snapshot(), Before);
}

// Sizes of the four old copies (-1: absent) and the steps the bar must make.
struct TCopyCase {
    const char* What;
    // -1 means the old copy is absent, 0 means an empty file.
    long Sizes[4];
    std::uint32_t Steps;
};

// Steps is the sum of each copy's size / 100, counted per file and capped at Max 2030. Traced:
// 1000 gives 10; 199 and 199 give 1 + 1 = 2, not 398 / 100 = 3; 67000, 132000, 1000 and 3000 give
// 670 + 1320 + 10 + 30 = 2030; with 200000 the sum is 2710, which stops at 2030; 99, 100, 101 and
// 250 give 0 + 1 + 1 + 2 = 4.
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
        // Each case begins with no files. QDir::Files leaves any folders in place.
        for (const QString& Name : QDir(Dir.path()).entryList(QDir::Files))
            QFile::remove(Path(Name));
        for (int I = 0; I < 4; ++I) {
            if (C.Sizes[I] >= 0)
                WriteBytes(Path(Olds[I]), Pattern(std::size_t(C.Sizes[I]), I));
            // HolyDayGlyph.Dat is never written beforehand. When its old copy exists, the restore
            // creates it, which is the one extra entry allowed at the stray-file check.
            if (I != 3) // no HolyDayGlyph.Dat yet: the copy creates it
                WriteBytes(Path(Dats[I]), Pattern(555, 20 + I));
        }
        const auto Before = Snapshot();
        Ends = 0;
        TDataChoiceWindow Question;
        Question.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Question));
        std::vector<std::uint32_t> Painted;
        // Records Position at each paint. The loop below then requires every step from 1 to Steps
        // to have been painted during the copy, not only the final value.
        QObject::connect(Question.ProgressBar, &TGradientProgressBar::painting,
                         [&] { Painted.push_back(Question.ProgressBar->Position()); });
        TMessageRecorder Messages;
        // RestoreOld is called directly and runs to the end before returning, so the checks can
        // follow at once without waiting.
        Question.RestoreOld();

        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_EQ(Ends, 1);
        EXPECT_TRUE(Question.ProgressBar->isVisible());
        EXPECT_EQ(Question.ProgressBar->Max(), 2030u);
        EXPECT_EQ(Question.ProgressBar->Position(), C.Steps);
        // The bar was on screen at every step.
        for (std::uint32_t Step = 1; Step <= C.Steps; ++Step)
            ASSERT_NE(std::find(Painted.begin(), Painted.end(), Step), Painted.end()) << Step;

        const auto After = Snapshot();
        for (int I = 0; I < 4; ++I) {
            const std::string Old = Olds[I];
            const std::string Dat = Dats[I];
            // When a copy exists, it keeps its bytes and its data file takes exactly those bytes.
            // Otherwise the data file stays as it was, or stays absent.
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
        // Only HolyDayGlyph.Dat may be new, and only when its old copy was present. Any other
        // extra entry is a stray file.
        EXPECT_EQ(After.size(), Before.size() + (C.Sizes[3] >= 0 ? 1 : 0)) << "stray files";
    }
}

// "Старые" brings back the reminders with the records they were saved with;
// an entry whose record the old copies do not hold is not taken.
TEST_F(Setupnote, RestoreBringsBackTheRemindersWithTheirRecords) {
    const TDataFiles Files = TDataFiles::In(Dir.path().toStdString() + "/");
    TRecords Old;
    Old.Birthdays[0] = {"Анна", 0, 3, 8};
    Old.Reminders.Birthdays[0].Id = NewReminderId();
    Old.Reminders.Birthdays[0].NoYear = true;
    Old.Reminders.Birthdays[0].Lead = 5;
    SaveFiles(Old, Files);
    // The earlier installation's files are the copies; the new one has others.
    TRecords New;
    New.Birthdays[0] = {"Пётр", 1980, 1, 1};
    New.Reminders.Birthdays[0].Id = NewReminderId();
    New.Reminders.Birthdays[0].Lead = 1;
    const auto Copies = Snapshot();
    // Removes the data files that hold the old records, so the new installation's save writes its
    // own files under these names.
    for (const char* Name :
         {"HolyDay.Dat", "Job.Dat", "JobRep.Dat", "HolyDayGlyph.Dat", "Reminders.Dat"})
        QFile::remove(Path(Name));
    TRecords Saved = New;
    SaveFiles(Saved, {Files.HolyDay, Files.Job, Files.HolyDayGlyph, Files.Rep, Files.HolyDay + ".x",
                      Files.Job + ".x", Files.HolyDayGlyph + ".x", Files.Rep + ".x",
                      Files.Reminders, Files.Reminders + ".x"});
    // Removes any ".x" files the save left, so the snapshots see only the real files.
    for (const char* Name :
         {"HolyDay.Dat.x", "Job.Dat.x", "HolyDayGlyph.Dat.x", "JobRep.Dat.x", "Reminders.Dat.x"})
        QFile::remove(Path(Name));
    TRecords Before;
    ReadDataFiles(Files, Before);
    // Precondition: before the restore, the data file holds the new reminder with Lead 1.
    ASSERT_EQ(Before.Reminders.Birthdays[0].Lead, 1);

    // Busy being false means the folder's lock was free. No Failure means every copy went through.
    const TRestoreResult R = RestoreOldCopies([] {}, [] {});
    ASSERT_FALSE(R.Busy);
    ASSERT_FALSE(R.Failure.has_value());
    TRecords After;
    ReadDataFiles(Files, After);
    EXPECT_EQ(After.Birthdays, Old.Birthdays);
    EXPECT_EQ(After.Reminders.Birthdays[0], Old.Reminders.Birthdays[0]);
    // Reminders.Dat must have exactly the bytes of Reminders.Old.
    EXPECT_EQ(Snapshot().at("Reminders.Dat"), Copies.at("Reminders.Old"));

    // Without a copy of the reminders, the new file's entry is not taken for
    // the old records.
    SaveFiles(Saved, {Files.HolyDay, Files.Job, Files.HolyDayGlyph, Files.Rep, Files.HolyDay + ".x",
                      Files.Job + ".x", Files.HolyDayGlyph + ".x", Files.Rep + ".x",
                      Files.Reminders, Files.Reminders + ".x"});
    QFile::remove(Path("Reminders.Old"));
    ASSERT_FALSE(RestoreOldCopies([] {}, [] {}).Failure.has_value());
    TRecords Mixed;
    ReadDataFiles(Files, Mixed);
    EXPECT_EQ(Mixed.Birthdays, Old.Birthdays);
    // The reminder entry left in the new file belongs to a different record, so after the restore
    // it says nothing for the old birthday.
    EXPECT_FALSE(Mixed.Reminders.Birthdays[0].Says());
}

// A copy that fails leaves every data file as it was (the four belong
// together), names the file and the reason, and leaves the question open.
TEST_F(Setupnote, FailedCopyLeavesEveryDataFileAsItWas) {
    WriteBytes(Path("HolyDay.Old"), Pattern(6700, 1));
    WriteBytes(Path("HolyDay.Dat"), Pattern(100, 2));
    WriteBytes(Path("JobRep.Old"), Pattern(1000, 3));
    // A folder with a file inside sits at JobRep.Dat, so the copy onto that name fails while the
    // other copies can be read. Job.Old is absent, so Job.Dat is not part of this copy.
    ASSERT_TRUE(QDir(Dir.path()).mkpath("JobRep.Dat"));
    WriteBytes(Path("JobRep.Dat/inside"), "kept");
    WriteBytes(Path("HolyDayGlyph.Old"), Pattern(3000, 5));
    WriteBytes(Path("HolyDayGlyph.Dat"), Pattern(300, 6));
    const auto Before = Snapshot();

    TDataChoiceWindow Question;
    Question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Question));
    TMessageRecorder Messages;
    Question.RestoreOld();

    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgDlgType::mtError);
    const std::string& Text = Messages.Shown[0].Text;
    EXPECT_EQ(Text.rfind("JobRep.Dat: ", 0), 0u) << Text;
    // Whatever follows "JobRep.Dat: " must come before the first newline, so the reason is not
    // empty. A text with no newline passes too, because find then returns npos.
    EXPECT_GT(Text.find('\n'), std::string("JobRep.Dat: ").size()) << "no reason: " << Text;
    EXPECT_EQ(Ends, 0);
    EXPECT_TRUE(Question.isVisible());
    // 107 = 6700 / 100 + 1000 / 100 + 3000 / 100 = 67 + 10 + 30, so every present copy was counted
    // through before the failure was reported.
    EXPECT_EQ(Question.ProgressBar->Position(), 107u) << "every copy was read";
    EXPECT_EQ(Snapshot(), Before) << "nothing changed, no temporary file left";
    EXPECT_EQ(ReadBytes(Path("JobRep.Dat/inside")), "kept");

    // Once the obstacle is gone, "Старые" again finishes the job.
    ASSERT_TRUE(QDir(Path("JobRep.Dat")).removeRecursively());
    Question.RestoreOld();
    EXPECT_EQ(Ends, 1);
    const auto After = Snapshot();
    EXPECT_EQ(After.at("HolyDay.Dat"), Before.at("HolyDay.Old"));
    EXPECT_EQ(After.at("JobRep.Dat"), Before.at("JobRep.Old"));
    EXPECT_EQ(After.at("HolyDayGlyph.Dat"), Before.at("HolyDayGlyph.Old"));
}

// A planner folder's data, slot by slot. The sets of seeds 0 and 1001 differ
// in every field of every record.
struct TDataSet {
    // Each array holds one entry per slot, in the order they are written to their file.
    TBirthdays Birthdays;
    TTasks Tasks;
    std::array<std::string, SlotCount> Pictures;
    std::array<TRepeat, SlotCount> Repeats;
};

// N is slot plus seed. Moving the seed by 1001 shifts N by 41 mod 60, 5 mod 12, 21 mod 28, 11 mod
// 30, 17 mod 24, 1 mod 4, 1 mod 2 and 112 mod 127. None of these is zero, so every field that
// varies with N differs between the seed 0 and seed 1001 sets.
TDataSet MakeDataSet(int Seed) {
    const char* const Pictures[] = {"None", "Cookie", "Heart", "Heart+"};
    TDataSet D;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const int N = static_cast<int>(I) + Seed;
        D.Birthdays[I] = {"Имя " + std::to_string(N), uint16_t(1950 + N % 60), uint16_t(1 + N % 12),
                          uint16_t(1 + N % 28)};
        D.Tasks[I] = {"Дело " + std::to_string(N),
                      0,
                      uint16_t(2000 + N % 30),
                      uint16_t(1 + N % 12),
                      uint16_t(1 + N % 28),
                      uint8_t(N % 24),
                      uint8_t(N % 60)};
        D.Pictures[I] = Pictures[N % 4];
        D.Repeats[I] = {N % 2 == 0, uint8_t(1 + N % 127)};
    }
    return D;
}

// Slots whose record in the file differs from Want, decoded with Decode
// (records of Size bytes back to back); every slot when the size is wrong.
template <class TRecord, class TDecode>
std::vector<std::size_t> DifferingSlots(const std::string& Bytes, std::size_t Size, TDecode Decode,
                                        const std::array<TRecord, SlotCount>& Want) {
    // A file of the wrong total size marks every slot, so a truncated file reports all records as
    // differing rather than decoding past its end.
    std::vector<std::size_t> Slots;
    for (std::size_t I = 0; I < SlotCount; ++I)
        if (Bytes.size() != SlotCount * Size || !(Decode(Bytes.data() + I * Size) == Want[I]))
            Slots.push_back(I);
    return Slots;
}

// Checks every record of the four files with extension Ext ("Dat" or "Old")
// in the current folder against Want.
void ExpectDataSet(const TDataSet& Want, const std::string& Ext) {
    const auto Read = [&](const std::string& Base) {
        return ReadBytes(QString::fromStdString(Base + "." + Ext)).value_or("<missing>");
    };
    // The pictures file holds one line a slot.
    const std::string Pictures = Read("HolyDayGlyph");
    std::vector<std::size_t> PictureSlots;
    // Splits on "\r\n". Once a terminator is missing, From jumps to the end and this slot and
    // every later slot are marked.
    for (std::size_t I = 0, From = 0; I < SlotCount; ++I) {
        const std::size_t To = Pictures.find("\r\n", From);
        if (To == std::string::npos || Pictures.compare(From, To - From, Want.Pictures[I]) != 0)
            PictureSlots.push_back(I);
        From = To == std::string::npos ? Pictures.size() : To + 2;
    }

    const std::pair<std::string, std::vector<std::size_t>> Files[] = {
        {"HolyDay",
         DifferingSlots(Read("HolyDay"), HolyDayRecordSize, DecodeHolyDay, Want.Birthdays)},
        {"Job", DifferingSlots(Read("Job"), JobRecordSize, DecodeJob, Want.Tasks)},
        {"JobRep", DifferingSlots(Read("JobRep"), RepRecordSize, DecodeRep, Want.Repeats)},
        {"HolyDayGlyph", PictureSlots},
    };
    // The streamed message is evaluated only when the expectation fails, so Slots.front() is
    // reached only when Slots is not empty.
    for (const auto& [Base, Slots] : Files)
        EXPECT_TRUE(Slots.empty()) << Base << "." << Ext << ": " << Slots.size()
                                   << " of 500 records differ, the first in slot " << Slots.front();
}

// Something in the way of "Старые", put there by Put in the installation
// folder; the function Put returns takes it away again.
struct TObstacle {
    const char* Name;
    const char* MessageStart;
    // A case with this set is skipped when run as root.
    bool NeedsPermissions; // the superuser passes through permission bits
    std::function<std::function<void()>(const QString& Folder)> Put;
};

// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const TObstacle& O, std::ostream* Out) {
    *Out << O.Name;
}

class RestoreOldBlocked : public Setupnote, public ::testing::WithParamInterface<TObstacle> {};

// "Старые" refuses with one message naming what is in the way, and not one
// record of a data file or an old copy changes (the four data files belong
// together); with the obstacle gone, "Старые" puts every old record in place.
TEST_P(RestoreOldBlocked, NoRecordChangesUntilTheObstacleIsGone) {
    const TObstacle& Obstacle = GetParam();
    if (Obstacle.NeedsPermissions && ::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    const TDataSet OldData = MakeDataSet(1001);
    const TDataSet NewData = MakeDataSet(0);
    const std::filesystem::path Folder = Dir.path().toStdString();
    // The old set is written first and renamed to the .Old names. The new set is then written as
    // the .Dat files, so every record of a copy differs from the data file it would replace.
    WriteDataFolder(Folder, OldData.Birthdays, OldData.Tasks, OldData.Pictures, OldData.Repeats);
    for (int I = 0; I < 4; ++I)
        std::filesystem::rename(Folder / Dats[I], Folder / Olds[I]);
    WriteDataFolder(Folder, NewData.Birthdays, NewData.Tasks, NewData.Pictures, NewData.Repeats);
    const auto Before = Snapshot();

    TDataChoiceWindow Question;
    Question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Question));
    TMessageRecorder Messages;
    // The obstacle is put in place after the window is up and taken away right after the first
    // attempt. Undoing it before any ASSERT means a failed check cannot leave the folder read-only
    // or the size limit in force.
    const std::function<void()> TakeAway = Obstacle.Put(Dir.path());
    Question.RestoreOld();
    TakeAway();

    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Messages.Shown[0].Text.rfind(Obstacle.MessageStart, 0), 0u) << Messages.Shown[0].Text;
    EXPECT_EQ(Ends, 0);
    EXPECT_TRUE(Question.isVisible());
    ExpectDataSet(NewData, "Dat");
    ExpectDataSet(OldData, "Old");
    EXPECT_EQ(Snapshot(), Before) << "nothing changed, no temporary file left";

    // The second attempt must show no new message and end the program once.
    Question.RestoreOld();
    EXPECT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Ends, 1);
    ExpectDataSet(OldData, "Dat");
    ExpectDataSet(OldData, "Old");
    // A restore only replaces files, so the number of entries stays the same.
    EXPECT_EQ(Snapshot().size(), Before.size()) << "stray files";
}

const TObstacle Obstacles[] = {
    // While a planner has the folder, nothing may be copied under it.
    {"PlannerHoldsTheFolder", "Папка ежедневника ", false,
     [](const QString& Folder) -> std::function<void()> {
         pid_t Holder = 0;
         // The lock is taken by this process, standing in for a running planner. A shared_ptr lets
         // the copyable std::function hold it, and resetting it releases the lock.
         std::shared_ptr<TFolderLock> Planner = TFolderLock::TryTake(Folder.toStdString(), Holder);
         EXPECT_NE(Planner, nullptr);
         return [Planner]() mutable { Planner.reset(); };
     }},
    // A lock that cannot be taken keeps the copy out as well.
    {"ReadOnlyFolder", "Tempra.lock: ", true,
     [](const QString& Folder) -> std::function<void()> {
         const QByteArray Name = QFile::encodeName(Folder);
         // Without write permission on the folder, the lock file cannot be created. 0755 is
         // restored afterwards.
         EXPECT_EQ(::chmod(Name.constData(), 0555), 0);
         return [Name] { ::chmod(Name.constData(), 0755); };
     }},
    {"FolderAtTheLock", "Tempra.lock: ", false,
     [](const QString& Folder) -> std::function<void()> {
         const std::filesystem::path Lock = Folder.toStdString() + "/Tempra.lock";
         // A folder at the lock's name, where a lock file is expected.
         std::filesystem::create_directory(Lock);
         return [Lock] { std::filesystem::remove(Lock); };
     }},
    {"DanglingLinkAtTheLock", "Tempra.lock: ", false,
     [](const QString& Folder) -> std::function<void()> {
         const std::filesystem::path Lock = Folder.toStdString() + "/Tempra.lock";
         // The link leads to a name that does not exist.
         std::filesystem::create_symlink(Folder.toStdString() + "/nowhere", Lock);
         return [Lock] { std::filesystem::remove(Lock); };
     }},
    // The disk refuses the copy part way through: HolyDay.Dat (67000 bytes)
    // is written in full, Job.Dat (132000) is cut short.
    {"FileSizeLimit", "Job.Dat: ", false,
     [](const QString&) -> std::function<void()> {
         rlimit Old{};
         EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &Old), 0);
         rlimit Low = Old;
         // With a limit of 100000 bytes, HolyDay.Dat (67000) fits and Job.Dat (132000) does not.
         // Ignoring SIGXFSZ makes the oversized write fail with an error instead of killing the
         // process. The old limit and handler are put back by the returned function.
         Low.rlim_cur = 100000;
         const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
         EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &Low), 0);
         return [Old, OldHandler] {
             ::setrlimit(RLIMIT_FSIZE, &Old);
             std::signal(SIGXFSZ, OldHandler);
         };
     }},
};

INSTANTIATE_TEST_SUITE_P(Setupnote, RestoreOldBlocked, ::testing::ValuesIn(Obstacles),
                         [](const ::testing::TestParamInfo<TObstacle>& Info) {
                             // Each instance is named after its obstacle, for example
                             // RestoreOldBlocked/PlannerHoldsTheFolder.
                             return std::string(Info.param.Name);
                         });

TEST_F(Setupnote, CopyOfAMissingOldFileNamesIt) {
    int Steps = 0;
    // Job.Old does not exist, so the failure must name the source, count no step and create no
    // Job.Dat.
    const auto Failure = CopyOldFile({"Job.Dat", "Job.Old"}, [&] { ++Steps; });
    ASSERT_TRUE(Failure.has_value());
    EXPECT_EQ(Failure->FileName, "Job.Old");
    EXPECT_FALSE(Failure->Reason.empty());
    EXPECT_EQ(Steps, 0);
    EXPECT_FALSE(QFile::exists(Path("Job.Dat")));
}

// A data file that is a link stays a link, its target gets the copy; a link
// that leads nowhere is refused and no file appears anywhere.
TEST_F(Setupnote, LinksAtDataNamesAreFollowedAndDanglingOnesRefused) {
    // Holds the link's target outside the installation folder.
    QTemporaryDir Synced;
    WriteBytes(Path("Job.Old"), Pattern(1320, 1));
    WriteBytes(Synced.filePath("Job.Dat"), Pattern(777, 2));
    ASSERT_EQ(::symlink(QFile::encodeName(Synced.filePath("Job.Dat")).constData(),
                        QFile::encodeName(Path("Job.Dat")).constData()),
              0);
    TDataChoiceWindow Question;
    {
        TMessageRecorder Answerer;
        // Succeeds with no message. The link itself remains a link, and the copy lands in its
        // target.
        Question.RestoreOld();
        EXPECT_TRUE(Answerer.Shown.empty());
    }
    EXPECT_EQ(Ends, 1);
    EXPECT_TRUE(QFileInfo(Path("Job.Dat")).isSymLink());
    EXPECT_EQ(ReadBytes(Synced.filePath("Job.Dat")), Pattern(1320, 1));

    // Removing the target leaves Job.Dat as a dangling link for the second attempt.
    ASSERT_TRUE(QFile::remove(Synced.filePath("Job.Dat")));
    const auto Before = Snapshot();
    TMessageRecorder Answerer;
    Question.RestoreOld();
    ASSERT_EQ(Answerer.Shown.size(), 1u);
    EXPECT_EQ(Answerer.Shown[0].Text.rfind("Job.Dat: ", 0), 0u) << Answerer.Shown[0].Text;
    // Still 1: the refused copy does not end the program again.
    EXPECT_EQ(Ends, 1);
    EXPECT_FALSE(QFile::exists(Synced.filePath("Job.Dat")));
    // Nothing is left beside the missing target, not even a temporary file.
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
    // Kill points in the order the copy passes them: four writes, the commit, four renames, then
    // done, ten in all.
    for (const char* D : Dats)
        Steps.push_back(std::string("write ") + D);
    Steps.push_back("commit");
    for (const char* D : Dats)
        Steps.push_back(std::string("rename ") + D);
    Steps.push_back("done");
    for (const auto& KillAfter : Steps) {
        SCOPED_TRACE(KillAfter);
        // Each kill point runs in a forked child, so SIGKILL cuts the copy at that step without
        // harming the test process.
        const pid_t Child = ::fork();
        if (Child == 0) {
            // KillAfter is a reference to the loop variable, which stays alive in the child until
            // the kill.
            SetCommitStepHook([&KillAfter](const std::string& Step) {
                if (Step == KillAfter)
                    ::kill(::getpid(), SIGKILL);
            });
            std::vector<TCopyPair> Pairs;
            for (int I = 0; I < 4; ++I)
                Pairs.push_back({Dats[I], Olds[I]});
            CopyOldFiles(Pairs, [] {});
            ::_exit(0);
        }
        int Status = 0;
        ::waitpid(Child, &Status, 0);
        ASSERT_TRUE(WIFSIGNALED(Status));
        // Plays the next start over the eight names. Afterwards each data file is counted as
        // copied if it matches its old copy, or kept if it matches its own earlier bytes.
        RecoverFiles(".", {Olds[0], Olds[1], Olds[2], Olds[3], Dats[0], Dats[1], Dats[2], Dats[3]});
        const auto Now = Snapshot();
        int Copied = 0, Kept = 0;
        for (int I = 0; I < 4; ++I) {
            Copied += Now.at(Dats[I]) == Before.at(Olds[I]);
            Kept += Now.at(Dats[I]) == Before.at(Dats[I]);
        }
        EXPECT_TRUE(Copied == 4 || Kept == 4) << Copied << " copied, " << Kept << " kept";
        EXPECT_EQ(Now.size(), Before.size()) << "stray files";
        // Puts the data files back to their starting bytes for the next kill point. The old copies
        // are only read, so they stay as they are.
        for (int I = 0; I < 4; ++I)
            WriteBytes(Path(Dats[I]), Pattern(300 + 10 * I, 10 + I));
    }
}

// The built program comes up in its folder and stays until answered.
TEST_F(Setupnote, ProgramShowsTheNote) {
    QProcess P;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window come up without a display.
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    P.setProcessEnvironment(Env);
    P.setWorkingDirectory(Dir.path());
    P.start(SETUPNOTE_EXE, {});
    ASSERT_TRUE(P.waitForStarted(5000));
    // The program must still be running after 700 ms; one that quits or crashes at once fails, and
    // its error output is printed.
    EXPECT_FALSE(P.waitForFinished(700)) << P.readAllStandardError().toStdString();
    P.kill();
    P.waitForFinished(5000);
}

// Without Tahoma the question falls back to DejaVu Sans, which is wider:
// the label grows within the window, above the progress bar, and shows the
// whole question, its last line ("заменить их новыми?") included.
TEST_F(Setupnote, FallbackFontShowsTheWholeQuestion) {
    TDataChoiceWindow Question;
    if (QFontInfo(Question.QuestionLabel->font()).family() != "DejaVu Sans")
        GTEST_SKIP() << "a Tahoma is installed; the fallback font is not in use";
    Question.show();
    const QRect L = Question.QuestionLabel->geometry();
    EXPECT_GE(L.top(), 0);
    // The label's last pixel row lies above the bar's first row, so the two do not overlap.
    EXPECT_LE(L.bottom(), Question.ProgressBar->y() - 1);
    EXPECT_LE(L.right(), Question.width() - 1);
    const QImage Shot = Question.grab().toImage();
    const int Whole = TextInk(Question.QuestionLabel->text(), Question.QuestionLabel->font(),
                              L.width(), Question.palette().color(QPalette::Window),
                              Question.QuestionLabel->palette().color(QPalette::WindowText));
    // The label's area of the screenshot must hold at least 99.5% of the ink the whole text takes
    // when drawn at the label's width. For example, a Whole of 20000 needs at least 19900, so a
    // clipped last line falls short.
    EXPECT_GE(Ink(Shot, L), Whole * 995 / 1000) << Ink(Shot, L) << " of " << Whole;
}

} // namespace
