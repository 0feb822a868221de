/*
 * Runs a blocking CardDAV/CalDAV client on Qt networking. Send makes each request inside a local
 * event loop, with a timeout, a size limit and manually checked redirects. It sends the Basic
 * password only over https or to the account's own origin, and it records the final ETag in
 * LastETag, which PutEvent reads back. ParseMultiStatus turns a 207 body into responses whose
 * properties come only from 2xx propstats. On top of these, Discover and DiscoverCalendars find
 * collections, List reports changed and removed members, Multiget fetches data in batches, and
 * PutEvent and DeleteEvent write under ETag conditions.
 */
#include "sync/davclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QXmlStreamReader>

#include <cstdlib>

namespace {

// The counter starts at 0 for the first request, so up to five redirects are followed and a sixth
// 3xx throws.
constexpr int RedirectsMax = 5;
// Checked in readyRead before each append, so memory use stays below this even when the server
// keeps sending.
constexpr qint64 BodyMax = 32 << 20; // far beyond 500 contacts' cards
// Each REPORT carries up to this many hrefs; 250 hrefs make three requests of 100, 100 and 50.
constexpr int HrefsPerMultiget = 100;

// The whole answer of one request within this; TEMPRA_DAV_TIMEOUT (seconds)
// shortens it for the tests of a server that does not answer.
int TimeoutMs() {
    // atoi gives 0 for text that is not a number, and any value outside 1..600 falls back to 60 s;
    // "5" gives 5000 ms.
    if (const char* T = std::getenv("TEMPRA_DAV_TIMEOUT")) {
        const int S = std::atoi(T);
        if (S > 0 && S <= 600)
            return S * 1000;
    }
    return 60000;
}

const QString Dav = QStringLiteral("DAV:");
const QString CardDav = QStringLiteral("urn:ietf:params:xml:ns:carddav");
const QString CalServer = QStringLiteral("http://calendarserver.org/ns/");

// Text collects only the character data directly inside the property, not the text of its child
// elements.
struct TProp {
    QString Text;
    QStringList Hrefs;    // href children
    QStringList Children; // "ns local" of child elements
};

struct TResponse {
    QString Href;
    int Status = 0;                 // of the response itself, when it has one
    std::map<QString, TProp> Props; // "ns local", from propstats with 200
};

struct TMultiStatus {
    std::vector<TResponse> Responses;
    QString SyncToken;
};

// Builds property keys such as "DAV: getetag": the namespace and local name separated by one
// space.
QString Key(const QString& Ns, const QString& Local) {
    return Ns + QLatin1Char(' ') + Local;
}

QString Key(const QXmlStreamReader& X) {
    return Key(X.namespaceUri().toString(), X.name().toString());
}

// Simplifying and splitting "HTTP/1.1 404 Not Found" gives "404" as the second part. A line with
// fewer than two parts, or a non-numeric code, gives 0.
int StatusOf(const QString& Line) {
    // "HTTP/1.1 404 Not Found"
    const auto Parts = Line.simplified().split(QLatin1Char(' '));
    return Parts.size() >= 2 ? Parts[1].toInt() : 0;
}

void SkipElement(QXmlStreamReader& X) {
    X.skipCurrentElement();
}

// Called with the reader on a property's start tag, which is depth 1. Depth-2 start tags are the
// direct children, such as addressbook inside resourcetype. A DAV href is read whole by
// readElementText, which also consumes its end tag, so the depth is taken back at once. The loop
// stops at the property's own end tag.
TProp ReadProp(QXmlStreamReader& X) {
    TProp P;
    int Depth = 1;
    while (Depth > 0 && !X.atEnd()) {
        X.readNext();
        if (X.isStartElement()) {
            ++Depth;
            if (Depth == 2)
                P.Children << Key(X);
            if (X.namespaceUri() == Dav && X.name() == QLatin1String("href")) {
                P.Hrefs << X.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                --Depth;
            }
        } else if (X.isEndElement()) {
            --Depth;
        } else if (X.isCharacters() && Depth == 1) {
            P.Text += X.text();
        }
    }
    return P;
}

// Props are held aside because the status element may come after prop. They are merged only when
// the status is 2xx, so a property reported as 404, or under no status (0), counts as absent.
void ReadPropStat(QXmlStreamReader& X, TResponse& R) {
    std::map<QString, TProp> Props;
    int Status = 0;
    while (X.readNextStartElement()) {
        if (X.namespaceUri() == Dav && X.name() == QLatin1String("prop")) {
            while (X.readNextStartElement()) {
                const QString K = Key(X);
                Props[K] = ReadProp(X);
            }
        } else if (X.namespaceUri() == Dav && X.name() == QLatin1String("status")) {
            Status = StatusOf(X.readElementText());
        } else {
            SkipElement(X);
        }
    }
    if (Status / 100 == 2)
        for (auto& [K, P] : Props)
            R.Props[K] = std::move(P);
}

TMultiStatus ParseMultiStatus(const QByteArray& Body, const std::string& At) {
    TMultiStatus M;
    QXmlStreamReader X(Body);
    // Anything but a DAV multistatus root, including an empty or non-XML body, is refused before
    // any response is read.
    if (!X.readNextStartElement() || X.namespaceUri() != Dav ||
        X.name() != QLatin1String("multistatus"))
        throw EDavError(
            "ответ сервера - не WebDAV multistatus" +
            (X.hasError() ? " (" + X.errorString().toStdString() + ")" : std::string()));
    while (X.readNextStartElement()) {
        if (X.namespaceUri() == Dav && X.name() == QLatin1String("response")) {
            TResponse R;
            while (X.readNextStartElement()) {
                if (X.namespaceUri() == Dav && X.name() == QLatin1String("href"))
                    R.Href = X.readElementText().trimmed();
                else if (X.namespaceUri() == Dav && X.name() == QLatin1String("status"))
                    R.Status = StatusOf(X.readElementText());
                else if (X.namespaceUri() == Dav && X.name() == QLatin1String("propstat"))
                    ReadPropStat(X, R);
                else
                    SkipElement(X);
            }
            // A response is kept even without an href; callers then resolve an empty href to the
            // base URL.
            M.Responses.push_back(std::move(R));
        } else if (X.namespaceUri() == Dav && X.name() == QLatin1String("sync-token")) {
            // The sync-token is a direct child of multistatus, not part of any response.
            M.SyncToken = X.readElementText().trimmed();
        } else {
            SkipElement(X);
        }
    }
    // Errors found while reading past the root also throw, with the XML line number, rather than
    // returning a partial result.
    if (X.hasError())
        throw EDavError(At + ": ответ сервера не разобран: " + X.errorString().toStdString() +
                        " (строка " + std::to_string(X.lineNumber()) + ")");
    return M;
}

// toHtmlEscaped replaces &, <, > and " so that hrefs and tokens can go into XML bodies.
QString Escaped(const std::string& S) {
    return QString::fromStdString(S).toHtmlEscaped();
}

// Paths compared without a trailing slash.
QString PathKey(const QUrl& U) {
    QString P = U.path(QUrl::FullyEncoded);
    while (P.size() > 1 && P.endsWith(QLatin1Char('/')))
        P.chop(1);
    return P;
}

// Keeps only the encoded path of the resolved URL, so relative and absolute hrefs for one card
// give the same key in List and Multiget.
std::string HrefOf(const QUrl& Base, const QString& Href) {
    return Base.resolved(QUrl(Href)).path(QUrl::FullyEncoded).toStdString();
}

bool SameOrigin(const QUrl& A, const QUrl& B) {
    return A.scheme() == B.scheme() && A.host() == B.host() &&
           A.port(A.scheme() == QLatin1String("https") ? 443 : 80) ==
               B.port(B.scheme() == QLatin1String("https") ? 443 : 80);
}

// Drops any user info from the URL so that a password in it never reaches an error message.
std::string Where(const QByteArray& Verb, const QUrl& Url) {
    return Verb.toStdString() + " " + Url.toString(QUrl::RemoveUserInfo).toStdString();
}

std::string StatusText(int Status) {
    switch (Status) {
    case 401:
        return "сервер не принял имя пользователя и пароль (401)";
    case 403:
        return "доступ запрещён (403)";
    case 404:
        return "по адресу ничего нет (404)";
    default:
        return "сервер ответил " + std::to_string(Status);
    }
}

// One PROPFIND asks for everything Discover may need at one step: whether the target is a book,
// where the principal and home set are, and the sync-token and ctag.
const QByteArray PropFindBooks =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\" "
    "xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop><d:resourcetype/>"
    "<d:current-user-principal/><c:addressbook-home-set/><d:sync-token/><cs:getctag/>"
    "</d:prop></d:propfind>";

} // namespace

