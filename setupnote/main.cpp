// Setupnote: the installation note, and the choice between the new data and
// the old copies of an earlier installation.

#include "controls/imagefile.h"
#include "lib/cmdline.h"
#include "platform/guistart.h"
#include "platform/windowservices.h"
#include "setupnote/datachoicewindow.h"
#include "setupnote/notewindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    ExitWhenOutOfMemory("Setupnote");
    if (const int Code = AnswerHelpOrVersion("Setupnote", argc, argv); Code >= 0)
        return Code;
    if (const int Code = PrepareGuiStart("Setupnote", argc, argv); Code >= 0)
        return Code;
    QApplication Application(argc, argv);
    InstallWindowServices("Setupnote");
    Application.setWindowIcon(
        ReadIcon(QStringLiteral(":/setupnote/MAINICON-%1.png"), {16, 32, 48}));
    TNoteWindow NoteWindow;
    TDataChoiceWindow DataChoiceWindow;
    NoteWindow.DataChoiceWindow = &DataChoiceWindow;
    NoteWindow.show();
    Application.exec();
    return 0;
}
