#pragma once
// The repetition chooser of the task list: one-time, every N years (the
// combo box) or every month. Its answer is RepJ and DopJobResult.

#include <QDialog>
#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QRadioButton;
class QTimer;
class TGradientButton;

// The repetition text for the grid: "  Нет", "  Да", or empty when cancelled.
extern std::string RepJ;
// 0 cancelled, 1 one-time, 2 every N years, 3 every month. The close box
// leaves it as it was.
extern uint8_t DopJobResult;

class TRepeatChooser : public QDialog {
    Q_OBJECT

public:
    explicit TRepeatChooser(QWidget* Parent = nullptr);

    QRadioButton* RadioButton1;   // "Одиночное событие"
    QRadioButton* RadioButton2;   // "Повторять c интервалом"
    QComboBox* ComboBox1;         // the years, "1" to "10" or typed
    QLabel* Label1;               // "Годы"
    QRadioButton* RadioButton3;   // "Ежемесячно"
    TGradientButton* VxColorPanel1; // "Ok"
    TGradientButton* VxColorPanel2; // "Cancel"
    QTimer* Timer1;

    void VxColorPanel1Click();
    void VxColorPanel2Click();
    // The years can be typed only while "every N years" is selected.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
};

extern TRepeatChooser* RepeatChooser;
