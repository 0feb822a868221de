/*
 * Drives the save-kill tests. RunKillTest makes two record sets with RandomRecords (and
 * AddReminders), and keeps the bytes a whole save of each produces. Each round it forks RunSaver,
 * which saves under the folder lock and is killed either after a random delay or from the commit
 * hook right after one named step. The parent then reads the folder as a reader would, takes the
 * lock, runs recovery, and turns the result into TKillStats counts through CheckFiles, LostRecords
 * and Leftovers.
 */
#include "tests/reliability/reliability.h"

#include "core/folderlock.h"
#include "core/safefile.h"
#include "core/startup.h"
#include "lib/messages.h"
#include "lib/paths.h"
#include "tests/support/testfiles.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rel {

// The eight names every check walks. Any other entry except the reminder files and the lock file
// counts as a leftover.
const std::array<const char*, 8> DataFiles = {
    "HolyDay.Dat", "Job.Dat", "HolyDayGlyph.Dat", "JobRep.Dat",
    "HolyDay.Old", "Job.Old", "HolyDayGlyph.Old", "JobRep.Old",
};

const std::array<const char*, 2> ReminderFiles = {"Reminders.Dat", "Reminders.Old"};

namespace {

// The order here fixes both the keys kept by ImagesOf and the order of the steps in CommitSteps.
std::vector<std::string> FileNames(bool WithReminders) {
    std::vector<std::string> Out(DataFiles.begin(), DataFiles.end());
    if (WithReminders)
        Out.insert(Out.end(), ReminderFiles.begin(), ReminderFiles.end());
    return Out;
}

// The records and reminders as read, without what only says the file was there.
TRecords AsSaved(TRecords R) {
    // Takes R by value, so only the copy read back is cleared; the expected sets A and B are
    // compared as they are.
    R.Reminders.Present = false;
    R.Reminders.Notes.clear();
    return R;
}

// Appends whole parts until Want bytes is reached, so a multibyte Cyrillic part is never split.
// For example, with MaxBytes 5 and "x" already taken, "Анна" (8 bytes) would pass the limit, so
// the name stays "x". It is never empty.
std::string RandomName(std::mt19937& Rng, std::size_t MaxBytes) {
    static const char* const Parts[] = {"Анна", "Пётр", " ", "Отчёт", "x", "Q", "день", "42"};
    std::uniform_int_distribution<int> Pick(0, 7);
    std::string S;
    const std::size_t Want = std::uniform_int_distribution<std::size_t>(1, MaxBytes)(Rng);
    while (S.size() < Want) {
        const std::string Part = Parts[Pick(Rng)];
        // Stops at the first part that does not fit rather than looking for a shorter one.
        if (S.size() + Part.size() > MaxBytes)
            break;
        S += Part;
    }
    return S.empty() ? "x" : S;
}

// Record size of a data file, 0 for the picture names (text lines).
std::size_t RecordSize(const std::string& Name) {
    // Tested before "HolyDay" because glyph names share that prefix. Every name not matched below,
    // the JobRep files included, takes RepRecordSize.
    if (Name.rfind("HolyDayGlyph", 0) == 0)
        return 0;
    if (Name.rfind("HolyDay", 0) == 0)
        return HolyDayRecordSize;
    if (Name.rfind("Job.", 0) == 0)
        return JobRecordSize;
    return RepRecordSize;
}

// Splits on CRLF. A last piece with no CRLF gets "<cut>" added, so a truncated line never equals a
// whole line of either save. Text ending in CRLF gives no empty last line.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Out;
    std::size_t I = 0;
    while (I < Text.size()) {
        std::size_t End = Text.find("\r\n", I);
        if (End == std::string::npos) {
            Out.push_back(Text.substr(I) + "<cut>");
            break;
        }
        Out.push_back(Text.substr(I, End - I));
        I = End + 2;
    }
    return Out;
}

} // namespace

