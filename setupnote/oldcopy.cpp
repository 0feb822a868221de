#include "setupnote/oldcopy.h"

#include "core/safefile.h"

#include <cstddef>
#include <limits>

namespace {

constexpr std::size_t StepBytes = 100;
// A copy far larger than any data file is not one.
constexpr std::size_t CopyLimit = 1u << 20;

} // namespace

std::optional<TCopyFailure>
CopyOldFiles(const std::vector<std::pair<std::string, std::string>>& Pairs,
             const std::function<void()>& Step) {
    std::vector<TFileImage> Images;
    try {
        for (const auto& [Old, Data] : Pairs) {
            std::string Bytes =
                ReadFileBytes(Old, std::numeric_limits<std::size_t>::max(), CopyLimit);
            for (std::size_t Done = StepBytes; Done <= Bytes.size(); Done += StepBytes)
                Step();
            Images.push_back({Data, std::move(Bytes)});
        }
        SafeWriteFiles(Images);
    } catch (const EInOutError& E) {
        return TCopyFailure{E.FileName, E.Reason};
    }
    return std::nullopt;
}
