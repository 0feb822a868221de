#include "planner/timernotice.h"

#include "core/folderlock.h"
#include "core/noticechoice.h"
#include "core/startup.h"
#include "lib/messages.h"
#include "planner/duenotice.h"
#include "planner/outsidestart.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString ObjectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// A service that does not answer within this is taken for none.
constexpr int CallTimeoutMs = 5000;
// The longest wait for an answer: a notification of today's reminders is
// withdrawn at midnight, and after twelve hours at the latest.
constexpr std::time_t LongestWait = 12 * 60 * 60;
// How often the wait looks at the clock and at the folder's lock.
constexpr int TickMs = 2000;
// A window holds the folder for as long as it is open; an import or
// Setupnote's copy only for a moment. Held this long, it is a window.
constexpr int WindowTicks = 3;
constexpr int WindowWaitMs = TickMs * WindowTicks;

// Both the window's button and a click on the notification itself open it.
const QStringList OpenKeys{QStringLiteral("default"), QStringLiteral("open")};

// The answers that mark the due rows instead of opening the window.
const QString DoneKey = QStringLiteral("done");
const QString TomorrowKey = QStringLiteral("tomorrow");

class TAnswerWait : public QObject {
    Q_OBJECT
public:
    uint Id = 0;
    bool Open = false;
    QString Mark; // DoneKey or TomorrowKey, when one was chosen

public slots:
    void ActionInvoked(uint Notification, const QString& Key) {
        if (Notification != Id)
            return;
        if (Key == DoneKey || Key == TomorrowKey)
            Mark = Key;
        else if (OpenKeys.contains(Key))
            Open = true;
        else
            return;
        QCoreApplication::quit();
    }
    void NotificationClosed(uint Notification, uint /*Reason*/) {
        if (Notification == Id)
            QCoreApplication::quit();
    }
};

QDBusMessage Call(QDBusConnection& Bus, const QString& Method, const QVariantList& Args = {}) {
    QDBusMessage Message = QDBusMessage::createMethodCall(Service, ObjectPath, Interface, Method);
    Message.setArguments(Args);
    return Bus.call(Message, QDBus::Block, CallTimeoutMs);
}

// The local midnight that ends today, or Now + LongestWait if earlier.
std::time_t WaitEnd(std::time_t Now) {
    std::tm Day{};
    localtime_r(&Now, &Day);
    Day.tm_hour = Day.tm_min = Day.tm_sec = 0;
    ++Day.tm_mday;
    Day.tm_isdst = -1;
    const std::time_t Midnight = std::mktime(&Day);
    return Midnight > Now ? std::min(Midnight, Now + LongestWait) : Now + LongestWait;
}

int OpenWindow(const std::filesystem::path& Folder, std::vector<std::string> Params) {
    Params.insert(Params.begin(), (Folder / "tempra-window").string());
    if (StartOutsideService(Params))
        return 0;
    std::fprintf(stderr, "tempra-notify: не удалось запустить окно планировщика %s\n",
                 Params[0].c_str());
    return 1;
}

// Whether a window holds Folder: its lock, held without a break for a few
// seconds.
bool WindowHolds(const std::filesystem::path& Folder) {
    for (int Waited = 0; TFolderLock::Held(Folder); Waited += 250) {
        if (Waited >= WindowWaitMs)
            return true;
        ::usleep(250 * 1000);
    }
    return false;
}

} // namespace

