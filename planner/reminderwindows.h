#pragma once
// The two small windows of the reminders: "Напоминание" (a record's own
// lead time and, for a birthday, an unknown year) and "Дополнительно" (the
// look into the next month and year). Laid out as the options dialog:
// caption strips that label their fields, "Ok" and "Cancel".

#include "core/reminders.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class TCaptionStrip;
class TGradientButton;

class TReminderDialog : public QDialog {
    Q_OBJECT

public:
    explicit TReminderDialog(QWidget* Parent);

    // Shows Entry for the record named Name; true with Entry changed when
    // "Ok" took a good value. A lead that is neither empty nor 0..365 is
    // shown as message 206 and keeps the window open.
    bool Ask(const std::string& Name, bool Birthday, TReminder& Entry);

    TCaptionStrip* LeadCaption;
    QLineEdit* LeadEdit; // empty: as in the options
    TCaptionStrip* NoYearCaption;
    QCheckBox* NoYearBox; // birthdays only
    TGradientButton* OkButton;
    TGradientButton* CancelButton;

    void Ok();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TReminder* FEntry = nullptr;
};

class TMoreDialog : public QDialog {
    Q_OBJECT

public:
    explicit TMoreDialog(QWidget* Parent);

    // Shows the option; true with NextPeriod changed on "Ok".
    bool Ask(bool& NextPeriod);

    TCaptionStrip* NextPeriodCaption;
    QCheckBox* NextPeriodBox;
    TGradientButton* OkButton;
    TGradientButton* CancelButton;

protected:
    void showEvent(QShowEvent* Event) override;
};
