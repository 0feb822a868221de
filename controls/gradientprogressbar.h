#pragma once
// TGradientProgressBar: a framed track partly filled with a colour gradient, with an
// optional centred text. Frame, track and gradient are drawn into an
// off-screen picture that reaches the screen in one copy, so advancing the bar
// quickly does not flicker.

#include "controls/canvas.h"
#include "controls/colors.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>

// The colours of the filled part.
class TProgressBarGradient {
public:
    // Number of colours; outside 1..6 means 1.
    std::uint8_t Colors() const { return FColors; }
    void SetColors(std::uint8_t Value);
    TColor Color1() const { return FColor[0]; }
    TColor Color2() const { return FColor[1]; }
    TColor Color3() const { return FColor[2]; }
    TColor Color4() const { return FColor[3]; }
    TColor Color5() const { return FColor[4]; }
    TColor Color6() const { return FColor[5]; }
    void SetColor1(TColor Value) { SetColor(1, Value); }
    void SetColor2(TColor Value) { SetColor(2, Value); }
    void SetColor3(TColor Value) { SetColor(3, Value); }
    void SetColor4(TColor Value) { SetColor(4, Value); }
    void SetColor5(TColor Value) { SetColor(5, Value); }
    void SetColor6(TColor Value) { SetColor(6, Value); }
    // Index 1..6; others are ignored.
    void SetColor(int Index, TColor Value);
    std::span<const TColor, 6> ColorArray() const { return FColor; }
    // True: colours change from left to right; false: from top to bottom.
    bool Horizont() const { return FHorizont; }
    void SetHorizont(bool Value);

private:
    TColor FColor[6] = {clGray, clWhite, clGray, clGray, clGray, clGray};
    std::uint8_t FColors = 3;
    bool FHorizont = false;
};

class TGradientProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit TGradientProgressBar(QWidget* Parent = nullptr);

    // The position that means "full". 0 draws an empty track.
    std::uint32_t Max() const { return FMax; }
    void SetMax(std::uint32_t Value);
    // A new position not above Max is taken and drawn at once; others are ignored.
    std::uint32_t Position() const { return FPosition; }
    void SetPosition(std::uint32_t AValue);
    // Advances by Add, stopping at Max, and draws.
    void Inc(std::uint32_t Add);

    TProgressBarGradient& Gradient() { return FGradient; }
    const TProgressBarGradient& Gradient() const { return FGradient; }
    void SetGradient(const TProgressBarGradient& Value) { FGradient = Value; }
    // Distance between the control's edge and the track.
    int Margin() const { return FMargin; }
    void SetMargin(int Value) { FMargin = Value; }
    TBrush& BrushBackground() { return FBrushBackground; }
    void SetBrushBackground(const TBrush& Value) { FBrushBackground = Value; }
    TBrush& BrushGradient() { return FBrushGradient; }
    void SetBrushGradient(const TBrush& Value) { FBrushGradient = Value; }
    bool VisibleText() const { return FVisibleText; }
    void SetVisibleText(bool Value);
    // True: the text shown is Position in decimal.
    bool OutTextAsPosition() const { return FOutTextAsPosition; }
    void SetOutTextAsPosition(bool Value);
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont = Value; }

    // Drawn in the middle when VisibleText is set.
    std::string AText;

    // Draws the whole control at once (a synchronous repaint when visible).
    void MyPaint();
    // Width of the filled part of a track of LES pixels.
    static int FilledWidth(std::uint32_t Position, std::uint32_t Max, int LES);
    // The off-screen picture as last drawn.
    const QImage& Picture() const { return BM; }

signals:
    // Runs first in every paint.
    void painting();

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void RenderPicture();
    void AGrad(int X, int Y, int AWidth, int AHeight);
    void DrawGradient(const TRect& Rect, std::span<const TColor> Colors);

    QImage BM;
    TCanvas FBMCanvas;
    TCanvas FCanvas;
    TBrush FBrushBackground{clSilver, bsSolid};
    TBrush FBrushGradient{clWhite, bsSolid};
    TProgressBarGradient FGradient;
    int FMargin = 5;
    std::uint32_t FMax = 100;
    bool FOutTextAsPosition = false;
    std::uint32_t FPosition = 0;
    bool FVisibleText = false;
    TFont FFont;
};
