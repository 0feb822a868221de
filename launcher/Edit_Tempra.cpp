// Edit_Tempra: starts the planner in edit mode.

#include "main.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    QIcon MainIcon;
    for (const char* Size : {"16", "32", "48"})
        MainIcon.addFile(QString(":/launcher/MAINICON-%1.png").arg(Size));
    Application.setWindowIcon(MainIcon);
    TForm1 Form1;
    Form1.show();
    Application.exec();
    return 0;
}
