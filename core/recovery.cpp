/*
 * Finishes an interrupted multi-file save and removes leftovers. When a journal exists, every
 * entry is checked against the allowed names before the first rename. Each temporary file is then
 * renamed over its real file, the folders are synced, and the journal is deleted. Finally, stray
 * temporary files of each target and of the journal are removed.
 */
#include "core/recovery.h"

#include "core/fileops.h"
#include "core/inouterror.h"
#include "core/journal.h"
#include "lib/paths.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

using namespace fileops;

void RecoverFiles(const std::filesystem::path& Folder, const std::vector<std::string>& AnsiNames) {
    const auto Journal = JournalIn(Folder);
    const auto Read = ReadJournal(Journal);
    if (!Read.Missing) {
        auto Refuse = [&Journal](const std::string& Why) {
            throw EInOutError(Journal.string(), "журнал сохранения не принят (" + Why +
                                                    "); ничего не переименовано и не удалено");
        };
        if (!Read.Entries)
            Refuse(Read.Problem);
        std::vector<std::string> Allowed;
        for (const auto& Name : AnsiNames)
            Allowed.push_back(NativeName(Name).filename().string());
        // Every entry is checked before the first rename.
        std::vector<TJournalStep> Steps;
        for (const auto& E : *Read.Entries) {
            Steps.push_back(ResolveEntry(Folder, E, Allowed));
            if (!Steps.back().Problem.empty())
                Refuse(Steps.back().Problem);
        }
        // A missing temporary file is passed over, so a rerun after partial renames completes the
        // rest.
        for (const auto& S : Steps)
            if (::rename(S.Temp.c_str(), S.Target.c_str()) != 0 && errno != ENOENT)
                throw EInOutError(S.Target.string(), errno);
        // Folders are synced before the journal is unlinked, so the renames reach disk while the
        // journal still stands.
        for (const auto& F : FoldersOf(Steps))
            if (const int Code = SyncFolder(F); Code != 0)
                throw EInOutError(F.string(), Code);
        ::unlink(Journal.c_str());
    }
    // Temporary files of saves that never committed, and of the journal.
    std::vector<std::filesystem::path> Targets{Journal};
    for (const auto& Name : AnsiNames) {
        try {
            // A dangling link makes RealTarget throw, and that name is skipped.
            Targets.push_back(RealTarget(Name));
        } catch (const EInOutError&) {
            // A link that leads nowhere has no leftovers of ours.
        }
    }
    for (const auto& Target : Targets) {
        std::error_code Ec;
        for (const auto& E : std::filesystem::directory_iterator(FolderOf(Target), Ec)) {
            if (IsTempOf(E.path().filename().string(), Target.filename().string()) &&
                E.is_regular_file(Ec))
                ::unlink(E.path().c_str());
        }
    }
    SyncFolder(Folder);
}
