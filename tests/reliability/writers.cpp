/*
 * Runs each writer program in a child process with the faults library preloaded, and kills it at a
 * random time, kills it right after each counted system call, or fails each call with an errno.
 * Images records the folder before and after one undisturbed run, along with that run's call log.
 * Every disturbed round starts from the "before" image laid out by LayOut. Judge then checks a
 * reader without the lock, the folder after NextStart's recovery, and the exit code against both
 * images, and adds the results to TWriterStats. Writers builds the four writers, and
 * RunWriterKills and RunWriterFaults drive the rounds.
 */
#include "tests/reliability/writers.h"

#include "core/folderlock.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "tests/support/testfiles.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rel {

namespace {

// The four data files a reader takes as one set; CheckReader reads them in this order, and
// init-folder uses them as one group.
const std::vector<std::string> Dats = {"HolyDay.Dat", "Job.Dat", "HolyDayGlyph.Dat", "JobRep.Dat"};

// All eight data files as one group.
std::vector<std::string> AllData() {
    return {DataFiles.begin(), DataFiles.end()};
}

// A set of records with free slots, saved whole with its copies.
void SaveRecords(const fs::path& Dir, unsigned Seed) {
    // A fixed seed gives the same records on every call, so each writer's prepared folder is
    // reproducible.
    std::mt19937 Rng(Seed);
    SaveFiles(RandomRecords(Rng), UseFolder(Dir).Files);
}

// Only IntervalH is set; every other setting keeps its default.
void SaveSettings(const fs::path& Dir, int32_t Interval) {
    TSettings Settings;
    Settings.IntervalH = Interval;
    SaveIni(UseFolder(Dir).Paths.NameIni, Settings);
}

// Four contacts in vCard versions 3.0, 2.1 and 4.0, with full, basic and year-less birthday forms,
// as input for the import writer.
const char* const Contacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Иван Петров\r\nBDAY:1985-03-15\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Сидорова;Мария\r\nBDAY:19920229\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Lee\r\nBDAY:--0704\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Олег\r\nBDAY:2001-12-31\r\nEND:VCARD\r\n";

// One state of the folder, the lock left out: nobody's data.
TFolder Contents(const fs::path& Dir) {
    TFolder F = ReadFolder(Dir);
    // The lock file is dropped so that a lock left by a writer counts neither as a changed file
    // nor as a leftover.
    F.erase(LockFileName);
    return F;
}

void LayOut(const fs::path& Dir, const TFolder& Image) {
    // The folder is removed whole first, so temporaries and journals from the previous round never
    // reach the next one.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    for (const auto& [Name, Bytes] : Image)
        WriteAll(Dir / Name, Bytes);
}

// Status is the raw waitpid status; Killed is true only for SIGKILL, and Code is -1 when the
// process did not exit normally.
struct TRun {
    int Status = 0;
    bool Killed() const { return WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL; }
    int Code() const { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }
};

// What the faults library is told: the folder, and optionally the call to
// act on and its error (none: SIGKILL right after it) or the log of calls.
struct TFaultPlan {
    // At 0 leaves every call alone; with At set, Errno 0 means SIGKILL right after call At instead
    // of a failure.
    long At = 0;
    int Errno = 0;
    fs::path Log;
};

// The parent returns the child's pid at once. The child sends its standard streams to /dev/null,
// sets the faults library's environment and calls execv, so Argv[0] must be a path. It ends with
// 127 if exec fails.
pid_t Start(const std::vector<std::string>& Argv, const TWriterPrograms& P, const fs::path& Dir,
            const TFaultPlan& Plan) {
    const pid_t Pid = ::fork();
    if (Pid < 0)
        throw std::runtime_error("fork failed");
    if (Pid > 0)
        return Pid;
    const int Null = ::open("/dev/null", O_RDWR);
    ::dup2(Null, 0);
    ::dup2(Null, 1);
    ::dup2(Null, 2);
    ::setenv("LD_PRELOAD", P.Faults.c_str(), 1);
    // A sanitized build's programs take the library before their runtime.
    const char* Asan = std::getenv("ASAN_OPTIONS");
    ::setenv(
        "ASAN_OPTIONS",
        ((Asan ? std::string(Asan) + ":" : std::string()) + "verify_asan_link_order=0").c_str(), 1);
    ::setenv("TEMPRA_FAULT_DIR", Dir.c_str(), 1);
    // Each variable is set only when given, so the library stays without a log or an action by
    // default.
    if (!Plan.Log.empty())
        ::setenv("TEMPRA_FAULT_LOG", Plan.Log.c_str(), 1);
    if (Plan.At > 0)
        ::setenv("TEMPRA_FAULT_AT", std::to_string(Plan.At).c_str(), 1);
    if (Plan.Errno != 0)
        ::setenv("TEMPRA_FAULT_ERRNO", std::to_string(Plan.Errno).c_str(), 1);
    std::vector<char*> Args;
    for (const auto& A : Argv)
        Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    ::execv(Args[0], Args.data());
    ::_exit(127);
}

TRun Wait(pid_t Pid) {
    TRun R;
    ::waitpid(Pid, &R.Status, 0);
    return R;
}

TRun RunOnce(const TWriter& W, const TWriterPrograms& P, const fs::path& Dir,
             const TFaultPlan& Plan = {}) {
    return Wait(Start(W.Command(Dir), P, Dir, Plan));
}

// The next start: the lock, then a save cut short completed or cleared.
bool NextStart(const fs::path& Dir) {
    // Recovery needs the lock first, just as a real start does. A folder held by another process
    // counts as failing, the same as an I/O error.
    const TPlannerFolder Folder = UseFolder(Dir);
    try {
        pid_t Holder = 0;
        const auto Lock = TFolderLock::TryTake(Dir, Holder);
        if (!Lock)
            return false;
        RecoverDataFiles(Folder.Files, Folder.Paths.NameIni);
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}

const std::string* Find(const TFolder& F, const std::string& Name) {
    const auto It = F.find(Name);
    return It == F.end() ? nullptr : &It->second;
}

// Two missing files count as the same, but a missing file never equals a present one.
bool Same(const std::string* A, const std::string* B) {
    return A == nullptr ? B == nullptr : B != nullptr && *A == *B;
}

bool IsData(const std::string& Name) {
    return std::find(DataFiles.begin(), DataFiles.end(), Name) != DataFiles.end();
}

enum class TState { Old, New, Neither };

// Checks every group of Now against the two states; the folder's state when
// all groups agree on one.
TState CheckGroups(const TWriter& W, const TFolder& Now, const TFolder& Old, const TFolder& New,
                   TWriterStats& S) {
    int OldGroups = 0, NewGroups = 0, Broken = 0;
    for (const auto& Group : W.Groups) {
        int FromOld = 0, FromNew = 0, Torn = 0;
        for (const auto& Name : Group) {
            // A file missing from both images but present now reads as torn, unless it is a data
            // file, and only then are no records counted.
            const std::string *Got = Find(Now, Name), *O = Find(Old, Name), *N = Find(New, Name);
            const bool IsOld = Same(Got, O), IsNew = Same(Got, N);
            // A file that matches neither image is torn. If one image lacks the file, the other
            // stands in for both; e.g. with no old file, A and B are both the new one.
            if (!IsOld && !IsNew) {
                ++Torn;
                if (IsData(Name) && (O || N))
                    S.LostRecords += LostRecords(Name, Got, O ? *O : *N, N ? *N : *O);
            } else if (IsOld && !IsNew) {
                ++FromOld;
            } else if (IsNew && !IsOld) {
                ++FromNew;
            }
        }
        S.TornFiles += Torn;
        // A group is mixed when some files match only Old and others only New. Files equal in both
        // images count for neither side.
        S.MixedSets += FromOld > 0 && FromNew > 0;
        Broken += Torn > 0 || (FromOld > 0 && FromNew > 0);
        // A group with no torn file and no new-only file counts as old; a group whose files are
        // unchanged counts as both old and new.
        OldGroups += Torn == 0 && FromNew == 0;
        NewGroups += Torn == 0 && FromOld == 0;
    }
    const int All = static_cast<int>(W.Groups.size());
    // For an all-or-nothing writer, whole groups taken from different states still count as mixed.
    // E.g. options with the ini new and the data old gives OldGroups 1, NewGroups 1, All 2.
    if (W.AllOrNothing && !Broken && OldGroups < All && NewGroups < All)
        ++S.MixedSets; // whole groups, but from two states
    // Old is tested first, so a folder where every file is the same in both images reads as Old.
    return OldGroups == All ? TState::Old : NewGroups == All ? TState::New : TState::Neither;
}

// The whole bytes of each file of a set read as one.
struct TWholeFiles : TFileSetSink {
    // One string per file, indexed in the order given to ReadFileSet; Begin sizes it to the file
    // count.
    std::vector<std::string> Files;
    void Begin(const std::vector<std::size_t>& Sizes) override { Files.assign(Sizes.size(), {}); }
    void Take(std::size_t I, const char* Data, std::size_t Size) override {
        Files[I].append(Data, Size);
    }
    void End(std::size_t) override {}
};

// A reader without the lock, before the next start: the four data files of
// one save, never two mixed.
void CheckReader(const fs::path& Dir, const TFolder& Old, const TFolder& New, TWriterStats& S) {
    std::vector<TFileRead> Files;
    for (const auto& Name : Dats)
        Files.push_back({(Dir / Name).string(), std::size_t(-1), 1u << 20});
    TWholeFiles Sink;
    try {
        ReadFileSet(Files, Sink);
    } catch (const EInOutError&) {
        return; // unreadable now is no mix; the next start says more
    }
    const std::vector<std::string>& Got = Sink.Files;
    bool FromOld = false, FromNew = false;
    for (std::size_t I = 0; I < Dats.size(); ++I) {
        const std::string *O = Find(Old, Dats[I]), *N = Find(New, Dats[I]);
        const bool IsOld = Same(&Got[I], O), IsNew = Same(&Got[I], N);
        FromOld = FromOld || (IsOld && !IsNew);
        FromNew = FromNew || (IsNew && !IsOld);
    }
    S.MixedSets += FromOld && FromNew;
}

// Counts names present now that exist in neither image. Contents has already removed the lock
// file.
int Leftovers(const TFolder& Now, const TFolder& Old, const TFolder& New) {
    int N = 0;
    for (const auto& [Name, Bytes] : Now)
        N += !Old.count(Name) && !New.count(Name);
    return N;
}

struct TImages {
    TFolder Old, New;
    std::vector<std::string> Calls; // "<call> <name>" in an undisturbed run
    std::chrono::microseconds Duration{};
};

// Prepares a fresh folder and snapshots it as Old. It then runs the writer once with logging,
// recovers through NextStart and snapshots New. It throws if that run or the start fails.
TImages Images(const TWriter& W, const TWriterPrograms& P, const fs::path& Root) {
    TImages I;
    const fs::path Dir = Root / "folder";
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    W.Prepare(Dir);
    I.Old = Contents(Dir);
    const fs::path Log = Root / "calls.log";
    fs::remove(Log);
    // The measured time includes process start-up; RunWriterKills uses it to set the range of its
    // random delay.
    const auto T0 = std::chrono::steady_clock::now();
    const TRun R = RunOnce(W, P, Dir, {0, 0, Log});
    I.Duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - T0);
    if (R.Code() != 0)
        throw std::runtime_error(W.Name + ": the undisturbed run failed with " +
                                 std::to_string(R.Status));
    if (!NextStart(Dir))
        throw std::runtime_error(W.Name + ": the folder did not open after an undisturbed run");
    I.New = Contents(Dir);
    const std::string Text = ReadAll(Log);
    // Each newline-ended log line becomes one call; an unterminated last line is not counted.
    for (std::size_t At = 0, End; (End = Text.find('\n', At)) != std::string::npos; At = End + 1)
        I.Calls.push_back(Text.substr(At, End - At));
    return I;
}

// One disturbed run's aftermath: a reader, the next start, every group, and
// what the exit code said.
void Judge(const TWriter& W, const TWriterPrograms& P, const fs::path& Dir, const TImages& I,
           const TRun& R, TWriterStats& S) {
    ++S.Rounds;
    // Only writers that change HolyDay.Dat get the lock-free reader check.
    if (std::any_of(W.Groups.begin(), W.Groups.end(), [](const auto& G) {
            return std::find(G.begin(), G.end(), "HolyDay.Dat") != G.end();
        }))
        CheckReader(Dir, I.Old, I.New, S);
    // A folder that cannot be opened cannot be judged any further, so the group checks are
    // skipped.
    if (!NextStart(Dir)) {
        ++S.Unexpected;
        return;
    }
    const TFolder Now = Contents(Dir);
    const TState State = CheckGroups(W, Now, I.Old, I.New, S);
    S.Leftovers += Leftovers(Now, I.Old, I.New);
    // Any ending other than SIGKILL or a normal exit means another signal, i.e. a crash.
    if (!R.Killed() && !WIFEXITED(R.Status)) {
        ++S.Unexpected; // a crash
        return;
    }
    const int Code = R.Killed() ? -1 : R.Code();
    // Codes 0 and 3 promise a commit, so the folder must be New. Code 2 from an all-or-nothing
    // writer promises nothing was written, so it must be Old. A kill (-1) accepts any whole state.
    // Code 1 is allowed only for other writers.
    if (Code == 0 || Code == 3)
        S.WrongReports += State != TState::New;
    else if (Code == 2 && W.AllOrNothing)
        S.WrongReports += State != TState::Old;
    else if (Code != -1 && !(Code == 1 && !W.AllOrNothing))
        ++S.Unexpected;
    // A writer that is not all-or-nothing must reach New on a second, undisturbed run.
    if (!W.AllOrNothing) {
        // Run again, as the user would after a failed or killed install.
        const TRun Again = RunOnce(W, P, Dir);
        if (Again.Code() != 0 || !NextStart(Dir) ||
            CheckGroups(W, Contents(Dir), I.Old, I.New, S) != TState::New)
            ++S.WrongReports;
    }
}

} // namespace

