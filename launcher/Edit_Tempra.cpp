// Edit_Tempra: starts the planner in edit mode.

#include "forms.h"
#include "imagefile.h"
#include "main.h"

#include <QApplication>

// Creates the QApplication first, because Qt needs it before any form exists; passes "Edit Tempra"
// to InstallForms; sets the window icon from the resource pattern with sizes 16, 32 and 48; shows
// TForm1 and runs the event loop, always returning 0 whatever exec reports.
int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    InstallForms("Edit Tempra");
    Application.setWindowIcon(ReadIcon(QStringLiteral(":/launcher/MAINICON-%1.png"), {16, 32, 48}));
    TForm1 Form1;
    Form1.show();
    Application.exec();
    return 0;
}
