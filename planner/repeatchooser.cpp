#include "planner/repeatchooser.h"

#include "controls/buttonstyles.h"
#include "controls/canvas.h"
#include "planner/listdialog.h"
#include "controls/gradientbutton.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

std::string RepJ;
uint8_t DopJobResult = 0;
TRepeatChooser* RepeatChooser = nullptr;

TRepeatChooser::TRepeatChooser(QWidget* Parent) : QDialog(Parent) {
    setObjectName("RepeatChooser");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(529, 122);
    setModal(true);

    RadioButton1 =
        NewChooserRadio(this, "RadioButton1", "Одиночное событие", QRect(40, 16, 121, 17));
    RadioButton1->setChecked(true);
    RadioButton2 =
        NewChooserRadio(this, "RadioButton2", "Повторять c интервалом", QRect(208, 16, 144, 17));
    RadioButton2->setFocusPolicy(Qt::ClickFocus);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setGeometry(208, 40, 56, 21);
    ComboBox1->setFont(TFont().ToQFont());
    for (int Years = 1; Years <= 10; ++Years)
        ComboBox1->addItem(QString::number(Years));
    ComboBox1->setCurrentIndex(0);
    Label1 = new QLabel(QStringLiteral("Годы"), this);
    Label1->setObjectName("Label1");
    Label1->setFont(TFont().ToQFont());
    Label1->setGeometry(272, 40, std::max(28, Label1->sizeHint().width()), 14);
    RadioButton3 = NewChooserRadio(this, "RadioButton3", "Ежемесячно", QRect(392, 16, 79, 17));
    VxColorPanel1 = NewGreyButton(this, "VxColorPanel1", "Ok", 296, 84, ApplyFlatGreyStyle);
    VxColorPanel2 = NewGreyButton(this, "VxColorPanel2", "Cancel", 416, 84, ApplyFlatGreyStyle);

    QWidget* const Order[] = {VxColorPanel1, VxColorPanel2, RadioButton1,
                              RadioButton2,  ComboBox1,     RadioButton3};
    for (std::size_t I = 0; I + 1 < std::size(Order); ++I)
        QWidget::setTabOrder(Order[I], Order[I + 1]);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TRepeatChooser::Timer1Timer);
    connect(VxColorPanel1, &TGradientButton::clicked, this, &TRepeatChooser::VxColorPanel1Click);
    connect(VxColorPanel2, &TGradientButton::clicked, this, &TRepeatChooser::VxColorPanel2Click);
    Timer1Timer();
}

void TRepeatChooser::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    move(439, 397);
    // The timer matters only while the chooser is seen; a hidden one
    // should not wake the program a hundred times a second all day.
    Timer1Timer();
    Timer1->start();
}

void TRepeatChooser::hideEvent(QHideEvent* Event) {
    Timer1->stop();
    QDialog::hideEvent(Event);
}

void TRepeatChooser::Timer1Timer() {
    ComboBox1->setEnabled(RadioButton2->isChecked());
}

void TRepeatChooser::VxColorPanel1Click() {
    if (RadioButton1->isChecked()) {
        RepJ = "  Нет";
        DopJobResult = 1;
    } else if (RadioButton2->isChecked()) {
        RepJ = "  Да";
        DopJobResult = 2;
    } else if (RadioButton3->isChecked()) {
        RepJ = "  Да";
        DopJobResult = 3;
    }
    accept();
}

void TRepeatChooser::VxColorPanel2Click() {
    RepJ.clear();
    DopJobResult = 0;
    reject();
}
