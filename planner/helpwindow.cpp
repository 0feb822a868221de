/*
 * Implements the help window: a topic list filled from a help index, and a read-only text pane
 * whose font and width follow the chosen entry. It also holds two alternative pictures, a
 * five-panel status bar and a close button. The constructor builds the controls at design
 * rectangles, loads the index and lays them out; Layout re-anchors them on every resize. Pointer
 * moves over the list arrive through event filters; they select the line under the pointer and
 * float a THelpTitleFrame over titles too wide for the list. A click, a keyboard move or a press
 * on that frame opens the topic through OpenSelectedTopic, OpenTopic, PrepareTopic and LoadTopic,
 * with SelItem shared between those paths.
 */
#include "planner/helpwindow.h"

#include "controls/focusframe.h"
#include "controls/gradientbutton.h"
#include "controls/imagefile.h"
#include "controls/windowrole.h"
#include "lib/paths.h"
#include "planner/helptitleframe.h"
#include "platform/windowservices.h"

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

namespace {

// Line height of the topic list, and also the step SizeList uses per entry.
constexpr int ItemHeight = 14;
constexpr int StatusBarHeight = 23;
constexpr int StatusPanelWidth = 100;
// FillPanels sets panels 0 to 3; OpenTopic sets panel 4.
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
    // Keeps the base width but forces the height, so the rows match SizeList's arithmetic.
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        S.setHeight(ItemHeight);
        return S;
    }
};

// The topic list; reports a line chosen with the keyboard, which opens the
// topic as a click does.
class TTopicList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> OnKeySelect;

protected:
    // Compares the current row before and after the base handling, so only keys that actually move
    // the selection open a topic. A row of -1 after the move is ignored.
    void keyPressEvent(QKeyEvent* Event) override {
        const int Before = currentRow();
        QListWidget::keyPressEvent(Event);
        if (currentRow() != Before && currentRow() >= 0 && OnKeySelect)
            OnKeySelect();
    }
};

// Bit flags naming the window edges a control follows, combined with |.
enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Where a control sits in the designed window, and which sides it follows.
QRect Anchored(const QRect& Design, unsigned Anchors, int DW, int DH) {
    // A right anchor together with a left one stretches the width by DW; a right anchor alone
    // shifts X. Bottom does the same for the height and Y. For example, DesignCloseButton
    // (578,481,104,24), anchored right and bottom, in a window 20 wider and 10 taller lands at
    // (598,491) with its size kept. Width and height are clamped at 0 when the window shrinks
    // below the design.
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

// Sunken box used as the frame line around the list, the text and the two pictures.
QFrame* NewBevel(QWidget* Parent, const char* Name, const QRect& R) {
    auto* B = new QFrame(Parent);
    B->setObjectName(Name);
    B->setFrameStyle(QFrame::Box | QFrame::Sunken);
    B->setGeometry(R);
    return B;
}

// Label anchored top-left, showing a pixmap read from a resource path.
QLabel* NewPicture(QWidget* Parent, const char* Name, const QRect& R, const QString& Resource) {
    auto* L = new QLabel(Parent);
    L->setObjectName(Name);
    L->setGeometry(R);
    L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A missing picture leaves the place empty.
    L->setPixmap(ReadPixmap(Resource));
    return L;
}

// Design rectangles in the 692 x 533 client area; Layout derives the live geometry from them. The
// two picture frames share one origin because only one picture shows at a time.
const QRect DesignTopicList(16, 24, 192, 296);
const QRect DesignListFrame(8, 16, 208, 272);
const QRect DesignTopicText(232, 24, 441, 442);
const QRect DesignTextFrame(224, 16, 458, 458);
const QRect DesignTeamPicture(16, 320, 88, 146);
const QRect DesignTeamPictureFrame(8, 312, 106, 162);
const QRect DesignProjectPicture(18, 324, 194, 136);
const QRect DesignProjectPictureFrame(8, 312, 210, 162);
const QRect DesignCloseButton(578, 481, 104, 24);

// The window to centre over on the first show. It is the active window when that is neither the
// help nor its title frame; failing that, the first visible ordinary top-level window; otherwise
// null.
QWidget* MainWindowBeside(const THelpWindow* Self) {
    const QWidget* Frame = Self->TitleFrame;
    QWidget* A = QApplication::activeWindow();
    if (A != nullptr && A != Self && A != Frame)
        return A;
    for (QWidget* W : QApplication::topLevelWidgets())
        if (W != Self && W != Frame && W->isVisible() && W->windowType() == Qt::Window)
            return W;
    return nullptr;
}

} // namespace

