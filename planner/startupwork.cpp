/*
 * A thread started by the constructor makes two blank pane pictures in the main colour and
 * publishes them under a mutex, then waits until AppReady before warming Qt's font list and text
 * metrics. BlankPanePicture blocks until those pictures exist once the work has begun, hands out
 * each matching size at most once, and otherwise paints a new picture.
 */
#include "startupwork.h"

#include "canvas.h"
#include "mainu.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <condition_variable>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <vector>

namespace {

QImage NewBlankPane(int Width, int Height) {
    QImage Picture(Width, Height, QImage::Format_RGB32);
    Picture.fill(ToQColor(MainColor));
    return Picture;
}

// The pictures made ahead, until FormCreate takes them.
struct TPreparedPanes {
    std::mutex Mutex;
    std::condition_variable Ready;
    bool Begun = false;
    bool Done = false;
    std::vector<QImage> Pictures;
};

TPreparedPanes& PreparedPanes() {
    static TPreparedPanes Panes;
    return Panes;
}

} // namespace

TStartUpWork::TStartUpWork() {
    TPreparedPanes& Panes = PreparedPanes();
    {
        const std::lock_guard Lock(Panes.Mutex);
        Panes.Begun = true;
        Panes.Done = false;
    }
    Thread = std::thread([this, &Panes] {
        FcInit();
        std::vector<QImage> Pictures{NewBlankPane(PaneWidth, PaneHeightH),
                                     NewBlankPane(PaneWidth, PaneHeightJ)};
        {
            const std::lock_guard Lock(Panes.Mutex);
            Panes.Pictures = std::move(Pictures);
            Panes.Done = true;
        }
        Panes.Ready.notify_all();
        // Blocks while AppUp is false; the destructor sets it too, so join never waits forever.
        AppUp.wait(false);
        QFontDatabase::families();
        QFontMetrics(TFont().ToQFont()).horizontalAdvance(QStringLiteral("Ежедневник 2012"));
    });
}

TStartUpWork::~TStartUpWork() {
    AppReady();
    Thread.join();
}

void TStartUpWork::AppReady() {
    AppUp = true;
    AppUp.notify_one();
}

QImage BlankPanePicture(int Width, int Height) {
    TPreparedPanes& Panes = PreparedPanes();
    std::unique_lock Lock(Panes.Mutex);
    if (Panes.Begun) {
        // The predicate covers a wait begun before the thread sets Done, and any spurious wake-up;
        // each matching picture is erased after its move, so it is given out once.
        Panes.Ready.wait(Lock, [&Panes] { return Panes.Done; });
        for (auto It = Panes.Pictures.begin(); It != Panes.Pictures.end(); ++It)
            if (It->size() == QSize(Width, Height)) {
                QImage Picture = std::move(*It);
                Panes.Pictures.erase(It);
                return Picture;
            }
    }
    Lock.unlock();
    return NewBlankPane(Width, Height);
}
