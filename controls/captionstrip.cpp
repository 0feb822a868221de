#include "controls/captionstrip.h"

#include <QMouseEvent>

namespace panelpb {

void AGrad(TCanvas& ACanvas, const TGradColor& GradColor, int GradColorsI, int Width, int Height,
           bool Hor) {
    FillGradientOrSolid(ACanvas, Rect(0, 0, Width, Height), Hor, GradColor, GradColorsI, true);
}

void DrawGradient(TCanvas& ACanvas, const TRect& Rect, bool Horicontal,
                  std::span<const TColor> Colors) {
    ::DrawGradient(ACanvas, Rect, Horicontal, Colors);
}

} // namespace panelpb

TPanelPB::TPanelPB(QWidget* Parent) : QWidget(Parent) {
    SetGradColors();
    resize(104, 24);
    FCanvas.Font = FFont;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TPanelPB::SetAligment(TPanelAligment Value) {
    if (FAligment != Value)
        FAligment = Value;
}

void TPanelPB::SetCaption(const std::string& Value) {
    if (FCaption != Value)
        FCaption = Value;
}

void TPanelPB::SetColorGrad(int Index, TColor Value) {
    if (Index >= 1 && Index <= 6 && FColorGrad[Index - 1] != Value)
        FColorGrad[Index - 1] = Value;
}

void TPanelPB::SetGradHor(bool Value) {
    if (FGradHor != Value)
        FGradHor = Value;
}

void TPanelPB::SetGradColors() {
    FGradColor = FColorGrad;
}

QPoint TPanelPB::CaptionPos() const {
    TCanvas Measure;
    Measure.Font = FFont;
    const QString S = FCaption.empty() ? objectName() : QString::fromStdString(FCaption);
    const int Y = (height() - Measure.TextHeight(S)) / 2;
    if (FAligment == paLeft)
        return {FPen.Width + 2, Y};
    return {(width() - Measure.TextWidth(S)) / 2, Y};
}

void TPanelPB::Pnt() {
    if (FCaption.empty())
        FCaption = objectName().toStdString();
    FCanvas.Font = FFont;
    const QPoint At = CaptionPos();
    FCanvas.Brush.Style = bsClear;
    FCanvas.TextOut(At.x(), At.y(), QString::fromStdString(FCaption));
    FCanvas.Pen.Width = FPen.Width;
    FCanvas.Pen.Color = FPen.Color;
    FCanvas.Pen.Style = FPen.Style;
    FCanvas.Rectangle(0, 0, width(), height());
}

void TPanelPB::paintEvent(QPaintEvent*) {
    // Qt sends no paint to a hidden widget, so the invisible case needs no test.
    TCanvasPaint Paint(FCanvas, this);
    emit painting();
    SetGradColors();
    panelpb::AGrad(FCanvas, FGradColor, FColors, width(), height(), FGradHor);
    Pnt();
}

void TPanelPB::mousePressEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    emit mouseDown(Event->button(), Event->modifiers(), At.x(), At.y());
}