// FPaths is moved in before anything reads it; LoadIndex and LoadTopic use its HelpPro,
// HelpCaption and PathApp.
THelpWindow::THelpWindow(TProgramPaths Paths, std::optional<THelpIndex> Index, QWidget* Parent)
    : QWidget(Parent, Qt::Window), FPaths(std::move(Paths)) {
    setObjectName("HelpWindow");
    ReadAsWindow(this);
    // Its caption is a file name; a reader says what the window is.
    setAccessibleName(QStringLiteral("Справка"));
    resize(HelpDesignWidth, HelpDesignHeight);
    SetFormColor(this, 0xF4D0D1);
    // Tracking on the form itself lets mouseMoveEvent hide the title frame when the pointer leaves
    // the list over bare form.
    setMouseTracking(true);

    // Frame lines first: they lie under the controls they surround.
    TextFrame = NewBevel(this, "TextFrame", DesignTextFrame);
    ListFrame = NewBevel(this, "ListFrame", DesignListFrame);
    TeamPictureFrame = NewBevel(this, "TeamPictureFrame", DesignTeamPictureFrame);
    ProjectPictureFrame = NewBevel(this, "ProjectPictureFrame", DesignProjectPictureFrame);
    // Moves over the border around the list reach eventFilter too, and they hide the title frame.
    ListFrame->setMouseTracking(true);
    ListFrame->installEventFilter(this);

    // Kept as TTopicList only to set OnKeySelect; the member is a plain QListWidget.
    auto* List = new TTopicList(this);
    TopicList = List;
    TopicList->setObjectName("TopicList");
    TopicList->setAccessibleName(QStringLiteral("Темы справки"));
    TopicList->setGeometry(DesignTopicList);
    TopicList->setItemDelegate(new TItemHeightDelegate(TopicList));
    TopicList->setUniformItemSizes(true);
    TopicList->setSelectionMode(QAbstractItemView::SingleSelection);
    TopicList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QFont F(QStringLiteral("Arial"));
        F.setPixelSize(11);
        TopicList->setFont(F);
        QPalette P = TopicList->palette();
        P.setColor(QPalette::Text, Qt::black);
        // Black text needs the light background it was designed on.
        P.setColor(QPalette::Base, Qt::white);
        TopicList->setPalette(P);
    }
    // The viewport delivers the moves over lines, the list itself its focus loss; both go to
    // eventFilter.
    TopicList->viewport()->setMouseTracking(true);
    TopicList->viewport()->installEventFilter(this);
    TopicList->installEventFilter(this);
    // A click relies on SelItem and the current row, both already set by the pointer move that
    // brought the pointer over the line.
    connect(TopicList, &QListWidget::clicked, this, [this] { OpenSelectedTopic(); });
    // The keyboard moves no pointer, so SelItem is set from the current row here. Otherwise a -1
    // left by an earlier pointer move would block the opening.
    List->OnKeySelect = [this] {
        SelItem = TopicList->currentRow();
        OpenSelectedTopic();
    };

    TopicText = new QPlainTextEdit(this);
    TopicText->setObjectName("TopicText");
    TopicText->setAccessibleName(QStringLiteral("Текст темы"));
    TopicText->setGeometry(DesignTopicText);
    TopicText->setReadOnly(true);
    // Read-only, yet with a caret: a reader follows it by line, word and
    // character, and Say All starts where it stands.
    TopicText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    TopicText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TopicText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TopicText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TopicText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TopicText->viewport()->setMouseTracking(true);
    TopicText->viewport()->installEventFilter(this);
    TopicText->installEventFilter(this);
    // On the text's border: inside, the frame would scroll with the text.
    ShowFocusFrame(TopicText);
    // Starting font: Arial, 16 pixels (negative height), clGreen, regular. LoadIndex turns it bold
    // and applies it.
    FFontName = "Arial";
    FFontHeight = -16;
    FFontColor = clGreen;
    FFontStyle = 0;

    TeamPicture = NewPicture(this, "TeamPicture", DesignTeamPicture,
                             QStringLiteral(":/images/help-team.jpg"));
    ProjectPicture = NewPicture(this, "ProjectPicture", DesignProjectPicture,
                                QStringLiteral(":/images/help-project.jpg"));

    StatusBar = new QWidget(this);
    StatusBar->setObjectName("StatusBar");
    // The bar shows the window's own light colour, so its text keeps the
    // window's dark one too: a dark theme's light text would vanish on it.
    StatusBar->setPalette(palette());
    StatusBar->setAutoFillBackground(true);
    // Panels sit side by side from the left, each 100 pixels wide.
    for (int I = 0; I < StatusPanelCount; ++I) {
        auto* P = new QLabel(StatusBar);
        P->setObjectName(QStringLiteral("Panel%1").arg(I));
        P->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        P->setGeometry(I * StatusPanelWidth, 0, StatusPanelWidth, StatusBarHeight);
        FPanels[I] = P;
    }

    CloseButton = new TGradientButton(this);
    CloseButton->setObjectName("CloseButton");
    CloseButton->setGeometry(DesignCloseButton);
    CloseButton->SetText("Закрыть");
    CloseButton->ParamLeave().SetBevelWidth(3);
    CloseButton->ParamEnter().SetBevelWidth(3);
    CloseButton->ParamPress().SetBevelWidth(3);
    connect(CloseButton, &TGradientButton::clicked, this, [this] { CloseHelp(); });

    // Tab order: text, then list, then close button.
    setTabOrder(TopicText, TopicList);
    setTabOrder(TopicList, CloseButton);

    // An index passed in is used as it is, so no warning about it is shown again here; otherwise
    // the index is read and any warning given now.
    LoadIndex(Index ? std::move(*Index) : ReadHelpIndexWarned(FPaths.HelpPro));
    // What the first resize shows; the list keeps the height LoadIndex gave it.
    Layout();
    FillPanels();

    // No Qt parent, so it is a top-level tool window of its own; the destructor deletes it.
    TitleFrame = new THelpTitleFrame;
    // The frame opens the topic under the pointer, as a click on the list.
    TitleFrame->OnOpen = [this] {
        // A -1 means the pointer last moved off the lines, so nothing opens.
        if (SelItem == -1)
            return;
        OpenSelectedTopic();
        ShowWindow();
    };
}

