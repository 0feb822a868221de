#include "planner/helptitleframe.h"

#include "controls/colors.h"
#include "platform/windowservices.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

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

    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName("TitleLabel");
    TitleLabel->move(8, 2);
    TitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Above the label, so that it takes the clicks over the whole frame.
    Border = new QFrame(this);
    Border->setObjectName("Border");
    Border->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Border->setGeometry(1, 1, HelpTitleFrameDesignWidth, HelpTitleFrameDesignHeight - 1);
    Border->installEventFilter(this);
}

void THelpTitleFrame::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // Anchored left, top and right.
    Border->setGeometry(1, 1, width(), HelpTitleFrameDesignHeight - 1);
}

bool THelpTitleFrame::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Border && Event->type() == QEvent::MouseButtonPress) {
        Press();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void THelpTitleFrame::Press() {
    if (OnOpen)
        OnOpen();
}
