#pragma once
// TCaptionStrip: a caption strip without input of its own: gradient background,
// one line of caption (centred or left-aligned) and a frame in its own pen.
//
// Setters only store the value; the strip shows changes at its next paint
// (call update()).

#include "controls/canvas.h"
#include "controls/colors.h"
#include "controls/gradient.h"

#include <QLabel>
#include <array>
#include <span>
#include <string>

enum TPanelAligment { paLeft, paCenter };

// Index 1..6 in the windows' terms, stored 0..5.
using TGradColor = std::array<TColor, 6>;

// The strip's own entry points to the shared fill, on a canvas passed in.
namespace captionstrip {
void AGrad(TCanvas& ACanvas, const TGradColor& GradColor, int GradColorsI, int Width, int Height,
           bool Hor);
void DrawGradient(TCanvas& ACanvas, const TRect& Rect, bool Horicontal,
                  std::span<const TColor> Colors);
} // namespace captionstrip

// A label only in name: it paints itself and shows no QLabel text. Being a
// QLabel lets it label a field (setBuddy), as screen readers see labels.
class TCaptionStrip : public QLabel {
    Q_OBJECT

public:
    explicit TCaptionStrip(QWidget* Parent = nullptr);

    TPanelAligment Aligment() const { return FAligment; }
    void SetAligment(TPanelAligment Value);
    // Empty shows (and from the first paint on holds) the objectName.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    const TGradientColors& Gradient() const { return FGradient; }
    void SetGradient(const TGradientColors& Value) { FGradient = Value; }
    // The frame pen; its width also sets the left margin of a left caption.
    TPen& Pen() { return FPen; }
    const TPen& Pen() const { return FPen; }
    void SetPen(const TPen& Value) { FPen = Value; }
    // The caption's font (the windows set face, height, colour and style).
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont = Value; }

    // Copies the gradient's colours into the working colours of the fill.
    void SetGradColors();
    const TGradColor& GradColor() const { return FGradColor; }
    // Where Pnt writes the caption.
    QPoint CaptionPos() const;
    TCanvas& Canvas() { return FCanvas; }

signals:
    // Any mouse button pressed on the strip.
    void mouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Runs first in every paint, with Canvas() attached.
    void painting();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    void Pnt();

    TPanelAligment FAligment = paCenter;
    std::string FCaption;
    TGradientColors FGradient;
    TGradColor FGradColor{};
    TPen FPen{clBlue, 1, psSolid};
    TFont FFont;
    TCanvas FCanvas;
};
