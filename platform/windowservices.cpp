/*
 * Keeps process-wide window state in function-local statics: the title for desktop message boxes,
 * an optional replacement for ending the program, and a one-shot hook for the next modal dialog.
 * InstallWindowServices routes messages to ShowDesktopMessageBox, ExecModal consumes the modal
 * hook, and two helpers centre a window and colour a form.
 */
#include "platform/windowservices.h"

#include "controls/announcer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::string& ProgramTitle() {
    static std::string Title;
    return Title;
}

std::function<void()>& EndHook() {
    static std::function<void()> Hook;
    return Hook;
}

std::function<void(QWidget*)>& ModalHook() {
    static std::function<void(QWidget*)> Hook;
    return Hook;
}

} // namespace

void ShowDesktopMessageBox(TMsgDlgType Kind, const std::string& Text) {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    // The program title stays only for mtCustom; every other kind replaces it with its own
    // caption.
    QString Title = QString::fromStdString(ProgramTitle());
    switch (Kind) {
    case TMsgDlgType::mtError:
        Icon = QMessageBox::Critical;
        Title = QStringLiteral("Ошибка");
        break;
    case TMsgDlgType::mtInformation:
        Icon = QMessageBox::Information;
        Title = QStringLiteral("Информация");
        break;
    case TMsgDlgType::mtConfirmation:
        Icon = QMessageBox::Question;
        Title = QStringLiteral("Подтверждение");
        break;
    case TMsgDlgType::mtWarning:
        Icon = QMessageBox::Warning;
        Title = QStringLiteral("Предупреждение");
        break;
    case TMsgDlgType::mtCustom:
        break;
    }
    QMessageBox Box(Icon, Title, QString::fromStdString(Text), QMessageBox::Ok,
                    QApplication::activeWindow());
    Box.setObjectName("DesktopMessageBox");
    // A reader hears the text in Russian letters; the screen keeps it.
    if (auto* Label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        Label->setAccessibleName(SpokenRussian(Label->text()));
    ExecModal(&Box);
}

void InstallWindowServices(const std::string& Title) {
    ProgramTitle() = Title;
    SetMessageSink(ShowDesktopMessageBox);
}

void EndProgram() {
    // With a hook set, ending is left entirely to it; without one, output buffers are flushed and
    // the process exits with code 0 at once, skipping destructors and atexit handlers.
    if (EndHook()) {
        EndHook()();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void SetProgramEnd(std::function<void()> Hook) {
    EndHook() = std::move(Hook);
}

int ExecModal(QDialog* Window) {
    // The hook is taken out before exec, so it fires for this dialog only; the single-shot timer,
    // bound to Window, runs it once the dialog's own event loop is going.
    if (auto Hook = std::exchange(ModalHook(), {}))
        QTimer::singleShot(0, Window, [Window, Hook = std::move(Hook)] { Hook(Window); });
    return Window->exec();
}

void OnNextModal(std::function<void(QWidget*)> Hook) {
    ModalHook() = std::move(Hook);
}

bool NextModalPending() {
    return static_cast<bool>(ModalHook());
}

void CentreOnDesktop(QWidget* Window) {
    const QScreen* S =
        Window->screen() != nullptr ? Window->screen() : QGuiApplication::primaryScreen();
    if (S == nullptr)
        return;
    const QRect Desk = S->availableGeometry();
    // Example: a 400-wide window on a 1920-wide desktop starting at x 0 goes to x 760.
    Window->move(Desk.x() + (Desk.width() - Window->width()) / 2,
                 Desk.y() + (Desk.height() - Window->height()) / 2);
}

void SetFormColor(QWidget* Window, TColor Color) {
    QPalette Pal = Window->palette();
    Pal.setColor(QPalette::Window, ToQColor(Color));
    // The design's light forms keep dark text under a dark desktop theme too.
    Pal.setColor(QPalette::WindowText, Qt::black);
    Window->setPalette(Pal);
    Window->setAutoFillBackground(true);
}
