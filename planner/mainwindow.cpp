#include "planner/mainwindow.h"

#include "lib/paths.h"
#include "lib/shortstring.h"
#include "controls/buttonstyles.h"
#include "core/check.h"
#include "core/fileerror.h"
#include "platform/windowservices.h"
#include "planner/birthdaylist.h"
#include "planner/tasklist.h"
#include "planner/helpwindow.h"
#include "controls/imagefile.h"
#include "controls/captionstrip.h"
#include "controls/qtfilename.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/startup.h"
#include "planner/birthdaypicturewindow.h"
#include "planner/taskpicturewindow.h"
#include "planner/optionsdialog.h"
#include "planner/panes.h"
#include "controls/gradientbutton.h"
#include "planner/messagebox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

TMainWindow* MainWindow = nullptr;
TBitmap* BirthdayPane = nullptr;
TBitmap* TaskPane = nullptr;
QImage* HeartPicture = nullptr;
QImage* CookiePicture = nullptr;
QImage* RepeatPicture = nullptr;
TColor BirthdayHeadingColor = clGreen;
TColor TaskHeadingColor = clGreen;
int32_t BirthdayHeadingSize = 18;
int32_t TaskHeadingSize = 14;

namespace {

// A pane picture: the window's colour, pen that draws no line, black font
// of size 9.
TBitmap* NewPanePicture(int Width, int Height) {
    auto* B = new TBitmap;
    B->Image = QImage(Width, Height, QImage::Format_RGB32);
    B->Image.fill(ToQColor(MainColor));
    B->Canvas.Pen = TPen{clTeal, 1, psClear};
    B->Canvas.Brush = TBrush{MainColor, bsSolid};
    B->Canvas.Font.Color = clBlack;
    B->Canvas.Font.SetSize(9);
    return B;
}

// The small pictures are looked up in the current directory first, as they
// always were; at log-on that is rarely the program's folder, so the
// program's folder comes next and a built-in copy last. A missing picture
// never stops the start.
QImage* LoadSmallPicture(const std::string& FileName, const std::string& ExeFolderAnsi, int Width,
                         int Height) {
    auto* Picture = new QImage(ReadImage(QtFileName(NativeName(FileName))));
    if (Picture->isNull() && !ExeFolderAnsi.empty())
        *Picture = ReadImage(QtFileName(NativeName(ExeFolderAnsi + FileName)));
    if (Picture->isNull())
        *Picture = ReadImage(QStringLiteral(":/planner/") + QString::fromStdString(FileName));
    if (Picture->isNull()) {
        *Picture = QImage(Width, Height, QImage::Format_RGB32);
        Picture->fill(ToQColor(MainColor));
    }
    return Picture;
}

void FreePictures() {
    for (TBitmap** B : {&BirthdayPane, &TaskPane}) {
        delete *B;
        *B = nullptr;
    }
    for (QImage** P : {&RepeatPicture, &HeartPicture, &CookiePicture}) {
        delete *P;
        *P = nullptr;
    }
}

std::string FolderOf(const std::string& Name) {
    const auto Cut = Name.find_last_of("\\/");
    return Cut == std::string::npos ? std::string() : Name.substr(0, Cut + 1);
}

void SetupCaptionPanel(TCaptionStrip* P, const char* Name, const char* Caption, QRect Geometry) {
    P->setObjectName(Name);
    P->SetCaption(Caption);
    P->setGeometry(Geometry);
    P->SetColors(3);
    P->SetGradHor(false);
    P->SetAligment(paCenter);
}

TGradientButton* NewButton(QWidget* Parent, const char* Name, const char* Text, QRect Geometry,
                         int FrameWidth = 3) {
    auto* B = new TGradientButton(Parent);
    B->setObjectName(Name);
    ApplyMainWindowStyle(B, FrameWidth);
    B->SetText(Text);
    B->setGeometry(Geometry);
    return B;
}

} // namespace

