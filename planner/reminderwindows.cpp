/*
 * Builds and runs the two reminder dialogs with shared layout helpers. Each is a fixed-size modal
 * window with caption strips on the left that label the fields, fields in a column to their right,
 * and grey Ok and Cancel buttons. TReminderDialog::Ask points FEntry at the caller's entry for the
 * length of the modal run. Its Ok writes the checked lead, and the no-year flag when shown, back
 * before accepting. TMoreDialog::Ask copies the option in, and back out only on accept. Both
 * dialogs centre over their parent's window on each show.
 */
#include "planner/reminderwindows.h"

#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/focusframe.h"
#include "controls/gradientbutton.h"
#include "lib/messages.h"
#include "planner/maincolor.h"
#include "planner/messagebox.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

constexpr int CaptionWidth = 300;
// Fields start 9 pixels right of the caption strip: 24 + 300 + 9 = 333.
constexpr int FieldLeft = 24 + CaptionWidth + 9;

void SetUpDialog(QDialog* D, const char* Name, const char* Title, int Width, int Height) {
    D->setObjectName(Name);
    D->setWindowTitle(QString::fromUtf8(Title));
    D->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    D->setFixedSize(Width, Height);
    D->setModal(true);
    D->setAutoFillBackground(true);
    SetFormColor(D, MainColor);
}

TCaptionStrip* NewCaption(QWidget* Parent, const char* Name, const char* Caption, int Top) {
    auto* P = new TCaptionStrip(Parent);
    P->setObjectName(Name);
    P->SetCaption(Caption);
    P->setGeometry(24, Top, CaptionWidth, 24);
    P->SetGradient({clGray, clWhite, clGray});
    P->SetAligment(paCenter);
    P->Pen().Color = clBlue;
    P->setFocusPolicy(Qt::NoFocus);
    return P;
}

QCheckBox* NewCheckBox(QWidget* Parent, const char* Name, int Top) {
    auto* C = new QCheckBox(Parent);
    C->setObjectName(Name);
    // 28 to the right of and 3 below a field at the same Top, so x is 361.
    C->setGeometry(FieldLeft + 28, Top + 3, 18, 17);
    ShowFocusFrame(C);
    return C;
}

// The strip is the field's label, for screen readers as well.
void LabelWith(QWidget* Field, TCaptionStrip* Caption) {
    Caption->setBuddy(Field);
    // The accessible name is the caption text at the moment of labelling.
    Field->setAccessibleName(QString::fromStdString(Caption->Caption()));
}

// Over the window that opened it.
void PlaceOverParent(QWidget* D) {
    // Without a parent, the dialog keeps its position.
    if (const QWidget* P = D->parentWidget()) {
        const QRect M = P->window()->frameGeometry();
        // Centres by frame sizes with integer division. A 600-wide parent frame at x 100 and a
        // 446-wide dialog frame give x = 100 + 77 = 177.
        D->move(M.x() + (M.width() - D->frameGeometry().width()) / 2,
                M.y() + (M.height() - D->frameGeometry().height()) / 2);
    }
}

} // namespace

