#include "planner/helpwindow.h"

#include "lib/paths.h"
#include "platform/windowservices.h"
#include "planner/helptitleframe.h"
#include "controls/imagefile.h"
#include "controls/gradientbutton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>

THelpWindow* HelpWindow = nullptr;

namespace {

constexpr int ItemHeight = 14;
constexpr int StatusBarHeight = 23;
constexpr int StatusPanelWidth = 100;
constexpr int StatusPanelCount = 5;

// Shown instead of a topic's text when its file is there but cannot be read.
constexpr char HelpTopicUnreadableText[] = "Раздел справки не удаётся прочитать:";

void HelpWarning(const std::string& Text) {
    ShowMessage(TMsgDlgType::mtWarning, Text);
}

// Every line of the topic list is ItemHeight pixels high, whatever the font.
class TItemHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        S.setHeight(ItemHeight);
        return S;
    }
};

// The topic list; reports a line chosen with the keyboard, which opens the
// topic as a click does.
class THelpListBox : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> OnKeySelect;

protected:
    void keyPressEvent(QKeyEvent* Event) override {
        const int Before = currentRow();
        QListWidget::keyPressEvent(Event);
        if (currentRow() != Before && currentRow() >= 0 && OnKeySelect)
            OnKeySelect();
    }
};

enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Where a control sits in the designed window, and which sides it follows.
QRect Anchored(const QRect& Design, unsigned Anchors, int DW, int DH) {
    int X = Design.x(), Y = Design.y(), W = Design.width(), H = Design.height();
    if (Anchors & akRight) {
        if (Anchors & akLeft)
            W += DW;
        else
            X += DW;
    }
    if (Anchors & akBottom) {
        if (Anchors & akTop)
            H += DH;
        else
            Y += DH;
    }
    return QRect(X, Y, std::max(W, 0), std::max(H, 0));
}

QFrame* NewBevel(QWidget* Parent, const char* Name, const QRect& R) {
    auto* B = new QFrame(Parent);
    B->setObjectName(Name);
    B->setFrameStyle(QFrame::Box | QFrame::Sunken);
    B->setGeometry(R);
    return B;
}

QLabel* NewPicture(QWidget* Parent, const char* Name, const QRect& R, const QString& Resource) {
    auto* L = new QLabel(Parent);
    L->setObjectName(Name);
    L->setGeometry(R);
    L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A missing picture leaves the place empty.
    L->setPixmap(ReadPixmap(Resource));
    return L;
}

const QRect DesignListBox1(16, 24, 192, 296);
const QRect DesignBevel2(8, 16, 208, 272);
const QRect DesignMemo1(232, 24, 441, 442);
const QRect DesignBevel1(224, 16, 458, 458);
const QRect DesignImage1(16, 320, 88, 146);
const QRect DesignBevel3(8, 312, 106, 162);
const QRect DesignImage2(18, 324, 194, 136);
const QRect DesignBevel4(8, 312, 210, 162);
const QRect DesignVxColorPanel1(578, 481, 104, 24);

QWidget* MainWindowBeside(const QWidget* Self) {
    QWidget* A = QApplication::activeWindow();
    if (A != nullptr && A != Self && A != HelpTitleFrame)
        return A;
    for (QWidget* W : QApplication::topLevelWidgets())
        if (W != Self && W != HelpTitleFrame && W->isVisible() && W->windowType() == Qt::Window)
            return W;
    return nullptr;
}

} // namespace