bool SameServer(const std::string& A, const std::string& B) {
    return SameOrigin(QUrl(QString::fromStdString(A)), QUrl(QString::fromStdString(B)));
}

TDavClient::TDavClient(const std::string& AccountUrl, const std::string& User,
                       const std::string& Password)
    : Account(QUrl(QString::fromStdString(AccountUrl))),
      Nam(std::make_unique<QNetworkAccessManager>()) {
    // Built once as "Basic " plus the base64 of user:password; Send decides for each hop whether
    // to attach it.
    Authorization = "Basic " + QByteArray::fromStdString(User + ":" + Password).toBase64();
    // Each redirect is checked here: its count, and that it stays on https.
    Nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TDavClient::~TDavClient() = default;

TDavClient::TAnswer
TDavClient::Send(const QByteArray& Verb, const QUrl& Start, const QByteArray& Body, int Depth,
                 const std::vector<std::pair<QByteArray, QByteArray>>& Headers) {
    QUrl Url = Start;
    for (int Redirects = 0;; ++Redirects) {
        QNetworkRequest Req(Url);
        Req.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
        // Manual reuse keeps Qt's authentication cache out of the request, so credentials travel
        // only in the header set below.
        Req.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        // The password goes only over https, or to the very server the
        // account names (plain http is allowed only on this machine).
        if (Url.scheme() == QLatin1String("https") || SameOrigin(Url, Account))
            Req.setRawHeader("Authorization", Authorization);
        if (!Body.isEmpty())
            Req.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml; charset=utf-8");
        for (const auto& [Name, Value] : Headers)
            Req.setRawHeader(Name, Value);
        // A negative Depth means no Depth header at all, as for the sync-collection REPORT, PUT
        // and DELETE.
        if (Depth >= 0)
            Req.setRawHeader("Depth", QByteArray::number(Depth));
        ++RequestCount;
        QNetworkReply* Reply = Nam->sendCustomRequest(Req, Verb, Body);
        // Own deletes the reply on every exit from this pass, including the throws below.
        std::unique_ptr<QNetworkReply> Own(Reply);
        QByteArray Got;
        std::string Problem;
        QStringList SslProblems;
        QEventLoop Loop;
        QTimer Timer;
        Timer.setSingleShot(true);
        // Keeps the first reason only, so a timeout that follows an oversize abort does not hide
        // it. Aborting makes the reply finish, which quits the loop.
        const auto Stop = [&](const std::string& Why) {
            if (Problem.empty())
                Problem = Why;
            Reply->abort();
        };
        QObject::connect(Reply, &QNetworkReply::finished, &Loop, &QEventLoop::quit);
        QObject::connect(&Timer, &QTimer::timeout, &Loop, [&] {
            Stop("нет ответа за " + std::to_string(TimeoutMs() / 1000) + " с");
        });
        QObject::connect(Reply, &QNetworkReply::readyRead, &Loop, [&] {
            if (Got.size() + Reply->bytesAvailable() > BodyMax)
                Stop("ответ больше " + std::to_string(BodyMax >> 20) + " МБ");
            else
                Got += Reply->readAll();
        });
        // SSL errors are only collected, never ignored, so Qt refuses the connection and the list
        // is reported below.
        QObject::connect(Reply, &QNetworkReply::sslErrors, &Loop,
                         [&](const QList<QSslError>& Errors) {
                             for (const auto& E : Errors)
                                 SslProblems << E.errorString();
                         });
        Timer.start(TimeoutMs());
        // A reply that is already finished would never emit finished again, so the loop runs only
        // when one is pending.
        if (!Reply->isFinished())
            Loop.exec();
        Timer.stop();
        // Picks up bytes that arrived after the last readyRead; this is skipped after an abort,
        // whose body is not used.
        if (Problem.empty())
            Got += Reply->readAll();
        const std::string At = Where(Verb, Url);
        // The checks run from most to least specific: certificate, own abort, no HTTP status at
        // all (a network failure), and finally a 2xx whose body broke off.
        if (!SslProblems.isEmpty())
            throw EDavError(At + ": сертификат сервера не прошёл проверку (" +
                            SslProblems.join(QStringLiteral("; ")).toStdString() +
                            "), соединение не установлено");
        if (!Problem.empty())
            throw EDavError(At + ": " + Problem);
        const QVariant StatusAttr = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!StatusAttr.isValid())
            throw EDavError(At + ": " + Reply->errorString().toStdString());
        const int Status = StatusAttr.toInt();
        if (Reply->error() != QNetworkReply::NoError && Status / 100 == 2)
            throw EDavError(At + ": ответ оборван (" + Reply->errorString().toStdString() + ")");
        // 304 is not a redirect and is returned as it is. Every other 3xx needs a Location, which
        // is resolved against the current URL.
        if (Status / 100 == 3 && Status != 304) {
            const QByteArray Location = Reply->rawHeader("Location");
            if (Location.isEmpty())
                throw EDavError(At + ": перенаправление без адреса (" + std::to_string(Status) +
                                ")");
            if (Redirects >= RedirectsMax)
                throw EDavError(At + ": больше " + std::to_string(RedirectsMax) +
                                " перенаправлений подряд");
            const QUrl Next = Url.resolved(QUrl::fromEncoded(Location));
            // A hop may go to any https URL, but to plain http only on the account's own origin.
            if (Next.scheme() != QLatin1String("https") &&
                !(Next.scheme() == QLatin1String("http") && SameOrigin(Next, Account)))
                throw EDavError(At + ": перенаправление на незащищённый адрес " +
                                Next.toString(QUrl::RemoveUserInfo).toStdString() +
                                " не выполнено");
            Url = Next;
            continue;
        }
        // Only the final answer sets LastETag, and it is empty when that answer has no ETag
        // header. The URL returned is the one after any redirects, so callers resolve hrefs and
        // word messages against it.
        LastETag = Reply->rawHeader("ETag").toStdString();
        return {Status, Got, Url};
    }
}

