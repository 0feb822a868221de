#pragma once
// The planner's own message box: a stay-on-top modal window coloured and
// captioned by a style, with a picture, one or more lines of text and up to
// seven buttons. Every input error of the planner's windows goes through
// ShowPendingMessageInPlannerBox.

#include "planner/messagelayout.h"

#include <QDialog>
#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class TGradientButton;

enum class TMessageBoxAnswer { None, Ok, Yes, No, Cancel, Abort, Ignore, Retry };
enum class TMessageBoxStyle { Information, Confirmation, Warning, Error };
// Which of the two sets of pictures the box shows.
enum class TMessageBoxPictureSet { Funny, Vista };
enum class TMessageBoxButton { Ok, Yes, No, Cancel, Abort, Ignore, Retry };

// Set of TMessageBoxButton: bit n = member n.
using TMessageBoxButtons = uint32_t;
constexpr TMessageBoxButtons ButtonSet(std::same_as<TMessageBoxButton> auto... Members) {
    return (TMessageBoxButtons(0) | ... | (TMessageBoxButtons(1) << static_cast<int>(Members)));
}

class TPlannerMessageBox : public QDialog {
    Q_OBJECT

public:
    explicit TPlannerMessageBox(QWidget* Parent = nullptr);

    static constexpr int ButtonWidth = 120;
    static constexpr int ButtonGap = 8;
    static constexpr int TextMargin = 20;

    QWidget* TextArea = nullptr;
    QLabel* InformationPicture = nullptr;
    QLabel* ConfirmationPicture = nullptr;
    QLabel* WarningPicture = nullptr;
    QLabel* ErrorPicture = nullptr;
    QLabel* VistaInformationPicture = nullptr;
    QLabel* VistaConfirmationPicture = nullptr;
    QLabel* VistaWarningPicture = nullptr;
    QLabel* VistaErrorPicture = nullptr;
    TGradientButton* OkButton = nullptr;
    TGradientButton* YesButton = nullptr;
    TGradientButton* NoButton = nullptr;
    TGradientButton* CancelButton = nullptr;
    TGradientButton* AbortButton = nullptr;
    TGradientButton* RetryButton = nullptr;
    TGradientButton* IgnoreButton = nullptr;

    // The seven buttons in placing order: Ok, Yes, No, Cancel, Abort, Retry, Ignore.
    std::array<TGradientButton*, 7> Buttons{};
    // The funny set, then the vista set, each in style order.
    std::array<QLabel*, 8> Pictures{};

    // Shows Text modally and returns the answer once the box has closed.
    // Title is used only by the error style.
    TMessageBoxAnswer Ask(const std::string& Title, const std::string& Text, TMessageBoxStyle Style,
                          TMessageBoxButtons Shown);

    // Takes Text, splits it into lines and measures the widest.
    void SetText(const std::string& Text);
    // Sizes the box and its text area to the lines, without buttons.
    void FitToText();

    const std::string& Text() const { return FText; }
    // The lines of Text, the first at the top; never empty once a text is set.
    const std::vector<std::string>& Lines() const { return FLines; }
    // Pixel width of the widest line.
    int WidestLine() const { return FWidestLine; }
    // A button was clicked since the box was last shown.
    bool Answered() const { return FAnswered; }
    TMessageBoxAnswer Answer() const { return FAnswer; }

    // Text height in the box's font: the height of one line.
    int LineHeight() const;
    int TextWidth(const std::string& Text) const;
    void PaintText(QPainter& Painter);

    // Closing without a button click (close box, system menu, Escape)
    // answers None.
    void done(int R) override;

private:
    void CloseWith(TMessageBoxAnswer Answer);

    std::string FText;
    std::vector<std::string> FLines;
    int FWidestLine = 0;
    bool FAnswered = false;
    TMessageBoxAnswer FAnswer = TMessageBoxAnswer::None;
};

// The one box, made on first use so a start that shows no message never builds it.
TPlannerMessageBox* PlannerMessageBox();
// Which pictures the box shows; the funny set until the planner chooses.
TMessageBoxPictureSet MessageBoxPictureSet();
void SetMessageBoxPictureSet(TMessageBoxPictureSet Set);

// Shows Text in the planner's box (created on first use) and returns the answer.
TMessageBoxAnswer ShowPlannerMessageBox(const std::string& Title, const std::string& Text,
                                        TMessageBoxStyle Style, TMessageBoxButtons Shown);

// Shows the pending numbered message (PendingMessage), if any, as an error
// with the number in the caption, and clears it.
void ShowPendingMessageInPlannerBox();
