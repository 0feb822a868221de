#pragma once
// The help window: topic list on the left, the chosen topic's text on the
// right, a picture at the lower left, a status bar and a close button.

#include "core/helpindex.h"
#include "lib/paths.h"

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class TGradientButton;
class THelpTitleFrame;

// Mode codes of ShowTopic: which of the two pictures the window shows.
constexpr int HelpModeFirstPicture = 0;
constexpr int HelpModeSecondPicture = 1;

// Reads the help index named HelpPro; a missing or unreadable one is
// reported as a warning.
THelpIndex ReadHelpIndexWarned(const std::string& HelpPro);

// The window's designed client size.
constexpr int HelpDesignWidth = 692;
constexpr int HelpDesignHeight = 533;

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    // The help of the program at Paths. Index is the help index as read at
    // the program's start; without one the window reads it (a missing or
    // unreadable index is reported then). Makes the title frame last.
    explicit THelpWindow(TProgramPaths Paths, std::optional<THelpIndex> Index = std::nullopt,
                         QWidget* Parent = nullptr);
    ~THelpWindow() override;

    QFrame* TextFrame = nullptr;
    QFrame* ListFrame = nullptr;
    QFrame* TeamPictureFrame = nullptr;
    QFrame* ProjectPictureFrame = nullptr;
    QListWidget* TopicList = nullptr;
    QPlainTextEdit* TopicText = nullptr;
    QLabel* TeamPicture = nullptr;    // mode HelpModeFirstPicture
    QLabel* ProjectPicture = nullptr; // mode HelpModeSecondPicture
    QWidget* StatusBar = nullptr;
    TGradientButton* CloseButton = nullptr;
    // A window of its own, owned by this one: a topic title too wide for the
    // list, shown over its line.
    THelpTitleFrame* TitleFrame = nullptr;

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
    // always, from ShowTopic only with the text). True when the text was
    // loaded.
    bool OpenTopic(uint8_t N, bool PanelOnlyWithText = false);

    // Shows and raises the window; the first time centred over the main window.
    void ShowWindow();

    // Shows topic Index (an entry number of the index) in the given mode.
    void ShowTopic(int32_t Index, int Mode);

    // Text of status panel I (0..4).
    QString StatusPanel(int I) const;

    // What the window does on its events, callable directly.
    void FollowSize();
    // X, Y in the list's client (viewport) coordinates.
    void PointerOverList(int X, int Y);
    void OpenSelectedTopic();
    void CloseHelp();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Takes the index and sizes the list.
    void LoadIndex(THelpIndex Index);
    void Layout();
    void SizeList();
    void FillPanels();
    void ApplyTextFont();
    // Width and font for entry N (steps shared by every way of opening).
    void PrepareTopic(uint8_t N);
    // False when the file is missing or unreadable (the latter is reported).
    bool LoadTopic(uint8_t N);
    void HideTitleFrame();

    TProgramPaths FPaths;
    THelpIndex FIndex;
    TDefWin FDef;
    std::string FFontName;
    int FFontHeight = 0; // negative: pixels; 0: the default size
    int32_t FFontColor = 0;
    unsigned FFontStyle = 0;
    QLabel* FPanels[5] = {};
    bool FShownBefore = false;
};