TDavClient::TAnswer TDavClient::MultiStatus(const QByteArray& Verb, const QUrl& Url,
                                            const QByteArray& Body, int Depth) {
    // Any status other than 207 throws, and the code travels with the error.
    TAnswer A = Send(Verb, Url, Body, Depth);
    if (A.Status != 207)
        throw EDavError(Where(Verb, A.Url) + ": " + StatusText(A.Status), A.Status);
    return A;
}

std::vector<TBookFound> TDavClient::Discover() {
    std::vector<TBookFound> Books;
    // Keeps responses whose resourcetype has a CardDAV addressbook child. Each is flagged as
    // sync-collection-capable when a 2xx sync-token property came with it.
    const auto BooksIn = [&](const TMultiStatus& M, const QUrl& Base) {
        for (const auto& R : M.Responses) {
            const auto T = R.Props.find(Key(Dav, QStringLiteral("resourcetype")));
            if (T == R.Props.end() ||
                !T->second.Children.contains(Key(CardDav, QStringLiteral("addressbook"))))
                continue;
            Books.push_back({Base.resolved(QUrl(R.Href)).toString(QUrl::FullyEncoded).toStdString(),
                             R.Props.count(Key(Dav, QStringLiteral("sync-token"))) != 0});
        }
    };
    // Returns the first href of the named property in any response, resolved against Base, or
    // nothing when none has one.
    const auto HrefProp = [](const TMultiStatus& S, const QUrl& Base, const QString& Ns,
                             const QString& Name) -> std::optional<QUrl> {
        for (const auto& R : S.Responses)
            if (const auto P = R.Props.find(Key(Ns, Name));
                P != R.Props.end() && !P->second.Hrefs.isEmpty())
                return Base.resolved(QUrl(P->second.Hrefs.front()));
        return std::nullopt;
    };
    const QString HomeSet = QStringLiteral("addressbook-home-set");
    const QString Principal = QStringLiteral("current-user-principal");
    // The address given, else the server's well-known place: a book, the
    // user's folder of books, or the user from whom it is found.
    std::optional<QUrl> Home;
    std::string First;
    // Same scheme, host and port as the account URL, but the path is replaced by
    // /.well-known/carddav and the query is dropped.
    QUrl Known = Account;
    Known.setPath(QStringLiteral("/.well-known/carddav"));
    Known.setQuery(QString());
    // Each start either returns the books found there, breaks with a home set (directly or through
    // the principal), or records why it failed. The first failure is kept, and a second one throws
    // both joined, so after the loop Home is always set.
    for (const QUrl& Start : {Account, Known}) {
        const TAnswer A = Send("PROPFIND", Start, PropFindBooks, 0);
        std::string Why;
        if (A.Status == 207) {
            try {
                const TMultiStatus M = ParseMultiStatus(A.Body, Where("PROPFIND", A.Url));
                BooksIn(M, A.Url);
                if (!Books.empty())
                    return Books;
                Home = HrefProp(M, A.Url, CardDav, HomeSet);
                if (Home)
                    break;
                // Errors from this second PROPFIND, including a non-207 status, are caught below
                // and become the reason for this start.
                if (const auto P = HrefProp(M, A.Url, Dav, Principal)) {
                    const TAnswer B = MultiStatus("PROPFIND", *P, PropFindBooks, 0);
                    Home = HrefProp(ParseMultiStatus(B.Body, Where("PROPFIND", B.Url)), B.Url,
                                    CardDav, HomeSet);
                    if (Home)
                        break;
                    Why = Where("PROPFIND", B.Url) +
                          ": сервер не назвал папку адресных книг (addressbook-home-set)";
                } else {
                    Why = Where("PROPFIND", A.Url) +
                          ": по адресу нет ни адресной книги, ни сведений о пользователе "
                          "(current-user-principal)";
                }
            } catch (const EDavError& E) {
                Why = E.what();
            }
        } else {
            Why = Where("PROPFIND", A.Url) + ": " + StatusText(A.Status);
        }
        if (First.empty())
            First = Why;
        else
            throw EDavError(First + "; и " + Why);
        // A password refused is not mended by another address.
        if (A.Status == 401)
            throw EDavError(First);
    }
    // Depth 1 lists the home set's children, among which BooksIn picks the address books.
    const TAnswer A = MultiStatus("PROPFIND", *Home, PropFindBooks, 1);
    BooksIn(ParseMultiStatus(A.Body, Where("PROPFIND", A.Url)), A.Url);
    if (Books.empty())
        throw EDavError(Where("PROPFIND", A.Url) + ": у пользователя нет ни одной адресной книги");
    return Books;
}