THelpWindow::~THelpWindow() {
    // Having no parent, the frame is not deleted with this window's children.
    delete TitleFrame;
}

// Only NotFound and Unreadable warn, the latter with the reader's error on a line of its own; any
// other state passes back silently.
THelpIndex ReadHelpIndexWarned(const std::string& HelpPro) {
    THelpIndex Index = ReadHelpIndex(HelpPro);
    if (Index.State == THelpIndexState::NotFound)
        HelpWarning(HelpNotFoundText);
    else if (Index.State == THelpIndexState::Unreadable)
        HelpWarning(HelpUnreadableText + ('\n' + Index.Error));
    return Index;
}

void THelpWindow::LoadIndex(THelpIndex Index) {
    // Bold is applied even when the index is Stopped, so the text area's font is set in every
    // case.
    FFontStyle = fsBold;
    ApplyTextFont();
    setWindowTitle(QString::fromStdString(FPaths.HelpCaption));

    FIndex = std::move(Index);
    // The rest of the set-up is skipped: empty list, designed height, no Def.
    if (FIndex.State == THelpIndexState::Stopped)
        return;
    for (const std::string& Item : FIndex.Items)
        TopicList->addItem(QString::fromStdString(Item));
    // Sized after filling, since the height depends on the count.
    SizeList();

    // FDef records the font as it stands now. Entries without WinStyle return to it.
    FDef.FontColor = FFontColor;
    FDef.FontZise = TextFontSize();
    FDef.FontStyle = static_cast<uint8_t>(FFontStyle);
    FDef.FontName = FFontName;
}

