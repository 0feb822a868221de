#include "planner/listsavebutton.h"

#include "core/datafiles.h"
#include "core/fileerror.h"
#include "platform/windowservices.h"
#include "core/safefile.h"
#include "planner/messagebox.h"

void ReportBadCell(TStringGrid* Grid, const TGridCheck& R) {
    // The message names no cell; the selection shows which one.
    Grid->SelectCell(R.Col, R.Row);
    ShowPendingMessageInPlannerBox();
}

bool SaveListFiles(const std::function<void()>& Undo) {
    try {
        SaveFiles();
    } catch (const ECommittedSaveError& E) {
        // The new records stand on disk for every reader; memory keeps them.
        ShowMessage(TMsgDlgType::mtError, NotAllReplacedText(E.FileName, E.Reason));
        return true;
    } catch (const EInOutError& E) {
        Undo();
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::List, E.FileName, E.Reason));
        return false;
    }
    return true;
}
