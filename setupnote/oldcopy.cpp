#include "setupnote/oldcopy.h"

#include "core/safefile.h"
#include "lib/paths.h"

#include <algorithm>
#include <cstddef>
#include <limits>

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
    } catch (const EInOutError& E) {
        return TCopyFailure{E.FileName, E.Reason};
    }
    return std::nullopt;
}
