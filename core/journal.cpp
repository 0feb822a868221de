#include "core/journal.h"

#include "core/fileops.h"
#include "core/filereaders.h"
#include "core/inouterror.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <system_error>

namespace fileops {

namespace {

constexpr const char* JournalName = "Tempra.journal";
constexpr const char* JournalHead = "TEMPRA-JOURNAL 2\n";
constexpr const char* JournalHeadBeforeBareNames = "TEMPRA-JOURNAL 1\n";
// Far above what a save of ours writes (a few hundred bytes).
constexpr std::size_t JournalLimit = 64u << 10;
constexpr const char* JournalEnd = "END\n";

// A name the journal may hold: one entry of a folder, no path.
bool IsBareName(const std::string& Name) {
    return !Name.empty() && Name.size() <= 255 && Name != "." && Name != ".." &&
           Name.find('/') == std::string::npos;
}

// Entries of a whole journal of ours; nullopt for anything else (a journal
// is made by a rename, so a torn one was never ours).
// A journal left by an earlier version named the files by full paths. Such a
// name counts only when it lies directly in the journal's own folder; it is
// then read as its bare name, so a save cut short before an upgrade is still
// finished, and a moved or planted one is refused like any other.
std::optional<std::string> BareNameFromOldJournal(const std::string& Path,
                                                  const std::filesystem::path& Folder) {
    const std::filesystem::path P(Path);
    if (!P.is_absolute() || !P.has_filename())
        return std::nullopt;
    std::error_code Ec;
    if (!std::filesystem::equivalent(P.parent_path(), Folder, Ec) || Ec)
        return std::nullopt;
    return P.filename().string();
}

std::optional<std::vector<TJournalEntry>> ParseJournal(const std::string& Text,
                                                       const std::filesystem::path& Folder) {
    const std::string End = JournalEnd;
    const std::string OldHead = JournalHeadBeforeBareNames;
    const bool Old = Text.compare(0, OldHead.size(), OldHead) == 0;
    const std::string Head = Old ? OldHead : JournalHead;
    if (Text.size() < Head.size() + End.size() || Text.compare(0, Head.size(), Head) != 0 ||
        Text.compare(Text.size() - End.size(), End.size(), End) != 0)
        return std::nullopt;
    const std::string Body = Text.substr(Head.size(), Text.size() - Head.size() - End.size());
    std::vector<std::string> Fields;
    std::size_t I = 0;
    while (I < Body.size()) {
        const auto Nul = Body.find('\0', I);
        if (Nul == std::string::npos)
            return std::nullopt;
        Fields.push_back(Body.substr(I, Nul - I));
        I = Nul + 1;
    }
    if (Fields.empty() || Fields.size() % 2 != 0)
        return std::nullopt;
    std::vector<TJournalEntry> Entries;
    if (Old) {
        for (auto& Field : Fields) {
            const auto Bare = BareNameFromOldJournal(Field, Folder);
            if (!Bare)
                return std::nullopt;
            Field = *Bare;
        }
    }
    for (std::size_t F = 0; F < Fields.size(); F += 2) {
        if (!IsBareName(Fields[F]) || !IsBareName(Fields[F + 1]))
            return std::nullopt;
        for (const auto& E : Entries)
            if (E.Name == Fields[F + 1] || E.Temp == Fields[F])
                return std::nullopt;
        Entries.push_back({Fields[F], Fields[F + 1]});
    }
    return Entries;
}

} // namespace

std::filesystem::path JournalIn(const std::filesystem::path& Folder) {
    return Folder / JournalName;
}

std::string JournalImage(const std::vector<TJournalEntry>& Entries) {
    std::string Out = JournalHead;
    for (const auto& E : Entries) {
        Out += E.Temp;
        Out += '\0';
        Out += E.Name;
        Out += '\0';
    }
    return Out + JournalEnd;
}

TJournalRead ReadJournal(const std::filesystem::path& Journal) {
    TJournalRead R;
    struct stat St {};
    if (::lstat(Journal.c_str(), &St) != 0 && errno == ENOENT) {
        R.Missing = true;
        return R;
    }
    if (S_ISLNK(St.st_mode)) {
        R.Problem = "символическая ссылка";
        return R;
    }
    try {
        R.Entries = ParseJournal(
            ReadFileBytes(Journal.string(), std::numeric_limits<std::size_t>::max(), JournalLimit),
            Journal.parent_path());
        if (!R.Entries)
            R.Problem = "повреждён или записан не Ежедневником";
    } catch (const EInOutError& E) {
        R.Problem = E.Reason;
    }
    return R;
}

TJournalStep ResolveEntry(const std::filesystem::path& Folder, const TJournalEntry& E,
                          const std::vector<std::string>& Allowed) {
    TJournalStep S;
    if (std::find(Allowed.begin(), Allowed.end(), E.Name) == Allowed.end()) {
        S.Problem = "называет файл " + E.Name + ", не входящий в набор";
        return S;
    }
    try {
        S.Target = RealTarget((Folder / E.Name).string());
    } catch (const EInOutError& Err) {
        S.Problem = E.Name + ": " + Err.Reason;
        return S;
    }
    if (!IsTempOf(E.Temp, S.Target.filename().string())) {
        S.Problem = "называет " + E.Temp + " временным файлом для " + E.Name;
        return S;
    }
    S.Temp = FolderOf(S.Target) / E.Temp;
    struct stat St {};
    if (::lstat(S.Temp.c_str(), &St) == 0 && !S_ISREG(St.st_mode))
        S.Problem = E.Temp + ": не обычный файл";
    return S;
}

} // namespace fileops
