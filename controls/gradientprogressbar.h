#pragma once
// TGradientProgressBar: a framed track partly filled with a colour gradient, with an
// optional centred text. Frame, track and gradient are drawn into an
// off-screen picture that reaches the screen in one copy, so advancing the bar
// quickly does not flicker.

#include "controls/canvas.h"
#include "controls/colors.h"
#include "controls/gradient.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>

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

    // The colours of the filled part.
    const TGradientColors& Gradient() const { return FGradient; }
    void SetGradient(const TGradientColors& Value) { FGradient = Value; }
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
    TGradientColors FGradient;
    int FMargin = 5;
    std::uint32_t FMax = 100;
    bool FOutTextAsPosition = false;
    std::uint32_t FPosition = 0;
    bool FVisibleText = false;
    TFont FFont;
};
