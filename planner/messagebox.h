#pragma once
// The planner's own message box: a stay-on-top modal window coloured and
// captioned by a style, with a picture, one or more lines of text and up to
// seven buttons. Every input error of the planner's windows goes through
// MessErrNew.

#include "planner/messagelayout.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class TGradientButton;

enum TVxMdResult { mdrNone, mdrOk, mdrYes, mdrNo, mdrCancel, mdrAbort, mdrIgnore, mdrRetry };
enum TVxMdStyle { mdsInformation, mdsConfirmation, mdsWarning, mdsError };
enum TVxMdMode { mdmFunny, mdmVista };
enum TVxMdBtn { mdbOk, mdbYes, mdbNo, mdbCancel, mdbAbort, mdbIgnore, mdbRetry };

// Set of TVxMdBtn: bit n = member n.
using TVxMdButtons = uint32_t;
constexpr TVxMdButtons MdBtn(TVxMdBtn B) {
    return TVxMdButtons(1) << B;
}

class TPlannerMessageBox : public QDialog {
    Q_OBJECT

public:
    explicit TPlannerMessageBox(QWidget* Parent = nullptr);

    QWidget* PaintBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;
    QLabel* Image6 = nullptr;
    QLabel* Image7 = nullptr;
    QLabel* Image8 = nullptr;
    TGradientButton* VxColorPanel1 = nullptr;
    TGradientButton* VxColorPanel2 = nullptr;
    TGradientButton* VxColorPanel3 = nullptr;
    TGradientButton* VxColorPanel4 = nullptr;
    TGradientButton* VxColorPanel5 = nullptr;
    TGradientButton* VxColorPanel6 = nullptr;
    TGradientButton* VxColorPanel7 = nullptr;

    // Text height of Mess in the dialog's font: the height of one line.
    int LineHeight() const;
    int TextWidth(const std::string& Text) const;
    void PaintBox1Paint(QPainter& Painter);

    // Closing without a button click (close box, system menu, Escape)
    // leaves the answer at mdrNone.
    void done(int R) override;

private:
    void FormCreate();
    void Answer(TVxMdResult Result);
};

extern TPlannerMessageBox* PlannerMessageBox;
extern TVxMdResult VxMessageDlgResult;
extern TVxMdMode VxMdMode;

// The seven buttons in placing order: Ok, Yes, No, Cancel, Abort, Retry, Ignore.
extern std::array<TGradientButton*, 7> Btn;
// Image1 .. Image8.
extern std::array<QLabel*, 8> Images;
// A button of the dialog was clicked.
extern bool Flag;
extern int32_t ButW;
extern int32_t ButM;
extern int32_t Margin;
// The text being shown and its lines (ArrString[0] is the first line).
extern std::string Mess;
extern std::vector<std::string> ArrString;
extern int32_t CountString;
// Pixel width of the widest line.
extern int32_t MaxLenString;

// Splits Mess into ArrString and CountString and measures MaxLenString.
void GetInString();
// Sizes the dialog and its paint box to the lines.
void SetSize();

// Creates the dialog window once; the program calls it at start.
void CreatePlannerMessageBox();

// Shows MessageIn modally and returns when the dialog has closed; the answer
// is then in VxMessageDlgResult. Title is used only by the error style.
void VxMessageDlg(const std::string& Title, const std::string& MessageIn, TVxMdStyle Style,
                  TVxMdButtons Buttons);

// Shows the pending numbered message (PendingMessage), if any, and clears it.
void MessErrNew();
