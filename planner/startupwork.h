#pragma once
// Start-up work that can run beside the main thread. tempra-window begins it
// before its application object exists: while the display connection is
// made and the main window is built, another thread reads the font
// configuration, makes the two blank pane pictures and looks up the
// planner's font. What Qt and fontconfig learn about fonts is shared by all
// threads; the pictures are taken by FormCreate. A start-up without it (the
// tests) is the same, only slower. ProgOut ends the process at once, without
// waiting for the thread.

#include <QImage>
#include <atomic>
#include <thread>

class TStartUpWork {
public:
    TStartUpWork();
    ~TStartUpWork();
    TStartUpWork(const TStartUpWork&) = delete;
    TStartUpWork& operator=(const TStartUpWork&) = delete;

    // The application object exists: Qt's list of fonts can be read.
    void AppReady();

private:
    std::atomic<bool> AppUp{false};
    std::thread Thread;
};

// A blank pane picture in the main window's colour: one made ahead when
// there is one of this size, else a new one.
QImage BlankPanePicture(int Width, int Height);
