#include "core/startup.h"

#include "lib/messages.h"
#include "lib/paths.h"
#include "lib/shortstring.h"
#include "core/datafiles.h"
#include "core/fileerror.h"
#include "core/safefile.h"
#include "core/settings.h"

void SetPlannerPaths(const std::string& ExeName) {
    InitEnv(ExeName, "Tempra_121207", "Tempra_121207");
    SetDataFileNames();
}

void OpenPlannerFolder(const std::string& ExeName) {
    ClearPendingMessage();
    SetPlannerPaths(ExeName);
    LoadMsg();
    // The planner shows this one on a single line.
    MessageTable.Replace(31, "Файл инициализации программы не найден. Продолжение возможно.");
    InitRecords();
    SetIniDefaults();
}

TStartUp RunStartUp(const std::vector<std::string>& Params, TStartMode Mode) {
    TStartUp R;
    try {
        if (Mode == TStartMode::Window) {
            RecoverDataFiles();
            if (LoadFiles() == TLoadResult::Missing) {
                R.Outcome = TStartOutcome::Ended;
                return R;
            }
        } else {
            ReadDataFiles();
        }
        SetIniDefaults();
        EditMode = EditModeParam(Params);
        LoadIni();
    } catch (const EIniError& E) {
        InitRecords();
        R.Brief = E.what();
        R.Reason = IniErrorText(E.FileName, E.Line, E.Value);
        return R;
    } catch (const EInOutError& E) {
        // Half-read records must never reach a save.
        InitRecords();
        R.Brief = E.what();
        R.Reason = StartErrorText(E.FileName, E.Reason);
        return R;
    }
    R.Check = CheckCompute();
    R.Outcome = R.Check.MustEnd ? TStartOutcome::Silent : TStartOutcome::Show;
    return R;
}
