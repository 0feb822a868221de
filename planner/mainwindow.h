#pragma once
// The planner's main window: the date strip, the birthday and task panes
// (each an off-screen picture seen through a scrolled view), five buttons,
// and the two picture windows it keeps beside itself. Also the start-up
// sequence and the program's one way out (EndPlanner).

#include "controls/canvas.h"
#include "controls/colors.h"
#include "core/check.h"
#include "planner/maincolor.h"
#include "planner/paneaccessible.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QScrollBar;
class QTimer;
class TBirthdayPictureWindow;
class TCaptionStrip;
class TGradientButton;
class TTaskPictureWindow;

// An off-screen picture with the canvas its drawing routines use; the
// canvas keeps pen, brush and font between drawings.
struct TBitmap {
    QImage Image;
    TCanvas Canvas;
};

// The panes' pictures: as wide as the panes, taller than what they show.
constexpr int PaneWidth = 537;
constexpr int BirthdayPaneHeight = 400;
constexpr int TaskPaneHeight = 1000;

extern TBitmap* BirthdayPane; // birthday pane, PaneWidth x BirthdayPaneHeight
extern TBitmap* TaskPane;     // task pane, PaneWidth x TaskPaneHeight
extern QImage* HeartPicture;  // small heart, "heart24.bmp"
extern QImage* CookiePicture; // small cookie, "cookie24.bmp"
extern QImage* RepeatPicture; // repeat mark, "repeate.bmp"
extern TColor BirthdayHeadingColor, TaskHeadingColor;
extern int32_t BirthdayHeadingSize, TaskHeadingSize;

// A pane: shows its picture from the height its scroll bar gives.
class TPaneView : public QWidget {
    Q_OBJECT

public:
    TPaneView(QWidget* Parent, TBitmap** Picture, QScrollBar* Bar);

    // The pane's picture as text, kept by the routine that draws it, for
    // screen readers.
    const TPaneTexts& Texts() const { return FTexts; }
    void SetTexts(TPaneTexts Texts);
    // Where row Index stands in the view at the current scroll position,
    // cut to the view; empty when scrolled out of it.
    QRect RowRect(int Index) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TBitmap** FPicture;
    QScrollBar* FBar;
    TPaneTexts FTexts;
};

class TMainWindow : public QWidget {
    Q_OBJECT

public:
    explicit TMainWindow(QWidget* Parent = nullptr);
    ~TMainWindow() override;

    // Start-up: pictures and fonts, paths, messages, data files, settings,
    // edit mode, the event check. ExeNameAnsi is the running program's full
    // name; Params the command-line parameters after the program name. May
    // end the program through EndPlanner.
    void StartUp(const std::string& ExeNameAnsi, const std::vector<std::string>& Params);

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

    // Saves the settings (a failure is shown) and ends the program.
    void Exit();
    // The options dialog, made on first use, filled from the settings.
    void OpenOptions();
    void OpenHelp();
    void ShowPictureWindows();
    void FollowWithPictureWindows();
    // Shows or closes each picture window as its switch and the check say.
    void ApplyPictureSwitches();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void LoadPictures(const std::string& ExeNameAnsi);
};

extern TMainWindow* MainWindow;

// Frees the pictures and ends the program (EndProgram): at once, with exit
// code 0. Under a test's end hook EndPlanner returns; every caller returns
// straight after it.
void EndPlanner();

// The result of the last check, whose rows the panes show.
extern TCheckResult LastCheck;

// Runs the check, puts the date line into the date strip and draws the
// panes' pictures, or ends the program when nothing is due and not in edit
// mode.
void Check();
// The window half of Check, for a result already computed (the start-up):
// it becomes LastCheck.
void ShowCheck(TCheckResult R);

// Shows both pictures in their panes at the current scroll positions.
void RepaintPanes();

// The two olive frames around the panes, drawn on the main window.
void PaintBevel();

// Each list is made on first use; it is filled from the records and shown
// modally.
void ShowBirthdayList();
void ShowTaskList();