// Each writer is given its name, its folder preparation, its command line, its groups of files
// that must change together, and whether all groups must come from one state.
std::vector<TWriter> Writers(const TWriterPrograms& P, const fs::path& Work) {
    fs::create_directories(Work);
    const fs::path Vcf = Work / "contacts.vcf";
    WriteAll(Vcf, Contacts);
    std::vector<TWriter> Out;
    Out.push_back({"import",
                   [](const fs::path& Dir) { SaveRecords(Dir, 7); },
                   [P, Vcf](const fs::path& Dir) {
                       return std::vector<std::string>{P.Exchange.string(), "import-vcard",
                                                       Vcf.string(), Dir.string()};
                   },
                   {AllData()},
                   true});
    Out.push_back({"options",
                   [](const fs::path& Dir) {
                       SaveRecords(Dir, 8);
                       SaveSettings(Dir, 5);
                   },
                   [P](const fs::path& Dir) {
                       return std::vector<std::string>{P.Writer.string(), "settings", Dir.string()};
                   },
                   {{"Tempra_121207.ini"}, AllData()},
                   true});
    Out.push_back(
        {"restore",
         [](const fs::path& Dir) {
             // The old copies of an earlier installation beside new data.
             const fs::path Earlier = Dir.parent_path() / "earlier";
             fs::remove_all(Earlier);
             fs::create_directories(Earlier);
             // The old copies come from a different seed than the current data, so a restore
             // really changes the files.
             SaveRecords(Earlier, 9);
             SaveRecords(Dir, 10);
             for (const char* Name : {"HolyDay.Old", "Job.Old", "HolyDayGlyph.Old", "JobRep.Old"})
                 fs::copy_file(Earlier / Name, Dir / Name, fs::copy_options::overwrite_existing);
             fs::remove_all(Earlier);
         },
         [P](const fs::path& Dir) {
             return std::vector<std::string>{P.Writer.string(), "restore", Dir.string()};
         },
         {AllData()},
         true});
    Out.push_back({"init-folder",
                   [](const fs::path& Dir) {
                       // Points the edit file at a place other than the --planner argument, so the
                       // writer has something to change.
                       WriteAll(Dir / "Edit_Tempra.Ini", "/earlier/place/Tempra\r\n");
                   },
                   [P](const fs::path& Dir) {
                       return std::vector<std::string>{P.InitFolder.string(), "--planner",
                                                       "/opt/tempra/Tempra", Dir.string()};
                   },
                   {Dats, {"Tempra_121207.ini"}, {"Edit_Tempra.Ini"}},
                   false});
    return Out;
}

