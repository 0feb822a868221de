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
//
// A journal left by an earlier version named each file by the full path of
// its real file (a link's target) and its temporary file beside that. Such
// an entry counts only when the folder's own entry stands for that path: the
// file itself in the folder, or a link of the folder that points there. It
// is then read as that entry's bare name, so a save cut short before an
// upgrade is still finished, and a moved or planted one is refused like any
// other.
std::optional<std::string> BareNameFromOldJournal(const std::string& Path,
                                                  const std::filesystem::path& Folder) {
    namespace fs = std::filesystem;
    const fs::path P(Path);
    if (!P.is_absolute() || !P.has_filename())
        return std::nullopt;
    std::error_code Ec;
    if (fs::equivalent(P.parent_path(), Folder, Ec) && !Ec)
        return P.filename().string();
    const fs::path Real = fs::weakly_canonical(P, Ec);
    if (Ec)
        return std::nullopt;
    std::optional<std::string> Found;
    for (const auto& E : fs::directory_iterator(Folder, Ec)) {
        std::error_code LinkEc;
        if (!E.is_symlink(LinkEc) || LinkEc)
            continue;
        const fs::path Target = fs::weakly_canonical(E.path(), LinkEc);
        if (LinkEc || Target != Real)
            continue;
        // Two links to one file: which of them the save meant is unknown.
        if (Found)
            return std::nullopt;
        Found = E.path().filename().string();
    }
    return Ec ? std::nullopt : Found;
}

// The temporary file of an earlier version's entry, beside its real file.
std::optional<std::string> OldTempName(const std::string& Temp, const std::string& Name) {
    namespace fs = std::filesystem;
    const fs::path T(Temp), N(Name);
    std::error_code Ec;
    if (!T.is_absolute() || !T.has_filename() ||
        !fs::equivalent(T.parent_path(), N.parent_path(), Ec) || Ec)
        return std::nullopt;
    return T.filename().string();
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
        for (std::size_t F = 0; F < Fields.size(); F += 2) {
            const auto Temp = OldTempName(Fields[F], Fields[F + 1]);
            const auto Bare = BareNameFromOldJournal(Fields[F + 1], Folder);
            if (!Temp || !Bare)
                return std::nullopt;
            Fields[F] = *Temp;
            Fields[F + 1] = *Bare;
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
