#pragma once
// The planner's main window: the date strip, the birthday and task panes
// (each an off-screen picture seen through a scrolled view), five buttons,
// and the two timers that keep the picture windows beside the window. Also
// the start-up sequence and the program's one way out (EndPlanner).

#include "controls/canvas.h"
#include "controls/colors.h"
#include "planner/maincolor.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QScrollBar;
class QTimer;
class TCaptionStrip;
class TGradientButton;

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
extern TBitmap* TaskPane; // task pane, PaneWidth x TaskPaneHeight
extern QImage* HeartPicture; // small heart, "heart24.bmp"
extern QImage* CookiePicture; // small cookie, "cookie24.bmp"
extern QImage* RepeatPicture; // repeat mark, "repeate.bmp"
extern TColor BirthdayHeadingColor, TaskHeadingColor;
extern int32_t BirthdayHeadingSize, TaskHeadingSize;

// A pane: shows its picture from the height its scroll bar gives.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    TPaintBox(QWidget* Parent, TBitmap** Picture, QScrollBar* Bar);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TBitmap** FPicture;
    QScrollBar* FBar;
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
    void FormCreate(const std::string& ExeNameAnsi, const std::vector<std::string>& Params);

    TCaptionStrip* PanelPB1;
    TPaintBox* PaintBox1;
    QScrollBar* ScrollBar1;
    TCaptionStrip* PanelPB2;
    TPaintBox* PaintBox2;
    QScrollBar* ScrollBar2;
    TCaptionStrip* PanelPB3;
    TGradientButton* VxColorPanel3;
    TGradientButton* VxColorPanel5;
    TGradientButton* VxColorPanel4;
    TGradientButton* VxColorPanel2;
    TGradientButton* VxColorPanel1;
    QTimer* Timer1;
    QTimer* Timer2;

    TCanvas Canvas; // the window's own surface, for PaintBevel

    void VxColorPanel1Click();
    void VxColorPanel2Click();
    void VxColorPanel3Click();
    void VxColorPanel4Click();
    void VxColorPanel5Click();
    void Timer1Timer();
    void Timer2Timer();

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

// Recomputes the rows, puts the date line into the date strip and draws the
// panes' pictures, or ends the program when nothing is due and not in edit
// mode.
void Check();
// The window half of Check, for a result already computed (the start-up).
struct TCheckResult;
void ShowCheck(const TCheckResult& R);

// Shows both pictures in their panes at the current scroll positions.
void RepaintPanes();

// The two olive frames around the panes, drawn on the main window.
void PaintBevel();

// The list windows, once they exist: each fills its grid and shows its list
// modally.
void ShowBirthdayList();
void ShowTaskList();