TBookListing TDavClient::List(const std::string& Book, bool SyncCollection,
                              const std::string& SyncToken, const std::string& CTag) {
    const QUrl Url(QString::fromStdString(Book));
    TBookListing L;
    // Skips the response for the collection itself, found by comparing paths. A 404 status marks a
    // removed member, and a member with a getetag is a card unless its resourcetype has child
    // elements. The REPORT asks no resourcetype, so every member with an ETag there counts.
    const auto Members = [&](const TMultiStatus& M, const QUrl& Base) {
        for (const auto& R : M.Responses) {
            const QUrl U = Base.resolved(QUrl(R.Href));
            if (PathKey(U) == PathKey(Base))
                continue;
            const std::string Href = HrefOf(Base, R.Href);
            const auto E = R.Props.find(Key(Dav, QStringLiteral("getetag")));
            if (R.Status == 404) {
                L.Removed.push_back(Href);
            } else if (E != R.Props.end()) {
                // A sub-collection is no card.
                const auto T = R.Props.find(Key(Dav, QStringLiteral("resourcetype")));
                if (T == R.Props.end() || T->second.Children.isEmpty())
                    L.Changed[Href] = E->second.Text.trimmed().toStdString();
            }
        }
    };
    if (SyncCollection) {
        // A pass with the stored token that the server refuses with 403, 409 or 412 is retried
        // once with an empty token. Every other outcome returns or throws, so the ctag path below
        // runs only when SyncCollection is false.
        for (const bool Again : {false, true}) {
            const std::string Token = Again ? std::string() : SyncToken;
            const QByteArray Body =
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                Escaped(Token).toUtf8() +
                "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                "</d:sync-collection>";
            const TAnswer A = Send("REPORT", Url, Body, -1);
            // A token the server forgot: the whole listing again.
            if (!Token.empty() && (A.Status == 403 || A.Status == 409 || A.Status == 412))
                continue;
            if (A.Status != 207)
                throw EDavError(Where("REPORT", A.Url) + ": " + StatusText(A.Status), A.Status);
            const TMultiStatus M = ParseMultiStatus(A.Body, Where("REPORT", A.Url));
            if (M.SyncToken.isEmpty())
                throw EDavError(Where("REPORT", A.Url) + ": в ответе нет sync-token");
            // Only a request without a token lists every member, so only then is the listing full.
            L.Full = Token.empty();
            Members(M, A.Url);
            L.SyncToken = M.SyncToken.toStdString();
            return L;
        }
    }
    const QByteArray PropCTag = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                "<d:propfind xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/"
                                "ns/\"><d:prop><cs:getctag/></d:prop></d:propfind>";
    TAnswer A = MultiStatus("PROPFIND", Url, PropCTag, 0);
    for (const auto& R : ParseMultiStatus(A.Body, Where("PROPFIND", A.Url)).Responses)
        if (const auto P = R.Props.find(Key(CalServer, QStringLiteral("getctag")));
            P != R.Props.end())
            L.CTag = P->second.Text.trimmed().toStdString();
    // An equal, non-empty ctag means nothing changed, and no member list is fetched. A server that
    // gives no ctag therefore always gets a full listing.
    if (!L.CTag.empty() && L.CTag == CTag) {
        L.Unchanged = true;
        return L;
    }
    const QByteArray PropETag = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/>"
                                "<d:resourcetype/></d:prop></d:propfind>";
    A = MultiStatus("PROPFIND", Url, PropETag, 1);
    Members(ParseMultiStatus(A.Body, Where("PROPFIND", A.Url)), A.Url);
    // A plain PROPFIND reports no removed members, so the list is cleared and Full tells the
    // caller to compare against every card it knows.
    L.Removed.clear();
    L.Full = true;
    return L;
}

