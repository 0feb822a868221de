#include "planner/messagebox.h"

#include "lib/messages.h"
#include "controls/buttonstyles.h"
#include "controls/colors.h"
#include "platform/windowservices.h"
#include "controls/imagefile.h"
#include "controls/gradientbutton.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

TPlannerMessageBox* PlannerMessageBox = nullptr;
TVxMdResult VxMessageDlgResult = mdrNone;
TVxMdMode VxMdMode = mdmFunny;
std::array<TGradientButton*, 7> Btn{};
std::array<QLabel*, 8> Images{};
bool Flag = false;
int32_t ButW = 120;
int32_t ButM = 8;
int32_t Margin = 20;
std::string Mess;
std::vector<std::string> ArrString;
int32_t CountString = 1;
int32_t MaxLenString = 0;

namespace {

struct TButtonRow {
    const char* Name;
    const char* Text;
    TVxMdBtn Member;
    TVxMdResult Answer;
};

// Placing order of the buttons.
constexpr TButtonRow ButtonRows[7] = {
    {"VxColorPanel1", "Ok", mdbOk, mdrOk},
    {"VxColorPanel2", "Yes", mdbYes, mdrYes},
    {"VxColorPanel3", "No", mdbNo, mdrNo},
    {"VxColorPanel4", "Cancel", mdbCancel, mdrCancel},
    {"VxColorPanel5", "Abort", mdbAbort, mdrAbort},
    {"VxColorPanel6", "Retry", mdbRetry, mdrRetry},
    {"VxColorPanel7", "Ingnore", mdbIgnore, mdrIgnore},
};

struct TStyleRow {
    const char* Caption;
    TColor Color;
};

constexpr TStyleRow Styles[4] = {
    {"Information", RGBToColor(198, 250, 251)},
    {"Confirmation", RGBToColor(211, 251, 198)},
    {"Warning", RGBToColor(251, 251, 198)},
    {"Error", RGBToColor(250, 203, 199)},
};

struct TImageRow {
    const char* Name;
    const char* Resource;
    int Left;
    int Top;
};

// Image1..Image4: the funny set; Image5..Image8: the vista set, whose two
// smaller pictures sit at 8, 8.
constexpr TImageRow ImageRows[8] = {
    {"Image1", ":/images/msg-information.png", 0, 0},
    {"Image2", ":/images/msg-confirmation.png", 0, 0},
    {"Image3", ":/images/msg-warning.png", 0, 0},
    {"Image4", ":/images/msg-error.png", 0, 0},
    {"Image5", ":/images/msg-vista-information.ico", 0, 0},
    {"Image6", ":/images/msg-vista-confirmation.png", 8, 8},
    {"Image7", ":/images/msg-vista-warning.ico", 0, 0},
    {"Image8", ":/images/msg-vista-error.ico", 8, 8},
};

class TPaintBox : public QWidget {
public:
    TPaintBox(TPlannerMessageBox* Owner) : QWidget(Owner), FOwner(Owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter P(this);
        FOwner->PaintBox1Paint(P);
    }

private:
    TPlannerMessageBox* FOwner;
};

TPlannerMessageBox* Dialog() {
    if (PlannerMessageBox == nullptr)
        CreatePlannerMessageBox();
    return PlannerMessageBox;
}

} // namespace

TPlannerMessageBox::TPlannerMessageBox(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("PlannerMessageBox");
    QFont F = font();
    F.setBold(true);
    setFont(F);
    setAutoFillBackground(true);

    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->move(MsgTextLeft, 8);

    QLabel** ImageFields[8] = {&Image1, &Image2, &Image3, &Image4,
                               &Image5, &Image6, &Image7, &Image8};
    for (int I = 0; I < 8; ++I) {
        QLabel* L = new QLabel(this);
        L->setObjectName(ImageRows[I].Name);
        L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        L->setGeometry(0, 0, 48, 48);
        // A missing picture leaves the place empty; the dialog still works.
        L->setPixmap(ReadPixmap(ImageRows[I].Resource));
        L->hide();
        *ImageFields[I] = L;
    }

    TGradientButton** ButtonFields[7] = {&VxColorPanel1, &VxColorPanel2, &VxColorPanel3,
                                       &VxColorPanel4, &VxColorPanel5, &VxColorPanel6,
                                       &VxColorPanel7};
    QWidget* Previous = nullptr;
    for (int I = 0; I < 7; ++I) {
        TGradientButton* B = new TGradientButton(this);
        B->setObjectName(ButtonRows[I].Name);
        ApplyDialogStyle(B);
        B->SetText(ButtonRows[I].Text);
        B->resize(120, MsgButtonHeight);
        TVxMdResult Result = ButtonRows[I].Answer;
        connect(B, &TGradientButton::clicked, this, [this, Result] { Answer(Result); });
        if (Previous != nullptr)
            setTabOrder(Previous, B);
        Previous = B;
        *ButtonFields[I] = B;
    }
    FormCreate();
}

