/*
 * Implements a button drawn with gradients, with three looks (leave, enter, press), each held in
 * its own TParameters. paintEvent chooses the look from focus, a forced mode or an active press,
 * and draws it on a canvas that is attached for that paint. Moving the pointer onto an enabled
 * button gives it focus, so hovering and keyboard focus both show the enter look. Pressing in
 * button mode runs PressFeedback: an immediate press-look repaint, a Delay, then an immediate
 * enter-look repaint. An accessibility factory, installed once, presents the button to screen
 * readers.
 */
#include "controls/gradientbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

Qt::CursorShape CursorShape(TCursor Cursor) {
    switch (Cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        // crArrow and any cursor not listed become the arrow.
        return Qt::ArrowCursor;
    }
}

// TParameters ------------------------------------------------------------

void TParameters::SetBevelColor(TColor Value) {
    // These setters only store the value; the button repaints through SetParam or at its next
    // paint.
    if (FBevelColor != Value)
        FBevelColor = Value;
}

void TParameters::SetBevelWidth(int Value) {
    if (FBevelWidth != Value)
        FBevelWidth = Value;
}

void TParameters::SetCursor(TCursor Value) {
    if (FCursor != Value)
        FCursor = Value;
}

void TParameters::SetFont(const TFont& Value) {
    if (!(FFont == Value))
        FFont = Value;
}

// TGradientButton ----------------------------------------------------------

namespace {
// Screen readers see a push button (a plain text panel in panel mode) named
// by its caption, with the press action a real button offers.
class TAccessibleGradientButton : public QAccessibleWidget {
public:
    explicit TAccessibleGradientButton(TGradientButton* Button)
        : QAccessibleWidget(Button, QAccessible::Button) {}

    TGradientButton* Button() const { return static_cast<TGradientButton*>(widget()); }
    // Panel mode is reported as static text with no press action.
    bool IsButton() const { return Button()->PanelMode() == pmButton; }

    QAccessible::Role role() const override {
        return IsButton() ? QAccessible::Button : QAccessible::StaticText;
    }

    QString text(QAccessible::Text T) const override {
        if (T == QAccessible::Name)
            return Button()->SpokenText();
        return QAccessibleWidget::text(T);
    }

    QStringList actionNames() const override {
        QStringList Names = QAccessibleWidget::actionNames();
        // The press action is listed first, and only while the button can be pressed.
        if (IsButton() && Button()->isEnabled())
            Names.prepend(pressAction());
        return Names;
    }

