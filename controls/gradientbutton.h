#pragma once
// TGradientButton: the self-painted push button of every window. Three looks
// (leave, enter = has the focus, press = shortly after a press), each a
// gradient background, one line of text and a frame. As a plain panel
// (PanelMode pmPanel) it always shows the leave look.
//
// Setters of what is drawn repaint (at the next turn of the event loop). A
// look changed in place through ParamLeave() and the like shows at the next
// paint; on a shown button, use SetParamLeave() and the like.

#include "controls/canvas.h"
#include "controls/colors.h"
#include "controls/gradient.h"
#include "controls/pressdelay.h"

#include <QWidget>
#include <cstdint>
#include <string>

enum TButtonMode { bmLeave, bmEnter, bmPress };
enum TPanelMode { pmPanel, pmButton };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Cursor ids as the windows' layouts name them; CursorShape maps them to Qt.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

Qt::CursorShape CursorShape(TCursor Cursor);

// The appearance of one look.
class TParameters {
public:
    TColor BevelColor() const { return FBevelColor; }
    void SetBevelColor(TColor Value);
    // Frame pen width; 0 draws a one-pixel line.
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    const TGradientColors& Gradient() const { return FGradient; }
    void SetGradient(const TGradientColors& Value) { FGradient = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    const TFont& Font() const { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value);

    bool operator==(const TParameters&) const = default;

private:
    TColor FBevelColor = 0;
    int FBevelWidth = 0;
    TGradientColors FGradient;
    TCursor FCursor = crArrow;
    TFont FFont;
};

class TGradientButton : public QWidget {
    Q_OBJECT

public:
    explicit TGradientButton(QWidget* Parent = nullptr);

    // The text shown; empty shows (and from the first paint on holds) the objectName.
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    // Milliseconds the press look stays.
    std::uint16_t DelayPress() const { return FDelayPress; }
    void SetDelayPress(std::uint16_t Value);
    // 0: the frame is drawn; any other value: no frame.
    std::uint8_t Radius() const { return FRadius; }
    void SetRadius(std::uint8_t Value);
    // Frame width for all three looks; 0: each look's own BevelWidth.
    int CommonBevel() const { return FCommonBevel; }
    void SetCommonBevel(int Value);
    TPanelMode PanelMode() const { return FPanelMode; }
    // pmPanel also switches TabStop off; pmButton leaves TabStop alone.
    void SetPanelMode(TPanelMode Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);

    // The looks are owned; the setters copy.
    TParameters& ParamLeave() { return FParamLeave; }
    TParameters& ParamEnter() { return FParamEnter; }
    TParameters& ParamPress() { return FParamPress; }
    const TParameters& ParamLeave() const { return FParamLeave; }
    const TParameters& ParamEnter() const { return FParamEnter; }
    const TParameters& ParamPress() const { return FParamPress; }
    void SetParamLeave(const TParameters& Value) { SetParam(bmLeave, Value); }
    void SetParamEnter(const TParameters& Value) { SetParam(bmEnter, Value); }
    void SetParamPress(const TParameters& Value) { SetParam(bmPress, Value); }
    void SetParam(TButtonMode Mode, const TParameters& Value);
    TParameters& Param(TButtonMode Mode);
    const TParameters& Param(TButtonMode Mode) const;

    // The look the last paint drew.
    TButtonMode ShownMode() const { return FShownMode; }
    // True while the press look is held on screen.
    bool Pressing() const { return FPressActive; }
    // Where a look's text is drawn.
    QPoint TextPos(TButtonMode AMode) const;
    // A look drawn off-screen, for previews.
    QImage RenderLook(TButtonMode AMode);
    // What assistive technology reads: the accessible name if one is set, else the text shown.
    QString SpokenText() const;
    // A press as the keyboard gives it: the press look, then clicked(). Button mode only.
    void Click();

signals:
    // The left button released over the control, or Enter in button mode.
    void clicked();
    // Any mouse button pressed, before the press feedback.
    void mouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Any key, before the Enter and Space handling; Enter (either key) comes as 13.
    void keyDown(int Key, Qt::KeyboardModifiers Shift);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    TButtonMode LookFor(TButtonMode AMode) const;
    int PenWidthFor(const TParameters& P) const;
    QString ShownText() const;
    // Draws one look at once (a synchronous repaint), in panel mode always bmLeave.
    void MyPaint(TButtonMode AMode);
    // The look's fill, on the control's canvas while it paints.
    void AGrad(const TParameters& APar);
    void DrawLook(TButtonMode AMode);
    void PressFeedback();

    std::string FText;
    int FCommonBevel = 0;
    std::uint16_t FDelayPress = 50;
    TPanelMode FPanelMode = pmButton;
    TParameters FParamEnter;
    TParameters FParamLeave;
    TParameters FParamPress;
    std::uint8_t FRadius = 0;
    TAlignment FAlignment = taCenter;
    bool FTabStop = true;

    TCanvas FCanvas;
    TButtonMode FShownMode = bmLeave;
    TButtonMode FForcedMode = bmLeave;
    bool FForced = false;
    bool FPressActive = false;
    bool FLeftDown = false;
};
