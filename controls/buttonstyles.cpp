/*
 * Gives TGradientButton its styles. ApplyButtonBase sets what every style shares, then each
 * Apply...Style fills the leave, enter and press parameter sets from one TLook each. NewGreyButton
 * builds a named button with one of these style functions, its text and a 104 by 24 size.
 */
#include "controls/buttonstyles.h"

#include "controls/gradientbutton.h"

namespace {

// One state's colours: three gradient stops, the bevel colour and the font colour.
struct TLook {
    TColor C1, C2, C3;
    TColor Frame;
    TColor FontColor;
};

void SetLook(TParameters& P, const TLook& L, int FrameWidth) {
    P.SetGradient({L.C1, L.C2, L.C3});
    P.SetBevelColor(L.Frame);
    P.SetBevelWidth(FrameWidth);
    P.Font().Color = L.FontColor;
}

// ApplyButtonBase runs first, so the looks set here replace the gradient it kept.
void SetLooks(TGradientButton* B, const TLook& Leave, const TLook& Enter, const TLook& Press,
              int FrameWidth) {
    ApplyButtonBase(B);
    SetLook(B->ParamLeave(), Leave, FrameWidth);
    SetLook(B->ParamEnter(), Enter, FrameWidth);
    SetLook(B->ParamPress(), Press, FrameWidth);
}

} // namespace

void ApplyButtonBase(TGradientButton* Button) {
    Button->SetDelayPress(50);
    Button->SetRadius(0);
    Button->SetCommonBevel(0);
    Button->SetPanelMode(pmButton);
    for (TButtonMode M : {bmLeave, bmEnter, bmPress}) {
        TParameters& P = Button->Param(M);
        // Keeps the first three colours; each style sets its own.
        const auto& C = P.Gradient().Colors;
        // Each state's gradient must already hold at least three colours.
        P.SetGradient({C[0], C[1], C[2]});
        P.SetCursor(crArrow);
        P.Font().Name = "Tahoma";
        P.Font().Height = -11;
        P.Font().Style = 0;
    }
}

void ApplyMainWindowStyle(TGradientButton* Button, int FrameWidth) {
    SetLooks(Button, {clGray, clWhite, clGray, RGBToColor(193, 207, 230), clBlack},
             {clWhite, clGray, clWhite, RGBToColor(215, 169, 85), clBlack},
             {clRed, clGray, clRed, clFuchsia, clBlack}, FrameWidth);
}

void ApplyFramedGreyStyle(TGradientButton* Button) {
    SetLooks(Button, {clGray, clWhite, clGray, clBlue, clBlack},
             {clWhite, clGray, clWhite, clFuchsia, clBlack},
             {clRed, clGray, clRed, clFuchsia, clBlack}, 3);
}

void ApplyFlatGreyStyle(TGradientButton* Button) {
    // Keeps the framed style's colours, then sets each state's bevel width to 0.
    ApplyFramedGreyStyle(Button);
    for (TButtonMode M : {bmLeave, bmEnter, bmPress})
        Button->Param(M).SetBevelWidth(0);
}

void ApplyDialogStyle(TGradientButton* Button) {
    SetLooks(Button, {clWhite, clBlue, clRed, clBlue, clWhite},
             {clRed, clBlue, clWhite, clFuchsia, clWhite},
             {clRed, clGray, clRed, clFuchsia, clBlack}, 0);
}

// Style is any function that takes the button, such as the Apply functions above; Left and Top
// place the button, and Name becomes its object name.
TGradientButton* NewGreyButton(QWidget* Parent, const char* Name, const char* Text, int Left,
                               int Top, void (*Style)(TGradientButton*)) {
    auto* B = new TGradientButton(Parent);
    B->setObjectName(Name);
    Style(B);
    B->SetText(Text);
    B->setGeometry(Left, Top, 104, 24);
    return B;
}