// Each slot is filled with probability one half, separately for birthdays and tasks. Days run 1 to
// 28 so every date exists in any month. The same seed gives the same two sets.
TRecords RandomRecords(std::mt19937& Rng) {
    static const char* const Glyphs[] = {"None", "Cookie", "Heart", "Heart+"};
    TRecords R;
    std::bernoulli_distribution Used(0.5);
    for (std::size_t I = 0; I < SlotCount; ++I) {
        if (Used(Rng)) {
            R.Birthdays[I] = {
                RandomName(Rng, HolyDayNameMax), static_cast<uint16_t>(1940 + Rng() % 80),
                static_cast<uint16_t>(1 + Rng() % 12), static_cast<uint16_t>(1 + Rng() % 28)};
            R.BirthdayPictures[I] = Glyphs[Rng() % 4];
        }
        if (Used(Rng)) {
            R.Tasks[I] = {RandomName(Rng, JobNameMax),
                          0,
                          static_cast<uint16_t>(2000 + Rng() % 30),
                          static_cast<uint16_t>(1 + Rng() % 12),
                          static_cast<uint16_t>(1 + Rng() % 28),
                          static_cast<uint8_t>(Rng() % 24),
                          static_cast<uint8_t>(Rng() % 60)};
            // The repeat flag, and an interval from 1 to 200.
            R.TaskRepeats[I] = {Used(Rng), static_cast<uint8_t>(1 + Rng() % 200)};
        }
    }
    return R;
}

// Messages are loaded only while entry 32 is empty. The sink discards every message, so a failing
// save shows nothing and only throws.
TPlannerFolder UseFolder(const fs::path& Dir) {
    if (MessageTable[32].empty())
        LoadMsg();
    SetMessageSink([](TMsgDlgType, const std::string&) {});
    return PlannerFolder((Dir / "Tempra").string());
}

TFolder ReadFolder(const fs::path& Dir) {
    return FolderContents(Dir);
}

// Saves R into Scratch and keeps only the data files, plus the reminder files when R needs them,
// as the exact bytes a whole save of R leaves.
TFolder ImagesOf(const TRecords& R, const fs::path& Scratch) {
    fs::create_directories(Scratch);
    SaveFiles(R, UseFolder(Scratch).Files);
    TFolder All = ReadFolder(Scratch), Out;
    for (const auto& Name : FileNames(R.Reminders.Needed()))
        Out[Name] = All.at(Name);
    return Out;
}

// B starts as a copy of A. About two slots in three that hold a name get a reminder with a fresh
// id, the same entry in both sets. In half of those, B changes the record and its entry together,
// so a record paired with the other save's entry shows up as a mix.
void AddReminders(std::mt19937& Rng, TRecords& A, TRecords& B) {
    B = A;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        if (A.Birthdays[I].Name.empty() || Rng() % 3 == 0)
            continue;
        TReminder E;
        E.Id = NewReminderId();
        E.Lead = static_cast<int32_t>(Rng() % 366);
        E.NoYear = Rng() % 2 == 0;
        E.DoneDay = static_cast<int32_t>(9000 + Rng() % 2000);
        A.Reminders.Birthdays[I] = E;
        B.Reminders.Birthdays[I] = E;
        if (Rng() % 2 == 0) {
            // The record corrected and its entry changed in the same save.
            B.Birthdays[I].Name = "~" + A.Birthdays[I].Name.substr(0, HolyDayNameMax - 1);
            B.Reminders.Birthdays[I].Lead = (E.Lead + 1) % 366;
            B.Reminders.Birthdays[I].SnoozeUntil = 9999;
        }
    }
    for (std::size_t I = 0; I < SlotCount; ++I) {
        if (A.Tasks[I].Name.empty() || Rng() % 3 == 0)
            continue;
        TReminder E;
        E.Id = NewReminderId();
        E.Lead = static_cast<int32_t>(Rng() % 366);
        A.Reminders.Tasks[I] = E;
        B.Reminders.Tasks[I] = E;
        if (Rng() % 2 == 0) {
            B.Tasks[I].Day = static_cast<uint16_t>(A.Tasks[I].Day % 28 + 1);
            B.Reminders.Tasks[I].DoneDay = 9500;
        }
    }
    // NextPeriod differs even when no slot got a reminder, so the reminders file always differs
    // between the sets.
    A.Reminders.NextPeriod = false;
    B.Reminders.NextPeriod = true;
    // Every file differs between the two saves, so that a mix shows.
    A.BirthdayPictures[499] = "Heart";
    B.BirthdayPictures[499] = "Cookie";
    A.TaskRepeats[499] = {false, 1};
    B.TaskRepeats[499] = {false, 2};
    A.Tasks[499].Align = 0;
    B.Tasks[499].Align = 1;
    A.Birthdays[499] = {"Анна", 1990, 1, 1};
    B.Birthdays[499] = {"Анна", 1990, 1, 2};
}

