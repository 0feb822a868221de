/*
 * Paints caption strips and describes them to screen readers. Each paint attaches the strip's own
 * canvas to a new painter and emits painting. It then copies the gradient's colours, fills the
 * background, writes the caption and draws the frame last. The first strip constructed installs an
 * accessibility factory. From then on Qt gives every TCaptionStrip an interface that reports its
 * caption as its name and its buddy field as the field it labels.
 */
#include "controls/captionstrip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

namespace captionstrip {

// The loose colours are packed into a TGradientColors so that the shared fill applies its Count
// rule. The fill always starts at the origin, and after a solid fill it leaves the brush clear.
void AGrad(TCanvas& ACanvas, const TGradColor& GradColor, int GradColorsI, int Width, int Height,
           bool Hor) {
    TGradientColors Gradient;
    Gradient.Colors = GradColor;
    Gradient.Count = GradColorsI;
    Gradient.Horizontal = Hor;
    FillGradientOrSolid(ACanvas, Rect(0, 0, Width, Height), Gradient, true);
}

void DrawGradient(TCanvas& ACanvas, const TRect& Rect, bool Horicontal,
                  std::span<const TColor> Colors) {
    ::DrawGradient(ACanvas, Rect, Horicontal, Colors);
}

} // namespace captionstrip

namespace {
// A screen reader reads the strip as the text it shows (a date, a heading,
// a field's label), not as an empty filler.
class TAccessibleCaptionStrip : public QAccessibleWidget {
public:
    explicit TAccessibleCaptionStrip(TCaptionStrip* Strip)
        : QAccessibleWidget(Strip, QAccessible::StaticText) {}

    QString text(QAccessible::Text T) const override {
        // Only the Name text is replaced; every other kind of text comes from the base class.
        if (T != QAccessible::Name)
            return QAccessibleWidget::text(T);
        const auto* Strip = static_cast<const TCaptionStrip*>(widget());
        // An explicit accessible name wins. Otherwise the caption is read with its surrounding
        // spaces trimmed.
        if (!Strip->accessibleName().isEmpty())
            return Strip->accessibleName();
        return QString::fromStdString(Strip->Caption()).trimmed();
    }

    // The field it labels hears of it through Qt's own buddy lookup; this is
    // the other direction.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override {
        auto Rels = QAccessibleWidget::relations(Match);
        const auto* Strip = static_cast<const TCaptionStrip*>(widget());
        // A Labelled relation is added only when it was asked for and a buddy is set. A buddy
        // without an accessibility interface adds nothing.
        if ((Match & QAccessible::Labelled) && Strip->buddy() != nullptr)
            if (QAccessibleInterface* Field = QAccessible::queryAccessibleInterface(Strip->buddy()))
                Rels.append({Field, QAccessible::Labelled});
        return Rels;
    }
};

QAccessibleInterface* CaptionStripAccessible(const QString& ClassName, QObject* Object) {
    // Qt calls the factory with every object's class name. Returning null for the others leaves
    // them to their default interfaces.
    if (ClassName == QLatin1String("TCaptionStrip") && Object->isWidgetType())
        return new TAccessibleCaptionStrip(static_cast<TCaptionStrip*>(Object));
    return nullptr;
}
} // namespace

TCaptionStrip::TCaptionStrip(QWidget* Parent) : QLabel(Parent) {
    // A function-local static runs the lambda once, so the factory is installed only once however
    // many strips are built.
    static const bool Installed = [] {
        QAccessible::installFactory(CaptionStripAccessible);
        return true;
    }();
    (void)Installed;
    SetGradColors();
    resize(104, 24);
    // Pnt copies the font again at every paint, so a later SetFont still takes effect.
    FCanvas.Font = FFont;
    // The fill covers the whole widget, so Qt need not clear the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TCaptionStrip::SetAligment(TPanelAligment Value) {
    if (FAligment != Value)
        FAligment = Value;
}

void TCaptionStrip::SetCaption(const std::string& Value) {
    // An unchanged value returns early, so no NameChanged event goes out for the same text.
    if (FCaption == Value)
        return;
    FCaption = Value;
    // A reader following the strip (the date) hears the new text.
    if (QAccessible::isActive()) {
        QAccessibleEvent Changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&Changed);
    }
}

void TCaptionStrip::SetGradColors() {
    FGradColor = FGradient.Colors;
}

QPoint TCaptionStrip::CaptionPos() const {
    TCanvas Measure;
    Measure.Font = FFont;
    // An empty caption is measured as the object name, which is what Pnt will write in its place.
    const QString S = FCaption.empty() ? objectName() : QString::fromStdString(FCaption);
    // This centres the text vertically: height 24 with a 13-pixel line gives Y = 5.
    const int Y = (height() - Measure.TextHeight(S)) / 2;
    if (FAligment == paLeft)
        return {FPen.Width + 2, Y};
    return {(width() - Measure.TextWidth(S)) / 2, Y};
}

void TCaptionStrip::Pnt() {
    // The object name is stored into the caption, so from now on Caption() returns it.
    if (FCaption.empty())
        FCaption = objectName().toStdString();
    FCanvas.Font = FFont;
    const QPoint At = CaptionPos();
    // A clear brush stops TextOut from painting a background cell, and it makes the later
    // Rectangle draw only an outline.
    FCanvas.Brush.Style = bsClear;
    FCanvas.TextOut(At.x(), At.y(), QString::fromStdString(FCaption));
    FCanvas.Pen.Width = FPen.Width;
    FCanvas.Pen.Color = FPen.Color;
    FCanvas.Pen.Style = FPen.Style;
    FCanvas.Rectangle(0, 0, width(), height());
}

void TCaptionStrip::paintEvent(QPaintEvent*) {
    // Qt sends no paint to a hidden widget, so the invisible case needs no test.
    TCanvasPaint Paint(FCanvas, this);
    // The signal goes out before SetGradColors, so a gradient that a slot sets is already used in
    // this same paint.
    emit painting();
    SetGradColors();
    captionstrip::AGrad(FCanvas, FGradColor, FGradient.Count, width(), height(),
                        FGradient.Horizontal);
    Pnt();
}

void TCaptionStrip::mousePressEvent(QMouseEvent* Event) {
    // The position is in the strip's own coordinates, rounded to whole pixels.
    const QPoint At = Event->position().toPoint();
    emit mouseDown(Event->button(), Event->modifiers(), At.x(), At.y());
}
