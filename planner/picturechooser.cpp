/*
 * A modal dialog that asks for one of four picture values for a named row. ChoosePicture captions
 * the window, clears the stored answer and runs the dialog modally. Ok turns the checked radio
 * button into the stored value and accepts; Cancel clears it and rejects. A close-box exit
 * therefore yields an empty optional. The radio buttons are not reset between openings, so the
 * previous choice stays checked, and showEvent puts keyboard focus on it.
 */
#include "planner/picturechooser.h"

#include "controls/announcer.h"
#include "controls/buttonstyles.h"
#include "controls/gradientbutton.h"
#include "planner/listdialog.h"
#include "platform/windowservices.h"

#include <QRadioButton>

TPictureChooser::TPictureChooser(QWidget* Parent) : QDialog(Parent) {
    setObjectName("PictureChooser");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(350, 92);
    setModal(true);

    HeartRadio = NewChooserRadio(this, "HeartRadio", "Heart", QRect(16, 16, 45, 17));
    CookieRadio = NewChooserRadio(this, "CookieRadio", "Cookie", QRect(96, 16, 50, 17));
    HeartAndCookieRadio =
        NewChooserRadio(this, "HeartAndCookieRadio", "Heart+Cookie", QRect(174, 16, 85, 17));
    NoneRadio = NewChooserRadio(this, "NoneRadio", "None", QRect(288, 16, 43, 17));
    OkButton = NewGreyButton(this, "OkButton", "Ok", 100, 56, ApplyFlatGreyStyle);
    CancelButton = NewGreyButton(this, "CancelButton", "Cancel", 220, 56, ApplyFlatGreyStyle);

    // Tab moves through the widgets in this array's order. The loop links each entry to the next,
    // so six entries make five links.
    QWidget* const Order[] = {HeartRadio, CookieRadio,  NoneRadio,
                              OkButton,   CancelButton, HeartAndCookieRadio};
    for (std::size_t I = 0; I + 1 < std::size(Order); ++I)
        QWidget::setTabOrder(Order[I], Order[I + 1]);

    connect(OkButton, &TGradientButton::clicked, this, &TPictureChooser::Ok);
    connect(CancelButton, &TGradientButton::clicked, this, &TPictureChooser::Cancel);
}

std::optional<std::string> TPictureChooser::ChoosePicture(const std::string& Name) {
    setWindowTitle(QString::fromStdString(Name));
    // The caption is a name only; a reader hears what is chosen for it.
    setAccessibleName(SpokenRussian(QStringLiteral("Картинка для: ") + windowTitle()));
    // Cleared first so that an exit that never reaches Ok returns nothing rather than the previous
    // answer.
    FAnswer.reset();
    ExecModal(this);
    return FAnswer;
}

void TPictureChooser::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    move(508, 337);
    // The keyboard starts on the choice in force, or on the first one.
    QRadioButton* Checked = HeartRadio;
    for (QRadioButton* R : {HeartRadio, CookieRadio, HeartAndCookieRadio, NoneRadio})
        if (R->isChecked())
            Checked = R;
    Checked->setFocus();
}

void TPictureChooser::Ok() {
    // Sibling radio buttons are auto-exclusive, so at most one branch can match.
    if (HeartRadio->isChecked())
        FAnswer = "Heart";
    else if (CookieRadio->isChecked())
        FAnswer = "Cookie";
    else if (NoneRadio->isChecked())
        FAnswer = "None";
    else if (HeartAndCookieRadio->isChecked())
        FAnswer = "Heart+";
    else
        return;
    accept();
}

void TPictureChooser::Cancel() {
    FAnswer.reset();
    reject();
}
