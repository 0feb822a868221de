/*
 * Builds and runs the planner's single reusable message box. The constructor makes all eight
 * pictures and seven buttons once, from the tables below, and stores each both in its named member
 * and in the Pictures or Buttons array. Ask then hides every picture, takes the text, and picks
 * the style's caption, colour and picture. It shows the requested buttons, sizes and centres the
 * box through MsgLayout, and runs it modally. A button click records its answer through CloseWith
 * before accepting, and done turns any other close into None.
 */
#include "planner/messagebox.h"

#include "controls/announcer.h"
#include "controls/buttonstyles.h"
#include "controls/colors.h"
#include "controls/gradientbutton.h"
#include "controls/imagefile.h"
#include "controls/windowrole.h"
#include "lib/messages.h"
#include "platform/windowservices.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

// Ask reads this at the start of each showing, so a change through SetMessageBoxPictureSet applies
// from the next box on.
TMessageBoxPictureSet PictureSet = TMessageBoxPictureSet::Funny;

// One button: Field is the member the constructor fills, Button is the bit Ask tests in the shown
// set, and Answer is what a click returns.
struct TButtonRow {
    TGradientButton* TPlannerMessageBox::*Field;
    const char* Name;
    const char* Text;
    TMessageBoxButton Button;
    TMessageBoxAnswer Answer;
};

// Placing order of the buttons; "Ingnore" is the caption users know.
const TButtonRow ButtonRows[7] = {
    {&TPlannerMessageBox::OkButton, "OkButton", "Ok", TMessageBoxButton::Ok, TMessageBoxAnswer::Ok},
    {&TPlannerMessageBox::YesButton, "YesButton", "Yes", TMessageBoxButton::Yes,
     TMessageBoxAnswer::Yes},
    {&TPlannerMessageBox::NoButton, "NoButton", "No", TMessageBoxButton::No, TMessageBoxAnswer::No},
    {&TPlannerMessageBox::CancelButton, "CancelButton", "Cancel", TMessageBoxButton::Cancel,
     TMessageBoxAnswer::Cancel},
    {&TPlannerMessageBox::AbortButton, "AbortButton", "Abort", TMessageBoxButton::Abort,
     TMessageBoxAnswer::Abort},
    {&TPlannerMessageBox::RetryButton, "RetryButton", "Retry", TMessageBoxButton::Retry,
     TMessageBoxAnswer::Retry},
    {&TPlannerMessageBox::IgnoreButton, "IgnoreButton", "Ingnore", TMessageBoxButton::Ignore,
     TMessageBoxAnswer::Ignore},
};

// Styles rows are indexed by static_cast<int>(TMessageBoxStyle), so their order must follow that
// enum's order.
struct TStyleRow {
    const char* Caption;
    const char* Spoken; // the caption as a Russian voice says it
    TColor Color;
};

// By TMessageBoxStyle.
constexpr TStyleRow Styles[4] = {
    {"Information", "Информация", RGBToColor(198, 250, 251)},
    {"Confirmation", "Подтверждение", RGBToColor(211, 251, 198)},
    {"Warning", "Предупреждение", RGBToColor(251, 251, 198)},
    {"Error", "Ошибка", RGBToColor(250, 203, 199)},
};

// Ask shows row FirstPicture plus the style, where FirstPicture is 0 for the funny set and 4 for
// the vista set, so each half must follow the style enum's order. Left and Top place the picture's
// 48 by 48 label.
struct TPictureRow {
    QLabel* TPlannerMessageBox::*Field;
    const char* Name;
    const char* Resource;
    int Left;
    int Top;
};

// The funny set, then the vista set, whose two smaller pictures sit at 8, 8.
const TPictureRow PictureRows[8] = {
    {&TPlannerMessageBox::InformationPicture, "InformationPicture", ":/images/msg-information.png",
     0, 0},
    {&TPlannerMessageBox::ConfirmationPicture, "ConfirmationPicture",
     ":/images/msg-confirmation.png", 0, 0},
    {&TPlannerMessageBox::WarningPicture, "WarningPicture", ":/images/msg-warning.png", 0, 0},
    {&TPlannerMessageBox::ErrorPicture, "ErrorPicture", ":/images/msg-error.png", 0, 0},
    {&TPlannerMessageBox::VistaInformationPicture, "VistaInformationPicture",
     ":/images/msg-vista-information.ico", 0, 0},
    {&TPlannerMessageBox::VistaConfirmationPicture, "VistaConfirmationPicture",
     ":/images/msg-vista-confirmation.png", 8, 8},
    {&TPlannerMessageBox::VistaWarningPicture, "VistaWarningPicture",
     ":/images/msg-vista-warning.ico", 0, 0},
    {&TPlannerMessageBox::VistaErrorPicture, "VistaErrorPicture", ":/images/msg-vista-error.ico", 8,
     8},
};