TPaintBox::TPaintBox(QWidget* Parent, TBitmap** Picture, QScrollBar* Bar)
    : QWidget(Parent), FPicture(Picture), FBar(Bar) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter P(this);
    if (*FPicture != nullptr)
        P.drawImage(0, -FBar->value(), (*FPicture)->Image);
    else
        P.fillRect(rect(), ToQColor(MainColor));
}

TMainWindow::TMainWindow(QWidget* Parent) : QWidget(Parent) {
    setObjectName("MainWindow");
    setWindowTitle(QStringLiteral("Ежедневник"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(606, 382);
    SetFormColor(this, MainColor);

    PanelPB1 = new TCaptionStrip(this);
    SetupCaptionPanel(PanelPB1, "PanelPB1", "Дни рождения", QRect(24, 17, 536, 24));
    PanelPB1->Font().Color = clYellow;
    PanelPB1->SetColorGrad1(clBlack);
    PanelPB1->SetColorGrad2(clRed);
    PanelPB1->SetColorGrad3(clBlack);
    PanelPB1->Pen().Color = clBlue;

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setGeometry(568, 48, 17, 97);
    ScrollBar1->setRange(0, 300);
    ScrollBar1->setPageStep(0);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    PaintBox1 = new TPaintBox(this, &BirthdayPane, ScrollBar1);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setGeometry(24, 48, PaneWidth, 97);

    PanelPB2 = new TCaptionStrip(this);
    SetupCaptionPanel(PanelPB2, "PanelPB2", "Дела", QRect(24, 175, 536, 24));
    PanelPB2->Font().Color = clBlack;
    PanelPB2->SetColorGrad1(clNavy);
    PanelPB2->SetColorGrad2(clAqua);
    PanelPB2->SetColorGrad3(clNavy);
    PanelPB2->Pen().Color = clBlue;

    ScrollBar2 = new QScrollBar(Qt::Vertical, this);
    ScrollBar2->setObjectName("ScrollBar2");
    ScrollBar2->setGeometry(568, 206, 17, 97);
    ScrollBar2->setRange(0, 900);
    ScrollBar2->setPageStep(0);
    ScrollBar2->setFocusPolicy(Qt::StrongFocus);
    PaintBox2 = new TPaintBox(this, &TaskPane, ScrollBar2);
    PaintBox2->setObjectName("PaintBox2");
    PaintBox2->setGeometry(24, 206, PaneWidth, 97);

    PanelPB3 = new TCaptionStrip(this);
    SetupCaptionPanel(PanelPB3, "PanelPB3", "", QRect(352, 318, 232, 16));
    PanelPB3->SetColorGrad1(clGray);
    PanelPB3->SetColorGrad2(clWhite);
    PanelPB3->SetColorGrad3(clGray);
    PanelPB3->Pen().Color = RGBToColor(193, 207, 230);
    // An empty caption would show the control's name until Check runs.
    PanelPB3->SetCaption(" ");

    VxColorPanel3 = NewButton(this, "VxColorPanel3", "Справка", QRect(24, 318, 104, 16), 0);
    VxColorPanel5 = NewButton(this, "VxColorPanel5", "Список дел", QRect(24, 337, 104, 24));
    VxColorPanel4 =
        NewButton(this, "VxColorPanel4", "Список дней рождения", QRect(152, 337, 184, 24));
    VxColorPanel2 = NewButton(this, "VxColorPanel2", "Опции", QRect(352, 337, 104, 24));
    VxColorPanel1 = NewButton(this, "VxColorPanel1", "Выход", QRect(480, 337, 104, 24));

    PanelPB1->setFocusPolicy(Qt::NoFocus);
    PanelPB2->setFocusPolicy(Qt::NoFocus);
    PanelPB3->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(VxColorPanel1, ScrollBar1);
    QWidget::setTabOrder(ScrollBar1, ScrollBar2);
    QWidget::setTabOrder(ScrollBar2, VxColorPanel4);
    QWidget::setTabOrder(VxColorPanel4, VxColorPanel5);
    QWidget::setTabOrder(VxColorPanel5, VxColorPanel2);
    QWidget::setTabOrder(VxColorPanel2, VxColorPanel3);
    VxColorPanel1->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(50);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, [] { RepaintPanes(); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [] { RepaintPanes(); });
    connect(VxColorPanel1, &TGradientButton::clicked, this, &TMainWindow::VxColorPanel1Click);
    connect(VxColorPanel2, &TGradientButton::clicked, this, &TMainWindow::VxColorPanel2Click);
    connect(VxColorPanel3, &TGradientButton::clicked, this, &TMainWindow::VxColorPanel3Click);
    connect(VxColorPanel4, &TGradientButton::clicked, this, &TMainWindow::VxColorPanel4Click);
    connect(VxColorPanel5, &TGradientButton::clicked, this, &TMainWindow::VxColorPanel5Click);
    connect(PanelPB1, &TCaptionStrip::mouseDown, this, [] { ShowBirthdayList(); });
    connect(PanelPB2, &TCaptionStrip::mouseDown, this, [] { ShowTaskList(); });
    connect(Timer1, &QTimer::timeout, this, &TMainWindow::Timer1Timer);
    SetOptionsApplied([] {
        Check();
        RepaintPanes();
    });
    connect(Timer2, &QTimer::timeout, this, &TMainWindow::Timer2Timer);
    Timer1->start();
}

TMainWindow::~TMainWindow() {
    if (MainWindow == this)
        MainWindow = nullptr;
}

void TMainWindow::LoadPictures(const std::string& ExeNameAnsi) {
    const std::string Folder = FolderOf(ExeNameAnsi);
    RepeatPicture = LoadSmallPicture("repeate.bmp", Folder, 16, 16);
    HeartPicture = LoadSmallPicture("heart24.bmp", Folder, 24, 24);
    CookiePicture = LoadSmallPicture("cookie24.bmp", Folder, 24, 24);
}

void TMainWindow::FormCreate(const std::string& ExeNameAnsi, const std::vector<std::string>& Params) {
    FreePictures(); // a second start-up in the same process (tests) replaces them
    BirthdayPane = NewPanePicture(PaintBox1->width(), BirthdayPaneHeight);
    MessageBoxPictureSet = TMessageBoxPictureSet::Vista;
    TaskPane = NewPanePicture(PaintBox2->width(), TaskPaneHeight);
    LoadPictures(ExeNameAnsi);
    BirthdayHeadingColor = clGreen;
    BirthdayHeadingSize = 18;
    TaskHeadingColor = clGreen;
    TaskHeadingSize = 14;
    // Systems with an unusually wide default font get smaller birthday rows.
    int32_t FS = 14;
    if (BirthdayPane->Canvas.TextWidth(QStringLiteral("Образец ширины для шрифта")) > 320)
        FS = 12;
    InitRows(FS);
    OpenPlannerFolder(ExeNameAnsi);
    const TStartUp R = RunStartUp(Params, TStartMode::Window);
    switch (R.Outcome) {
    case TStartOutcome::Fatal:
        ShowMessage(TMsgDlgType::mtError, R.Reason);
        [[fallthrough]];
    case TStartOutcome::Ended:
        EndPlanner();
        return;
    case TStartOutcome::Silent:
    case TStartOutcome::Show:
        ShowCheck(R.Check);
        return;
    }
}

void TMainWindow::paintEvent(QPaintEvent*) {
    TCanvasPaint Paint(Canvas, this);
    PaintBevel();
}

void TMainWindow::closeEvent(QCloseEvent* Event) {
    // Closing leaves without saving the settings.
    Event->accept();
    EndPlanner();
}

void TMainWindow::VxColorPanel1Click() {
    try {
        SaveIni();
    } catch (const EInOutError& E) {
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::Settings, E.FileName, E.Reason));
    }
    EndPlanner();
}

