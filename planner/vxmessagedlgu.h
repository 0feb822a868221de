#pragma once
// The planner's own message box: a stay-on-top modal window coloured and
// captioned by a style, with a picture, one or more lines of text and up to
// seven buttons. Every input error of the planner's windows goes through
// MessErrNew.

#include <cstdint>
#include <string>

enum TVxMdResult { mdrNone, mdrOk, mdrYes, mdrNo, mdrCancel, mdrAbort, mdrIgnore, mdrRetry };
enum TVxMdStyle { mdsInformation, mdsConfirmation, mdsWarning, mdsError };
enum TVxMdMode { mdmFunny, mdmVista };
enum TVxMdBtn { mdbOk, mdbYes, mdbNo, mdbCancel, mdbAbort, mdbIgnore, mdbRetry };

// Set of TVxMdBtn: bit n = member n.
using TVxMdButtons = uint32_t;
constexpr TVxMdButtons MdBtn(TVxMdBtn B) { return TVxMdButtons(1) << B; }

class TVxMessageDlgF;

extern TVxMessageDlgF* VxMessageDlgF;
extern TVxMdResult VxMessageDlgResult;
extern TVxMdMode VxMdMode;

// Creates the dialog window once; the program calls it at start.
void CreateVxMessageDlgF();

// Shows MessageIn modally and returns when the dialog has closed; the answer
// is then in VxMessageDlgResult. Title is used only by the error style.
void VxMessageDlg(const std::string& Title, const std::string& MessageIn, TVxMdStyle Style,
                  TVxMdButtons Buttons);

// Shows the pending numbered message (FErr), if any, and clears it.
void MessErrNew();