TReminderDialog::TReminderDialog(QWidget* Parent) : QDialog(Parent) {
    SetUpDialog(this, "ReminderDialog", "Напоминание", 440, 112);
    LeadCaption = NewCaption(this, "LeadCaption", "Напоминать за (дней)", 12);
    LeadEdit = new QLineEdit(this);
    LeadEdit->setObjectName("LeadEdit");
    LeadEdit->setGeometry(FieldLeft, 13, 80, 21);
    // Limits typing to 8 characters; Ok checks the value itself through LeadFromText.
    LeadEdit->setMaxLength(8);
    LabelWith(LeadEdit, LeadCaption);
    LeadEdit->setAccessibleDescription(QStringLiteral("пусто: как в опциях"));
    NoYearCaption = NewCaption(this, "NoYearCaption", "Год рождения неизвестен", 42);
    NoYearBox = NewCheckBox(this, "NoYearBox", 42);
    LabelWith(NoYearBox, NoYearCaption);
    OkButton = NewGreyButton(this, "OkButton", "Ok", 112, 76, ApplyFramedGreyStyle);
    CancelButton = NewGreyButton(this, "CancelButton", "Cancel", 225, 76, ApplyFramedGreyStyle);
    QWidget::setTabOrder(LeadEdit, NoYearBox);
    QWidget::setTabOrder(NoYearBox, OkButton);
    QWidget::setTabOrder(OkButton, CancelButton);
    connect(OkButton, &TGradientButton::clicked, this, &TReminderDialog::Ok);
    // Cancel rejects directly, so Entry keeps its values.
    connect(CancelButton, &TGradientButton::clicked, this, &QDialog::reject);
    // Return in the field is "Ok".
    connect(LeadEdit, &QLineEdit::returnPressed, this, &TReminderDialog::Ok);
}

bool TReminderDialog::Ask(const std::string& Name, bool Birthday, TReminder& Entry) {
    FEntry = &Entry;
    setAccessibleDescription(QString::fromStdString(Name));
    // A negative Lead shows as an empty field.
    LeadEdit->setText(Entry.Lead >= 0 ? QString::number(Entry.Lead) : QString());
    NoYearBox->setChecked(Entry.NoYear);
    // For tasks the no-year row is hidden, and Ok then leaves NoYear as it was.
    NoYearCaption->setVisible(Birthday);
    NoYearBox->setVisible(Birthday);
    const bool Taken = ExecModal(this) == QDialog::Accepted;
    // Cleared after the run so an Ok outside Ask does nothing.
    FEntry = nullptr;
    return Taken;
}

void TReminderDialog::Ok() {
    if (FEntry == nullptr)
        return;
    int32_t Lead = -1;
    if (!LeadFromText(LeadEdit->text().toStdString(), Lead)) {
        // Shown through the planner's message box. Focus and selection return to the field so the
        // value can be retyped while the dialog stays open.
        PendingMessage = 206;
        ShowPendingMessageInPlannerBox();
        LeadEdit->setFocus();
        LeadEdit->selectAll();
        return;
    }
    FEntry->Lead = Lead;
    if (NoYearBox->isVisible())
        FEntry->NoYear = NoYearBox->isChecked();
    accept();
}

void TReminderDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    PlaceOverParent(this);
    LeadEdit->setFocus();
    LeadEdit->selectAll();
}

TMoreDialog::TMoreDialog(QWidget* Parent) : QDialog(Parent) {
    SetUpDialog(this, "MoreDialog", "Дополнительно", 440, 82);
    NextPeriodCaption =
        NewCaption(this, "NextPeriodCaption", "Учитывать события следующего месяца и года", 12);
    NextPeriodBox = NewCheckBox(this, "NextPeriodBox", 12);
    LabelWith(NextPeriodBox, NextPeriodCaption);
    OkButton = NewGreyButton(this, "OkButton", "Ok", 112, 46, ApplyFramedGreyStyle);
    CancelButton = NewGreyButton(this, "CancelButton", "Cancel", 225, 46, ApplyFramedGreyStyle);
    QWidget::setTabOrder(NextPeriodBox, OkButton);
    QWidget::setTabOrder(OkButton, CancelButton);
    // Ok accepts directly; Ask reads the box after the run.
    connect(OkButton, &TGradientButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &TGradientButton::clicked, this, &QDialog::reject);
}

bool TMoreDialog::Ask(bool& NextPeriod) {
    NextPeriodBox->setChecked(NextPeriod);
    if (ExecModal(this) != QDialog::Accepted)
        return false;
    NextPeriod = NextPeriodBox->isChecked();
    return true;
}

void TMoreDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    PlaceOverParent(this);
    NextPeriodBox->setFocus();
}