THelpWindow::THelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setObjectName("HelpWindow");
    resize(HelpDesignWidth, HelpDesignHeight);
    SetFormColor(this, 0xF4D0D1);
    setMouseTracking(true);

    // Frame lines first: they lie under the controls they surround.
    Bevel1 = NewBevel(this, "Bevel1", DesignBevel1);
    Bevel2 = NewBevel(this, "Bevel2", DesignBevel2);
    Bevel3 = NewBevel(this, "Bevel3", DesignBevel3);
    Bevel4 = NewBevel(this, "Bevel4", DesignBevel4);
    Bevel2->setMouseTracking(true);
    Bevel2->installEventFilter(this);

    auto* List = new THelpListBox(this);
    ListBox1 = List;
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(DesignListBox1);
    ListBox1->setItemDelegate(new TItemHeightDelegate(ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QFont F(QStringLiteral("Arial"));
        F.setPixelSize(11);
        ListBox1->setFont(F);
        QPalette P = ListBox1->palette();
        P.setColor(QPalette::Text, Qt::black);
        ListBox1->setPalette(P);
    }
    ListBox1->viewport()->setMouseTracking(true);
    ListBox1->viewport()->installEventFilter(this);
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::clicked, this, [this] { ListBox1Click(); });
    List->OnKeySelect = [this] {
        SelItem = ListBox1->currentRow();
        ListBox1Click();
    };

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(DesignMemo1);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->viewport()->setMouseTracking(true);
    Memo1->viewport()->installEventFilter(this);
    Memo1->installEventFilter(this);
    FFontName = "Arial";
    FFontHeight = -16;
    FFontColor = clGreen;
    FFontStyle = 0;

    Image1 = NewPicture(this, "Image1", DesignImage1, QStringLiteral(":/images/help-team.jpg"));
    Image2 = NewPicture(this, "Image2", DesignImage2, QStringLiteral(":/images/help-project.jpg"));

    StatusBar1 = new QWidget(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setPalette(QApplication::palette());
    StatusBar1->setAutoFillBackground(true);
    for (int I = 0; I < StatusPanelCount; ++I) {
        auto* P = new QLabel(StatusBar1);
        P->setObjectName(QStringLiteral("Panel%1").arg(I));
        P->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        P->setGeometry(I * StatusPanelWidth, 0, StatusPanelWidth, StatusBarHeight);
        FPanels[I] = P;
    }

    VxColorPanel1 = new TGradientButton(this);
    VxColorPanel1->setObjectName("VxColorPanel1");
    VxColorPanel1->setGeometry(DesignVxColorPanel1);
    VxColorPanel1->SetText("Закрыть");
    VxColorPanel1->ParamLeave().SetBevelWidth(3);
    VxColorPanel1->ParamEnter().SetBevelWidth(3);
    VxColorPanel1->ParamPress().SetBevelWidth(3);
    connect(VxColorPanel1, &TGradientButton::clicked, this, [this] { VxColorPanel1Click(); });

    setTabOrder(Memo1, ListBox1);
    setTabOrder(ListBox1, VxColorPanel1);

    FormCreate();
    // What the first resize shows; the list keeps the height FormCreate gave it.
    Layout();
    FillPanels();
}

void THelpWindow::FormCreate() {
    FFontStyle = fsBold;
    ApplyTextFont();
    setWindowTitle(QString::fromStdString(HelpCaption));

    FIndex = ReadHelpIndex(HelpPro);
    switch (FIndex.State) {
    case THelpIndexState::NotFound:
        HelpWarning(HelpNotFoundText);
        break;
    case THelpIndexState::Unreadable:
        HelpWarning(HelpUnreadableText + ('\n' + FIndex.Error));
        break;
    case THelpIndexState::Stopped:
        // The rest of the set-up is skipped: empty list, designed height, no Def.
        return;
    case THelpIndexState::Read:
        break;
    }
    for (const std::string& Item : FIndex.Items)
        ListBox1->addItem(QString::fromStdString(Item));
    SizeList();

    FDef.FontColor = FFontColor;
    FDef.FontZise = TextFontSize();
    FDef.FontStyle = static_cast<uint8_t>(FFontStyle);
    FDef.FontName = FFontName;
}

int THelpWindow::TextFontSize() const {
    TFont F;
    F.Height = FFontHeight;
    return F.Size();
}

void THelpWindow::ApplyTextFont() {
    TFont F;
    F.Name = FFontName;
    F.Height = FFontHeight;
    F.Style = FFontStyle;
    Memo1->setFont(F.ToQFont());
    QPalette P = Memo1->palette();
    P.setColor(QPalette::Text, ToQColor(FFontColor));
    Memo1->setPalette(P);
}

void THelpWindow::SetFontStyle(uint8_t S) {
    if (S != 0)
        FFontStyle = fsBold;
    else if (FFontStyle == fsBold)
        FFontStyle = 0;
    ApplyTextFont();
}

void THelpWindow::SizeList() {
    const int Wanted = ItemHeight * (ListBox1->count() + 1);
    const int H = std::max(0, std::min(Wanted, Bevel2->height() - 18));
    ListBox1->resize(ListBox1->width(), H);
}

