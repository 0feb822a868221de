#include "planner/mainwindow.h"

#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/focusframe.h"
#include "controls/gradientbutton.h"
#include "controls/imagefile.h"
#include "controls/qtfilename.h"
#include "core/check.h"
#include "core/fileerror.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/startup.h"
#include "lib/paths.h"
#include "lib/shortstring.h"
#include "planner/birthdaylist.h"
#include "planner/birthdaypicturewindow.h"
#include "planner/helpwindow.h"
#include "planner/panes.h"
#include "planner/messagebox.h"
#include "planner/optionsdialog.h"
#include "planner/tasklist.h"
#include "planner/taskpicturewindow.h"
#include "platform/windowservices.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

TMainWindow* MainWindow = nullptr;
TCheckResult LastCheck;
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

// What the pane views show of their pictures.
constexpr int PaneViewHeight = 97;

// A pane's vertical bar: it scrolls the pane's picture down to its last view.
QScrollBar* NewPaneScrollBar(QWidget* Parent, const char* Name, int Top, int PictureHeight) {
    auto* Bar = new QScrollBar(Qt::Vertical, Parent);
    Bar->setObjectName(Name);
    Bar->setGeometry(568, Top, 17, PaneViewHeight);
    Bar->setRange(0, PictureHeight - 100);
    Bar->setPageStep(0);
    Bar->setFocusPolicy(Qt::StrongFocus);
    // The style shows no focus on a scroll bar.
    ShowFocusFrame(Bar);
    return Bar;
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

// The planner's own top-level windows are windows to a screen reader (a plain
// widget would read as a filler).
QAccessibleInterface* PlannerWindowAccessible(const QString& ClassName, QObject* Object) {
    static const QLatin1String Windows[] = {
        QLatin1String("TMainWindow"), QLatin1String("THelpWindow"),
        QLatin1String("TBirthdayPictureWindow"), QLatin1String("TTaskPictureWindow")};
    if (!Object->isWidgetType() || std::find(std::begin(Windows), std::end(Windows), ClassName) ==
                                       std::end(Windows))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);
}

// The keys scroll a pane as a reader of it expects: a row per arrow, a view
// per page key. The bars keep their pixel range, so they look as before.
class TPaneKeys : public QObject {
public:
    TPaneKeys(QScrollBar* Bar, TBitmap** Picture) : QObject(Bar), FBar(Bar), FPicture(Picture) {
        Bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if ((Key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        int Step = 0;
        switch (Key->key()) {
        case Qt::Key_Up:
            Step = -RowHeight();
            break;
        case Qt::Key_Down:
            Step = RowHeight();
            break;
        case Qt::Key_PageUp:
            Step = -PaneViewHeight;
            break;
        case Qt::Key_PageDown:
            Step = PaneViewHeight;
            break;
        default:
            return false;
        }
        FBar->setValue(FBar->value() + Step);
        return true;
    }

private:
    // The height of the rows as the pane draws them, with the font it drew last.
    int RowHeight() const {
        if (*FPicture == nullptr)
            return 16;
        return std::max(1, (*FPicture)->Canvas.TextHeight(QStringLiteral("Д")));
    }

    QScrollBar* FBar;
    TBitmap** FPicture;
};

} // namespace

TPaneView::TPaneView(QWidget* Parent, TBitmap** Picture, QScrollBar* Bar)
    : QWidget(Parent), FPicture(Picture), FBar(Bar) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallPaneAccessible();
}

void TPaneView::SetTexts(TPaneTexts Texts) {
    std::swap(FTexts, Texts);
    AnnouncePaneChange(this, Texts, FTexts);
}

QRect TPaneView::RowRect(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FTexts.Rows.size()))
        return {};
    const TPaneRow& Row = FTexts.Rows[Index];
    return QRect(0, Row.Top - FBar->value(), width(), Row.Bottom - Row.Top).intersected(rect());
}

