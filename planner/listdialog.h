#pragma once
// The base of the two list windows: their common layout (a grid over the two
// buttons), centred on the desktop with the grid focused at every opening,
// and not closed by Escape.

#include "colors.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <vector>

class TStringGrid;
class TVxColorPanel;

// What differs between the two list windows' layouts.
struct TListLayout {
    const char* Name;
    const char* Title; // UTF-8
    QSize Size;
    TColor WindowColor;
    QRect GridGeometry;
    TColor GridColor;
    int ColCount;
    std::vector<int> ColWidths;
    int SaveLeft;  // "Сохранить"
    int CloseLeft; // "Закрыть/Отмена"
};

// Centres Window on the desktop of its screen (the primary one before it has
// a screen of its own).
void CentreOnDesktop(QWidget* Window);

class TListDialog : public QDialog {
public:
    using QDialog::QDialog;

    TStringGrid* StringGrid1 = nullptr;
    TVxColorPanel* VxColorPanel1 = nullptr; // "Сохранить"
    TVxColorPanel* VxColorPanel2 = nullptr; // "Закрыть/Отмена"

protected:
    // The window, its grid of ListRowCount rows and its two buttons, in tab
    // order; the caller connects them.
    void Build(const TListLayout& Layout);
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
