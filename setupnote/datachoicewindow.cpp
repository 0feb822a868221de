#include "setupnote/datachoicewindow.h"

#include "lib/paths.h"
#include "lib/shortstring.h"
#include "controls/canvas.h"
#include "controls/fittext.h"
#include "core/folderlock.h"
#include "platform/windowservices.h"
#include "setupnote/oldcopy.h"
#include "core/safefile.h"
#include "controls/gradientbutton.h"
#include "controls/gradientprogressbar.h"

#include <QLabel>
#include <array>
#include <filesystem>
#include <memory>

std::string F1, F2, F3, F4;
std::string F11, F21, F31, F41;

namespace {

// The step count of a standard set of files: 670 + 1320 + 10 + 30.
constexpr std::uint32_t StandardSteps = 2030;

TGradientButton* Button(QWidget* Parent, const char* Name, const char* Text, int Left) {
    auto* B = new TGradientButton(Parent);
    B->setObjectName(Name);
    B->SetText(Text);
    B->setGeometry(Left, 104, 104, 24);
    return B;
}

void ShowCopyError(const TCopyFailure& Failure) {
    ShowMessage(TMsgDlgType::mtError, FileNameText(Failure.FileName) + ": " + Failure.Reason +
                                          "\n\nНи один файл данных не изменён.");
}

} // namespace

bool OldCopiesPresent() {
    for (const std::string* Old : {&F1, &F2, &F3, &F4})
        if (FileExists(*Old))
            return true;
    return false;
}

TDataChoiceWindow::TDataChoiceWindow(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("DataChoiceWindow");
    setWindowTitle("Confirmation");
    setFixedSize(392, 140);
    SetFormColor(this, 0xD3D2EE);
    // The font of the windows' own texts: Tahoma, 11 pixels.
    setFont(TFont().ToQFont());
    move(395, 310);
    CentreOnDesktop(this);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setText("В каталоге установленной программы обнаружены старые файлы данных о днях "
                    "рождения и делах. Использовать старые файлы в качестве текущих или "
                    "заменить их новыми? ");
    Label1->setGeometry(32, 24, 328, 48);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    VxProgressBar1 = new TGradientProgressBar(this);
    VxProgressBar1->setObjectName("VxProgressBar1");
    VxProgressBar1->setGeometry(32, 72, 328, 24);
    VxProgressBar1->hide();
    VxProgressBar1->SetMax(100);
    VxProgressBar1->SetPosition(50);
    TVxProgressBarGradient& G = VxProgressBar1->Gradient();
    G.SetColors(3);
    G.SetColor1(clBlack);
    G.SetColor2(clRed);
    G.SetColor3(clBlack);
    G.SetColor4(clGray);
    G.SetColor5(clGray);
    G.SetColor6(clGray);
    G.SetHorizont(false);
    VxProgressBar1->SetVisibleText(false);
    VxProgressBar1->SetMargin(2);
    VxProgressBar1->BrushBackground().Color = clFuchsia;
    VxProgressBar1->BrushGradient().Color = 0x78E4CC;
    VxProgressBar1->SetOutTextAsPosition(false);

    VxColorPanel1 = Button(this, "VxColorPanel1", "Новые", 208);
    VxColorPanel2 = Button(this, "VxColorPanel2", "Старые", 88);
    setTabOrder(VxColorPanel1, VxColorPanel2);
    connect(VxColorPanel1, &TGradientButton::clicked, this, &TDataChoiceWindow::VxColorPanel1Click);
    connect(VxColorPanel2, &TGradientButton::clicked, this, &TDataChoiceWindow::VxColorPanel2Click);
    VxColorPanel1->setFocus();
    // Above the progress bar, which shows during the copy.
    FitLabel(Label1, QRect(16, 4, 360, 68));

    FormCreate();
}

void TDataChoiceWindow::FormCreate() {
    F1 = "HolyDay.Old";
    F2 = "Job.Old";
    F3 = "JobRep.Old";
    F4 = "HolyDayGlyph.Old";
    F11 = "HolyDay.Dat";
    F21 = "Job.Dat";
    F31 = "JobRep.Dat";
    F41 = "HolyDayGlyph.Dat";
}

void TDataChoiceWindow::VxColorPanel1Click() {
    EndProgram();
}

void TDataChoiceWindow::VxColorPanel2Click() {
    // The planner must not save over the copy, nor the copy over its edits.
    // A folder where not even the lock file can be made takes no copy either;
    // the copy then names the file it cannot write.
    std::unique_ptr<TFolderLock> Lock;
    try {
        pid_t Holder = 0;
        Lock = TFolderLock::TryTake(".", Holder);
        if (!Lock) {
            ShowMessage(TMsgDlgType::mtError, FolderBusyText(std::filesystem::current_path()));
            return;
        }
    } catch (const EInOutError&) {
    }
    if (Lock) {
        try {
            RecoverFiles(".", {F1, F2, F3, F4, F11, F21, F31, F41});
        } catch (const EInOutError& E) {
            ShowCopyError({E.FileName, E.Reason});
            return;
        }
    }
    VxProgressBar1->SetPosition(0);
    VxProgressBar1->SetMax(StandardSteps);
    VxProgressBar1->show();
    const std::array<std::pair<const std::string*, const std::string*>, 4> Pairs = {{
        {&F1, &F11},
        {&F2, &F21},
        {&F3, &F31},
        {&F4, &F41},
    }};
    std::vector<std::pair<std::string, std::string>> Present;
    for (const auto& [Old, Data] : Pairs)
        if (FileExists(*Old))
            Present.emplace_back(*Old, *Data);
    const auto Failure = CopyOldFiles(Present, [this] {
        VxProgressBar1->Inc(1);
        VxProgressBar1->repaint();
    });
    if (Failure) {
        // No data file was replaced.
        ShowCopyError(*Failure);
        return;
    }
    EndProgram();
}
