// Edit_Tempra: starts the planner in edit mode.

#include "controls/imagefile.h"
#include "launcher/launcherwindow.h"
#include "lib/cmdline.h"
#include "platform/guistart.h"
#include "platform/windowservices.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Comes first, so even an allocation failure while answering --help ends with the one-line
    // message.
    ExitWhenOutOfMemory("Edit_Tempra");
    // Answered before QApplication exists, so --help and --version work without a display.
    if (const int Code = AnswerHelpOrVersion("Edit_Tempra", argc, argv); Code >= 0)
        return Code;
    if (const int Code = PrepareGuiStart("Edit_Tempra", argc, argv); Code >= 0)
        return Code;
    QApplication Application(argc, argv);
    InstallWindowServices("Edit Tempra");
    Application.setWindowIcon(ReadIcon(QStringLiteral(":/launcher/MAINICON-%1.png"), {16, 32, 48}));
    TLauncherWindow LauncherWindow;
    LauncherWindow.show();
    Application.exec();
    // Always 0, whatever exec returns.
    return 0;
}
