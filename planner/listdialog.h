#pragma once
// The base of the two list windows: their common layout (a grid over the two
// buttons), centred on the desktop with the grid focused at every opening,
// and not closed by Escape. Also the radio buttons of their two choosers.

#include "controls/colors.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <vector>

class QRadioButton;
class TStringGrid;
class TGradientButton;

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

// A chooser's radio button; it grows to its text when the font is wider
// than the one the window was laid out with, as the platform's do.
QRadioButton* NewChooserRadio(QWidget* Parent, const char* Name, const char* Text, QRect Geometry);

class TListDialog : public QDialog {
public:
    using QDialog::QDialog;

    TStringGrid* StringGrid1 = nullptr;
    TGradientButton* VxColorPanel1 = nullptr; // "Сохранить"
    TGradientButton* VxColorPanel2 = nullptr; // "Закрыть/Отмена"

protected:
    // The window, its grid of ListRowCount rows and its two buttons, in tab
    // order; the caller connects them.
    void Build(const TListLayout& Layout);
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
