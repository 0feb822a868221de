/*
 * Keeps account passwords in the desktop keychain through QtKeychain jobs under one service name,
 * with one entry per account keyed by kind, user and address. Each public call builds a job, sets
 * its key and runs it through Wait, which blocks on a local event loop until the job finishes or
 * the timer fires. The outcome becomes either success or a Russian reason built by Unavailable,
 * which tells a store that never answered from one that answered with an error only in its text.
 */
#include "sync/secretstore.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Tempra");
// An answer the desktop does not give within this time counts as none.
constexpr int AnswerMs = 30000;

// The kind prefix keeps a CalDAV and a CardDAV account with the same user and address from sharing
// one keychain entry.
QString KeyOf(const TAccount& A) {
    return (A.Kind == TAccountKind::CalDav ? QStringLiteral("caldav ")
                                           : QStringLiteral("carddav ")) +
           QString::fromStdString(A.User) + QStringLiteral(" ") + QString::fromStdString(A.Url);
}

// Runs Job to its end; false when it gave no answer in time.
bool Wait(QKeychain::Job& Job) {
    QEventLoop Loop;
    bool Done = false;
    QObject::connect(&Job, &QKeychain::Job::finished, &Loop, [&] {
        Done = true;
        Loop.quit();
    });
    QTimer::singleShot(AnswerMs, &Loop, &QEventLoop::quit);
    // The job lives on the caller's stack, so it must not delete itself once it finishes.
    Job.setAutoDelete(false);
    // Never a file in place of the Secret Service.
    Job.setInsecureFallback(false);
    // The job may finish inside start(); Done is checked so the loop is entered only while the job
    // is still running, and does not sit idle for the full AnswerMs after the job has already
    // ended.
    Job.start();
    if (!Done)
        Loop.exec();
    return Done;
}

std::string Unavailable(const QKeychain::Job& Job, bool Answered) {
    std::string Why = Answered ? Job.errorString().toStdString() : "нет ответа";
    return "хранилище паролей рабочего стола (Secret Service: GNOME Keyring, KWallet) не "
           "отвечает (" +
           Why + "); без него пароль хранить негде";
}

} // namespace

std::string StorePassword(const TAccount& Account, const std::string& Password) {
    QKeychain::WritePasswordJob Job(Service);
    Job.setKey(KeyOf(Account));
    Job.setTextData(QString::fromStdString(Password));
    const bool Answered = Wait(Job);
    if (Answered && Job.error() == QKeychain::NoError)
        return {};
    return Unavailable(Job, Answered);
}

std::optional<std::string> ReadPassword(const TAccount& Account, std::string& Problem) {
    QKeychain::ReadPasswordJob Job(Service);
    Job.setKey(KeyOf(Account));
    const bool Answered = Wait(Job);
    if (Answered && Job.error() == QKeychain::NoError)
        return Job.textData().toStdString();
    // An answering store without this entry gets its own reason pointing to adding the account
    // again, not the store-unavailable text.
    if (Answered && Job.error() == QKeychain::EntryNotFound)
        Problem = "пароля этой учётной записи нет в хранилище паролей; добавьте её снова: "
                  "tempra-exchange account add";
    else
        Problem = Unavailable(Job, Answered);
    return std::nullopt;
}

std::string ForgetPassword(const TAccount& Account) {
    QKeychain::DeletePasswordJob Job(Service);
    Job.setKey(KeyOf(Account));
    const bool Answered = Wait(Job);
    // Deleting an entry that is not there counts as success, so removing an account never fails
    // over a password that was never stored.
    if (Answered && (Job.error() == QKeychain::NoError || Job.error() == QKeychain::EntryNotFound))
        return {};
    return Unavailable(Job, Answered);
}
