#include "planner/optionsdialog.h"

#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/focusframe.h"
#include "controls/gradientbutton.h"
#include "core/fileerror.h"
#include "core/safefile.h"
#include "core/startup.h"
#include "lib/messages.h"
#include "lib/shortstring.h"
#include "planner/maincolor.h"
#include "planner/messagebox.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>

namespace {

// The dialog's rows, top to bottom: a caption strip and the field that
// holds one setting. A number is an edit box, a flag a check box.
struct TOptionRow {
    const char* Caption;
    const char* CaptionName;
    const char* FieldName;
    int Top;
    TSettingField Setting;
};

const TOptionRow OptionRows[] = {
    {"Интервал проверки дня рождения", "BirthdayDaysCaption", "BirthdayDaysEdit", 8,
     &TSettings::IntervalH},
    {"Интервал проверки дел", "TaskDaysCaption", "TaskDaysEdit", 37, &TSettings::IntervalJ},
    {"Анимация картинки дней рождения", "FlashBirthdayCaption", "FlashBirthdayBox", 67,
     &TSettings::FlashH},
    {"Анимация картинки дел", "FlashTaskCaption", "FlashTaskBox", 97, &TSettings::FlashJ},
    {"Отображать картинку дней рождения", "ShowBirthdayWindowCaption", "ShowBirthdayWindowBox", 127,
     &TSettings::VisibleH},
    {"Отображать картинку дел", "ShowTaskWindowCaption", "ShowTaskWindowBox", 157,
     &TSettings::VisibleJ},
};

using TNumber = int32_t TSettings::*;
using TFlag = bool TSettings::*;

TCaptionStrip* NewCaption(QWidget* Parent, const char* Name, const char* Caption, int Top) {
    auto* P = new TCaptionStrip(Parent);
    P->setObjectName(Name);
    P->SetCaption(Caption);
    P->setGeometry(24, Top, 232, 24);
    P->SetGradient({clGray, clWhite, clGray});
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
bool TakeInterval(QLineEdit* Box, int32_t& Interval) {
    const auto Value = IntervalFromText(Box->text().toStdString());
    if (!Value) {
        PendingMessage = 206;
        ShowPendingMessageInPlannerBox();
        // Back on the field to mend, which a reader then hears.
        Box->setFocus();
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

TOptionsDialog::TOptionsDialog(TPlannerData& Data, std::function<void()> Applied, QWidget* Parent)
    : QDialog(Parent), FData(Data), FApplied(std::move(Applied)) {
    setObjectName("OptionsDialog");
    setWindowTitle(QStringLiteral("Опции"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(371, 238);
    setModal(true);
    setAutoFillBackground(true);

    std::vector<QWidget*> Order;
    for (const TOptionRow& Row : OptionRows) {
        auto* Caption = NewCaption(this, Row.CaptionName, Row.Caption, Row.Top);
        QWidget* Field = nullptr;
        if (std::holds_alternative<TNumber>(Row.Setting))
            Field = NewEdit(this, Row.FieldName, Row.Top);
        else
            Field = NewCheckBox(this, Row.FieldName, Row.Top);
        LabelWith(Field, Caption);
        if (FFirstField == nullptr)
            FFirstField = Field;
        Order.push_back(Field);
    }
    OkButton = NewGreyButton(this, "OkButton", "Ok", 128, 200, ApplyFramedGreyStyle);
    CancelButton = NewGreyButton(this, "CancelButton", "Cancel", 241, 200, ApplyFramedGreyStyle);
    Order.insert(Order.begin(), {OkButton, CancelButton});
    for (std::size_t I = 0; I + 1 < Order.size(); ++I)
        QWidget::setTabOrder(Order[I], Order[I + 1]);
    // The rows under their names, for the code and tests that reach them.
    const auto Caption = [this](const char* Name) { return findChild<TCaptionStrip*>(Name); };
    const auto Edit = [this](const char* Name) { return findChild<QLineEdit*>(Name); };
    const auto Box = [this](const char* Name) { return findChild<QCheckBox*>(Name); };
    BirthdayDaysCaption = Caption("BirthdayDaysCaption");
    BirthdayDaysEdit = Edit("BirthdayDaysEdit");
    TaskDaysCaption = Caption("TaskDaysCaption");
    TaskDaysEdit = Edit("TaskDaysEdit");
    FlashBirthdayCaption = Caption("FlashBirthdayCaption");
    FlashBirthdayBox = Box("FlashBirthdayBox");
    FlashTaskCaption = Caption("FlashTaskCaption");
    FlashTaskBox = Box("FlashTaskBox");
    ShowBirthdayWindowCaption = Caption("ShowBirthdayWindowCaption");
    ShowBirthdayWindowBox = Box("ShowBirthdayWindowBox");
    ShowTaskWindowCaption = Caption("ShowTaskWindowCaption");
    ShowTaskWindowBox = Box("ShowTaskWindowBox");

    connect(OkButton, &TGradientButton::clicked, this, &TOptionsDialog::Ok);
    connect(CancelButton, &TGradientButton::clicked, this, &TOptionsDialog::Cancel);
    SetFormColor(this, MainColor);
}

void TOptionsDialog::Load(const TSettings& Settings) {
    for (const TOptionRow& Row : OptionRows) {
        if (const auto* Number = std::get_if<TNumber>(&Row.Setting))
            findChild<QLineEdit*>(Row.FieldName)->setText(QString::number(Settings.**Number));
        else
            findChild<QCheckBox*>(Row.FieldName)
                ->setChecked(Settings.*std::get<TFlag>(Row.Setting));
    }
}

void TOptionsDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Over the main window, which owns the dialog.
    if (const QWidget* MainWindow = parentWidget()) {
        const QRect M = MainWindow->frameGeometry();
        move(M.x() + (M.width() - frameGeometry().width()) / 2,
             M.y() + (M.height() - frameGeometry().height()) / 2);
    }
    // The keyboard starts on the first field, where a reader starts too.
    FFirstField->setFocus();
}

void TOptionsDialog::Ok() {
    FData.EditMode = true;
    TSettings& S = FData.Settings;
    // The switches take effect first; a bad number then stops the rest.
    for (const TOptionRow& Row : OptionRows)
        if (const auto* Flag = std::get_if<TFlag>(&Row.Setting))
            S.** Flag = findChild<QCheckBox*>(Row.FieldName)->isChecked();
    for (const TOptionRow& Row : OptionRows)
        if (const auto* Number = std::get_if<TNumber>(&Row.Setting))
            if (!TakeInterval(findChild<QLineEdit*>(Row.FieldName), S.**Number))
                return;
    try {
        SaveIni(FData.Folder.Paths.NameIni, S);
    } catch (const EInOutError& E) {
        // The settings still hold for this run; the old file stays whole.
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::Settings, E.FileName, E.Reason));
    }
    if (FApplied)
        FApplied();
    accept();
}

void TOptionsDialog::Cancel() {
    reject();
}
