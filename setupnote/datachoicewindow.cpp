/*
 * A fixed-size dialog asks whether to keep the new data files or put back the old copies. "Новые"
 * ends the program and touches no file. "Старые" runs RestoreOldCopies with two callbacks: the
 * first resets and shows the hidden progress bar, and the second advances it by one for each step
 * of the copy. The outcome then decides whether the window stays open for another choice (a busy
 * folder, or a failure before any data file was replaced) or the program ends.
 */
#include "setupnote/datachoicewindow.h"

#include "controls/canvas.h"
#include "controls/fittext.h"
#include "controls/gradientbutton.h"
#include "controls/gradientprogressbar.h"
#include "core/folderlock.h"
#include "lib/paths.h"
#include "platform/windowservices.h"
#include "setupnote/oldcopy.h"

#include <QLabel>
#include <filesystem>

namespace {

// The step count of a standard set of files: 670 + 1320 + 10 + 30.
constexpr std::uint32_t StandardSteps = 2030;

// Both buttons share the row at y 104 and the size 104×24, so only Left differs: "Старые" spans
// 88–192 and "Новые" spans 208–312. Parent owns each button, as a Qt child.
TGradientButton* Button(QWidget* Parent, const char* Name, const char* Text, int Left) {
    auto* B = new TGradientButton(Parent);
    B->setObjectName(Name);
    B->SetText(Text);
    B->setGeometry(Left, 104, 104, 24);
    return B;
}

// In this file it runs only when the save was not committed (Saved false), which is why the text
// can say that no data file changed.
void ShowCopyError(const TCopyFailure& Failure) {
    ShowMessage(TMsgDlgType::mtError, FileNameText(Failure.FileName) + ": " + Failure.Reason +
                                          "\n\nНи один файл данных не изменён.");
}

} // namespace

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
    // Centring uses the window's size, so it has to follow setFixedSize.
    CentreOnDesktop(this);

    QuestionLabel = new QLabel(this);
    QuestionLabel->setObjectName("QuestionLabel");
    QuestionLabel->setText(
        "В каталоге установленной программы обнаружены старые файлы данных о днях "
        "рождения и делах. Использовать старые файлы в качестве текущих или "
        "заменить их новыми? ");
    QuestionLabel->setGeometry(32, 24, 328, 48);
    QuestionLabel->setWordWrap(true);
    QuestionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The progress bar starts hidden. The Started callback overwrites its maximum and position
    // before showing it, so the values set here never show.
    ProgressBar = new TGradientProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setGeometry(32, 72, 328, 24);
    ProgressBar->hide();
    ProgressBar->SetMax(100);
    ProgressBar->SetPosition(50);
    ProgressBar->SetGradient({clBlack, clRed, clBlack});
    ProgressBar->SetVisibleText(false);
    ProgressBar->SetMargin(2);
    ProgressBar->BrushBackground().Color = clFuchsia;
    ProgressBar->BrushGradient().Color = 0x78E4CC;
    ProgressBar->SetOutTextAsPosition(false);

    KeepNewButton = Button(this, "KeepNewButton", "Новые", 208);
    RestoreOldButton = Button(this, "RestoreOldButton", "Старые", 88);
    // Keys start on "Новые", the choice that changes nothing, even though it sits to the right.
    setTabOrder(KeepNewButton, RestoreOldButton);
    connect(KeepNewButton, &TGradientButton::clicked, this, &TDataChoiceWindow::KeepNew);
    connect(RestoreOldButton, &TGradientButton::clicked, this, &TDataChoiceWindow::RestoreOld);
    KeepNewButton->setFocus();
    // Above the progress bar, which shows during the copy.
    FitLabel(QuestionLabel, QRect(16, 4, 360, 68));
}

// Files stay as installed. With a test end hook, EndProgram returns and the window stays open.
void TDataChoiceWindow::KeepNew() {
    EndProgram();
}

// The copy runs inside this slot. The folder lock and recovery come before Started, so the bar
// shows only once copying can begin.
void TDataChoiceWindow::RestoreOld() {
    const TRestoreResult R = RestoreOldCopies(
        [this] {
            ProgressBar->SetPosition(0);
            // The maximum is the fixed StandardSteps, not a count taken from the files found.
            ProgressBar->SetMax(StandardSteps);
            ProgressBar->show();
        },
        [this] {
            // repaint paints at once, unlike update. The event loop gets no turn until the copy
            // returns, so a scheduled paint would wait.
            ProgressBar->Inc(1);
            ProgressBar->repaint();
        });
    // Another program holds the folder and nothing was read or written. Returning keeps the window
    // open, so the user can try again or keep the new data.
    if (R.Busy) {
        ShowMessage(TMsgDlgType::mtError, FolderBusyText(std::filesystem::current_path()));
        return;
    }
    if (R.Failure && !R.Failure->Saved) {
        // No data file was replaced.
        ShowCopyError(*R.Failure);
        return;
    }
    if (R.Failure) {
        // The old data is back for every reader: saying nothing changed
        // would be false, and the question has been answered.
        ShowMessage(TMsgDlgType::mtError,
                    "Старые файлы данных восстановлены, но после сохранения: " +
                        FileNameText(R.Failure->FileName) + ": " + R.Failure->Reason +
                        "\n\nСледующий запуск Ежедневника завершит сохранение.");
    }
    // Reached on full success, or after a committed save whose last steps failed.
    EndProgram();
}