std::map<std::string, TDavClient::TCardBytes>
TDavClient::Fetch(const std::string& Book, const std::vector<std::string>& Hrefs) {
    return Multiget(Book, Hrefs, "addressbook-multiget", CardDav, QStringLiteral("address-data"));
}

std::map<std::string, TDavClient::TCardBytes>
TDavClient::Multiget(const std::string& Collection, const std::vector<std::string>& Hrefs,
                     const QByteArray& Report, const QString& Namespace, const QString& Data) {
    const QUrl Url(QString::fromStdString(Collection));
    std::map<std::string, TCardBytes> Items;
    // Hrefs are sent in batches of HrefsPerMultiget, each escaped for XML, and all answers are
    // merged into one map.
    for (std::size_t At = 0; At < Hrefs.size(); At += HrefsPerMultiget) {
        QByteArray Body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><c:" + Report +
                          " xmlns:d=\"DAV:\" xmlns:c=\"" + Namespace.toUtf8() +
                          "\"><d:prop><d:getetag/><c:" + Data.toUtf8() + "/></d:prop>";
        for (std::size_t I = At; I < Hrefs.size() && I < At + HrefsPerMultiget; ++I)
            Body += "<d:href>" + Escaped(Hrefs[I]).toUtf8() + "</d:href>";
        Body += "</c:" + Report + ">";
        const TAnswer A = MultiStatus("REPORT", Url, Body, 1);
        for (const auto& R : ParseMultiStatus(A.Body, Where("REPORT", A.Url)).Responses) {
            const auto D = R.Props.find(Key(Namespace, Data));
            const auto E = R.Props.find(Key(Dav, QStringLiteral("getetag")));
            // Responses without the data property are left out, such as those whose only propstat
            // was 404. A missing ETag is stored as an empty string. Keys use HrefOf, like List's.
            if (D != R.Props.end())
                Items[HrefOf(A.Url, R.Href)] = {
                    E != R.Props.end() ? E->second.Text.trimmed().toStdString() : std::string(),
                    D->second.Text.toStdString()};
        }
    }
    return Items;
}

