// tempra-window: the planner with its windows. Tempra hands over to it when
// something must be shown; it runs the whole start-up again in order.

#include "DelStr.h"
#include "helpu.h"
#include "mainu.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "vxmessagedlgu.h"

#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The running program's full name, links resolved, in the ANSI code page.
std::string ExeNameAnsi() {
    std::error_code Ec;
    const auto Path = std::filesystem::read_symlink("/proc/self/exe", Ec);
    if (!Ec)
        return ToAnsi(Path.string());
    return ToAnsi(QCoreApplication::applicationFilePath().toStdString());
}

QIcon AppIcon() {
    QIcon Icon;
    for (const int Size : {16, 32, 48, 64, 128, 256})
        Icon.addFile(QStringLiteral(":/images/tempra-%1.png").arg(Size));
    return Icon;
}

} // namespace

int main(int argc, char** argv) {
    // Taken before QApplication removes the options it knows.
    const std::vector<std::string> Params(argv + 1, argv + argc);
    QApplication App(argc, argv);
    App.setWindowIcon(AppIcon());
    // Only ProgOut ends the planner.
    App.setQuitOnLastWindowClosed(false);
    SetPlannerDialog(PlatformMessageDialog);

    Main = new TMain;
    Main->FormCreate(ExeNameAnsi(), Params);
    CreateVxMessageDlgF();
    CreateListWindows();
    Form1 = new TForm1(Main);
    Form2 = new TForm2(Main);
    Form3 = new TForm3(Main);
    CreateHelpF();
    CreateChooserWindows();

    Main->PlaceOnDesktop();
    Main->show();
    return App.exec();
}
