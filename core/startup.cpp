/*
 * Runs the planner's start in a fixed order: find the folder, load the data files in read-only or
 * window mode, show the reminder file's notes, read the edit-mode parameter and the settings, then
 * run the check. RunStartUp catches settings and file read errors and turns them into texts in the
 * result instead of letting them escape. On those paths Outcome keeps its Fatal default. The
 * message table is reset before any folder is read.
 */
#include "core/startup.h"

#include "core/fileerror.h"
#include "core/safefile.h"
#include "lib/messages.h"

TPlannerFolder PlannerFolder(const std::string& ExeName) {
    TPlannerFolder F;
    F.Paths = InitEnv(ExeName, "Tempra_121207", "Tempra_121207");
    F.Files = TDataFiles::In(F.Paths.PathApp);
    return F;
}

TPlannerFolder OpenPlannerFolder(const std::string& ExeName) {
    // Clears any message still pending, so none is left over from earlier work.
    ClearPendingMessage();
    LoadMsg();
    // The planner shows this one on a single line.
    MessageTable.Replace(31, "Файл инициализации программы не найден. Продолжение возможно.");
    return PlannerFolder(ExeName);
}

namespace {

// What the reminders file's read left to tell, once; the window's start
// then writes the file without what it dropped, so the next start is quiet.
void TellReminderNotes(TPlannerData& D, bool MayWrite) {
    auto& Notes = D.Records.Reminders.Notes;
    if (Notes.empty())
        return;
    for (const auto& Note : Notes)
        ShowMessage(TMsgDlgType::mtWarning, Note);
    // The notes are cleared before the save, so they are shown only once even if the save fails.
    Notes.clear();
    // Only the window's start rewrites the file, and only when a reminders file was present.
    if (!MayWrite || !D.Records.Reminders.Present)
        return;
    try {
        SaveReminders(D.Records, D.Folder.Files);
    } catch (const EInOutError&) {
        // The next save writes it.
    }
}

} // namespace

TCheckResult CheckData(const TPlannerData& Data, int32_t BirthdaySize) {
    return CheckCompute({Data.Records, Data.Settings, Data.EditMode, Today(), BirthdaySize});
}

TStartUp RunStartUp(const std::string& ExeName, const std::vector<std::string>& Params,
                    TStartMode Mode, int32_t BirthdaySize) {
    TStartUp R;
    TPlannerData& D = R.Data;
    D.Folder = OpenPlannerFolder(ExeName);
    try {
        if (Mode == TStartMode::Window) {
            RecoverDataFiles(D.Folder.Files, D.Folder.Paths.NameIni);
            // A missing data file ends the start with Outcome Ended, before the settings are read
            // or the check runs.
            if (LoadFiles(D.Folder.Files, D.Records) == TLoadResult::Missing) {
                R.Outcome = TStartOutcome::Ended;
                return R;
            }
            SetAsideRefusedReminders(D.Folder.Files, D.Records);
        } else {
            ReadDataFiles(D.Folder.Files, D.Records);
        }
        // Runs after the data files are loaded, because the notes come from reading the reminders
        // file.
        TellReminderNotes(D, Mode == TStartMode::Window);
        D.EditMode = EditModeParam(Params);
        LoadIni(D.Folder.Paths.NameIni, D.Settings);
    } catch (const EIniError& E) {
        // Clears the records read before the bad line; Outcome stays Fatal, its default.
        D.Records = TRecords();
        R.Brief = E.what();
        R.Reason = IniErrorText(E.FileName, E.Line, E.Value);
        return R;
    } catch (const EInOutError& E) {
        // Half-read records must never reach a save.
        D.Records = TRecords();
        R.Brief = E.what();
        R.Reason = StartErrorText(E.FileName, E.Reason);
        return R;
    }
    R.Check = CheckData(D, BirthdaySize);
    // MustEnd from the check picks the quiet outcome; anything else shows the window.
    R.Outcome = R.Check.MustEnd ? TStartOutcome::Silent : TStartOutcome::Show;
    return R;
}
