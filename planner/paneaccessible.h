#pragma once
// What a screen reader gets of a main-window pane: a list named by the
// pane's heading with one item per row it shows.

#include <QString>
#include <QStringList>
#include <vector>

// One row as drawn: its texts in the order they stand (its pictures as
// words among them), whether it carries the repeat mark, and the lines of
// the pane's picture it covers.
struct TPaneRow {
    QStringList Texts;
    bool Repeats = false;
    int Top = 0;
    int Bottom = 0;

    bool operator==(const TPaneRow&) const = default;
};

// A pane's picture as text: the heading and each row drawn.
struct TPaneTexts {
    QString Heading;
    std::vector<TPaneRow> Rows;

    bool operator==(const TPaneTexts&) const = default;
};

class TPaneView;

// Makes TPaneView's accessible interface; called once per process.
void InstallPaneAccessible();

// Tells a reader that the keyboard is on the pane's current row.
void AnnounceCurrentRow(TPaneView* View);

// Tells a reader of the pane that its rows or heading changed.
void AnnouncePaneChange(TPaneView* View, const TPaneTexts& Before, const TPaneTexts& After);

// Where the announcements go: QAccessible::updateAccessibility, which passes
// them on only while a screen reader listens, or a test's recorder.
class QAccessibleEvent;
using TPaneAnnouncer = void (*)(QAccessibleEvent* Event);
void SetPaneAnnouncer(TPaneAnnouncer Announcer);
