// tempra-window: the planner with its windows. Tempra hands over to it when
// something must be shown; it runs the whole start-up again in order.

#include "DelStr.h"
#include "guistart.h"
#include "helpu.h"
#include "imagefile.h"
#include "mainu.h"
#include "singleinstance.h"
#include "startupwork.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "vxmessagedlgu.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The running program's full name, links resolved, as the system gives it.
std::string ExeNameAnsi() {
    std::error_code Ec;
    const auto Path = std::filesystem::read_symlink("/proc/self/exe", Ec);
    if (!Ec)
        return Path.string();
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

// Runs Create once, right after Window has painted for the first time, or
// after a short while if it never paints (a minimised start).
void CreateAfterFirstPaint(QWidget* Window, std::function<void()> Create) {
    class TFirstPaint : public QObject {
    public:
        TFirstPaint(QWidget* W, std::function<void()> C) : QObject(W), Create(std::move(C)) {
            W->installEventFilter(this);
            QTimer::singleShot(500, this, [this] { Run(); });
        }
        bool eventFilter(QObject*, QEvent* E) override {
            if (E->type() == QEvent::Paint)
                QTimer::singleShot(0, this, [this] { Run(); });
            return false;
        }

    private:
        void Run() {
            if (!Create)
                return;
            const auto C = std::move(Create);
            Create = nullptr;
            C();
            deleteLater();
        }
        std::function<void()> Create;
    };
    new TFirstPaint(Window, std::move(Create));
}

// The application icon: six sizes, milliseconds to decode and to hand to the
// window system, so the main window gets it just after its first paint. A
// window shown before that (a message during start-up) gets it at once.
class TAppIcon : public QObject {
public:
    TAppIcon() { qApp->installEventFilter(this); }
    void Set() {
        if (Done)
            return;
        Done = true;
        qApp->removeEventFilter(this);
        qApp->setWindowIcon(
            ReadIcon(QStringLiteral(":/images/tempra-%1.png"), {16, 32, 48, 64, 128, 256}));
    }
    bool eventFilter(QObject* Object, QEvent* E) override {
        if (E->type() == QEvent::Show && Object != Main && Object->isWidgetType() &&
            static_cast<QWidget*>(Object)->isWindow())
            Set();
        return false;
    }

private:
    bool Done = false;
};

} // namespace

int main(int argc, char** argv) {
    if (const int Code = PrepareGuiStart("Tempra", argc, argv); Code >= 0)
        return Code;
    // Taken before QApplication removes the options it knows.
    const std::vector<std::string> Params(argv + 1, argv + argc);
    TStartUpWork Work;
    QApplication App(argc, argv);
    Work.AppReady();
    // Only ProgOut ends the planner.
    App.setQuitOnLastWindowClosed(false);
    SetPlannerDialog(PlatformMessageDialog);
    // One window per folder: a second start brings the first one forward.
    if (!TakePlannerFolder(std::filesystem::path(ExeNameAnsi()).parent_path())) {
        std::fflush(nullptr);
        std::_Exit(0);
    }

    TAppIcon AppIcon;
    Main = new TMain;
    Main->FormCreate(ExeNameAnsi(), Params);

    // The other windows are needed only once the user acts, so they are made
    // just after the main window's first paint, with the icon: it appears
    // sooner. Their order among themselves is the usual one.
    CreateAfterFirstPaint(Main, [&AppIcon] {
        AppIcon.Set();
        CreateVxMessageDlgF();
        CreateListWindows();
        Form1 = new TForm1(Main);
        Form2 = new TForm2(Main);
        Form3 = new TForm3(Main);
        CreateHelpF();
        CreateChooserWindows();
    });
    RaiseOnRequest(Main);
    Main->PlaceOnDesktop();
    Main->show();
    return App.exec();
}
