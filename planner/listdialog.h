#pragma once
// The base of the two list windows: centred on the desktop with the grid
// focused at every opening, and not closed by Escape.

#include <QDialog>

class TStringGrid;

// Centres Window on the desktop of its screen (the primary one before it has
// a screen of its own).
void CentreOnDesktop(QWidget* Window);

class TListDialog : public QDialog {
public:
    using QDialog::QDialog;

    TStringGrid* StringGrid1 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
