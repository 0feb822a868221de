#pragma once
// The options dialog: the two look-ahead intervals and the four switches of
// the picture windows.

#include "controls/colors.h"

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

// What Ok does once the settings are taken and saved: the event check, the
// panes and the picture windows. The main window installs it when it is
// created.
void SetOptionsApplied(std::function<void()> Applied);

class TOptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsDialog(QWidget* Parent = nullptr);

    TCaptionStrip* PanelPB1;
    QLineEdit* Edit1;
    TCaptionStrip* PanelPB2;
    QLineEdit* Edit2;
    TCaptionStrip* PanelPB3;
    QCheckBox* CheckBox1;
    TCaptionStrip* PanelPB4;
    QCheckBox* CheckBox2;
    TCaptionStrip* PanelPB6;
    QCheckBox* CheckBox3;
    TCaptionStrip* PanelPB5;
    QCheckBox* CheckBox4;
    TGradientButton* VxColorPanel1; // Ok
    TGradientButton* VxColorPanel2; // Cancel

    void FormCreate();
    void VxColorPanel1Click();
    void VxColorPanel2Click();

protected:
    void showEvent(QShowEvent* Event) override;
};

extern TOptionsDialog* OptionsDialog;