    void doAction(const QString& Name) override {
        if (Name != pressAction()) {
            QAccessibleWidget::doAction(Name);
            return;
        }
        if (!IsButton() || !Button()->isEnabled())
            return;
        // Later, so that a dialog the press opens does not hold the caller's reply.
        QPointer<TGradientButton> B = Button();
        QMetaObject::invokeMethod(
            B,
            [B] {
                if (B)
                    B->Click();
            },
            Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& Name) const override {
        // Space is the key that keyPressEvent treats as a press.
        if (Name == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(Name);
    }
};

QAccessibleInterface* GradientButtonAccessible(const QString& ClassName, QObject* Object) {
    if (ClassName == QLatin1String("TGradientButton") && Object->isWidgetType())
        return new TAccessibleGradientButton(static_cast<TGradientButton*>(Object));
    return nullptr;
}

void SetLook(TParameters& P, TColor Bevel, TColor C1, TColor C2, TColor C3) {
    P.SetBevelColor(Bevel);
    // Each look gets a three-colour gradient, so Count is 3.
    P.SetGradient({C1, C2, C3});
}
} // namespace

TGradientButton::TGradientButton(QWidget* Parent) : QWidget(Parent) {
    resize(104, 24);
    SetLook(FParamLeave, clBlue, clGray, clWhite, clGray);
    SetLook(FParamEnter, clFuchsia, clWhite, clGray, clWhite);
    SetLook(FParamPress, clFuchsia, clRed, clGray, clRed);
    // The gradient fill covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetTabStop(true);
    setCursor(CursorShape(crArrow));
    // A function-local static installs the factory once for all buttons.
    static const bool Installed = [] {
        QAccessible::installFactory(GradientButtonAccessible);
        return true;
    }();
    (void)Installed;
}

QString TGradientButton::SpokenText() const {
    return accessibleName().isEmpty() ? ShownText() : accessibleName();
}

void TGradientButton::Click() {
    // Panels and disabled buttons ignore Click. Otherwise clicked is emitted right after the
    // feedback, with no release step.
    if (FPanelMode != pmButton || !isEnabled())
        return;
    PressFeedback();
    emit clicked();
}

void TGradientButton::SetText(const std::string& Value) {
    if (FText == Value)
        return;
    FText = Value;
    update();
}

void TGradientButton::SetDelayPress(std::uint16_t Value) {
    if (FDelayPress != Value)
        FDelayPress = Value;
}

void TGradientButton::SetRadius(std::uint8_t Value) {
    if (FRadius == Value)
        return;
    FRadius = Value;
    update();
}

void TGradientButton::SetCommonBevel(int Value) {
    if (FCommonBevel == Value)
        return;
    FCommonBevel = Value;
    update();
}

void TGradientButton::SetPanelMode(TPanelMode Value) {
    if (FPanelMode == Value)
        return;
    // Switching to panel mode drops the tab stop, and switching back does not restore it.
    if (Value == pmPanel)
        SetTabStop(false);
    FPanelMode = Value;
    update();
}

void TGradientButton::SetAlignment(TAlignment Value) {
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    update();
}

void TGradientButton::SetTabStop(bool Value) {
    FTabStop = Value;
    // Without a tab stop the control is still focused by the pointer (setFocus).
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
}

TParameters& TGradientButton::Param(TButtonMode Mode) {
    // Any mode other than enter or press gives the leave look.
    return Mode == bmEnter ? FParamEnter : Mode == bmPress ? FParamPress : FParamLeave;
}

const TParameters& TGradientButton::Param(TButtonMode Mode) const {
    return Mode == bmEnter ? FParamEnter : Mode == bmPress ? FParamPress : FParamLeave;
}

void TGradientButton::SetParam(TButtonMode Mode, const TParameters& Value) {
    TParameters& Look = Param(Mode);
    // Assigning an equal look causes no repaint.
    if (Look == Value)
        return;
    Look = Value;
    update();
}

TButtonMode TGradientButton::LookFor(TButtonMode AMode) const {
    // A panel always shows its leave look, whatever mode is asked for.
    return FPanelMode == pmButton ? AMode : bmLeave;
}

int TGradientButton::PenWidthFor(const TParameters& P) const {
    // A non-zero CommonBevel overrides every look's own bevel width.
    return FCommonBevel != 0 ? FCommonBevel : P.BevelWidth();
}

QString TGradientButton::ShownText() const {
    return FText.empty() ? objectName() : QString::fromStdString(FText);
}

QPoint TGradientButton::TextPos(TButtonMode AMode) const {
    const TParameters& P = Param(LookFor(AMode));
    TCanvas Measure;
    Measure.Font = P.Font();
    const QString S = ShownText();
    // HW is half the pen width but at least 1, so widths 0 to 3 all put left text at x = 2.
    int HW = PenWidthFor(P) / 2;
    if (HW == 0)
        HW = 1;
    const int Tw = Measure.TextWidth(S);
    const int Y = (height() - Measure.TextHeight(S)) / 2;
    int X = 0;
    switch (FAlignment) {
    case taLeftJustify:
        X = HW + 1;
        break;
    case taRightJustify:
        // For example, width 104, text width 40 and HW 1 give X = 62.
        X = width() - Tw - HW - 1;
        break;
    case taCenter:
        X = (width() - Tw) / 2;
        break;
    }
    return {X, Y};
}

void TGradientButton::AGrad(const TParameters& APar) {
    FillGradientOrSolid(FCanvas, Rect(0, 0, width(), height()), APar.Gradient(), true);
}

void TGradientButton::DrawLook(TButtonMode AMode) {
    if (FText.empty())
        FText = objectName().toStdString();
    const TButtonMode Look = LookFor(AMode);
    // FShownMode records which look was actually drawn, after the panel rule is applied.
    FShownMode = Look;
    const TParameters& P = Param(Look);
    AGrad(P);
    FCanvas.Font = P.Font();
    FCanvas.Pen.Color = P.BevelColor();
    const Qt::CursorShape Shape = CursorShape(P.Cursor());
    // The cursor is set only when its shape changes.
    if (cursor().shape() != Shape)
        setCursor(Shape);
    FCanvas.Pen.Width = PenWidthFor(P);
    const QPoint At = TextPos(Look);
    FCanvas.Brush.Style = bsClear;
    // Only the canvas copy turns grey. The look's own font is copied in again at the next paint.
    if (!isEnabled())
        FCanvas.Font.Color = clGray;
    FCanvas.TextOut(At.x(), At.y(), QString::fromStdString(FText));
    // The frame is drawn only when the radius is 0; any other radius leaves the button without a
    // frame.
    if (FRadius == 0)
        FCanvas.Rectangle(0, 0, width(), height());
}

void TGradientButton::paintEvent(QPaintEvent*) {
    // Focus decides the basic look. A forced mode overrides an active press.
    TButtonMode Mode = hasFocus() ? bmEnter : bmLeave;
    if (FForced)
        Mode = FForcedMode;
    else if (FPressActive)
        Mode = bmPress;
    TCanvasPaint Paint(FCanvas, this);
    DrawLook(Mode);
}

void TGradientButton::MyPaint(TButtonMode AMode) {
    FForced = true;
    FForcedMode = AMode;
    // The press feedback busy-waits right after this, so the look must reach
    // the screen now, not at the next turn of the event loop.
    repaint();
    // repaint() paints at once, so FForced applies only to that one paint.
    FForced = false;
}

QImage TGradientButton::RenderLook(TButtonMode AMode) {
    QImage Picture(size(), QImage::Format_RGB32);
    // The image is filled black before render draws the look into it through paintEvent.
    Picture.fill(Qt::black);
    const TButtonMode Before = FShownMode;
    FForced = true;
    FForcedMode = AMode;
    render(&Picture);
    FForced = false;
    // FShownMode is restored so that rendering an image does not change the record of what the
    // screen shows.
    FShownMode = Before;
    return Picture;
}

void TGradientButton::PressFeedback() {
    FPressActive = true;
    MyPaint(bmPress);
    // The delay runs between two immediate repaints, so the press look stays on screen for its
    // whole length.
    Delay(FDelayPress);
    FPressActive = false;
    // Afterwards the enter look is forced, whatever the focus.
    MyPaint(bmEnter);
}

void TGradientButton::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        FLeftDown = true;
    const QPoint At = Event->position().toPoint();
    emit mouseDown(Event->button(), Event->modifiers(), At.x(), At.y());
    // Any mouse button shows the press feedback in button mode. Only a left release inside the
    // button emits clicked.
    if (FPanelMode == pmButton)
        PressFeedback();
}

void TGradientButton::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton || !FLeftDown)
        return;
    FLeftDown = false;
    // A release outside the button, after the pointer has been dragged off, emits nothing.
    if (rect().contains(Event->position().toPoint()))
        emit clicked();
}