void TPaneView::paintEvent(QPaintEvent*) {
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

    BirthdayCaption = new TCaptionStrip(this);
    SetupCaptionPanel(BirthdayCaption, "BirthdayCaption", "Дни рождения", QRect(24, 17, 536, 24));
    BirthdayCaption->Font().Color = clYellow;
    BirthdayCaption->SetColorGrad1(clBlack);
    BirthdayCaption->SetColorGrad2(clRed);
    BirthdayCaption->SetColorGrad3(clBlack);
    BirthdayCaption->Pen().Color = clBlue;

    BirthdayScrollBar = NewPaneScrollBar(this, "BirthdayScrollBar", 48, BirthdayPaneHeight);
    BirthdayPaneView = new TPaneView(this, &BirthdayPane, BirthdayScrollBar);
    BirthdayPaneView->setObjectName("BirthdayPaneView");
    BirthdayPaneView->setGeometry(24, 48, PaneWidth, PaneViewHeight);

    TaskCaption = new TCaptionStrip(this);
    SetupCaptionPanel(TaskCaption, "TaskCaption", "Дела", QRect(24, 175, 536, 24));
    TaskCaption->Font().Color = clBlack;
    TaskCaption->SetColorGrad1(clNavy);
    TaskCaption->SetColorGrad2(clAqua);
    TaskCaption->SetColorGrad3(clNavy);
    TaskCaption->Pen().Color = clBlue;

    TaskScrollBar = NewPaneScrollBar(this, "TaskScrollBar", 206, TaskPaneHeight);
    TaskPaneView = new TPaneView(this, &TaskPane, TaskScrollBar);
    TaskPaneView->setObjectName("TaskPaneView");
    TaskPaneView->setGeometry(24, 206, PaneWidth, PaneViewHeight);
    static const bool WindowsInstalled = [] {
        QAccessible::installFactory(PlannerWindowAccessible);
        return true;
    }();
    (void)WindowsInstalled;
    new TPaneKeys(BirthdayScrollBar, &BirthdayPane);
    new TPaneKeys(TaskScrollBar, &TaskPane);
    // Named as the captions above them; a pane reads its heading as its name
    // and the caption as what it is about.
    BirthdayScrollBar->setAccessibleName(QStringLiteral("Дни рождения"));
    BirthdayPaneView->setAccessibleDescription(QStringLiteral("Дни рождения"));
    TaskScrollBar->setAccessibleName(QStringLiteral("Дела"));
    TaskPaneView->setAccessibleDescription(QStringLiteral("Дела"));

    DateStrip = new TCaptionStrip(this);
    SetupCaptionPanel(DateStrip, "DateStrip", "", QRect(352, 318, 232, 16));
    DateStrip->SetColorGrad1(clGray);
    DateStrip->SetColorGrad2(clWhite);
    DateStrip->SetColorGrad3(clGray);
    DateStrip->Pen().Color = RGBToColor(193, 207, 230);
    // An empty caption would show the control's name until Check runs.
    DateStrip->SetCaption(" ");

    HelpButton = NewButton(this, "HelpButton", "Справка", QRect(24, 318, 104, 16), 0);
    TaskListButton = NewButton(this, "TaskListButton", "Список дел", QRect(24, 337, 104, 24));
    BirthdayListButton =
        NewButton(this, "BirthdayListButton", "Список дней рождения", QRect(152, 337, 184, 24));
    OptionsButton = NewButton(this, "OptionsButton", "Опции", QRect(352, 337, 104, 24));
    ExitButton = NewButton(this, "ExitButton", "Выход", QRect(480, 337, 104, 24));

    // A caption labels the bar that scrolls its pane.
    BirthdayCaption->setBuddy(BirthdayScrollBar);
    TaskCaption->setBuddy(TaskScrollBar);
    BirthdayCaption->setFocusPolicy(Qt::NoFocus);
    TaskCaption->setFocusPolicy(Qt::NoFocus);
    DateStrip->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(ExitButton, BirthdayScrollBar);
    QWidget::setTabOrder(BirthdayScrollBar, TaskScrollBar);
    QWidget::setTabOrder(TaskScrollBar, BirthdayListButton);
    QWidget::setTabOrder(BirthdayListButton, TaskListButton);
    QWidget::setTabOrder(TaskListButton, OptionsButton);
    QWidget::setTabOrder(OptionsButton, HelpButton);
    ExitButton->setFocus();

    BirthdayPictureWindow = new TBirthdayPictureWindow(this);
    TaskPictureWindow = new TTaskPictureWindow(this);
    // Their captions are blank; a screen reader says whose picture it is.
    BirthdayPictureWindow->setAccessibleName(QStringLiteral("Дни рождения"));
    TaskPictureWindow->setAccessibleName(QStringLiteral("Дела"));

    ShowPicturesTimer = new QTimer(this);
    ShowPicturesTimer->setObjectName("ShowPicturesTimer");
    ShowPicturesTimer->setInterval(1000);
    FollowTimer = new QTimer(this);
    FollowTimer->setObjectName("FollowTimer");
    FollowTimer->setInterval(50);

    // Tied to its pane, a bar is what moves that list to a screen reader.
    connect(BirthdayScrollBar, &QScrollBar::valueChanged, BirthdayPaneView,
            [] { RepaintPanes(); });
    connect(TaskScrollBar, &QScrollBar::valueChanged, TaskPaneView, [] { RepaintPanes(); });
    connect(ExitButton, &TGradientButton::clicked, this, &TMainWindow::Exit);
    connect(OptionsButton, &TGradientButton::clicked, this, &TMainWindow::OpenOptions);
    connect(HelpButton, &TGradientButton::clicked, this, &TMainWindow::OpenHelp);
    connect(BirthdayListButton, &TGradientButton::clicked, this, [] { ShowBirthdayList(); });
    connect(TaskListButton, &TGradientButton::clicked, this, [] { ShowTaskList(); });
    connect(BirthdayCaption, &TCaptionStrip::mouseDown, this, [] { ShowBirthdayList(); });
    connect(TaskCaption, &TCaptionStrip::mouseDown, this, [] { ShowTaskList(); });
    connect(ShowPicturesTimer, &QTimer::timeout, this, &TMainWindow::ShowPictureWindows);
    SetOptionsApplied([] {
        Check();
        RepaintPanes();
        if (MainWindow != nullptr)
            MainWindow->ApplyPictureSwitches();
    });
    connect(FollowTimer, &QTimer::timeout, this, &TMainWindow::FollowWithPictureWindows);
    ShowPicturesTimer->start();
}

