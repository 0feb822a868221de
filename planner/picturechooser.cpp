#include "planner/picturechooser.h"

#include "controls/buttonstyles.h"
#include "planner/listdialog.h"
#include "controls/gradientbutton.h"

#include <QRadioButton>

std::string Glyph;
TPictureChooser* PictureChooser = nullptr;

TPictureChooser::TPictureChooser(QWidget* Parent) : QDialog(Parent) {
    setObjectName("PictureChooser");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(350, 92);
    setModal(true);

    RadioButton1 = NewChooserRadio(this, "RadioButton1", "Heart", QRect(16, 16, 45, 17));
    RadioButton2 = NewChooserRadio(this, "RadioButton2", "Cookie", QRect(96, 16, 50, 17));
    RadioButton4 = NewChooserRadio(this, "RadioButton4", "Heart+Cookie", QRect(174, 16, 85, 17));
    RadioButton3 = NewChooserRadio(this, "RadioButton3", "None", QRect(288, 16, 43, 17));
    VxColorPanel1 = NewGreyButton(this, "VxColorPanel1", "Ok", 100, 56, ApplyFlatGreyStyle);
    VxColorPanel2 = NewGreyButton(this, "VxColorPanel2", "Cancel", 220, 56, ApplyFlatGreyStyle);

    QWidget* const Order[] = {RadioButton1,  RadioButton2,  RadioButton3,
                              VxColorPanel1, VxColorPanel2, RadioButton4};
    for (std::size_t I = 0; I + 1 < std::size(Order); ++I)
        QWidget::setTabOrder(Order[I], Order[I + 1]);

    connect(VxColorPanel1, &TGradientButton::clicked, this, &TPictureChooser::VxColorPanel1Click);
    connect(VxColorPanel2, &TGradientButton::clicked, this, &TPictureChooser::VxColorPanel2Click);
}

void TPictureChooser::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    move(508, 337);
}

void TPictureChooser::VxColorPanel1Click() {
    if (RadioButton1->isChecked())
        Glyph = "Heart";
    else if (RadioButton2->isChecked())
        Glyph = "Cookie";
    else if (RadioButton3->isChecked())
        Glyph = "None";
    else if (RadioButton4->isChecked())
        Glyph = "Heart+";
    else
        return;
    accept();
}

void TPictureChooser::VxColorPanel2Click() {
    Glyph.clear();
    reject();
}
