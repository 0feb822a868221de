#pragma once
// The help window: topic list on the left, the chosen topic's text on the
// right, a picture at the lower left, a status bar and a close button.

#include "core/helpindex.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class TGradientButton;

class THelpWindow;

extern THelpWindow* HelpWindow;

// Mode codes of HelpWinShow: which of the two pictures the window shows.
constexpr int HelpModeFirstPicture = 0;
constexpr int HelpModeSecondPicture = 1;

// Creates the help window and its title frame once; reads the help index.
void CreateHelpWindow();

// Shows topic Index (an entry number of the index) in the given mode.
void HelpWinShow(int32_t Index, int Mode);

// Destroys both windows; the next CreateHelpWindow reads the index again.
void FreeHelpWindow();

// The window's designed client size.
constexpr int HelpDesignWidth = 692;
constexpr int HelpDesignHeight = 533;

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    // Runs FormCreate: reads the help index (HelpPro) and sizes the list. A
    // missing or unreadable index is reported here, once.
    explicit THelpWindow(QWidget* Parent = nullptr);

    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;
    QFrame* Bevel4 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QWidget* StatusBar1 = nullptr;
    TGradientButton* VxColorPanel1 = nullptr;

    // The list line under the pointer at its last move over the list, or -1
    // when the pointer was over the list but not over a line.
    int32_t SelItem = 0;

    const THelpIndex& HelpIndex() const { return FIndex; }
    const TDefWin& Def() const { return FDef; }

    // The text area's font: face, size in points, colour 0x00BBGGRR and the
    // style bits (1 bold, 2 italic, 4 underline, 8 strike-out).
    const std::string& TextFontName() const { return FFontName; }
    int TextFontSize() const;
    int32_t TextFontColor() const { return FFontColor; }
    unsigned TextFontStyle() const { return FFontStyle; }

    // S != 0: bold only; S == 0: regular when the style is exactly bold.
    void SetFontStyle(uint8_t S);

    // Opens entry N: width and font first, then the text when the topic file
    // can be read, then status panel 4 (from the list or the title frame
    // always, from HelpWinShow only with the text). True when the text was
    // loaded.
    bool OpenTopic(uint8_t N, bool PanelOnlyWithText = false);

    // Shows and raises the window; the first time centred over the main window.
    void ShowWindow();

    // Text of status panel I (0..4).
    QString StatusPanel(int I) const;

    // Event handlers, callable directly.
    void FormCreate();
    void FormResize();
    void FormMouseMove();
    void ListBox1Click();
    void ListBox1Exit();
    // X, Y in the list's client (viewport) coordinates.
    void ListBox1MouseMove(int X, int Y);
    void Memo1MouseMove();
    void Bevel2MouseMove();
    void VxColorPanel1Click();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Layout();
    void SizeList();
    void FillPanels();
    void ApplyTextFont();
    // Width and font for entry N (steps shared by every way of opening).
    void PrepareTopic(uint8_t N);
    // False when the file is missing or unreadable (the latter is reported).
    bool LoadTopic(uint8_t N);
    void HideFrame();

    THelpIndex FIndex;
    TDefWin FDef;
    std::string FFontName;
    int FFontHeight = 0; // negative: pixels; 0: the default size
    int32_t FFontColor = 0;
    unsigned FFontStyle = 0;
    QLabel* FPanels[5] = {};
    bool FShownBefore = false;
};
