/*
 * Tests the window services a program installs: message boxes for each message kind, the pending
 * message, the text a screen reader hears, a recorder that takes messages instead of boxes, the
 * one-shot modal hook, the replaceable program end, and centring and colouring a form. No box ever
 * waits for a user. Before anything is shown, OnNextModal arms a callback that runs once the next
 * modal is open; the callback reads the box and presses OK.
 */
#include "lib/messages.h"
#include "platform/windowservices.h"
#include "tests/support/dialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// What a message box showed before OK closed it.
struct TBoxSeen {
    // Opened stays false if the hook never ran, so a box that was never shown fails the ASSERT.
    bool Opened = false;
    QString Name, Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    qsizetype Buttons = 0;
};

// Arms the modal hook to read the next message box and press its OK.
void ReadNextBox(TBoxSeen& Seen) {
    // Seen is captured by reference and must outlive the modal. A window that is not a message box
    // is closed so the test cannot hang on it.
    OnNextModal([&Seen](QWidget* W) {
        auto* Box = qobject_cast<QMessageBox*>(W);
        if (Box == nullptr) {
            ADD_FAILURE() << "not a message box: " << W->objectName().toStdString();
            W->close();
            return;
        }
        Seen = {true,        Box->objectName(), Box->windowTitle(),
                Box->text(), Box->icon(),       Box->buttons().size()};
        Box->button(QMessageBox::Ok)->click();
    });
}

struct TKindCase {
    TMsgDlgType Kind;
    QMessageBox::Icon Icon;
    const char* Title;
};

// mtCustom has no icon and takes the name passed to InstallWindowServices as its title.
TEST(WindowServices, DesktopBoxHasTheKindsIconAndTitleAndOneOk) {
    InstallWindowServices("Ежедневник");
    const TKindCase Cases[] = {
        {TMsgDlgType::mtError, QMessageBox::Critical, "Ошибка"},
        {TMsgDlgType::mtInformation, QMessageBox::Information, "Информация"},
        {TMsgDlgType::mtConfirmation, QMessageBox::Question, "Подтверждение"},
        {TMsgDlgType::mtWarning, QMessageBox::Warning, "Предупреждение"},
        {TMsgDlgType::mtCustom, QMessageBox::NoIcon, "Ежедневник"},
    };
    for (const TKindCase& C : Cases) {
        SCOPED_TRACE(C.Title);
        TBoxSeen Seen;
        ReadNextBox(Seen);
        // The $ and the quotes check that the text is shown as given, with no formatting applied.
        ShowMessage(C.Kind, "Строка 1$ и \"кавычки\"");
        ASSERT_TRUE(Seen.Opened);
        // The hook is spent after one modal.
        EXPECT_FALSE(NextModalPending());
        EXPECT_EQ(Seen.Name, "DesktopMessageBox");
        EXPECT_EQ(Seen.Icon, C.Icon);
        EXPECT_EQ(Seen.Title, QString::fromUtf8(C.Title));
        EXPECT_EQ(Seen.Text, QStringLiteral("Строка 1$ и \"кавычки\""));
        EXPECT_EQ(Seen.Buttons, 1);
    }
}