void THelpWindow::Layout() {
    const int DW = width() - HelpDesignWidth;
    const int DH = height() - HelpDesignHeight;
    Bevel2->setGeometry(Anchored(DesignBevel2, akLeft | akTop | akBottom, DW, DH));
    const unsigned All = akLeft | akTop | akRight | akBottom;
    Memo1->setGeometry(Anchored(DesignMemo1, All, DW, DH));
    Bevel1->setGeometry(Anchored(DesignBevel1, All, DW, DH));
    Image1->setGeometry(Anchored(DesignImage1, akLeft | akBottom, DW, DH));
    Bevel3->setGeometry(Anchored(DesignBevel3, akLeft | akBottom, DW, DH));
    Image2->setGeometry(Anchored(DesignImage2, akLeft | akBottom, DW, DH));
    Bevel4->setGeometry(Anchored(DesignBevel4, akLeft | akBottom, DW, DH));
    VxColorPanel1->setGeometry(Anchored(DesignVxColorPanel1, akRight | akBottom, DW, DH));
    StatusBar1->setGeometry(0, height() - StatusBarHeight, width(), StatusBarHeight);
}

void THelpWindow::FormResize() {
    Layout();
    SizeList();
    FillPanels();
}

void THelpWindow::FillPanels() {
    FPanels[0]->setText(QStringLiteral("%1:%2").arg(width()).arg(height()));
    FPanels[1]->setText(QString::number(FFontColor));
    FPanels[2]->setText(QString::fromStdString(FFontName));
    FPanels[3]->setText(QString::number(TextFontSize()));
}

void THelpWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FormResize();
}

QString THelpWindow::StatusPanel(int I) const {
    return I >= 0 && I < StatusPanelCount ? FPanels[I]->text() : QString();
}

void THelpWindow::PrepareTopic(uint8_t N) {
    const THelpFiles& E = FIndex.HelpFiles[N];
    if (E.WinStyle) {
        const QScreen* Screen = QGuiApplication::primaryScreen();
        if (!isMaximized() && Screen != nullptr) {
            const int ScreenWidth = Screen->geometry().width();
            const int OldWidth = width();
            if (ScreenWidth - 10 > E.WindowWidth) {
                if (E.WindowWidth > width())
                    resize(E.WindowWidth, height());
            } else {
                resize(ScreenWidth - 10, height());
            }
            move((ScreenWidth - width()) / 2, y());
            // A hidden window gets its resize event only when it is shown.
            if (width() != OldWidth && !isVisible())
                FormResize();
        }
        FFontName = E.FontName;
        TFont F;
        F.SetSize(E.FontSize);
        FFontHeight = F.Height;
        FFontColor = E.FontColor;
        SetFontStyle(E.FontStyle);
    } else {
        FFontName = FDef.FontName;
        TFont F;
        F.SetSize(FDef.FontZise);
        FFontHeight = F.Height;
        FFontColor = FDef.FontColor;
        FFontStyle = FDef.FontStyle;
        ApplyTextFont();
    }
}

bool THelpWindow::LoadTopic(uint8_t N) {
    const std::string Name = HelpTopicName(FIndex.HelpFiles[N]);
    std::string Text, Error;
    if (!ReadHelpTopic(Name, Text, Error)) {
        if (!Error.empty())
            HelpWarning(HelpTopicUnreadableText + ('\n' + Error));
        return false;
    }
    // A final line end does not start another line.
    if (!Text.empty() && Text.back() == '\n')
        Text.pop_back();
    Memo1->setPlainText(QString::fromStdString(Text));
    return true;
}

bool THelpWindow::OpenTopic(uint8_t N, bool PanelOnlyWithText) {
    PrepareTopic(N);
    const bool Loaded = LoadTopic(N);
    if (Loaded || !PanelOnlyWithText)
        FPanels[4]->setText(FIndex.HelpFiles[N].WinStyle ? "TRUE" : "FALSE");
    return Loaded;
}

void THelpWindow::ShowWindow() {
    if (!FShownBefore) {
        FShownBefore = true;
        // Client areas are centred: the frame is not known before the first show.
        QRect Area;
        if (const QWidget* MainWindow = MainWindowBeside(this))
            Area = MainWindow->geometry();
        else if (const QScreen* Screen = QGuiApplication::primaryScreen())
            Area = Screen->availableGeometry();
        if (Area.isValid()) {
            int X = Area.x() + (Area.width() - width()) / 2;
            int Y = Area.y() + (Area.height() - height()) / 2;
            // Keep the caption reachable when the main window sits near an edge.
            if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
                X = std::max(X, Screen->availableGeometry().left());
                Y = std::max(Y, Screen->availableGeometry().top());
            }
            setGeometry(X, Y, width(), height());
        }
    }
    show();
    raise();
    activateWindow();
}

