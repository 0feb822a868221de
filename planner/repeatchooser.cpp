/*
 * Builds a fixed-size modal dialog offering three repetition choices as radio buttons, an editable
 * years box with a label, and Ok and Cancel buttons. ChooseRepeat loads a current choice into the
 * radios and the box, clears the stored answer, runs the dialog and returns what Ok stored, or
 * nothing when Cancel or the close box ends it. No toggled signal drives the years box: while the
 * dialog is shown, a 10 ms timer calls EnableYearsBox, and hideEvent stops that timer.
 */
#include "planner/repeatchooser.h"

#include "controls/announcer.h"
#include "controls/buttonstyles.h"
#include "controls/canvas.h"
#include "controls/gradientbutton.h"
#include "planner/listdialog.h"
#include "platform/windowservices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

TRepeatChooser::TRepeatChooser(QWidget* Parent) : QDialog(Parent) {
    setObjectName("RepeatChooser");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(529, 122);
    setModal(true);

    // Checked here so that one choice is on before ChooseRepeat picks one; radios sharing this
    // parent are mutually exclusive by Qt's default.
    OnceRadio = NewChooserRadio(this, "OnceRadio", "Одиночное событие", QRect(40, 16, 121, 17));
    OnceRadio->setChecked(true);
    EveryNYearsRadio = NewChooserRadio(this, "EveryNYearsRadio", "Повторять c интервалом",
                                       QRect(208, 16, 144, 17));
    EveryNYearsRadio->setFocusPolicy(Qt::ClickFocus);
    // Its "c" is Latin; a Russian voice would spell it.
    EveryNYearsRadio->setAccessibleName(SpokenRussian(EveryNYearsRadio->text()));
    YearsBox = new QComboBox(this);
    YearsBox->setObjectName("YearsBox");
    YearsBox->setEditable(true);
    YearsBox->setGeometry(208, 40, 56, 21);
    YearsBox->setFont(TFont().ToQFont());
    // Offers 1 to 10; because the box is editable, it also accepts any other typed text, which Ok
    // passes on unchecked.
    for (int Years = 1; Years <= 10; ++Years)
        YearsBox->addItem(QString::number(Years));
    YearsBox->setCurrentIndex(0);
    YearsLabel = new QLabel(QStringLiteral("Годы"), this);
    YearsLabel->setObjectName("YearsLabel");
    YearsLabel->setFont(TFont().ToQFont());
    // At least 28 pixels wide, wider when the label's text needs more.
    YearsLabel->setGeometry(272, 40, std::max(28, YearsLabel->sizeHint().width()), 14);
    // The box's own name is its value; the label beside it says what it holds.
    YearsLabel->setBuddy(YearsBox);
    YearsBox->lineEdit()->setAccessibleName(YearsLabel->text());
    MonthlyRadio = NewChooserRadio(this, "MonthlyRadio", "Ежемесячно", QRect(392, 16, 79, 17));
    OkButton = NewGreyButton(this, "OkButton", "Ok", 296, 84, ApplyFlatGreyStyle);
    CancelButton = NewGreyButton(this, "CancelButton", "Cancel", 416, 84, ApplyFlatGreyStyle);

    // Six widgets chained in pairs give five setTabOrder calls: Ok, Cancel, then the choices and
    // the box from left to right.
    QWidget* const Order[] = {OkButton,         CancelButton, OnceRadio,
                              EveryNYearsRadio, YearsBox,     MonthlyRadio};
    for (std::size_t I = 0; I + 1 < std::size(Order); ++I)
        QWidget::setTabOrder(Order[I], Order[I + 1]);

    YearsBoxTimer = new QTimer(this);
    YearsBoxTimer->setObjectName("YearsBoxTimer");
    YearsBoxTimer->setInterval(10);
    connect(YearsBoxTimer, &QTimer::timeout, this, &TRepeatChooser::EnableYearsBox);
    connect(OkButton, &TGradientButton::clicked, this, &TRepeatChooser::Ok);
    connect(CancelButton, &TGradientButton::clicked, this, &TRepeatChooser::Cancel);
    // OnceRadio is checked at this point, so the box starts disabled.
    EnableYearsBox();
}

std::optional<TRepeatChoice> TRepeatChooser::ChooseRepeat(const std::string& Name,
                                                          const TRepeatChoice& Current) {
    setWindowTitle(QString::fromStdString(Name));
    // The caption is a name only; a reader hears what is chosen for it.
    setAccessibleName(SpokenRussian(QStringLiteral("Повтор для: ") + windowTitle()));
    switch (Current.Kind) {
    case TRepeatKind::Once:
        OnceRadio->setChecked(true);
        break;
    case TRepeatKind::EveryNYears:
        EveryNYearsRadio->setChecked(true);
        break;
    case TRepeatKind::Monthly:
        MonthlyRadio->setChecked(true);
        break;
    }
    // An empty Years shows "1"; for example, a Monthly choice with no years opens with "1" in the
    // disabled box.
    YearsBox->setEditText(QString::fromStdString(Current.Years.empty() ? "1" : Current.Years));
    EnableYearsBox();
    // Cleared before the run so that an answer from an earlier run is never returned after the
    // close box.
    FAnswer.reset();
    ExecModal(this);
    return FAnswer;
}

void TRepeatChooser::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    move(439, 397);
    // The timer matters only while the chooser is seen; a hidden one
    // should not wake the program a hundred times a second all day.
    EnableYearsBox();
    // Started only here and stopped in hideEvent.
    YearsBoxTimer->start();
    // The keyboard starts on the choice in force.
    for (QRadioButton* R : {OnceRadio, EveryNYearsRadio, MonthlyRadio})
        if (R->isChecked())
            R->setFocus();
}

void TRepeatChooser::hideEvent(QHideEvent* Event) {
    YearsBoxTimer->stop();
    QDialog::hideEvent(Event);
}

void TRepeatChooser::EnableYearsBox() {
    YearsBox->setEnabled(EveryNYearsRadio->isChecked());
}

void TRepeatChooser::Ok() {
    // The radios are read in order; Once and Monthly carry empty Years, and EveryNYears carries
    // the box's current text as typed.
    if (OnceRadio->isChecked())
        FAnswer = TRepeatChoice{TRepeatKind::Once, {}};
    else if (EveryNYearsRadio->isChecked())
        FAnswer = TRepeatChoice{TRepeatKind::EveryNYears, YearsBox->currentText().toStdString()};
    else if (MonthlyRadio->isChecked())
        FAnswer = TRepeatChoice{TRepeatKind::Monthly, {}};
    accept();
}

void TRepeatChooser::Cancel() {
    FAnswer.reset();
    reject();
}
