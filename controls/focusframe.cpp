/*
 * Adds a focus frame by filtering events. TFocusFrame, a child of Owner, repaints Target when
 * Owner gains or loses focus. For each Target paint, it delivers the event on first and then draws
 * the frame on top. Where is called at every paint, so the rectangle can follow scrolling or a
 * current cell.
 */
#include "controls/focusframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

class TFocusFrame : public QObject {
public:
    TFocusFrame(QWidget* Owner, QWidget* Target, std::function<QRect()> Where)
        : QObject(Owner), FOwner(Owner), FTarget(Target), FWhere(std::move(Where)) {
        // The filter object is a child of Owner, so it is deleted together with Owner.
        Owner->installEventFilter(this);
        if (Target != Owner)
            Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FOwner &&
            (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
            // The QPointer becomes null if Target is deleted, which makes this update skip.
            if (!FTarget.isNull())
                FTarget->update();
            return false;
        }
        // FPainting is set while the event is resent, so that resent delivery passes straight
        // through this filter instead of recursing.
        if (Watched != FTarget || Event->type() != QEvent::Paint || FPainting)
            return false;
        // The widget paints first (through the filters after this one: a
        // scroll area paints its viewport from one), then the frame goes over.
        FPainting = true;
        QCoreApplication::sendEvent(FTarget, Event);
        FPainting = false;
        if (FOwner->hasFocus()) {
            const QRect Frame = FWhere();
            if (!Frame.isEmpty()) {
                QPainter P(FTarget);
                DrawFocusFrame(P, Frame);
            }
        }
        // Returning true stops Qt from delivering this paint event a second time, since it has
        // already been delivered.
        return true;
    }

private:
    QWidget* FOwner;
    QPointer<QWidget> FTarget;
    std::function<QRect()> FWhere;
    bool FPainting = false;
};

} // namespace

void ShowFocusFrame(QWidget* Owner, QWidget* Target, std::function<QRect()> Where) {
    new TFocusFrame(Owner, Target, std::move(Where));
}

void ShowFocusFrame(QWidget* Owner) {
    ShowFocusFrame(Owner, Owner, [Owner] { return Owner->rect(); });
}

void DrawFocusFrame(QPainter& P, const QRect& Frame) {
    P.save();
    P.setRenderHint(QPainter::Antialiasing, false);
    // The cosmetic pen draws the QRect one pixel past its right and bottom, so shrinking it by one
    // keeps the outline inside Frame.
    const QRect R = Frame.adjusted(0, 0, -1, -1);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Qt::black, 0));
    P.drawRect(R);
    // Black goes down first and white dots go over it, so the gaps between the dots show black.
    QPen Dots(Qt::white, 0, Qt::DotLine);
    P.setPen(Dots);
    P.drawRect(R);
    P.restore();
}
