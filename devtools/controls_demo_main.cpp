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

constexpr int RowHeight = 30;

QLabel* Label(QWidget* Parent, const QString& Text, int X, int Y, int W = 150) {
    auto* L = new QLabel(Text, Parent);
    L->setGeometry(X, Y, W, 24);
    return L;
}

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
    const int Cols[] = {170, 290, 410, 530};
    const char* Heads[] = {"leave", "enter", "press", "live"};
    for (int I = 0; I < 4; ++I)
        Label(&Window, Heads[I], Cols[I], 28, 100);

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
             for (TButtonMode M : {bmLeave, bmEnter, bmPress}) {
                 TParameters& P = B->Param(M);
                 P.SetColors(6);
                 P.SetGradHor(true);
                 P.SetColor4(clYellow);
                 P.SetColor5(clLime);
                 P.SetColor6(clBlue);
             }
         }},
        {"VxPanel", "panel mode", [](TGradientButton* B) { B->SetPanelMode(pmPanel); }},
        {"VxDisabled", "disabled", [](TGradientButton* B) { B->setEnabled(false); }},
    };

    int Y = 52;
    int Clicks = 0;
    for (const TSample& S : Samples) {
        Label(&Window, S.Title, 16, Y);
        auto* Live = new TGradientButton(&Window);
        Live->setObjectName(S.Name);
        Live->SetText(S.Title);
        S.Setup(Live);
        Live->move(Cols[3], Y);
        const TButtonMode Modes[] = {bmLeave, bmEnter, bmPress};
        for (int I = 0; I < 3; ++I) {
            auto* Look = new QLabel(&Window);
            Look->setPixmap(QPixmap::fromImage(Live->RenderLook(Modes[I])));
            Look->setGeometry(Cols[I], Y, Live->width(), Live->height());
        }
        QObject::connect(Live, &TGradientButton::clicked, Status, [Status, Live, &Clicks] {
            Status->setText(QString("%1: OnClick #%2").arg(Live->objectName()).arg(++Clicks));
        });
        Y += RowHeight;
    }

    Y += 8;
    Label(&Window, "TCaptionStrip", 16, Y);
    auto* Pb1 = new TCaptionStrip(&Window);
    Pb1->setObjectName("PanelPB1");
    Pb1->SetCaption("Дни рождения");
    Pb1->setGeometry(170, Y, 536, 24);
    Pb1->SetColorGrad1(clBlack);
    Pb1->SetColorGrad2(clRed);
    Pb1->SetColorGrad3(clBlack);
    Pb1->Font().Color = clYellow;
    Y += RowHeight;
    auto* Pb2 = new TCaptionStrip(&Window);
    Pb2->setObjectName("PanelPB2");
    Pb2->SetCaption("Дела");
    Pb2->setGeometry(170, Y, 536, 24);
    Pb2->SetColorGrad1(clNavy);
    Pb2->SetColorGrad2(clAqua);
    Pb2->SetColorGrad3(clNavy);
    Y += RowHeight;
    auto* Pb3 = new TCaptionStrip(&Window);
    Pb3->setObjectName("PanelPB3");
    Pb3->SetCaption("Левый край, перо 3");
    Pb3->SetAligment(paLeft);
    Pb3->Pen().Width = 3;
    Pb3->setGeometry(170, Y, 232, 24);
    auto* Pb4 = new TCaptionStrip(&Window);
    Pb4->setObjectName("PanelPB4");
    Pb4->SetCaption("6 цветов, GradHor");
    Pb4->SetColors(6);
    Pb4->SetGradHor(true);
    Pb4->SetColorGrad4(clYellow);
    Pb4->SetColorGrad5(clLime);
    Pb4->SetColorGrad6(clBlue);
    Pb4->setGeometry(410, Y, 232, 24);
    Y += RowHeight;
    auto* Pb5 = new TCaptionStrip(&Window);
    Pb5->setObjectName("PanelPB5");
    Pb5->SetCaption("Colors 0");
    Pb5->SetColors(0);
    Pb5->Pen().Color = RGBToColor(193, 207, 230);
    Pb5->setGeometry(170, Y, 232, 16);

    Y += RowHeight;

    Window.resize(790, Y + 40);
    Window.show();
    // "--grab FILE" saves a picture of the window and ends, for looking at
    // the controls on a machine without a display.
    const QStringList Args = App.arguments();
    const qsizetype GrabAt = Args.indexOf("--grab");
    if (GrabAt > 0 && GrabAt + 1 < Args.size()) {
        return Window.grab().save(Args[GrabAt + 1]) ? 0 : 1;
    }
    return App.exec();
}
