#include "setupnote/oldcopy.h"

#include "core/folderlock.h"
#include "core/safefile.h"
#include "lib/paths.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>

namespace {

constexpr std::size_t StepBytes = 100;
// A copy far larger than any data file is not one.
constexpr std::size_t CopyLimit = 1u << 20;

} // namespace

const std::array<TCopyPair, 4> OldCopies = {{
    {"HolyDay.Dat", "HolyDay.Old"},
    {"Job.Dat", "Job.Old"},
    {"JobRep.Dat", "JobRep.Old"},
    {"HolyDayGlyph.Dat", "HolyDayGlyph.Old"},
}};

const TCopyPair RemindersCopy = {"Reminders.Dat", "Reminders.Old"};

bool OldCopiesPresent() {
    return std::any_of(OldCopies.begin(), OldCopies.end(),
                       [](const TCopyPair& P) { return FileExists(P.Old); });
}

std::optional<TCopyFailure> CopyOldFiles(const std::vector<TCopyPair>& Pairs,
                                         const std::function<void()>& Step) {
    std::vector<TFileImage> Images;
    try {
        for (const TCopyPair& P : Pairs) {
            std::string Bytes =
                ReadFileBytes(P.Old, std::numeric_limits<std::size_t>::max(), CopyLimit);
            for (std::size_t Done = StepBytes; Done <= Bytes.size(); Done += StepBytes)
                Step();
            Images.push_back({P.Data, std::move(Bytes)});
        }
        SafeWriteFiles(Images);
    } catch (const ECommittedSaveError& E) {
        return TCopyFailure{E.FileName, E.Reason, true};
    } catch (const EInOutError& E) {
        return TCopyFailure{E.FileName, E.Reason};
    }
    return std::nullopt;
}

TRestoreResult RestoreOldCopies(const std::function<void()>& Started,
                                const std::function<void()>& Step) {
    // The planner must not save over the copy, nor the copy over its edits.
    // A lock that cannot be taken at all (a read-only folder, a folder or a
    // dangling link at its name) means no copy either: never a writer
    // without it.
    TRestoreResult R;
    std::unique_ptr<TFolderLock> Lock;
    try {
        pid_t Holder = 0;
        Lock = TFolderLock::TryTake(".", Holder);
        if (!Lock) {
            R.Busy = true;
            return R;
        }
        std::vector<std::string> Names;
        for (const TCopyPair& P : OldCopies)
            Names.push_back(P.Old);
        for (const TCopyPair& P : OldCopies)
            Names.push_back(P.Data);
        Names.push_back(RemindersCopy.Old);
        Names.push_back(RemindersCopy.Data);
        RecoverFiles(".", Names);
    } catch (const EInOutError& E) {
        // The folder is the current one: its bare names say enough.
        R.Failure = TCopyFailure{std::filesystem::path(E.FileName).filename().string(), E.Reason};
        return R;
    }
    Started();
    std::vector<TCopyPair> Present;
    std::copy_if(OldCopies.begin(), OldCopies.end(), std::back_inserter(Present),
                 [](const TCopyPair& P) { return FileExists(P.Old); });
    // The records' reminders come back with them, in the same save; the
    // planner takes each only for the record it was written with.
    if (!Present.empty() && FileExists(RemindersCopy.Old))
        Present.push_back(RemindersCopy);
    R.Failure = CopyOldFiles(Present, Step);
    return R;
}