int SendDueNotice(const std::filesystem::path& Folder) {
    // The check of the log-on start, as the front ran it.
    bool Message = false;
    SetMessageSink([&Message](TMsgDlgType, const std::string&) { Message = true; });
    const TStartUp R = RunStartUp((Folder / "Tempra").string(), {}, TStartMode::ReadOnly);
    if (R.Outcome == TStartOutcome::Silent && !Message)
        return 0;
    // A message to show, or a file that could not be read: the window tells.
    if (R.Outcome != TStartOutcome::Show || Message)
        return OpenWindow(Folder, {});
    // The user has the window open on the folder: it shows all of it already.
    if (WindowHolds(Folder))
        return 0;

    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return OpenWindow(Folder, {});
    const QDBusMessage Caps = Call(Bus, QStringLiteral("GetCapabilities"));
    if (Caps.type() != QDBusMessage::ReplyMessage)
        return OpenWindow(Folder, {});
    const bool Markup =
        !Caps.arguments().isEmpty() &&
        Caps.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));

    // Connected before the notification exists, so no answer is missed.
    TAnswerWait Wait;
    Bus.connect(Service, ObjectPath, Interface, QStringLiteral("ActionInvoked"), &Wait,
                SLOT(ActionInvoked(uint, QString)));
    Bus.connect(Service, ObjectPath, Interface, QStringLiteral("NotificationClosed"), &Wait,
                SLOT(NotificationClosed(uint, uint)));
    // One due row may be marked done; any number put off until tomorrow.
    std::size_t DueRows = 0;
    for (const auto* Rows : {&R.Check.BirthdayRows, &R.Check.TaskRows})
        for (const TRow& Row : *Rows)
            DueRows += !Row.Cells.empty() && !Row.Name().empty();
    QStringList Actions{OpenKeys[0], QStringLiteral("Открыть"), OpenKeys[1],
                        QStringLiteral("Открыть")};
    if (DueRows == 1)
        Actions << DoneKey << QStringLiteral("Выполнено");
    Actions << TomorrowKey << QStringLiteral("Напомнить завтра");
    QVariantMap Hints;
    Hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tempra"));
    Hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    // Stays until it is answered or withdrawn, and is not taken away by the
    // service when its button is pressed: the answer is ours to act on.
    Hints.insert(QStringLiteral("resident"), true);
    const QDBusMessage Sent = Call(
        Bus, QStringLiteral("Notify"),
        {QStringLiteral("Ежедневник"), 0u, QStringLiteral("tempra"), QStringLiteral("Ежедневник"),
         QString::fromStdString(DueNoticeBody(R.Check, Markup)), Actions, Hints, 0});
    if (Sent.type() != QDBusMessage::ReplyMessage || Sent.arguments().isEmpty())
        return OpenWindow(Folder, {});
    Wait.Id = Sent.arguments().constFirst().toUInt();

    // A service that goes away takes its notification with it.
    QDBusServiceWatcher Gone(Service, Bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&Gone, &QDBusServiceWatcher::serviceUnregistered, QCoreApplication::quit);
    // The wall clock, not the timer's: a suspend does not stop the day. A
    // window opened on the folder meanwhile shows it all: the notice goes.
    const std::time_t End = WaitEnd(std::time(nullptr));
    bool Withdraw = false;
    int HeldTicks = 0;
    QTimer Clock;
    QObject::connect(&Clock, &QTimer::timeout, [&] {
        HeldTicks = TFolderLock::Held(Folder) ? HeldTicks + 1 : 0;
        if (std::time(nullptr) < End && HeldTicks < WindowTicks)
            return;
        Withdraw = true;
        QCoreApplication::quit();
    });
    Clock.start(TickMs);
    QCoreApplication::exec();
    // Once nobody waits, its button would do nothing; a resident one stays
    // after its button too.
    if (Withdraw || Wait.Open)
        Call(Bus, QStringLiteral("CloseNotification"), {Wait.Id});
    if (Wait.Open)
        return OpenWindow(Folder, {"edit"});
    if (!Wait.Mark.isEmpty()) {
        Call(Bus, QStringLiteral("CloseNotification"), {Wait.Id});
        const std::string Failed = ApplyNoticeChoice(
            Folder, Wait.Mark == DoneKey ? TNoticeChoice::Done : TNoticeChoice::Tomorrow);
        if (Failed.empty())
            return 0;
        std::fprintf(stderr, "tempra-notify: %s\n", Failed.c_str());
        return 1;
    }
    return 0;
}

#include "timernotice.moc"