void THelpWindow::HideFrame() {
    if (HelpTitleFrame != nullptr)
        HelpTitleFrame->hide();
}

void THelpWindow::ListBox1MouseMove(int X, int Y) {
    const QListWidgetItem* Item = ListBox1->itemAt(QPoint(X, Y));
    SelItem = Item != nullptr ? ListBox1->row(Item) : -1;
    if (SelItem == -1) {
        HideFrame();
        return;
    }
    ListBox1->setCurrentRow(SelItem);
    if (HelpTitleFrame == nullptr)
        return;
    const QString Title = Item->text();
    if (QFontMetrics(ListBox1->font()).horizontalAdvance(Title) <= ListBox1->width()) {
        HideFrame();
        return;
    }
    const QString Text = QStringLiteral("  ") + Title + QStringLiteral("  ");
    HelpTitleFrame->Label1->setText(Text);
    HelpTitleFrame->Label1->adjustSize();
    // Over the line on the screen, wherever the window manager put the client
    // area (the design's fixed 30 pixels were another platform's title bar).
    const int Top = ListBox1->viewport()->mapToGlobal(ListBox1->visualItemRect(Item).topLeft()).y();
    const int Width = QFontMetrics(HelpTitleFrame->Label1->font()).horizontalAdvance(Text) + 15;
    HelpTitleFrame->setGeometry(ListBox1->mapToGlobal(QPoint(0, 0)).x(), Top, Width,
                            HelpTitleFrameDesignHeight);
    HelpTitleFrame->show();
}

void THelpWindow::ListBox1Click() {
    if (SelItem == -1)
        return;
    const int Row = ListBox1->currentRow();
    if (Row < 0 || Row >= ListBox1->count())
        return;
    OpenTopic(FIndex.PosItem[static_cast<std::size_t>(Row)]);
}

void THelpWindow::ListBox1Exit() {
    HideFrame();
}

void THelpWindow::Memo1MouseMove() {
    HideFrame();
}

void THelpWindow::Bevel2MouseMove() {
    HideFrame();
}

void THelpWindow::FormMouseMove() {
    HideFrame();
}

void THelpWindow::VxColorPanel1Click() {
    hide();
}

void THelpWindow::mouseMoveEvent(QMouseEvent* Event) {
    QWidget::mouseMoveEvent(Event);
    FormMouseMove();
}

void THelpWindow::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    // Nothing of the help should float over other windows once it is closed.
    if (!Event->spontaneous())
        HideFrame();
}

bool THelpWindow::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type T = Event->type();
    if (T == QEvent::MouseMove) {
        if (Watched == ListBox1->viewport()) {
            const QPoint P = static_cast<QMouseEvent*>(Event)->position().toPoint();
            ListBox1MouseMove(P.x(), P.y());
        } else if (Watched == Memo1 || Watched == Memo1->viewport()) {
            Memo1MouseMove();
        } else if (Watched == Bevel2) {
            Bevel2MouseMove();
        }
    } else if (T == QEvent::FocusOut && Watched == ListBox1) {
        ListBox1Exit();
    }
    return QWidget::eventFilter(Watched, Event);
}

void CreateHelpWindow() {
    if (HelpWindow != nullptr)
        return;
    HelpWindow = new THelpWindow;
    HelpTitleFrame = new THelpTitleFrame;
    // The frame opens the topic under the pointer, as a click on the list.
    HelpTitleFrame->OnOpen = [] {
        if (HelpWindow == nullptr || HelpWindow->SelItem == -1)
            return;
        HelpWindow->ListBox1Click();
        HelpWindow->ShowWindow();
    };
}

void FreeHelpWindow() {
    delete HelpTitleFrame;
    HelpTitleFrame = nullptr;
    delete HelpWindow;
    HelpWindow = nullptr;
}

void HelpWinShow(int32_t Index, int Mode) {
    CreateHelpWindow();
    const auto N = static_cast<uint8_t>(Index & 0xFF);
    const bool First = Mode == HelpModeFirstPicture;
    HelpWindow->Image1->setVisible(First);
    HelpWindow->Bevel3->setVisible(First);
    HelpWindow->Image2->setVisible(!First);
    HelpWindow->Bevel4->setVisible(!First);
    if (HelpWindow->OpenTopic(N, true))
        HelpWindow->ShowWindow();
}
