#include "planner/helptitleframe.h"

#include "controls/colors.h"
#include "platform/windowservices.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

THelpTitleFrame* HelpTitleFrame = nullptr;

THelpTitleFrame::THelpTitleFrame(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName("HelpTitleFrame");
    // Showing the frame must not take the focus from the help window's list:
    // the list hides the frame when it loses the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(HelpTitleFrameDesignWidth, HelpTitleFrameDesignHeight);
    SetFormColor(this, 0x35FFFF);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->move(8, 2);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Above the label, so that it takes the clicks over the whole frame.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(1, 1, HelpTitleFrameDesignWidth, HelpTitleFrameDesignHeight - 1);
    Bevel1->installEventFilter(this);
}

void THelpTitleFrame::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // Anchored left, top and right.
    Bevel1->setGeometry(1, 1, width(), HelpTitleFrameDesignHeight - 1);
}

bool THelpTitleFrame::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Bevel1 && Event->type() == QEvent::MouseButtonPress) {
        Bevel1MouseDown();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void THelpTitleFrame::Bevel1MouseDown() {
    if (OnOpen)
        OnOpen();
}
