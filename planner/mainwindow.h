#pragma once
// The planner's main window: the date strip, the birthday and task panes,
// five buttons, and the two picture windows it keeps beside itself. It owns
// what the planner works on (the records and settings the start-up read)
// and every window it opens, each made on first use.

#include "controls/canvas.h"
#include "core/check.h"
#include "core/helpindex.h"
#include "core/startup.h"
#include "planner/panes.h"

#include <QWidget>
#include <string>
#include <vector>

class QScrollBar;
class QTimer;
class TBirthdayList;
class TBirthdayPictureWindow;
class TCaptionStrip;
class TGradientButton;
class THelpWindow;
class TOptionsDialog;
class TTaskList;
class TTaskPictureWindow;

class TMainWindow : public QWidget {
    Q_OBJECT

public:
    // The window for a start-up that shows it: Data and Check as the
    // start-up returned them, HelpIndex as it was read at the start.
    TMainWindow(TPlannerData Data, TCheckResult Check, THelpIndex HelpIndex,
                QWidget* Parent = nullptr);
    ~TMainWindow() override;

    TCaptionStrip* BirthdayCaption;
    TPaneView* BirthdayPaneView;
    QScrollBar* BirthdayScrollBar;
    TCaptionStrip* TaskCaption;
    TPaneView* TaskPaneView;
    QScrollBar* TaskScrollBar;
    TCaptionStrip* DateStrip;
    TGradientButton* HelpButton;
    TGradientButton* TaskListButton;
    TGradientButton* BirthdayListButton;
    TGradientButton* OptionsButton;
    TGradientButton* ExitButton;
    // Once, a second after the start: places the picture windows and shows
    // those that are due and switched on, then hands over to FollowTimer.
    QTimer* ShowPicturesTimer;
    // From then on keeps the picture windows beside the window as it moves.
    QTimer* FollowTimer;

    // Tool windows of this window, made with it.
    TBirthdayPictureWindow* BirthdayPictureWindow;
    TTaskPictureWindow* TaskPictureWindow;

    TCanvas Canvas; // the window's own surface, for PaintBevel

    const TPlannerData& Data() const { return FData; }
    // For the reminders' menus, whose choices change the records.
    TPlannerData& MutableData() { return FData; }
    // The result of the last check, whose rows the panes show.
    const TCheckResult& LastCheck() const { return FLastCheck; }

    // Saves the settings (a failure is shown) and ends the program.
    void Exit();
    // The options dialog, filled from the settings, shown modally.
    void OpenOptions();
    void OpenHelp();
    void ShowPictureWindows();
    void FollowWithPictureWindows();
    // Shows or closes each picture window as its switch and the check say.
    void ApplyPictureSwitches();

    // Runs the check, puts the date line into the date strip and draws the
    // panes, or ends the program when nothing is due and not in edit mode.
    void Check();
    // The same for a result already computed: it becomes LastCheck.
    void ShowCheck(TCheckResult R);
    // Shows both panes at their current scroll positions.
    void RepaintPanes();
    // The two olive frames around the panes, drawn on the window.
    void PaintBevel();

    // Each list is filled from the records and shown modally.
    void ShowBirthdayList();
    void ShowTaskList();

    // The windows this one opens, made on first use.
    TBirthdayList* BirthdayList();
    TTaskList* TaskList();
    TOptionsDialog* OptionsDialog();
    THelpWindow* HelpWindow();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    // A list's save changed the records: check and repaint once.
    void ListSaved();

    TPlannerData FData;
    TCheckResult FLastCheck;
    TPanePictures FPictures;
    THelpIndex FHelpIndex;
    TBirthdayList* FBirthdayList = nullptr;
    TTaskList* FTaskList = nullptr;
    TOptionsDialog* FOptionsDialog = nullptr;
    THelpWindow* FHelpWindow = nullptr;
    bool FArrivalTold = false; // the first check's date and counts were given to readers
};

// The planner's start, decided before any window exists: the start-up with
// its messages, then the help index (its warning shown), then the main
// window, not yet shown. Null when the program ends instead (it has then
// called EndProgram). ExeName is the running program's full name; Params
// the command-line parameters after it.
TMainWindow* StartPlanner(const std::string& ExeName, const std::vector<std::string>& Params);
