#include "planner/mainwindow.h"

#include "controls/announcer.h"
#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/focusframe.h"
#include "controls/gradientbutton.h"
#include "controls/imagefile.h"
#include "controls/qtfilename.h"
#include "controls/windowrole.h"
#include "core/fileerror.h"
#include "core/safefile.h"
#include "lib/paths.h"
#include "planner/birthdaylist.h"
#include "planner/birthdaypicturewindow.h"
#include "planner/helpwindow.h"
#include "planner/maincolor.h"
#include "planner/messagebox.h"
#include "planner/optionsdialog.h"
#include "planner/remindermenus.h"
#include "planner/tasklist.h"
#include "planner/taskpicturewindow.h"
#include "platform/windowservices.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// The small pictures are looked up in the current directory first, as they
// always were; at log-on that is rarely the program's folder, so the
// program's folder comes next and a built-in copy last. A missing picture
// never stops the start.
QImage LoadSmallPicture(const std::string& FileName, const std::string& ExeFolderAnsi, int Width,
                        int Height) {
    QImage Picture = ReadImage(QtFileName(NativeName(FileName)));
    if (Picture.isNull() && !ExeFolderAnsi.empty())
        Picture = ReadImage(QtFileName(NativeName(ExeFolderAnsi + FileName)));
    if (Picture.isNull())
        Picture = ReadImage(QStringLiteral(":/planner/") + QString::fromStdString(FileName));
    if (Picture.isNull()) {
        Picture = QImage(Width, Height, QImage::Format_RGB32);
        Picture.fill(ToQColor(MainColor));
    }
    return Picture;
}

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

// The keys scroll a pane as a reader of it expects: a row per arrow, a view
// per page key. The bars keep their pixel range, so they look as before.
class TPaneKeys : public QObject {
public:
    TPaneKeys(QScrollBar* Bar, const TPaneView* View) : QObject(Bar), FBar(Bar), FView(View) {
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
            Step = -FView->LineHeight();
            break;
        case Qt::Key_Down:
            Step = FView->LineHeight();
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
    QScrollBar* FBar;
    const TPaneView* FView;
};

// "Дни рождения: 3 записи": a pane's caption and how many rows it shows.
QString PaneCount(const char* Caption, const TPaneView* View) {
    return QString::fromUtf8(Caption) + QStringLiteral(": ") +
           RecordCount(static_cast<int>(View->Texts().Rows.size()));
}

} // namespace