TMainWindow::~TMainWindow() {
    // The windows made on first use go with this one, their parent.
    if (OptionsDialog != nullptr && OptionsDialog->parent() == this)
        OptionsDialog = nullptr;
    if (BirthdayList != nullptr && BirthdayList->parent() == this)
        BirthdayList = nullptr;
    if (TaskList != nullptr && TaskList->parent() == this)
        TaskList = nullptr;
    if (MainWindow == this)
        MainWindow = nullptr;
}

void TMainWindow::LoadPictures(const std::string& ExeNameAnsi) {
    const std::string Folder = FolderOf(ExeNameAnsi);
    RepeatPicture = LoadSmallPicture("repeate.bmp", Folder, 16, 16);
    HeartPicture = LoadSmallPicture("heart24.bmp", Folder, 24, 24);
    CookiePicture = LoadSmallPicture("cookie24.bmp", Folder, 24, 24);
}

void TMainWindow::StartUp(const std::string& ExeNameAnsi, const std::vector<std::string>& Params) {
    FreePictures(); // a second start-up in the same process (tests) replaces them
    LastCheck = TCheckResult{};
    BirthdayPane = NewPanePicture(BirthdayPaneView->width(), BirthdayPaneHeight);
    MessageBoxPictureSet = TMessageBoxPictureSet::Vista;
    TaskPane = NewPanePicture(TaskPaneView->width(), TaskPaneHeight);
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
    TStartUp R = RunStartUp(Params, TStartMode::Window);
    switch (R.Outcome) {
    case TStartOutcome::Fatal:
        ShowMessage(TMsgDlgType::mtError, R.Reason);
        [[fallthrough]];
    case TStartOutcome::Ended:
        EndPlanner();
        return;
    case TStartOutcome::Silent:
    case TStartOutcome::Show:
        ShowCheck(std::move(R.Check));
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

void TMainWindow::Exit() {
    try {
        SaveIni();
    } catch (const EInOutError& E) {
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::Settings, E.FileName, E.Reason));
    }
    EndPlanner();
}

