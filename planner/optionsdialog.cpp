#include "planner/optionsdialog.h"

#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/focusframe.h"
#include "controls/gradientbutton.h"
#include "core/check.h"
#include "core/fileerror.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "lib/messages.h"
#include "lib/paths.h"
#include "lib/shortstring.h"
#include "planner/maincolor.h"
#include "planner/messagebox.h"
#include "planner/taskpicturewindow.h"
#include "platform/windowservices.h"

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

TCaptionStrip* NewCaption(QWidget* Parent, const char* Name, const char* Caption, int Top) {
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
    // Without a text the style has nowhere to show the focus.
    ShowFocusFrame(C);
    return C;
}

// The strip beside a field is its label, for screen readers as well.
void LabelWith(QWidget* Field, TCaptionStrip* Caption) {
    Caption->setBuddy(Field);
    Field->setAccessibleName(QString::fromStdString(Caption->Caption()));
}

// The interval of an edit box, or message 206 in the planner's own dialog.
bool TakeInterval(const QLineEdit* Box, int32_t& Interval) {
    const auto Value = IntervalFromText(Box->text().toStdString());
    if (!Value) {
        PendingMessage = 206;
        ShowPendingMessageInPlannerBox();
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

    BirthdayDaysCaption =
        NewCaption(this, "BirthdayDaysCaption", "Интервал проверки дня рождения", 8);
    BirthdayDaysEdit = NewEdit(this, "BirthdayDaysEdit", 8);
    TaskDaysCaption = NewCaption(this, "TaskDaysCaption", "Интервал проверки дел", 37);
    TaskDaysEdit = NewEdit(this, "TaskDaysEdit", 37);
    FlashBirthdayCaption =
        NewCaption(this, "FlashBirthdayCaption", "Анимация картинки дней рождения", 67);
    FlashBirthdayBox = NewCheckBox(this, "FlashBirthdayBox", 67);
    FlashTaskCaption = NewCaption(this, "FlashTaskCaption", "Анимация картинки дел", 97);
    FlashTaskBox = NewCheckBox(this, "FlashTaskBox", 97);
    ShowBirthdayWindowCaption =
        NewCaption(this, "ShowBirthdayWindowCaption", "Отображать картинку дней рождения", 127);
    ShowBirthdayWindowBox = NewCheckBox(this, "ShowBirthdayWindowBox", 127);
    ShowTaskWindowCaption =
        NewCaption(this, "ShowTaskWindowCaption", "Отображать картинку дел", 157);
    ShowTaskWindowBox = NewCheckBox(this, "ShowTaskWindowBox", 157);
    OkButton = NewGreyButton(this, "OkButton", "Ok", 128, 200, ApplyFramedGreyStyle);
    CancelButton = NewGreyButton(this, "CancelButton", "Cancel", 241, 200, ApplyFramedGreyStyle);

    LabelWith(BirthdayDaysEdit, BirthdayDaysCaption);
    LabelWith(TaskDaysEdit, TaskDaysCaption);
    LabelWith(FlashBirthdayBox, FlashBirthdayCaption);
    LabelWith(FlashTaskBox, FlashTaskCaption);
    LabelWith(ShowBirthdayWindowBox, ShowBirthdayWindowCaption);
    LabelWith(ShowTaskWindowBox, ShowTaskWindowCaption);

    QWidget* const Order[] = {
        OkButton,         CancelButton, BirthdayDaysEdit,      TaskDaysEdit,
        FlashBirthdayBox, FlashTaskBox, ShowBirthdayWindowBox, ShowTaskWindowBox};
    for (std::size_t I = 0; I + 1 < std::size(Order); ++I)
        QWidget::setTabOrder(Order[I], Order[I + 1]);

    connect(OkButton, &TGradientButton::clicked, this, &TOptionsDialog::Ok);
    connect(CancelButton, &TGradientButton::clicked, this, &TOptionsDialog::Cancel);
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
    ShowTaskWindowBox->setFocus();
}

void TOptionsDialog::Ok() {
    EditMode = true;
    FlashH = FlashBirthdayBox->isChecked();
    FlashJ = FlashTaskBox->isChecked();
    VisibleH = ShowBirthdayWindowBox->isChecked();
    VisibleJ = ShowTaskWindowBox->isChecked();
    if (!TakeInterval(BirthdayDaysEdit, IntervalH))
        return;
    if (!TakeInterval(TaskDaysEdit, IntervalJ))
        return;
    try {
        SaveIni();
    } catch (const EInOutError& E) {
        // The settings still hold for this run; the old file stays whole.
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::Settings, E.FileName, E.Reason));
    }
    if (OptionsApplied())
        OptionsApplied()();
    accept();
}

void SetOptionsApplied(std::function<void()> Applied) {
    OptionsApplied() = std::move(Applied);
}

void TOptionsDialog::Cancel() {
    reject();
}