// Counts the slots of file Name whose bytes match neither save at the same place. A missing file
// reads as empty, so every slot is lost. With Size 100 and a 300-byte file, slots 0 to 2 are
// compared and every later slot counts as lost.
int LostRecords(const std::string& Name, const std::string* Got, const std::string& A,
                const std::string& B) {
    const std::string None;
    const std::string& G = Got ? *Got : None;
    int Lost = 0;
    if (const std::size_t Size = RecordSize(Name)) {
        for (std::size_t I = 0; I < SlotCount; ++I) {
            const std::size_t At = I * Size;
            if (G.size() < At + Size) {
                ++Lost;
                continue;
            }
            const std::string_view Rec(G.data() + At, Size);
            Lost += Rec != std::string_view(A).substr(At, Size) &&
                    Rec != std::string_view(B).substr(At, Size);
        }
        return Lost;
    }
    // Picture-name files compare line by line. at() throws if A or B has fewer lines than
    // SlotCount.
    const auto GL = Lines(G), AL = Lines(A), BL = Lines(B);
    for (std::size_t I = 0; I < SlotCount; ++I)
        Lost += I >= GL.size() || (GL[I] != AL.at(I) && GL[I] != BL.at(I));
    return Lost;
}

// Temporary files and the journal both count. RunKillTest calls this before recovery, to tell a
// kill during writing, and after recovery, where it must be 0.
int Leftovers(const fs::path& Dir) {
    int N = 0;
    for (const auto& E : fs::directory_iterator(Dir)) {
        const auto Name = E.path().filename().string();
        N += std::find(DataFiles.begin(), DataFiles.end(), Name) == DataFiles.end() &&
             std::find(ReminderFiles.begin(), ReminderFiles.end(), Name) == ReminderFiles.end() &&
             Name != LockFileName;
    }
    return N;
}

namespace {

// Which of the two saves each file matches: 'A', 'B', or 'x' for neither.
struct TSetCheck {
    // Per folder: FromA and FromB are files equal to that save's image. Torn are files that match
    // neither or are missing. Lost counts the records lost inside the torn files.
    int FromA = 0, FromB = 0, Torn = 0, Lost = 0;
};

// Walks only ImgA's names, so ImgB must hold the same names or at() throws.
TSetCheck CheckFiles(const TFolder& Now, const TFolder& ImgA, const TFolder& ImgB) {
    TSetCheck C;
    for (const auto& [Name, Bytes] : ImgA) {
        const auto It = Now.find(Name);
        const std::string* Got = It == Now.end() ? nullptr : &It->second;
        if (Got && *Got == ImgA.at(Name)) {
            ++C.FromA;
        } else if (Got && *Got == ImgB.at(Name)) {
            ++C.FromB;
        } else {
            ++C.Torn;
            // The reminders are one file of lines, whole or not.
            C.Lost += Name.rfind("Reminders", 0) == 0
                          ? 1
                          : LostRecords(Name, Got, ImgA.at(Name), ImgB.at(Name));
        }
    }
    return C;
}

// The steps of one commit of the eight files.
std::vector<std::string> CommitSteps(bool WithReminders) {
    // For eight files: eight writes, the commit, eight renames and done, 18 steps; with reminders,
    // 22. KillAfter is compared with the step names the hook receives, so the spelling must match.
    std::vector<std::string> Steps;
    for (const auto& Name : FileNames(WithReminders))
        Steps.push_back("write " + Name);
    Steps.push_back("commit");
    for (const auto& Name : FileNames(WithReminders))
        Steps.push_back("rename " + Name);
    Steps.push_back("done");
    return Steps;
}

// Never returns. Exit 4 means the lock was not taken, 5 means the chosen step never came, 3 means
// the save threw; the parent counts each such exit as a saver failure. With no KillAfter it keeps
// saving A, B, A… from First (0 means A first) until it is killed.
[[noreturn]] void RunSaver(const fs::path& Dir, const TRecords& A, const TRecords& B,
                           unsigned First, const std::string& KillAfter) {
    pid_t Holder = 0;
    const auto Lock = TFolderLock::TryTake(Dir, Holder);
    if (!Lock)
        ::_exit(4);
    if (!KillAfter.empty()) {
        // Saves once more from the other set, dying right after one step.
        SetCommitStepHook([KillAfter](const std::string& Step) {
            if (Step == KillAfter)
                ::kill(::getpid(), SIGKILL);
        });
    }
    try {
        const TPlannerFolder Folder = UseFolder(Dir);
        // Clears what the previous killed saver left before this save starts.
        RecoverDataFiles(Folder.Files, Folder.Paths.NameIni);
        for (unsigned I = First;; ++I) {
            SaveFiles(I % 2 ? B : A, Folder.Files);
            if (!KillAfter.empty())
                ::_exit(5); // the step never came
        }
    } catch (...) {
        ::_exit(3);
    }
}

} // namespace

