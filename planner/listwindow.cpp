/*
 * Builds the radio buttons and flat grey buttons of the list windows' choosers and centres a
 * window on its screen's free area. It also gives TListDialog its showing and key handling: each
 * showing centres the dialog and then focuses StringGrid1, and Escape is swallowed rather than
 * closing the dialog.
 */
#include "listwindow.h"

#include "listdialog.h"

#include "buttonstyles.h"
#include "canvas.h"
#include "vxcolorpanel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

QRadioButton* NewChooserRadio(QWidget* Parent, const char* Name, const char* Text, QRect Geometry) {
    auto* R = new QRadioButton(QString::fromUtf8(Text), Parent);
    R->setObjectName(Name);
    R->setFont(TFont().ToQFont());
    // The width only grows: a 90-pixel box whose text needs 120 becomes 120 wide, and a wider box
    // keeps its width.
    Geometry.setWidth(std::max(Geometry.width(), R->sizeHint().width()));
    R->setGeometry(Geometry);
    return R;
}

TVxColorPanel* NewChooserButton(QWidget* Parent, const char* Name, const char* Text, int Left,
                                int Top) {
    auto* B = new TVxColorPanel(Parent);
    B->setObjectName(Name);
    ApplyFlatGreyStyle(B);
    B->SetText(Text);
    B->setGeometry(Left, Top, 104, 24);
    return B;
}

void CentreOnDesktop(QWidget* Window) {
    const QScreen* S =
        Window->screen() != nullptr ? Window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the window stays where it is.
    if (S == nullptr)
        return;
    const QRect Desk = S->availableGeometry();
    // Integer halves: on a 1920-wide free area a 606-wide window is placed at the area's left plus
    // 657.
    Window->move(Desk.x() + (Desk.width() - Window->width()) / 2,
                 Desk.y() + (Desk.height() - Window->height()) / 2);
}

void TListDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    CentreOnDesktop(this);
    if (StringGrid1 != nullptr)
        StringGrid1->setFocus();
}

void TListDialog::keyPressEvent(QKeyEvent* Event) {
    // Escape would close the list and drop every unsaved edit; only the
    // buttons and the close box close it.
    if (Event->key() == Qt::Key_Escape) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}