// --- calendars -------------------------------------------------------------------

namespace {

const QString CalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

const QByteArray PropFindCalendars =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
    "xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop><d:resourcetype/><d:displayname/>"
    "<d:current-user-principal/><c:calendar-home-set/><d:sync-token/><cs:getctag/>"
    "</d:prop></d:propfind>";

} // namespace

std::vector<TCalendarFound> TDavClient::DiscoverCalendars() {
    std::vector<TCalendarFound> Found;
    const auto CalendarsIn = [&](const TMultiStatus& M, const QUrl& Base) {
        for (const auto& R : M.Responses) {
            const auto T = R.Props.find(Key(Dav, QStringLiteral("resourcetype")));
            if (T == R.Props.end() ||
                !T->second.Children.contains(Key(CalDav, QStringLiteral("calendar"))))
                continue;
            const auto N = R.Props.find(Key(Dav, QStringLiteral("displayname")));
            Found.push_back(
                {Base.resolved(QUrl(R.Href)).toString(QUrl::FullyEncoded).toStdString(),
                 N != R.Props.end() ? N->second.Text.trimmed().toStdString() : std::string(),
                 R.Props.count(Key(Dav, QStringLiteral("sync-token"))) != 0});
        }
    };
    // Looks for the name first in the CalDAV namespace, then in DAV:, so calendar-home-set and
    // current-user-principal are both found with one helper.
    const auto HrefProp = [](const TMultiStatus& S, const QUrl& Base,
                             const QString& Name) -> std::optional<QUrl> {
        for (const auto& R : S.Responses)
            for (const QString& Ns : {CalDav, Dav})
                if (const auto P = R.Props.find(Key(Ns, Name));
                    P != R.Props.end() && !P->second.Hrefs.isEmpty())
                    return Base.resolved(QUrl(P->second.Hrefs.front()));
        return std::nullopt;
    };
    const QString HomeSet = QStringLiteral("calendar-home-set");
    const QString Principal = QStringLiteral("current-user-principal");
    std::optional<QUrl> Home;
    std::string First;
    QUrl Known = Account;
    Known.setPath(QStringLiteral("/.well-known/caldav"));
    Known.setQuery(QString());
    // Same steps as in Discover: a calendar at the start address, a home set, or a principal that
    // names one. Two failures are reported together, and a 401 ends the search after the first.
    for (const QUrl& Start : {Account, Known}) {
        const TAnswer A = Send("PROPFIND", Start, PropFindCalendars, 0);
        std::string Why;
        if (A.Status == 207) {
            try {
                const TMultiStatus M = ParseMultiStatus(A.Body, Where("PROPFIND", A.Url));
                CalendarsIn(M, A.Url);
                if (!Found.empty())
                    return Found;
                Home = HrefProp(M, A.Url, HomeSet);
                if (Home)
                    break;
                if (const auto P = HrefProp(M, A.Url, Principal)) {
                    const TAnswer B = MultiStatus("PROPFIND", *P, PropFindCalendars, 0);
                    Home = HrefProp(ParseMultiStatus(B.Body, Where("PROPFIND", B.Url)), B.Url,
                                    HomeSet);
                    if (Home)
                        break;
                    Why = Where("PROPFIND", B.Url) +
                          ": сервер не назвал папку календарей (calendar-home-set)";
                } else {
                    Why = Where("PROPFIND", A.Url) +
                          ": по адресу нет ни календаря, ни сведений о пользователе "
                          "(current-user-principal)";
                }
            } catch (const EDavError& E) {
                Why = E.what();
            }
        } else {
            Why = Where("PROPFIND", A.Url) + ": " + StatusText(A.Status);
        }
        if (First.empty())
            First = Why;
        else
            throw EDavError(First + "; и " + Why);
        if (A.Status == 401)
            throw EDavError(First, 401);
    }
    const TAnswer A = MultiStatus("PROPFIND", *Home, PropFindCalendars, 1);
    CalendarsIn(ParseMultiStatus(A.Body, Where("PROPFIND", A.Url)), A.Url);
    if (Found.empty())
        throw EDavError(Where("PROPFIND", A.Url) + ": у пользователя нет ни одного календаря");
    return Found;
}