TKillStats RunKillTest(const fs::path& Root, int Rounds, unsigned Seed, bool AtEveryStep,
                       bool WithReminders) {
    std::mt19937 Rng(Seed);
    TRecords A = RandomRecords(Rng), B = RandomRecords(Rng);
    if (WithReminders)
        AddReminders(Rng, A, B);
    const TFolder ImgA = ImagesOf(A, Root / "a"), ImgB = ImagesOf(B, Root / "b");

    const fs::path Dir = Root / "planner";
    fs::create_directories(Dir);
    const TPlannerFolder Folder = UseFolder(Dir);
    // A few saves tell how long one takes here; kills land within about three.
    const auto T0 = std::chrono::steady_clock::now();
    for (int I = 0; I < 3; ++I)
        SaveFiles(A, Folder.Files);
    // The three saves of A also leave a whole set A in the folder before round 0.
    const auto SaveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - T0)
            .count() /
        3;
    // The kill lands 0 to three mean save times in, and at least 1000 µs. A 2000 µs save gives
    // delays from 0 to 6000 µs.
    std::uniform_int_distribution<long> Delay(0, std::max<long>(3 * SaveUs, 1000));
    const auto Steps = CommitSteps(WithReminders);
    std::vector<bool> StepHit(Steps.size());

    TKillStats S;
    for (int Round = 0; Round < Rounds; ++Round) {
        // The folder holds one whole set before each round; the saver writes
        // the other one first.
        const unsigned First = Round % 2;
        // With 36 rounds and 18 steps, rounds r and r+18 hit the same step with opposite First, so
        // each step is killed once in each direction.
        const std::string KillAfter = AtEveryStep ? Steps[Round % Steps.size()] : "";
        const pid_t Pid = ::fork();
        if (Pid < 0)
            throw std::runtime_error("fork failed");
        if (Pid == 0)
            RunSaver(Dir, A, B, First, KillAfter);
        if (!AtEveryStep) {
            std::this_thread::sleep_for(std::chrono::microseconds(Delay(Rng)));
            ::kill(Pid, SIGKILL);
        }
        int Status = 0;
        ::waitpid(Pid, &Status, 0);
        // A saver that ended on its own hit one of RunSaver's exit codes.
        if (!WIFSIGNALED(Status))
            ++S.SaverFailures;
        if (AtEveryStep && WIFSIGNALED(Status))
            StepHit[Round % Steps.size()] = true;
        ++S.Rounds;

        // Before anyone recovers: the raw folder, and what a reader sees.
        const TFolder Raw = ReadFolder(Dir);
        // A journal left behind means the kill came after the commit. No journal but leftovers
        // means it came while writing. Otherwise neither count rises.
        const bool Journal = Raw.count("Tempra.journal") != 0;
        S.CommittedRounds += Journal;
        S.WritingRounds += !Journal && Leftovers(Dir) > 0;
        // Read without the lock or recovery, exactly what another reader would see now.
        try {
            TRecords Seen;
            ReadDataFiles(Folder.Files, Seen);
            // Each record set pairs its lists as one save wrote them.
            const bool WholeA = AsSaved(Seen) == A, WholeB = AsSaved(Seen) == B;
            if (!WholeA && !WholeB)
                ++S.MixedSets;
        } catch (const EInOutError&) {
            ++S.UnloadableRounds;
        }

        // The next writer: takes the lock and makes the folder whole.
        pid_t Holder = 0;
        const auto Lock = TFolderLock::TryTake(Dir, Holder);
        // A killed process must have released its lock; if not, the whole run stops.
        if (!Lock)
            throw std::runtime_error("the lock was not released by the killed saver");
        RecoverDataFiles(Folder.Files, Folder.Paths.NameIni);
        const TFolder Now = ReadFolder(Dir);
        const TSetCheck C = CheckFiles(Now, ImgA, ImgB);
        S.FilesChecked += static_cast<int>(ImgA.size());
        S.TornFiles += C.Torn;
        S.LostRecords += C.Lost;
        // A recovered folder holding files from both saves is a mix, added to any mix the reader
        // saw.
        S.MixedSets += C.FromA > 0 && C.FromB > 0;
        S.Leftovers += Leftovers(Dir);
    }
    // Counts the distinct steps at which a saver really died.
    S.KillPoints = static_cast<int>(std::count(StepHit.begin(), StepHit.end(), true));
    return S;
}

} // namespace rel
