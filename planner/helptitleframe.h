#pragma once
// The title frame: a borderless, always-on-top strip that shows a topic title
// in full over the help window's list when the list is too narrow for it.
// Clicking it opens that topic.

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class THelpTitleFrame;

extern THelpTitleFrame* HelpTitleFrame;

constexpr int HelpTitleFrameDesignWidth = 400;
constexpr int HelpTitleFrameDesignHeight = 19;

class THelpTitleFrame : public QWidget {
    Q_OBJECT

public:
    explicit THelpTitleFrame(QWidget* Parent = nullptr);

    QLabel* Label1 = nullptr;
    QFrame* Bevel1 = nullptr;

    // What a click on the frame opens; the help window sets it.
    std::function<void()> OnOpen;

    // Any mouse button.
    void Bevel1MouseDown();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
