// A window program's start on whatever display the environment names, as
// the planner's programs start: says which platform Qt took and whether the
// window reached the screen.

#include "platform/guistart.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    if (const int Code = PrepareGuiStart("probe", argc, argv); Code >= 0)
        return Code;
    QApplication App(argc, argv);
    QWidget Window;
    Window.resize(200, 100);
    Window.show();
    const bool Exposed = QTest::qWaitForWindowExposed(&Window, 10000);
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    return Exposed ? 0 : 2;
}
