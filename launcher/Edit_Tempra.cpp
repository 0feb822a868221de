// Edit_Tempra: starts the planner in edit mode.

#include "imagefile.h"
#include "main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    Application.setWindowIcon(ReadIcon(QStringLiteral(":/launcher/MAINICON-%1.png"), {16, 32, 48}));
    TForm1 Form1;
    Form1.show();
    Application.exec();
    return 0;
}