// A label only for screen readers, which read its text as a message box's;
// the box paints the lines itself.
class TTextArea : public QLabel {
public:
    TTextArea(TPlannerMessageBox* Owner) : QLabel(Owner), FOwner(Owner) {
        // Plain text keeps the joined message from being read as rich text by the label.
        setTextFormat(Qt::PlainText);
    }

protected:
    // The label's own text is never drawn; the owner paints its split lines instead, so the spoken
    // form and the shown form can differ.
    void paintEvent(QPaintEvent*) override {
        QPainter P(this);
        FOwner->PaintText(P);
    }

private:
    TPlannerMessageBox* FOwner;
};

} // namespace

// With the customize hint and only the title, system menu and close hints, the title bar gets no
// minimise or maximise buttons.
TPlannerMessageBox::TPlannerMessageBox(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("PlannerMessageBox");
    // Read as an alert: its caption, then its text, once.
    ReadAs(this, QAccessible::AlertMessage);
    // The bold font applies to the whole box, and LineHeight and TextWidth measure in this font.
    QFont F = font();
    F.setBold(true);
    setFont(F);
    setAutoFillBackground(true);

    TextArea = new TTextArea(this);
    TextArea->setObjectName("TextArea");
    TextArea->move(MsgTextLeft, 8);

    // Every picture starts hidden; Ask shows exactly one per showing.
    for (int I = 0; I < 8; ++I) {
        const TPictureRow& Row = PictureRows[I];
        QLabel* L = new QLabel(this);
        L->setObjectName(Row.Name);
        L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        L->setGeometry(Row.Left, Row.Top, 48, 48);
        // A missing picture leaves the place empty; the box still works.
        L->setPixmap(ReadPixmap(Row.Resource));
        L->hide();
        // Each picture is stored twice: the named member serves code that reaches a picture by
        // name, and the array serves Ask's indexing.
        this->*Row.Field = L;
        Pictures[I] = L;
    }

    QWidget* Previous = nullptr;
    // Tab order follows placing order, from Ok to Ignore; Ask also disables hidden buttons, so Tab
    // does not land on them.
    for (int I = 0; I < 7; ++I) {
        const TButtonRow& Row = ButtonRows[I];
        TGradientButton* B = new TGradientButton(this);
        B->setObjectName(Row.Name);
        ApplyDialogStyle(B);
        B->SetText(Row.Text);
        B->resize(ButtonWidth, MsgButtonHeight);
        // The answer is copied into the lambda, so each button reports its own row's answer.
        connect(B, &TGradientButton::clicked, this,
                [this, Answer = Row.Answer] { CloseWith(Answer); });
        if (Previous != nullptr)
            setTabOrder(Previous, B);
        Previous = B;
        this->*Row.Field = B;
        Buttons[I] = B;
    }
}

int TPlannerMessageBox::LineHeight() const {
    return QFontMetrics(font()).height();
}

int TPlannerMessageBox::TextWidth(const std::string& Text) const {
    return QFontMetrics(font()).horizontalAdvance(QString::fromStdString(Text));
}

void TPlannerMessageBox::PaintText(QPainter& Painter) {
    QFontMetrics M(TextArea->font());
    int H = LineHeight();
    Painter.setFont(TextArea->font());
    Painter.setPen(palette().color(QPalette::WindowText));
    for (std::size_t I = 0; I < FLines.size(); ++I)
        Painter.drawText(0, static_cast<int>(I) * H + M.ascent(),
                         QString::fromStdString(FLines[I]));
}

// Every way of closing ends here. CloseWith sets FAnswered before accept, so only a close with no
// click since Ask reset the flag becomes None.
void TPlannerMessageBox::done(int R) {
    if (!FAnswered)
        FAnswer = TMessageBoxAnswer::None;
    QDialog::done(R);
}

void TPlannerMessageBox::CloseWith(TMessageBoxAnswer Answer) {
    FAnswer = Answer;
    FAnswered = true;
    accept();
}

// Ask calls this before each showing; FLines, FWidestLine and the text area's spoken text are
// replaced together.
void TPlannerMessageBox::SetText(const std::string& Text) {
    FText = Text;
    FLines = SplitMessage(FText);
    // The lines as shown, without the markers that split them, in letters
    // a Russian voice reads as Russian; the screen keeps the text as it is.
    QStringList Shown;
    for (const std::string& Line : FLines)
        Shown.append(QString::fromStdString(Line));
    // TextArea is held as a QWidget, so the cast reaches QLabel's setText; screen readers are the
    // only consumers of this text.
    static_cast<QLabel*>(TextArea)->setText(SpokenRussian(Shown.join(' ')));
    FWidestLine = MaxTextWidth(FLines, [this](const std::string& S) { return TextWidth(S); });
}