TWriterStats RunWriterKills(const TWriter& W, const TWriterPrograms& P, const fs::path& Root,
                            int Rounds, unsigned Seed) {
    const TImages I = Images(W, P, Root);
    const fs::path Dir = Root / "folder";
    TWriterStats S;
    S.Calls = static_cast<int>(I.Calls.size());
    std::mt19937 Rng(Seed);
    // Random kill delays run up to 1.2 times the undisturbed run, with at least 1000 µs; e.g. a
    // 5000 µs run gives delays of 0 to 6000 µs.
    std::uniform_int_distribution<long> Delay(0, std::max<long>(I.Duration.count() * 6 / 5, 1000));
    for (int Round = 0; Round < Rounds; ++Round) {
        LayOut(Dir, I.Old);
        const pid_t Pid = Start(W.Command(Dir), P, Dir, {});
        std::this_thread::sleep_for(std::chrono::microseconds(Delay(Rng)));
        ::kill(Pid, SIGKILL);
        Judge(W, P, Dir, I, Wait(Pid), S);
    }
    // After the random rounds, one round is killed right after each counted call of the logged
    // run.
    std::set<long> Hit;
    for (long At = 1; At <= S.Calls; ++At) {
        LayOut(Dir, I.Old);
        const TRun R = RunOnce(W, P, Dir, {At, 0, {}});
        // Only a round actually ended by SIGKILL counts as a hit. A run that never reaches call At
        // exits by itself instead.
        if (R.Killed())
            Hit.insert(At);
        Judge(W, P, Dir, I, R, S);
    }
    S.KillPoints = static_cast<int>(Hit.size());
    return S;
}

TWriterStats RunWriterFaults(const TWriter& W, const TWriterPrograms& P, const fs::path& Root,
                             const std::vector<int>& Errnos, bool Cycle) {
    const TImages I = Images(W, P, Root);
    const fs::path Dir = Root / "folder";
    TWriterStats S;
    S.Calls = static_cast<int>(I.Calls.size());
    for (long At = 1; At <= S.Calls; ++At) {
        for (std::size_t E = 0; E < Errnos.size(); ++E) {
            // With Cycle, each call gets only the errno at index At mod the count; e.g. 3 errnos
            // and At 4 gives index 1.
            if (Cycle && E != static_cast<std::size_t>(At) % Errnos.size())
                continue;
            LayOut(Dir, I.Old);
            Judge(W, P, Dir, I, RunOnce(W, P, Dir, {At, Errnos[E], {}}), S);
            ++S.FaultPoints;
        }
    }
    return S;
}

} // namespace rel