// Goes through TFont so that callers get a point size rather than the negative pixel height.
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
    TopicText->setFont(F.ToQFont());
    QPalette P = TopicText->palette();
    P.setColor(QPalette::Text, ToQColor(FFontColor));
    P.setColor(QPalette::Base, Qt::white);
    TopicText->setPalette(P);
}

// For example, style 3 (bold italic) with S 0 stays 3, and with S 5 becomes 1.
void THelpWindow::SetFontStyle(uint8_t S) {
    if (S != 0)
        FFontStyle = fsBold;
    else if (FFontStyle == fsBold)
        FFontStyle = 0;
    ApplyTextFont();
}

void THelpWindow::SizeList() {
    // Room for one line more than the count, capped at the frame's height less 18. For example, 10
    // topics want 154 pixels; the designed frame of 272 caps at 254, so 154 is used. The width is
    // kept.
    const int Wanted = ItemHeight * (TopicList->count() + 1);
    const int H = std::max(0, std::min(Wanted, ListFrame->height() - 18));
    TopicList->resize(TopicList->width(), H);
}

void THelpWindow::Layout() {
    // Offsets from the design size; negative when the window is smaller.
    const int DW = width() - HelpDesignWidth;
    const int DH = height() - HelpDesignHeight;
    // The list frame follows the bottom and grows downward. The list itself is not re-anchored;
    // only SizeList changes its height.
    ListFrame->setGeometry(Anchored(DesignListFrame, akLeft | akTop | akBottom, DW, DH));
    const unsigned All = akLeft | akTop | akRight | akBottom;
    TopicText->setGeometry(Anchored(DesignTopicText, All, DW, DH));
    TextFrame->setGeometry(Anchored(DesignTextFrame, All, DW, DH));
    TeamPicture->setGeometry(Anchored(DesignTeamPicture, akLeft | akBottom, DW, DH));
    TeamPictureFrame->setGeometry(Anchored(DesignTeamPictureFrame, akLeft | akBottom, DW, DH));
    ProjectPicture->setGeometry(Anchored(DesignProjectPicture, akLeft | akBottom, DW, DH));
    ProjectPictureFrame->setGeometry(
        Anchored(DesignProjectPictureFrame, akLeft | akBottom, DW, DH));
    CloseButton->setGeometry(Anchored(DesignCloseButton, akRight | akBottom, DW, DH));
    // The status bar spans the full width along the bottom, outside the anchoring scheme.
    StatusBar->setGeometry(0, height() - StatusBarHeight, width(), StatusBarHeight);
}

// Order matters: SizeList reads the list frame's new height, and FillPanels reads the new size.
void THelpWindow::FollowSize() {
    Layout();
    SizeList();
    FillPanels();
}

void THelpWindow::FillPanels() {
    // Panel 0 shows width:height, panel 1 the colour in decimal, panel 2 the face and panel 3 the
    // point size.
    FPanels[0]->setText(QStringLiteral("%1:%2").arg(width()).arg(height()));
    FPanels[1]->setText(QString::number(FFontColor));
    FPanels[2]->setText(QString::fromStdString(FFontName));
    FPanels[3]->setText(QString::number(TextFontSize()));
}

void THelpWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FollowSize();
}

