#pragma once
// The title frame: a borderless, always-on-top strip that shows a topic title
// in full over the help window's list when the list is too narrow for it.
// Clicking it opens that topic.

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;

constexpr int HelpTitleFrameDesignWidth = 400;
constexpr int HelpTitleFrameDesignHeight = 19;

class THelpTitleFrame : public QWidget {
    Q_OBJECT

public:
    explicit THelpTitleFrame(QWidget* Parent = nullptr);

    QLabel* TitleLabel = nullptr;
    // The sunken border over the whole strip; it takes the clicks.
    QFrame* Border = nullptr;

    // What a click on the frame opens; the help window sets it.
    std::function<void()> OnOpen;

    // A press of any mouse button on the frame.
    void Press();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