// The pending message reaches the desktop box once a program has installed it.
TEST(WindowServices, PendingMessageShowsInTheDesktopBox) {
    InstallWindowServices("Ежедневник");
    // The text comes from the table LoadMsg fills, looked up by PendingMessage. Showing it resets
    // PendingMessage to 0.
    LoadMsg();
    PendingMessage = 32;
    TBoxSeen Seen;
    ReadNextBox(Seen);
    ShowPendingMessage(TMsgDlgType::mtError);
    ASSERT_TRUE(Seen.Opened);
    EXPECT_EQ(Seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(Seen.Text, QStringLiteral("Файл не найден."));
    EXPECT_EQ(PendingMessage, 0);
}

// A reader hears the desktop box's text in Russian letters; the box shows
// the message table's text as it is.
TEST(WindowServices, DesktopBoxIsReadInRussianLetters) {
    InstallWindowServices("Ежедневник");
    QString Shown, Heard;
    OnNextModal([&](QWidget* W) {
        auto* Box = qobject_cast<QMessageBox*>(W);
        ASSERT_NE(Box, nullptr);
        Shown = Box->text();
        // qt_msgbox_label is the name QMessageBox gives its text label. If it is missing, Heard
        // stays empty and the check below fails.
        if (auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            Heard = QAccessible::queryAccessibleInterface(Label)->text(QAccessible::Name);
        Box->button(QMessageBox::Ok)->click();
    });
    // The shown and heard strings look alike but differ: the box keeps the table's letters, while
    // the reader gets them in Cyrillic.
    ShowMessage(TMsgDlgType::mtError, "Ошибка цифpового символа.");
    EXPECT_EQ(Shown, QString::fromUtf8("Ошибка цифpового символа."));
    EXPECT_EQ(Heard, QString::fromUtf8("Ошибка цифрового символа."));
}

TEST(WindowServices, RecorderTakesTheMessagesAndGivesThemBack) {
    InstallWindowServices("Ежедневник");
    {
        // While the recorder lives, both direct and pending messages go into Shown and no box
        // opens.
        TMessageRecorder Messages;
        ShowMessage(TMsgDlgType::mtWarning, "a");
        LoadMsg();
        PendingMessage = 206;
        ShowPendingMessage(TMsgDlgType::mtError);
        ASSERT_EQ(Messages.Shown.size(), 2u);
        EXPECT_EQ(Messages.Shown[0].Kind, TMsgDlgType::mtWarning);
        EXPECT_EQ(Messages.Shown[1].Text, "Ошибка цифpового символа.");
    }
    // Gone with the recorder: the desktop box is back.
    TBoxSeen Seen;
    // Once the recorder's scope has ended, a real box opens again.
    ReadNextBox(Seen);
    ShowMessage(TMsgDlgType::mtError, "b");
    EXPECT_TRUE(Seen.Opened);
}

TEST(WindowServices, ModalHookRunsOnceInsideTheLoop) {
    QDialog D;
    D.setObjectName("D");
    int Runs = 0;
    bool VisibleInside = false;
    OnNextModal([&](QWidget* W) {
        ++Runs;
        VisibleInside = W == &D && W->isVisible();
        // The value passed to done() is what ExecModal returns.
        D.done(7);
    });
    EXPECT_EQ(ExecModal(&D), 7);
    EXPECT_EQ(Runs, 1);
    EXPECT_TRUE(VisibleInside);
    EXPECT_FALSE(NextModalPending());

    // Unlike OnNextModal, TModalAnswerer answers every modal while it lives and records each one's
    // object name.
    TModalAnswerer Answerer([](QWidget* W) { static_cast<QDialog*>(W)->done(3); });
    EXPECT_EQ(ExecModal(&D), 3);
    EXPECT_EQ(ExecModal(&D), 3); // it stays armed while it lives
    EXPECT_EQ(Answerer.Modals, (std::vector<std::string>{"D", "D"}));
}

TEST(WindowServices, EndHookRunsInsteadOfTheEnd) {
    int Ends = 0;
    SetProgramEnd([&Ends] { ++Ends; });
    EndProgram();
    EXPECT_EQ(Ends, 1);
    // An empty function is set back so that later tests do not call a lambda that refers to the
    // dead local Ends.
    SetProgramEnd({});
}

TEST(WindowServices, CentredOnTheDesktopInTheFormsColour) {
    QWidget W;
    W.resize(547, 363);
    CentreOnDesktop(&W);
    const QRect Desk = QGuiApplication::primaryScreen()->availableGeometry();
    // Integer division gives the offset. On a 1920x1040 desktop at (0,0), the form lands at
    // ((1920-547)/2, (1040-363)/2) = (686, 338).
    EXPECT_EQ(W.pos(),
              QPoint(Desk.x() + (Desk.width() - 547) / 2, Desk.y() + (Desk.height() - 363) / 2));
    SetFormColor(&W, 0xD3D2EE);
    // The low byte is red: 0xD3D2EE gives red EE, green D2, blue D3.
    EXPECT_EQ(W.palette().color(QPalette::Window), QColor(0xEE, 0xD2, 0xD3));
    EXPECT_TRUE(W.autoFillBackground());
}

} // namespace