void TMainWindow::VxColorPanel2Click() {
    if (OptionsDialog == nullptr)
        return;
    OptionsDialog->FlashBirthdayBox->setChecked(FlashH);
    OptionsDialog->FlashTaskBox->setChecked(FlashJ);
    OptionsDialog->ShowBirthdayWindowBox->setChecked(VisibleH);
    OptionsDialog->ShowTaskWindowBox->setChecked(VisibleJ);
    OptionsDialog->BirthdayDaysEdit->setText(QString::number(IntervalH));
    OptionsDialog->TaskDaysEdit->setText(QString::number(IntervalJ));
    ExecModal(OptionsDialog);
}

void TMainWindow::VxColorPanel3Click() {
    HelpWinShow(0, HelpModeSecondPicture);
}

void TMainWindow::VxColorPanel4Click() {
    ShowBirthdayList();
}

void TMainWindow::VxColorPanel5Click() {
    ShowTaskList();
}

void TMainWindow::Timer1Timer() {
    const int Left = x() + width() + 7;
    if (BirthdayPictureWindow != nullptr) {
        BirthdayPictureWindow->SetColor(MainColor);
        BirthdayPictureWindow->move(Left, y());
        if (FlagViewH && VisibleH)
            BirthdayPictureWindow->show();
    }
    if (TaskPictureWindow != nullptr) {
        TaskPictureWindow->SetColor(MainColor);
        TaskPictureWindow->move(Left, y() + 200);
        if (FlagViewJ && VisibleJ)
            TaskPictureWindow->show();
    }
    Timer1->stop();
    Timer2->start();
}

