#pragma once
// The options dialog: the two look-ahead intervals and the four switches of
// the picture windows.

#include "controls/colors.h"
#include "core/settings.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class TCaptionStrip;
class TGradientButton;

// An interval as typed: decimal digits only, at most 2147483647.
std::optional<int32_t> IntervalFromText(const std::string& Text);

struct TPlannerData;

class TOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Ok takes the settings into Data and then runs Applied (the event
    // check, the panes and the picture windows).
    TOptionsDialog(TPlannerData& Data, std::function<void()> Applied, QWidget* Parent);

    // Every field as Settings has it.
    void Load(const TSettings& Settings);

    // Each caption strip labels the box on its row.
    TCaptionStrip* BirthdayDaysCaption;
    QLineEdit* BirthdayDaysEdit; // IntervalH
    TCaptionStrip* TaskDaysCaption;
    QLineEdit* TaskDaysEdit; // IntervalJ
    TCaptionStrip* FlashBirthdayCaption;
    QCheckBox* FlashBirthdayBox; // FlashH
    TCaptionStrip* FlashTaskCaption;
    QCheckBox* FlashTaskBox; // FlashJ
    TCaptionStrip* ShowBirthdayWindowCaption;
    QCheckBox* ShowBirthdayWindowBox; // VisibleH
    TCaptionStrip* ShowTaskWindowCaption;
    QCheckBox* ShowTaskWindowBox; // VisibleJ
    TGradientButton* OkButton;
    TGradientButton* CancelButton;

    // Takes both intervals and the four switches, saves them, runs the event
    // check and shows or hides the picture windows to match; from then on the
    // planner stays open when nothing is due. A bad interval is shown as
    // message 206 and keeps the dialog open.
    void Ok();
    void Cancel();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TPlannerData& FData;
    std::function<void()> FApplied;
    QWidget* FFirstField = nullptr; // where the keyboard starts
};