QString THelpWindow::StatusPanel(int I) const {
    // An out-of-range index gives an empty string.
    return I >= 0 && I < StatusPanelCount ? FPanels[I]->text() : QString();
}

void THelpWindow::PrepareTopic(uint8_t N) {
    // N comes from PosItem for a list row, or from the low byte of ShowTopic's Index.
    const THelpFiles& E = FIndex.HelpFiles[N];
    // Entries with WinStyle carry their own width and font; the others fall back to FDef.
    if (E.WinStyle) {
        const QScreen* Screen = QGuiApplication::primaryScreen();
        if (!isMaximized() && Screen != nullptr) {
            const int ScreenWidth = Screen->geometry().width();
            const int OldWidth = width();
            // The window only widens, and stays 10 pixels inside the screen. For example, on a
            // 1920 screen an entry of 800 makes a 692 window 800 wide; an entry of 2000 makes it
            // 1910, even when that narrows it.
            if (ScreenWidth - 10 > E.WindowWidth) {
                if (E.WindowWidth > width())
                    resize(E.WindowWidth, height());
            } else {
                resize(ScreenWidth - 10, height());
            }
            // Recentred horizontally on the screen, keeping the vertical position.
            move((ScreenWidth - width()) / 2, y());
            // A hidden window gets its resize event only when it is shown.
            if (width() != OldWidth && !isVisible())
                FollowSize();
        }
        FFontName = E.FontName;
        TFont F;
        // Entry sizes are points; TFont converts them into the height form kept in FFontHeight.
        F.SetSize(E.FontSize);
        FFontHeight = F.Height;
        FFontColor = E.FontColor;
        // SetFontStyle also applies the font, so no separate ApplyTextFont is needed here.
        SetFontStyle(E.FontStyle);
    } else {
        FFontName = FDef.FontName;
        TFont F;
        F.SetSize(FDef.FontZise);
        FFontHeight = F.Height;
        FFontColor = FDef.FontColor;
        // The default style is restored as stored, not through SetFontStyle.
        FFontStyle = FDef.FontStyle;
        ApplyTextFont();
    }
}