void TGradientButton::enterEvent(QEnterEvent* Event) {
    QWidget::enterEvent(Event);
    // Gaining focus here makes focusInEvent paint the enter look. A disabled button does not take
    // focus.
    if (isEnabled())
        setFocus(Qt::MouseFocusReason);
}

void TGradientButton::leaveEvent(QEvent* Event) {
    QWidget::leaveEvent(Event);
}

void TGradientButton::keyPressEvent(QKeyEvent* Event) {
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    // Space presses as on any other push button; a held key presses once.
    const bool Space = Event->key() == Qt::Key_Space && Event->modifiers() == Qt::NoModifier &&
                       !Event->isAutoRepeat();
    // Return and Enter are both reported as 13; every other key is reported as its Qt key code.
    emit keyDown(Enter ? 13 : Event->key(), Event->modifiers());
    // Return and Enter press even with modifiers held, but Space presses only when no modifier is
    // held.
    if (!(Enter || Space) || FPanelMode != pmButton) {
        // Escape and the like belong to the window (e.g. a dialog's cancel).
        Event->ignore();
        return;
    }
    Event->accept();
    PressFeedback();
    emit clicked();
}

void TGradientButton::focusInEvent(QFocusEvent*) {
    // A focus change repaints at once in a forced look, rather than waiting for the event loop.
    MyPaint(bmEnter);
}

void TGradientButton::focusOutEvent(QFocusEvent*) {
    MyPaint(bmLeave);
}

void TGradientButton::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // A change in enabled state repaints the button so the text colour follows the state.
    if (Event->type() == QEvent::EnabledChange)
        update();
}