void TPlannerMessageBox::FormCreate() {
    Btn = {VxColorPanel1, VxColorPanel2, VxColorPanel3, VxColorPanel4,
           VxColorPanel5, VxColorPanel6, VxColorPanel7};
    Images = {Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8};
    ButW = 120;
    ButM = 8;
    Margin = 20;
    for (TGradientButton* B : Btn)
        B->resize(ButW, B->height());
    for (int I = 4; I < 8; ++I)
        Images[I]->move(ImageRows[I].Left, ImageRows[I].Top);
}

int TPlannerMessageBox::LineHeight() const {
    return QFontMetrics(font()).height();
}

int TPlannerMessageBox::TextWidth(const std::string& Text) const {
    return QFontMetrics(font()).horizontalAdvance(QString::fromStdString(Text));
}

void TPlannerMessageBox::PaintBox1Paint(QPainter& Painter) {
    QFontMetrics M(PaintBox1->font());
    int H = LineHeight();
    Painter.setFont(PaintBox1->font());
    Painter.setPen(palette().color(QPalette::WindowText));
    for (int32_t I = 0; I < CountString && I < static_cast<int32_t>(ArrString.size()); ++I)
        Painter.drawText(0, I * H + M.ascent(), QString::fromStdString(ArrString[I]));
}

void TPlannerMessageBox::done(int R) {
    if (!Flag)
        VxMessageDlgResult = mdrNone;
    QDialog::done(R);
}

void TPlannerMessageBox::Answer(TVxMdResult Result) {
    VxMessageDlgResult = Result;
    Flag = true;
    accept();
}

void CreatePlannerMessageBox() {
    if (PlannerMessageBox != nullptr)
        return;
    PlannerMessageBox = new TPlannerMessageBox();
}

void GetInString() {
    TPlannerMessageBox* F = Dialog();
    ArrString = SplitMessage(Mess);
    CountString = static_cast<int32_t>(ArrString.size());
    MaxLenString = MaxTextWidth(ArrString, [F](const std::string& S) { return F->TextWidth(S); });
}

void SetSize() {
    TPlannerMessageBox* F = Dialog();
    TMsgLayout L = MsgLayout(MaxLenString, CountString, F->LineHeight(), 0, ButW, ButM, Margin);
    F->setFixedSize(L.Width, L.Height);
    F->PaintBox1->resize(L.BoxWidth, L.BoxHeight);
}

void VxMessageDlg(const std::string& Title, const std::string& MessageIn, TVxMdStyle Style,
                  TVxMdButtons Buttons) {
    TPlannerMessageBox* F = Dialog();
    for (QLabel* I : Images)
        I->hide();
    int K = VxMdMode == mdmFunny ? 0 : 4;

    Mess = MessageIn;
    GetInString();
    SetSize();

    VxMessageDlgResult = mdrNone;
    Flag = false;

    std::string Caption = Styles[Style].Caption;
    if (Style == mdsError && !Title.empty())
        Caption += " [" + Title + "]";
    F->setWindowTitle(QString::fromStdString(Caption));
    SetFormColor(F, Styles[Style].Color);
    Images[K + Style]->show();

    bool Shown[7];
    int N = 0;
    for (int I = 0; I < 7; ++I) {
        Shown[I] = (Buttons & MdBtn(ButtonRows[I].Member)) != 0;
        Btn[I]->setVisible(Shown[I]);
        Btn[I]->setEnabled(Shown[I]);
        N += Shown[I] ? 1 : 0;
    }
    TMsgLayout L = MsgLayout(MaxLenString, CountString, F->LineHeight(), N, ButW, ButM, Margin);
    F->setFixedSize(L.Width, L.Height);
    for (int I = 0, Next = 0; I < 7; ++I)
        Btn[I]->move(Shown[I] ? L.ButtonLefts[Next++] : Btn[I]->x(), L.ButtonTop);

    QRect Screen = QGuiApplication::primaryScreen()->geometry();
    F->move((Screen.width() - L.Width) / 2, (Screen.height() - L.Height) / 2 - 20);
    ExecModal(F);
}

void MessErrNew() {
    if (PendingMessage == 0)
        return;
    // A number outside the table (negative ones too) shows message 1.
    if (PendingMessage > MaxMessageNumber || PendingMessage < 0)
        PendingMessage = 1;
    VxMessageDlg(std::to_string(PendingMessage), MessageTable[PendingMessage], mdsError, MdBtn(mdbOk));
    PendingMessage = 0;
}