bool THelpWindow::LoadTopic(uint8_t N) {
    const std::string Name = HelpTopicName(FPaths.PathApp, FIndex.HelpFiles[N]);
    std::string Text, Error;
    if (!ReadHelpTopic(FPaths.PathApp, Name, Text, Error)) {
        // An empty Error means the file was missing; that case stays silent, and only the false
        // result tells it.
        if (!Error.empty())
            HelpWarning(HelpTopicUnreadableText + ('\n' + Error));
        return false;
    }
    // A final line end does not start another line.
    if (!Text.empty() && Text.back() == '\n')
        Text.pop_back();
    // On a failed read the previous text stays, although the width and font have already changed.
    TopicText->setPlainText(QString::fromStdString(Text));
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
    // Centring happens once; later shows keep wherever the window was left.
    if (!FShownBefore) {
        FShownBefore = true;
        // Client areas are centred: the frame is not known before the first show.
        QRect Area;
        if (const QWidget* MainWindow = MainWindowBeside(this))
            Area = MainWindow->geometry();
        else if (const QScreen* Screen = QGuiApplication::primaryScreen())
            Area = Screen->availableGeometry();
        if (Area.isValid()) {
            // For example, a main window at (100,100) sized 800 x 600 with a help window of 692 x
            // 533 gives (154,133).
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
    // Raising and activating also bring an already visible window to the front.
    show();
    raise();
    activateWindow();
}

void THelpWindow::HideTitleFrame() {
    if (TitleFrame != nullptr)
        TitleFrame->hide();
}

// Hovering selects the line under the pointer, so a click opens what is highlighted.
void THelpWindow::PointerOverList(int X, int Y) {
    const QListWidgetItem* Item = TopicList->itemAt(QPoint(X, Y));
    SelItem = Item != nullptr ? TopicList->row(Item) : -1;
    if (SelItem == -1) {
        HideTitleFrame();
        return;
    }
    TopicList->setCurrentRow(SelItem);
    if (TitleFrame == nullptr)
        return;
    const QString Title = Item->text();
    // A title that fits the list's width needs no frame.
    if (QFontMetrics(TopicList->font()).horizontalAdvance(Title) <= TopicList->width()) {
        HideTitleFrame();
        return;
    }
    // Two spaces pad each side, and the frame is that text's width plus 15 pixels in the label's
    // font.
    const QString Text = QStringLiteral("  ") + Title + QStringLiteral("  ");
    TitleFrame->TitleLabel->setText(Text);
    TitleFrame->TitleLabel->adjustSize();
    // Over the line on the screen, measured from where the window manager put
    // the list, whatever the height of the window's title bar.
    const int Top =
        TopicList->viewport()->mapToGlobal(TopicList->visualItemRect(Item).topLeft()).y();
    const int Width = QFontMetrics(TitleFrame->TitleLabel->font()).horizontalAdvance(Text) + 15;
    // The frame's left edge is aligned with the list's left edge on the screen.
    TitleFrame->setGeometry(TopicList->mapToGlobal(QPoint(0, 0)).x(), Top, Width,
                            HelpTitleFrameDesignHeight);
    TitleFrame->show();
}

// SelItem only gates the opening; the current row, mapped through PosItem, picks the entry.
void THelpWindow::OpenSelectedTopic() {
    if (SelItem == -1)
        return;
    const int Row = TopicList->currentRow();
    if (Row < 0 || Row >= TopicList->count())
        return;
    OpenTopic(FIndex.PosItem[static_cast<std::size_t>(Row)]);
}

void THelpWindow::CloseHelp() {
    // Hiding rather than destroying keeps the window and its state for the next ShowTopic.
    hide();
}

void THelpWindow::keyPressEvent(QKeyEvent* Event) {
    // Escape closes the help as "Закрыть" does.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Event->accept();
        CloseHelp();
        return;
    }
    QWidget::keyPressEvent(Event);
}

// Moves that reach the form itself are outside the list, so the frame goes.
void THelpWindow::mouseMoveEvent(QMouseEvent* Event) {
    QWidget::mouseMoveEvent(Event);
    HideTitleFrame();
}

void THelpWindow::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    // Nothing of the help should float over other windows once it is closed.
    if (!Event->spontaneous())
        HideTitleFrame();
}

// Moves over the list viewport track the line. Moves over the text, its viewport or the list frame
// hide the title frame, and so does the list losing focus. Every event continues to the base
// filter, so none is consumed.
bool THelpWindow::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type T = Event->type();
    if (T == QEvent::MouseMove) {
        if (Watched == TopicList->viewport()) {
            // Viewport coordinates, as PointerOverList expects.
            const QPoint P = static_cast<QMouseEvent*>(Event)->position().toPoint();
            PointerOverList(P.x(), P.y());
        } else if (Watched == TopicText || Watched == TopicText->viewport() ||
                   Watched == ListFrame) {
            HideTitleFrame();
        }
    } else if (T == QEvent::FocusOut && Watched == TopicList) {
        HideTitleFrame();
    }
    return QWidget::eventFilter(Watched, Event);
}

void THelpWindow::ShowTopic(int32_t Index, int Mode) {
    // Only the low byte of Index is used: 258, for example, opens entry 2.
    const auto N = static_cast<uint8_t>(Index & 0xFF);
    const bool First = Mode == HelpModeFirstPicture;
    // Mode 0 shows the team picture; any other value shows the project picture.
    TeamPicture->setVisible(First);
    TeamPictureFrame->setVisible(First);
    ProjectPicture->setVisible(!First);
    ProjectPictureFrame->setVisible(!First);
    // The window is shown only when the topic's text loaded.
    if (OpenTopic(N, true))
        ShowWindow();
}