std::map<std::string, TDavClient::TCardBytes>
TDavClient::FetchEvents(const std::string& Calendar, const std::vector<std::string>& Hrefs) {
    return Multiget(Calendar, Hrefs, "calendar-multiget", CalDav, QStringLiteral("calendar-data"));
}

std::string TDavClient::PutEvent(const std::string& Href, const std::string& Data,
                                 const std::string& IfMatch) {
    // Href is resolved against the account URL, so both a path and a full URL work.
    const QUrl Url = Account.resolved(QUrl(QString::fromStdString(Href)));
    // Never a write that could replace what another device wrote unseen.
    const std::pair<QByteArray, QByteArray> Condition =
        IfMatch.empty()
            ? std::pair<QByteArray, QByteArray>("If-None-Match", "*")
            : std::pair<QByteArray, QByteArray>("If-Match", QByteArray::fromStdString(IfMatch));
    // An empty IfMatch sends If-None-Match: *, so the PUT only creates; otherwise it replaces only
    // the version with that ETag. A 412 means that condition failed.
    const TAnswer A = Send("PUT", Url, QByteArray::fromStdString(Data), -1,
                           {Condition, {"Content-Type", "text/calendar; charset=utf-8"}});
    if (A.Status == 412)
        throw EDavError(Where("PUT", A.Url) + ": событие изменено на сервере (412)", 412);
    if (A.Status != 200 && A.Status != 201 && A.Status != 204)
        throw EDavError(Where("PUT", A.Url) + ": " + StatusText(A.Status), A.Status);
    // The ETag the server sent for this PUT, or an empty string when it sent none.
    return LastETag;
}

void TDavClient::DeleteEvent(const std::string& Href, const std::string& IfMatch) {
    const QUrl Url = Account.resolved(QUrl(QString::fromStdString(Href)));
    const TAnswer A =
        Send("DELETE", Url, QByteArray(), -1, {{"If-Match", QByteArray::fromStdString(IfMatch)}});
    if (A.Status == 412)
        throw EDavError(Where("DELETE", A.Url) + ": событие изменено на сервере (412)", 412);
    // A 404 is accepted along with 200 and 204, so deleting an event that is already gone does not
    // throw.
    if (A.Status != 200 && A.Status != 204 && A.Status != 404)
        throw EDavError(Where("DELETE", A.Url) + ": " + StatusText(A.Status), A.Status);
}
