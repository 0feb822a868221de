// Shows every drawn control in its looks side by side, to look at.

#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/gradientbutton.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <functional>

namespace {

// Vertical step between sample rows and between caption strip rows.
constexpr int RowHeight = 30;

// The label is a child of Parent, so Qt deletes it with the window. Its height is always 24, and
// its width defaults to 150.
QLabel* Label(QWidget* Parent, const QString& Text, int X, int Y, int W = 150) {
    auto* L = new QLabel(Text, Parent);
    L->setGeometry(X, Y, W, 24);
    return L;
}

// Name becomes the button's object name, shown in the click status text; Title is both the row
// label and the button text.
struct TSample {
    const char* Name;
    const char* Title;
    std::function<void(TGradientButton*)> Setup;
};

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QWidget Window;
    Window.setObjectName("DemoWindow");
    Window.setWindowTitle("Tempra controls");

    QLabel* Status = Label(&Window, "Нажмите кнопку", 16, 4, 560);
    Status->setObjectName("Status");
    // X positions of the three rendered looks and the live button; Heads gives each column's
    // heading in the same order.
    const int Cols[] = {170, 290, 410, 530};
    const char* Heads[] = {"leave", "enter", "press", "live"};
    for (int I = 0; I < 4; ++I)
        Label(&Window, Heads[I], Cols[I], 28, 100);

    // The first sample's empty Setup leaves the button at its constructor defaults.
    const std::vector<TSample> Samples = {
        {"VxDefault", "defaults", [](TGradientButton*) {}},
        {"VxMain", "main window", [](TGradientButton* B) { ApplyMainWindowStyle(B); }},
        {"VxFramed", "framed grey", [](TGradientButton* B) { ApplyFramedGreyStyle(B); }},
        {"VxFlat", "flat grey", [](TGradientButton* B) { ApplyFlatGreyStyle(B); }},
        {"VxDialog", "dialog", [](TGradientButton* B) { ApplyDialogStyle(B); }},
        {"VxLeft", "left, CommonBevel 2",
         [](TGradientButton* B) {
             B->SetAlignment(taLeftJustify);
             B->SetCommonBevel(2);
         }},
        {"VxRadius", "Radius 1, 6 colours",
         [](TGradientButton* B) {
             B->SetRadius(1);
             // For each of the three modes, the first three gradient colours are kept and yellow,
             // lime and blue are added, giving six colours.
             for (TButtonMode M : {bmLeave, bmEnter, bmPress}) {
                 TParameters& P = B->Param(M);
                 const auto& C = P.Gradient().Colors;
                 P.SetGradient({{C[0], C[1], C[2], clYellow, clLime, clBlue}, true});
             }
         }},
        {"VxPanel", "panel mode", [](TGradientButton* B) { B->SetPanelMode(pmPanel); }},
        {"VxDisabled", "disabled", [](TGradientButton* B) { B->setEnabled(false); }},
    };

    // Rows start at y 52, below the heading labels at y 28.
    int Y = 52;
    // Captured by reference by every click handler. It stays valid because events are handled only
    // inside App.exec(), before main returns.
    int Clicks = 0;
    for (const TSample& S : Samples) {
        Label(&Window, S.Title, 16, Y);
        auto* Live = new TGradientButton(&Window);
        Live->setObjectName(S.Name);
        Live->SetText(S.Title);
        // Setup runs before the looks are rendered, so the still pictures and their label sizes
        // match the styled button.
        S.Setup(Live);
        Live->move(Cols[3], Y);
        const TButtonMode Modes[] = {bmLeave, bmEnter, bmPress};
        for (int I = 0; I < 3; ++I) {
            auto* Look = new QLabel(&Window);
            // Each mode's look is frozen as a picture; only the button in the last column reacts
            // to the mouse.
            Look->setPixmap(QPixmap::fromImage(Live->RenderLook(Modes[I])));
            Look->setGeometry(Cols[I], Y, Live->width(), Live->height());
        }
        // Status is the connection's context object, so the handler is disconnected if Status is
        // destroyed.
        QObject::connect(Live, &TGradientButton::clicked, Status, [Status, Live, &Clicks] {
            Status->setText(QString("%1: OnClick #%2").arg(Live->objectName()).arg(++Clicks));
        });
        Y += RowHeight;
    }

    // An extra 8 pixels separate the button rows from the caption strips.
    Y += 8;
    Label(&Window, "TCaptionStrip", 16, Y);
    auto* Strip1 = new TCaptionStrip(&Window);
    Strip1->setObjectName("CaptionStrip1");
    Strip1->SetCaption("Дни рождения");
    Strip1->setGeometry(170, Y, 536, 24);
    Strip1->SetGradient({clBlack, clRed, clBlack});
    Strip1->Font().Color = clYellow;
    Y += RowHeight;
    auto* Strip2 = new TCaptionStrip(&Window);
    Strip2->setObjectName("CaptionStrip2");
    Strip2->SetCaption("Дела");
    Strip2->setGeometry(170, Y, 536, 24);
    Strip2->SetGradient({clNavy, clAqua, clNavy});
    Y += RowHeight;
    auto* Strip3 = new TCaptionStrip(&Window);
    Strip3->setObjectName("CaptionStrip3");
    Strip3->SetCaption("Левый край, перо 3");
    Strip3->SetAligment(paLeft);
    Strip3->Pen().Width = 3;
    // Strip3 and Strip4 share one row, because Y is not advanced between them: x 170 to 402 and x
    // 410 to 642.
    Strip3->setGeometry(170, Y, 232, 24);
    auto* Strip4 = new TCaptionStrip(&Window);
    Strip4->setObjectName("CaptionStrip4");
    Strip4->SetCaption("6 цветов, GradHor");
    Strip4->SetGradient({{clGray, clWhite, clGray, clYellow, clLime, clBlue}, true});
    Strip4->setGeometry(410, Y, 232, 24);
    Y += RowHeight;
    auto* Strip5 = new TCaptionStrip(&Window);
    Strip5->setObjectName("CaptionStrip5");
    Strip5->SetCaption("Colors 0");
    // A gradient with Count set to zero, drawn next to a custom pen colour.
    TGradientColors Solid;
    Solid.Count = 0;
    Strip5->SetGradient(Solid);
    Strip5->Pen().Color = RGBToColor(193, 207, 230);
    Strip5->setGeometry(170, Y, 232, 16);

    Y += RowHeight;

    // The height leaves 40 pixels below the last row.
    Window.resize(790, Y + 40);
    Window.show();
    // "--grab FILE" saves a picture of the window and ends, for looking at
    // the controls on a machine without a display.
    const QStringList Args = App.arguments();
    const qsizetype GrabAt = Args.indexOf("--grab");
    // Index 0 is the program name, so GrabAt > 0 means a real argument, and a file name must
    // follow it.
    if (GrabAt > 0 && GrabAt + 1 < Args.size()) {
        // Returns 0 if the save succeeds and 1 if it fails, without entering the event loop.
        return Window.grab().save(Args[GrabAt + 1]) ? 0 : 1;
    }
    return App.exec();
}