TMainWindow::TMainWindow(TPlannerData Data, TCheckResult Check, THelpIndex HelpIndex,
                         QWidget* Parent)
    : QWidget(Parent), FData(std::move(Data)), FHelpIndex(std::move(HelpIndex)) {
    setObjectName("MainWindow");
    ReadAsWindow(this);
    setWindowTitle(QStringLiteral("Ежедневник"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(606, 382);
    SetFormColor(this, MainColor);

    const std::string Folder = FData.Folder.Paths.PathApp;
    FPictures.Repeat = LoadSmallPicture("repeate.bmp", Folder, 16, 16);
    FPictures.Heart = LoadSmallPicture("heart24.bmp", Folder, 24, 24);
    FPictures.Cookie = LoadSmallPicture("cookie24.bmp", Folder, 24, 24);

    BirthdayCaption = new TCaptionStrip(this);
    SetupCaptionPanel(BirthdayCaption, "BirthdayCaption", "Дни рождения", QRect(24, 17, 536, 24));
    BirthdayCaption->Font().Color = clYellow;
    BirthdayCaption->SetGradient({clBlack, clRed, clBlack});
    BirthdayCaption->Pen().Color = clBlue;

    BirthdayScrollBar =
        NewPaneScrollBar(this, "BirthdayScrollBar", 48, PanePictureHeight(TPaneKind::Birthdays));
    BirthdayPaneView = new TPaneView(this, TPaneKind::Birthdays, BirthdayScrollBar, FPictures);
    BirthdayPaneView->setObjectName("BirthdayPaneView");
    BirthdayPaneView->setGeometry(24, 48, PaneWidth, PaneViewHeight);

    TaskCaption = new TCaptionStrip(this);
    SetupCaptionPanel(TaskCaption, "TaskCaption", "Дела", QRect(24, 175, 536, 24));
    TaskCaption->Font().Color = clBlack;
    TaskCaption->SetGradient({clNavy, clAqua, clNavy});
    TaskCaption->Pen().Color = clBlue;

    TaskScrollBar =
        NewPaneScrollBar(this, "TaskScrollBar", 206, PanePictureHeight(TPaneKind::Tasks));
    TaskPaneView = new TPaneView(this, TPaneKind::Tasks, TaskScrollBar, FPictures);
    TaskPaneView->setObjectName("TaskPaneView");
    TaskPaneView->setGeometry(24, 206, PaneWidth, PaneViewHeight);
    new TPaneKeys(BirthdayScrollBar, BirthdayPaneView);
    new TPaneKeys(TaskScrollBar, TaskPaneView);
    // Named as the captions above them; a pane reads its heading as its name
    // and the caption as what it is about.
    BirthdayScrollBar->setAccessibleName(QStringLiteral("Дни рождения"));
    BirthdayPaneView->setAccessibleDescription(QStringLiteral("Дни рождения"));
    TaskScrollBar->setAccessibleName(QStringLiteral("Дела"));
    TaskPaneView->setAccessibleDescription(QStringLiteral("Дела"));

    DateStrip = new TCaptionStrip(this);
    SetupCaptionPanel(DateStrip, "DateStrip", "", QRect(352, 318, 232, 16));
    DateStrip->SetGradient({clGray, clWhite, clGray});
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
    // Each pane is a list the keyboard reaches, its bar next.
    QWidget::setTabOrder(ExitButton, BirthdayPaneView);
    QWidget::setTabOrder(BirthdayPaneView, BirthdayScrollBar);
    QWidget::setTabOrder(BirthdayScrollBar, TaskPaneView);
    QWidget::setTabOrder(TaskPaneView, TaskScrollBar);
    QWidget::setTabOrder(TaskScrollBar, BirthdayListButton);
    QWidget::setTabOrder(BirthdayListButton, TaskListButton);
    QWidget::setTabOrder(TaskListButton, OptionsButton);
    QWidget::setTabOrder(OptionsButton, HelpButton);
    ExitButton->setFocus();

    BirthdayPictureWindow = new TBirthdayPictureWindow(this);
    TaskPictureWindow = new TTaskPictureWindow(this);
    BirthdayPictureWindow->Settings = &FData.Settings;
    TaskPictureWindow->Settings = &FData.Settings;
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
            [this] { RepaintPanes(); });
    connect(TaskScrollBar, &QScrollBar::valueChanged, TaskPaneView, [this] { RepaintPanes(); });
    connect(ExitButton, &TGradientButton::clicked, this, &TMainWindow::Exit);
    connect(OptionsButton, &TGradientButton::clicked, this, &TMainWindow::OpenOptions);
    connect(HelpButton, &TGradientButton::clicked, this, &TMainWindow::OpenHelp);
    connect(BirthdayListButton, &TGradientButton::clicked, this, &TMainWindow::ShowBirthdayList);
    connect(TaskListButton, &TGradientButton::clicked, this, &TMainWindow::ShowTaskList);
    connect(BirthdayCaption, &TCaptionStrip::mouseDown, this, &TMainWindow::ShowBirthdayList);
    connect(TaskCaption, &TCaptionStrip::mouseDown, this, &TMainWindow::ShowTaskList);
    connect(ShowPicturesTimer, &QTimer::timeout, this, &TMainWindow::ShowPictureWindows);
    connect(FollowTimer, &QTimer::timeout, this, &TMainWindow::FollowWithPictureWindows);
    ShowPicturesTimer->start();
    InstallMainReminderMenus(this);

    ShowCheck(std::move(Check));
}

TMainWindow::~TMainWindow() {
    // Not a child: a top-level window of its own.
    delete FHelpWindow;
    // The children hold references to the data and pictures, which go
    // before QWidget's destructor would delete them.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TMainWindow::paintEvent(QPaintEvent*) {
    TCanvasPaint Paint(Canvas, this);
    PaintBevel();
}

void TMainWindow::closeEvent(QCloseEvent* Event) {
    // Closing leaves without saving the settings.
    Event->accept();
    EndProgram();
}

void TMainWindow::Exit() {
    try {
        SaveIni(FData.Folder.Paths.NameIni, FData.Settings);
    } catch (const EInOutError& E) {
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::Settings, E.FileName, E.Reason));
    }
    EndProgram();
}

TOptionsDialog* TMainWindow::OptionsDialog() {
    if (FOptionsDialog == nullptr)
        FOptionsDialog = new TOptionsDialog(
            FData,
            [this] {
                Check();
                RepaintPanes();
                ApplyPictureSwitches();
            },
            this);
    return FOptionsDialog;
}

void TMainWindow::OpenOptions() {
    OptionsDialog()->Load(FData.Settings);
    ExecModal(OptionsDialog());
}

THelpWindow* TMainWindow::HelpWindow() {
    if (FHelpWindow == nullptr)
        FHelpWindow = new THelpWindow(FData.Folder.Paths, FHelpIndex);
    return FHelpWindow;
}

