#pragma once
// The repetition chooser of the task list: one-time, every N years (the
// years box) or every month.

#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QRadioButton;
class QTimer;
class TGradientButton;

enum class TRepeatKind { Once, EveryNYears, Monthly };

struct TRepeatChoice {
    TRepeatKind Kind;
    std::string Years; // the years box's text as it stands, for EveryNYears

    bool operator==(const TRepeatChoice&) const = default;
};

class TRepeatChooser : public QDialog {
    Q_OBJECT

public:
    explicit TRepeatChooser(QWidget* Parent = nullptr);

    // Runs the chooser modally, captioned Name, opened on the row's own
    // repetition Current (so a quick Ok changes nothing); nothing after
    // Cancel or the close box.
    std::optional<TRepeatChoice> ChooseRepeat(const std::string& Name,
                                              const TRepeatChoice& Current);

    QRadioButton* OnceRadio;        // "Одиночное событие"
    QRadioButton* EveryNYearsRadio; // "Повторять c интервалом"
    QComboBox* YearsBox;            // "1" to "10", or typed
    QLabel* YearsLabel;             // "Годы"
    QRadioButton* MonthlyRadio;     // "Ежемесячно"
    TGradientButton* OkButton;
    TGradientButton* CancelButton;
    QTimer* YearsBoxTimer;

    void Ok();
    void Cancel();
    // The years can be typed only while "every N years" is selected.
    void EnableYearsBox();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    std::optional<TRepeatChoice> FAnswer;
};