void TMainWindow::Timer2Timer() {
    const int Left = x() + width() + 7;
    if (BirthdayPictureWindow != nullptr)
        BirthdayPictureWindow->move(Left, y());
    if (TaskPictureWindow != nullptr)
        TaskPictureWindow->move(Left, y() + 195);
}

void EndPlanner() {
    FreePictures();
    EndProgram();
}

void Check() {
    ShowCheck(CheckCompute());
}

void ShowCheck(const TCheckResult& R) {
    if (MainWindow != nullptr) {
        MainWindow->PanelPB3->SetCaption(DateLine(R.Now));
        MainWindow->PanelPB3->update();
    }
    if (R.MustEnd) {
        EndPlanner();
        return;
    }
    PaintBirthdayPane();
    PaintTaskPane();
}

void RepaintPanes() {
    if (MainWindow == nullptr)
        return;
    MainWindow->PaintBox2->update();
    MainWindow->PaintBox1->update();
}

void PaintBevel() {
    if (MainWindow == nullptr)
        return;
    TCanvas& C = MainWindow->Canvas;
    if (C.Painter() == nullptr) {
        // Only the window's own paint can draw on it.
        MainWindow->update();
        return;
    }
    C.Pen = TPen{clOlive, 2, psSolid};
    const TBrush Brush = C.Brush;
    C.Brush = TBrush{clOlive, bsSolid};
    for (const int Top : {8, 168}) {
        const int Bottom = Top + 144;
        C.MoveTo(16, Top);
        C.LineTo(594, Top);
        C.LineTo(594, Bottom);
        C.LineTo(16, Bottom);
        C.LineTo(16, Top);
        // Each side is a band of its own; the pen also covers its square at
        // every corner point, so the corners are whole, as one wide line's.
        for (const int X : {16, 594})
            for (const int Y : {Top, Bottom})
                C.FillRect(TRect{X - 1, Y - 1, X + 1, Y + 1});
    }
    C.Brush = Brush;
}

void ShowBirthdayList() {
    if (BirthdayList == nullptr)
        return;
    FillBirthdayGrid();
    ExecModal(BirthdayList);
}

void ShowTaskList() {
    if (TaskList == nullptr)
        return;
    FillTaskGrid();
    ExecModal(TaskList);
}