void TMainWindow::OpenHelp() {
    HelpWindow()->ShowTopic(0, HelpModeSecondPicture);
}

void TMainWindow::ShowPictureWindows() {
    const int Left = x() + width() + 7;
    BirthdayPictureWindow->SetColor(MainColor);
    BirthdayPictureWindow->move(Left, y());
    if (FLastCheck.FlagViewH && FData.Settings.VisibleH)
        BirthdayPictureWindow->show();
    TaskPictureWindow->SetColor(MainColor);
    TaskPictureWindow->move(Left, y() + 200);
    if (FLastCheck.FlagViewJ && FData.Settings.VisibleJ)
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
    if (FLastCheck.FlagViewJ && FData.Settings.VisibleJ)
        TaskPictureWindow->show();
    else
        TaskPictureWindow->close();
    if (FLastCheck.FlagViewH && FData.Settings.VisibleH)
        BirthdayPictureWindow->show();
    else
        BirthdayPictureWindow->close();
}

void TMainWindow::Check() {
    ShowCheck(CheckData(FData, PaneBirthdaySize()));
}

void TMainWindow::ShowCheck(TCheckResult R) {
    FLastCheck = std::move(R);
    DateStrip->SetCaption(DateLine(FLastCheck.Now));
    DateStrip->update();
    if (FLastCheck.MustEnd) {
        EndProgram();
        return;
    }
    const TPaneTexts BirthdaysBefore = BirthdayPaneView->Texts();
    const TPaneTexts TasksBefore = TaskPaneView->Texts();
    BirthdayPaneView->ShowRows(FLastCheck.BirthdayHeading, FLastCheck.BirthdayRows);
    TaskPaneView->ShowRows(FLastCheck.TaskHeading, FLastCheck.TaskRows);
    // A reader hears on arrival what a glance at the window tells, and
    // later what a save or the options changed.
    const QString Birthdays = PaneCount("Дни рождения", BirthdayPaneView);
    const QString Tasks = PaneCount("Дела", TaskPaneView);
    if (!FArrivalTold) {
        FArrivalTold = true;
        AnnounceWhenActive(
            this, QStringList{QString::fromStdString(DateLine(FLastCheck.Now)).simplified(),
                              Birthdays, Tasks}
                      .join(QStringLiteral(". ")));
        return;
    }
    QStringList Changed;
    if (BirthdaysBefore != BirthdayPaneView->Texts())
        Changed.append(Birthdays);
    if (TasksBefore != TaskPaneView->Texts())
        Changed.append(Tasks);
    if (!Changed.isEmpty())
        Announce(this, Changed.join(QStringLiteral(". ")));
}

void TMainWindow::RepaintPanes() {
    TaskPaneView->update();
    BirthdayPaneView->update();
}

void TMainWindow::PaintBevel() {
    TCanvas& C = Canvas;
    if (C.Painter() == nullptr) {
        // Only the window's own paint can draw on it.
        update();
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

void TMainWindow::ListSaved() {
    Check();
}

TBirthdayList* TMainWindow::BirthdayList() {
    if (FBirthdayList == nullptr)
        FBirthdayList = new TBirthdayList(
            FData, [this] { ListSaved(); }, this);
    return FBirthdayList;
}

TTaskList* TMainWindow::TaskList() {
    if (FTaskList == nullptr)
        FTaskList = new TTaskList(
            FData, [this] { ListSaved(); }, this);
    return FTaskList;
}

void TMainWindow::ShowBirthdayList() {
    BirthdayList()->Fill();
    ExecModal(BirthdayList());
}

void TMainWindow::ShowTaskList() {
    TaskList()->Fill();
    ExecModal(TaskList());
}

TMainWindow* StartPlanner(const std::string& ExeName, const std::vector<std::string>& Params) {
    SetMessageBoxPictureSet(TMessageBoxPictureSet::Vista);
    TStartUp S = RunStartUp(ExeName, Params, TStartMode::Window, PaneBirthdaySize());
    switch (S.Outcome) {
    case TStartOutcome::Fatal:
        ShowMessage(TMsgDlgType::mtError, S.Reason);
        EndProgram();
        return nullptr;
    case TStartOutcome::Ended:
    case TStartOutcome::Silent:
        EndProgram();
        return nullptr;
    case TStartOutcome::Show:
        break;
    }
    // Read at every start, so that a missing index is told before the
    // window takes input, whether or not the help is ever opened.
    THelpIndex Help = ReadHelpIndexWarned(S.Data.Folder.Paths.HelpPro);
    return new TMainWindow(std::move(S.Data), std::move(S.Check), std::move(Help));
}