void TMainWindow::OpenOptions() {
    if (OptionsDialog == nullptr)
        OptionsDialog = new TOptionsDialog(this);
    OptionsDialog->FlashBirthdayBox->setChecked(FlashH);
    OptionsDialog->FlashTaskBox->setChecked(FlashJ);
    OptionsDialog->ShowBirthdayWindowBox->setChecked(VisibleH);
    OptionsDialog->ShowTaskWindowBox->setChecked(VisibleJ);
    OptionsDialog->BirthdayDaysEdit->setText(QString::number(IntervalH));
    OptionsDialog->TaskDaysEdit->setText(QString::number(IntervalJ));
    ExecModal(OptionsDialog);
}

void TMainWindow::OpenHelp() {
    HelpWinShow(0, HelpModeSecondPicture);
}

void TMainWindow::ShowPictureWindows() {
    const int Left = x() + width() + 7;
    BirthdayPictureWindow->SetColor(MainColor);
    BirthdayPictureWindow->move(Left, y());
    if (LastCheck.FlagViewH && VisibleH)
        BirthdayPictureWindow->show();
    TaskPictureWindow->SetColor(MainColor);
    TaskPictureWindow->move(Left, y() + 200);
    if (LastCheck.FlagViewJ && VisibleJ)
        TaskPictureWindow->show();
    ShowPicturesTimer->stop();
    FollowTimer->start();
}

void TMainWindow::FollowWithPictureWindows() {
    const int Left = x() + width() + 7;
    BirthdayPictureWindow->move(Left, y());
    TaskPictureWindow->move(Left, y() + 195);
}

void TMainWindow::ApplyPictureSwitches() {
    if (LastCheck.FlagViewJ && VisibleJ)
        TaskPictureWindow->show();
    else
        TaskPictureWindow->close();
    if (LastCheck.FlagViewH && VisibleH)
        BirthdayPictureWindow->show();
    else
        BirthdayPictureWindow->close();
}

void EndPlanner() {
    FreePictures();
    EndProgram();
}

void Check() {
    ShowCheck(CheckCompute());
}

void ShowCheck(TCheckResult R) {
    LastCheck = std::move(R);
    if (MainWindow != nullptr) {
        MainWindow->DateStrip->SetCaption(DateLine(LastCheck.Now));
        MainWindow->DateStrip->update();
    }
    if (LastCheck.MustEnd) {
        EndPlanner();
        return;
    }
    PaintBirthdayPane(LastCheck);
    PaintTaskPane(LastCheck);
}

void RepaintPanes() {
    if (MainWindow == nullptr)
        return;
    MainWindow->TaskPaneView->update();
    MainWindow->BirthdayPaneView->update();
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
        BirthdayList = new TBirthdayList(MainWindow);
    FillBirthdayGrid();
    ExecModal(BirthdayList);
}

void ShowTaskList() {
    if (TaskList == nullptr)
        TaskList = new TTaskList(MainWindow);
    FillTaskGrid();
    ExecModal(TaskList);
}
