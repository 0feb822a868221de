#pragma once
// The main window's two panes: each shows the heading and the rows of the
// last event check as a tall picture seen from the height its scroll bar
// gives. Only what the view shows is drawn: the rows are laid out once, and
// the view's lines are drawn when they are first shown. The columns of both
// panes are one table.

#include "controls/canvas.h"
#include "core/check.h"
#include "planner/paneaccessible.h"

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QScrollBar;

// The small pictures the rows carry: "heart24.bmp", "cookie24.bmp" and the
// repeat mark "repeate.bmp".
struct TPanePictures {
    QImage Heart;
    QImage Cookie;
    QImage Repeat;
};

enum class TPaneKind { Birthdays, Tasks };

// The panes are as wide as their views; their pictures are taller than what
// the views show, and the scroll bars move over them.
constexpr int PaneWidth = 537;
constexpr int PaneViewHeight = 97;
int PanePictureHeight(TPaneKind Kind);

// The birthday rows' text size for the fonts this system has: smaller rows
// where the default font is unusually wide.
int32_t PaneBirthdaySize();

class TPaneView : public QWidget {
    Q_OBJECT

public:
    TPaneView(QWidget* Parent, TPaneKind Kind, QScrollBar* Bar, const TPanePictures& Pictures);

    // Shows Heading and Rows from the next repaint on; a reader of the pane
    // is told what changed.
    void ShowRows(const std::string& Heading, const std::vector<TRow>& Rows);

    // Lines Top .. Top + Height - 1 of the pane's picture, drawn as the view
    // shows them at that scroll position.
    QImage DrawPicture(int Top, int Height) const;
    // The whole picture, PaneWidth x PanePictureHeight.
    QImage WholePicture() const;
    // The height of one line of rows, in the font the pane drew with last.
    int LineHeight() const { return FLineHeight; }
    // Counts the rows shown: each ShowRows makes a new picture.
    int Generation() const { return FGeneration; }

    // The pane's picture as text, for screen readers.
    const TPaneTexts& Texts() const { return FTexts; }
    // Where row Index stands in the view at the current scroll position,
    // cut to the view; empty when scrolled out of it.
    QRect RowRect(int Index) const;

    // The row the keyboard is on, read to a screen reader: -1 before the
    // pane first has the focus or while it shows no row.
    int CurrentRow() const { return FCurrent; }
    // Makes row Index (within the rows shown) current, scrolls it into
    // the view and tells a reader.
    void SetCurrentRow(int Index);

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Up and Down a row, PageUp and PageDown a view, Home and End.
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    // Where a row stands in the picture: its first and last line and its
    // end, and where its name is broken (0: one line).
    struct TPlace {
        int Top = 0;
        int LastLine = 0;
        int Bottom = 0;
        std::size_t Break = 0;
    };

    TPaneKind FKind;
    QScrollBar* FBar;
    const TPanePictures& FPictures;
    std::string FHeading;
    int FHeadingBottom = 0;
    std::vector<TRow> FRows;     // the rows that stand in the picture
    std::vector<TPlace> FPlaces; // one for each of FRows
    int FLineHeight = 1;
    int FGeneration = 0;
    QImage FView; // what the view shows of FViewGeneration's picture at FViewTop
    int FViewGeneration = -1;
    int FViewTop = 0;
    TPaneTexts FTexts;
    int FCurrent = -1;
};

// Where a task name wider than MaxWidth is broken: the number of bytes of
// its first line (the space included), or 0 when the name fits or has no
// space to break at. Width measures a UTF-8 text.
std::size_t TaskNameBreak(const std::string& Name, int MaxWidth,
                          const std::function<int(const std::string&)>& Width);
