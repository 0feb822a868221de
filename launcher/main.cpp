#include "main.h"

#include "DelFile.h"
#include "DelStr.h"
#include "panelpb.h"
#include "qtfilename.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <stdexcept>

std::string NameTempra;

namespace {

const char* const IniName = "Edit_Tempra.Ini";

std::function<void()> ProgramEnd;

void EndProgram() {
    if (ProgramEnd)
        ProgramEnd();
    else
        QCoreApplication::exit(0);
}

// The platform's error message: error icon, one OK button, modal.
void ShowError(QWidget* Parent, const QString& Text) {
    QMessageBox Box(QMessageBox::Critical, "Error", Text, QMessageBox::Ok, Parent);
    Box.setObjectName("MessageDlg");
    Box.exec();
}

} // namespace

bool ExecM(const std::string& Program, const QStringList& Arguments) {
    return QProcess::startDetached(QtFileName(NativeName(Program)), Arguments);
}

std::string ReadFirstLine(const std::string& AnsiName) {
    QFile F(QtFileName(NativeName(AnsiName)));
    if (!F.open(QIODevice::ReadOnly))
        throw std::runtime_error(FileNameText(AnsiName) + ": " + F.errorString().toStdString());
    std::string Line;
    char C = 0;
    while (F.getChar(&C)) {
        if (C == '\n' || C == '\r')
            return Line;
        Line += C;
    }
    if (F.error() != QFileDevice::NoError)
        throw std::runtime_error(FileNameText(AnsiName) + ": " + F.errorString().toStdString());
    return Line;
}

void SetProgramEnd(std::function<void()> End) {
    ProgramEnd = std::move(End);
}

TForm1::TForm1(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("Form1");
    setWindowTitle("Edit Tempra");
    setFixedSize(518, 83);
    move(429, 414);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());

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
        NameTempra = PathFromStored(ReadFirstLine(IniName));
    } catch (const std::runtime_error& E) {
        // Reported like any failed read; the empty path then ends in "Файл не найден".
        NameTempra.clear();
        ShowError(this, QString::fromStdString(E.what()));
        return;
    }
    PanelPB1->SetCaption("Вызов программы " + FileNameText(NameTempra) + " для редактирования");
}

void TForm1::Timer1Timer() {
    Timer1->stop();
    if (FileExists(NameTempra))
        ExecM(NameTempra, {"edit"});
    else
        ShowError(this, "Файл не найден");
    EndProgram();
}