// With zero buttons the width is WidestLine plus 60; Ask later resizes the box for the buttons it
// shows.
void TPlannerMessageBox::FitToText() {
    TMsgLayout L = MsgLayout(FWidestLine, static_cast<int>(FLines.size()), LineHeight(), 0,
                             ButtonWidth, ButtonGap, TextMargin);
    setFixedSize(L.Width, L.Height);
    TextArea->resize(L.BoxWidth, L.BoxHeight);
}

TMessageBoxAnswer TPlannerMessageBox::Ask(const std::string& Title, const std::string& Text,
                                          TMessageBoxStyle Style, TMessageBoxButtons Shown) {
    // The box is reused, so the previous showing's picture must be hidden first.
    for (QLabel* P : Pictures)
        P->hide();
    const int FirstPicture = PictureSet == TMessageBoxPictureSet::Funny ? 0 : 4;
    const int S = static_cast<int>(Style);

    SetText(Text);
    FitToText();

    // The answer is reset before showing, so done can tell that no button has been clicked in this
    // showing yet.
    FAnswer = TMessageBoxAnswer::None;
    FAnswered = false;

    std::string Caption = Styles[S].Caption;
    // "Error [206]" is said "Ошибка 206".
    std::string Spoken = Styles[S].Spoken;
    // Other styles ignore Title even when it is not empty.
    if (Style == TMessageBoxStyle::Error && !Title.empty()) {
        Caption += " [" + Title + "]";
        Spoken += " " + Title;
    }
    setWindowTitle(QString::fromStdString(Caption));
    setAccessibleName(SpokenRussian(QString::fromStdString(Spoken)));
    SetFormColor(this, Styles[S].Color);
    Pictures[FirstPicture + S]->show();

    bool Visible[7];
    int N = 0;
    // The bit test uses the button's enum value, not its row index, so Retry and Ignore still
    // match even though their enum order differs from the placing order.
    for (int I = 0; I < 7; ++I) {
        Visible[I] = (Shown & ButtonSet(ButtonRows[I].Button)) != 0;
        Buttons[I]->setVisible(Visible[I]);
        Buttons[I]->setEnabled(Visible[I]);
        N += Visible[I] ? 1 : 0;
    }
    TMsgLayout L = MsgLayout(FWidestLine, static_cast<int>(FLines.size()), LineHeight(), N,
                             ButtonWidth, ButtonGap, TextMargin);
    setFixedSize(L.Width, L.Height);
    // Next advances only for shown buttons, so the shown ones take ButtonLefts in placing order
    // without gaps; hidden buttons keep their old x.
    for (int I = 0, Next = 0; I < 7; ++I)
        Buttons[I]->move(Visible[I] ? L.ButtonLefts[Next++] : Buttons[I]->x(), L.ButtonTop);

    // The box is centred on the primary screen and raised 20 pixels: a 288 by 102 box on a 1920 by
    // 1080 screen goes to 816, 469.
    QRect Screen = QGuiApplication::primaryScreen()->geometry();
    move((Screen.width() - L.Width) / 2, (Screen.height() - L.Height) / 2 - 20);
    // This returns after the box closes; FAnswer then holds the clicked answer, or None set by
    // done.
    ExecModal(this);
    return FAnswer;
}

TPlannerMessageBox* PlannerMessageBox() {
    // Lives until the program ends, like the application's other top-level windows.
    static TPlannerMessageBox* const Box = new TPlannerMessageBox();
    return Box;
}

TMessageBoxPictureSet MessageBoxPictureSet() {
    return PictureSet;
}

void SetMessageBoxPictureSet(TMessageBoxPictureSet Set) {
    PictureSet = Set;
}

TMessageBoxAnswer ShowPlannerMessageBox(const std::string& Title, const std::string& Text,
                                        TMessageBoxStyle Style, TMessageBoxButtons Shown) {
    return PlannerMessageBox()->Ask(Title, Text, Style, Shown);
}

void ShowPendingMessageInPlannerBox() {
    // Zero means no message is pending.
    if (PendingMessage == 0)
        return;
    // A number outside the table (negative ones too) shows message 1.
    if (PendingMessage > MaxMessageNumber || PendingMessage < 0)
        PendingMessage = 1;
    // The number becomes Title, so the error caption carries it; PendingMessage is reset only
    // after the modal box returns.
    ShowPlannerMessageBox(std::to_string(PendingMessage), MessageTable[PendingMessage],
                          TMessageBoxStyle::Error, ButtonSet(TMessageBoxButton::Ok));
    PendingMessage = 0;
}
