#pragma once
// The recurring button appearances of the windows. Each sets the looks, the
// press delay, Radius, CommonBevel and button mode; size, position, text and
// tab order stay with the caller.

class QWidget;
class TGradientButton;

// Common base of all styles: DelayPress 50, Radius 0, CommonBevel 0, button
// mode; in every look three colours (4 to 6 grey), vertical gradient, arrow
// cursor and Tahoma of height -11.
void ApplyButtonBase(TGradientButton* Button);

// Main window: grey-white-grey with frame R 193 G 207 B 230; enter
// white-grey-white with frame R 215 G 169 B 85; press red-grey-red with a
// fuchsia frame; black font; frame width 3 (FrameWidth 0 for the frameless
// variant).
void ApplyMainWindowStyle(TGradientButton* Button, int FrameWidth = 3);

// Grey looks with black font: blue frame, fuchsia frame on enter and press;
// frame width 3.
void ApplyFramedGreyStyle(TGradientButton* Button);

// The framed grey style with frame width 0.
void ApplyFlatGreyStyle(TGradientButton* Button);

// Message dialog: white-blue-red with white font and blue frame; enter
// red-blue-white with white font and fuchsia frame; press red-grey-red with
// black font and fuchsia frame; frame width 0.
void ApplyDialogStyle(TGradientButton* Button);

// A grey button of the dialogs, 104 x 24 at Left, Top, in Style
// (ApplyFramedGreyStyle or ApplyFlatGreyStyle).
TGradientButton* NewGreyButton(QWidget* Parent, const char* Name, const char* Text, int Left,
                               int Top, void (*Style)(TGradientButton*));
