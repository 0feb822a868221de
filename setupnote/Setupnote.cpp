// Setupnote: the installation note, and the choice between the new data and
// the old copies of an earlier installation.

#include "unit1.h"
#include "unit2.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    QIcon MainIcon;
    for (const char* Size : {"16", "32", "48"})
        MainIcon.addFile(QString(":/setupnote/MAINICON-%1.png").arg(Size));
    Application.setWindowIcon(MainIcon);
    TForm1 Form1;
    TForm2 Form2;
    Form1.Form2 = &Form2;
    Form1.show();
    Application.exec();
    return 0;
}
