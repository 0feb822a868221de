#include "planner/optionsdialog.h"

#include "lib/messages.h"
#include "lib/paths.h"
#include "lib/shortstring.h"
#include "controls/buttonstyles.h"
#include "core/check.h"
#include "core/fileerror.h"
#include "platform/windowservices.h"
#include "planner/maincolor.h"
#include "controls/captionstrip.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "controls/gradientbutton.h"
#include "planner/messagebox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <cctype>
#include <cstdint>

TOptionsDialog* OptionsDialog = nullptr;

namespace {

std::function<void()>& OptionsApplied() {
    static std::function<void()> Applied;
    return Applied;
}

TCaptionStrip* NewLabel(QWidget* Parent, const char* Name, const char* Caption, int Top) {
    auto* P = new TCaptionStrip(Parent);
    P->setObjectName(Name);
    P->SetCaption(Caption);
    P->setGeometry(24, Top, 232, 24);
    P->SetColors(3);
    P->SetGradHor(false);
    P->SetColorGrad1(clGray);
    P->SetColorGrad2(clWhite);
    P->SetColorGrad3(clGray);
    P->SetAligment(paCenter);
    P->Pen().Color = clBlue;
    P->setFocusPolicy(Qt::NoFocus);
    return P;
}

QLineEdit* NewEdit(QWidget* Parent, const char* Name, int Top) {
    auto* E = new QLineEdit(Parent);
    E->setObjectName(Name);
    E->setGeometry(265, Top, 80, 21);
    return E;
}

QCheckBox* NewCheckBox(QWidget* Parent, const char* Name, int Top) {
    auto* C = new QCheckBox(Parent);
    C->setObjectName(Name);
    C->setGeometry(293, Top, 18, 17);
    return C;
}

// The interval of an edit box, or message 206 in the planner's own dialog.
bool TakeInterval(const QLineEdit* Box, int32_t& Interval) {
    const auto Value = IntervalFromText(Box->text().toStdString());
    if (!Value) {
        PendingMessage = 206;
        MessErrNew();
        return false;
    }
    Interval = *Value;
    return true;
}

} // namespace

std::optional<int32_t> IntervalFromText(const std::string& Text) {
    // CheckNum looks at 255 bytes only; every byte must be a digit here.
    if (!CheckNum(Text, 10) ||
        !std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return std::nullopt;
    int64_t Value = 0;
    for (char C : Text) {
        Value = Value * 10 + (C - '0');
        if (Value > INT32_MAX)
            return std::nullopt;
    }
    return static_cast<int32_t>(Value);
}

TOptionsDialog::TOptionsDialog(QWidget* Parent) : QDialog(Parent) {
    setObjectName("OptionsDialog");
    setWindowTitle(QStringLiteral("Опции"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(371, 238);
    setModal(true);
    setAutoFillBackground(true);

    PanelPB1 = NewLabel(this, "PanelPB1", "Интервал проверки дня рождения", 8);
    Edit1 = NewEdit(this, "Edit1", 8);
    PanelPB2 = NewLabel(this, "PanelPB2", "Интервал проверки дел", 37);
    Edit2 = NewEdit(this, "Edit2", 37);
    PanelPB3 = NewLabel(this, "PanelPB3", "Анимация картинки дней рождения", 67);
    CheckBox1 = NewCheckBox(this, "CheckBox1", 67);
    PanelPB4 = NewLabel(this, "PanelPB4", "Анимация картинки дел", 97);
    CheckBox2 = NewCheckBox(this, "CheckBox2", 97);
    PanelPB6 = NewLabel(this, "PanelPB6", "Отображать картинку дней рождения", 127);
    CheckBox3 = NewCheckBox(this, "CheckBox3", 127);
    PanelPB5 = NewLabel(this, "PanelPB5", "Отображать картинку дел", 157);
    CheckBox4 = NewCheckBox(this, "CheckBox4", 157);
    VxColorPanel1 = NewGreyButton(this, "VxColorPanel1", "Ok", 128, 200, ApplyFramedGreyStyle);
    VxColorPanel2 = NewGreyButton(this, "VxColorPanel2", "Cancel", 241, 200, ApplyFramedGreyStyle);

    QWidget* const Order[] = {VxColorPanel1, VxColorPanel2, Edit1,     Edit2,
                              CheckBox1,     CheckBox2,     CheckBox3, CheckBox4};
    for (std::size_t I = 0; I + 1 < std::size(Order); ++I)
        QWidget::setTabOrder(Order[I], Order[I + 1]);

    connect(VxColorPanel1, &TGradientButton::clicked, this, &TOptionsDialog::VxColorPanel1Click);
    connect(VxColorPanel2, &TGradientButton::clicked, this, &TOptionsDialog::VxColorPanel2Click);
    FormCreate();
}

void TOptionsDialog::FormCreate() {
    SetFormColor(this, MainColor);
}

void TOptionsDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Over the main window, which owns the dialog.
    if (const QWidget* MainWindow = parentWidget()) {
        const QRect M = MainWindow->frameGeometry();
        move(M.x() + (M.width() - frameGeometry().width()) / 2,
             M.y() + (M.height() - frameGeometry().height()) / 2);
    }
    CheckBox4->setFocus();
}

void TOptionsDialog::VxColorPanel1Click() {
    EditMode = true;
    FlashH = CheckBox1->isChecked();
    FlashJ = CheckBox2->isChecked();
    VisibleH = CheckBox3->isChecked();
    VisibleJ = CheckBox4->isChecked();
    if (!TakeInterval(Edit1, IntervalH))
        return;
    if (!TakeInterval(Edit2, IntervalJ))
        return;
    try {
        SaveIni();
    } catch (const EInOutError& E) {
        // The settings still hold for this run; the old file stays whole.
        MessageDlg(TMsgDlgType::mtError, NotSavedText(TUnsaved::Settings, E.FileName, E.Reason));
    }
    if (OptionsApplied())
        OptionsApplied()();
    accept();
}

void SetOptionsApplied(std::function<void()> Applied) {
    OptionsApplied() = std::move(Applied);
}

void TOptionsDialog::VxColorPanel2Click() {
    reject();
}
