#include "main.h"

#include "DelFile.h"
#include "DelStr.h"
#include "forms.h"
#include "panelpb.h"
#include "qtfilename.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <stdexcept>

std::string NameTempra;

namespace {

const char* const IniName = "Edit_Tempra.Ini";

} // namespace

bool ExecM(const std::string& Program, const QStringList& Arguments) {
    return QProcess::startDetached(QtFileName(NativeName(Program)), Arguments);
}

std::string ReadFirstLine(const std::string& AnsiName) {
    QFile F(QtFileName(NativeName(AnsiName)));
    if (!F.open(QIODevice::ReadOnly))
        throw std::runtime_error(FromAnsi(AnsiName) + ": " + F.errorString().toStdString());
    std::string Line;
    char C = 0;
    while (F.getChar(&C)) {
        if (C == '\n' || C == '\r')
            return Line;
        Line += C;
    }
    if (F.error() != QFileDevice::NoError)
        throw std::runtime_error(FromAnsi(AnsiName) + ": " + F.errorString().toStdString());
    return Line;
}

TForm1::TForm1(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("Form1");
    setWindowTitle("Edit Tempra");
    setFixedSize(518, 83);
    move(429, 414);
    CentreOnDesktop(this);

    PanelPB1 = new TPanelPB(this);
    PanelPB1->setObjectName("PanelPB1");
    PanelPB1->setGeometry(16, 24, 480, 24);
    PanelPB1->SetCaption("Вызов программы Tempra для редактирования");
    PanelPB1->SetColorGrad1(clGray);
    PanelPB1->SetColorGrad2(clWhite);
    for (int I = 3; I <= 6; ++I)
        PanelPB1->SetColorGrad(I, clGray);
    PanelPB1->SetColors(3);
    PanelPB1->SetGradHor(false);
    PanelPB1->SetAligment(paCenter);
    PanelPB1->Pen().Color = clBlue;

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    FormCreate();
}

void TForm1::FormCreate() {
    if (!FileExists(IniName))
        return;
    try {
        NameTempra = ReadFirstLine(IniName);
    } catch (const std::runtime_error& E) {
        // Reported like any failed read; the empty path then ends in "Файл не найден".
        NameTempra.clear();
        MessageDlg(TMsgDlgType::mtError, E.what());
        return;
    }
    PanelPB1->SetCaption("Вызов программы " + FromAnsi(NameTempra) + " для редактирования");
}

void TForm1::Timer1Timer() {
    Timer1->stop();
    if (FileExists(NameTempra))
        ExecM(NameTempra, {"edit"});
    else
        MessageDlg(TMsgDlgType::mtError, "Файл не найден");
    EndProgram();
}
