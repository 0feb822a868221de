#pragma once
// A CardDAV client on Qt Network for the address-book sync: discovery
// (.well-known/carddav, current-user-principal, addressbook-home-set),
// listing by sync-token (RFC 6578) or by ctag and ETags, and the multiget of
// changed cards (RFC 6352). Each request waits for its answer on a local
// event loop, within a time limit, a limit of redirects and a limit of
// bytes; HTTPS checks the certificate against the system's store and a
// certificate that does not verify ends the request with its reason.
// Every failure throws EDavError with a Russian reason that never holds
// the password.

#include <QByteArray>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;

class EDavError : public std::runtime_error {
public:
    explicit EDavError(const std::string& What, int Status = 0)
        : std::runtime_error(What), Status(Status) {}
    const int Status; // the HTTP status that ended it, 0 for any other failure
};

// Whether two addresses name the same server (scheme, host and port).
bool SameServer(const std::string& A, const std::string& B);

struct TBookFound {
    std::string Url;
    bool SyncCollection = false;
};

// What changed in a book since the listing given (empty token and ctag:
// everything, Full).
struct TBookListing {
    bool Full = false;      // Changed holds every card: those not in it are gone
    bool Unchanged = false; // the ctag says nothing changed
    std::map<std::string, std::string> Changed; // href -> ETag
    std::vector<std::string> Removed;
    std::string SyncToken, CTag; // the book's new ones
};

struct TCalendarFound {
    std::string Url;
    std::string Name; // displayname, empty when the server gives none
    bool SyncCollection = false;
};

class TDavClient {
public:
    TDavClient(const std::string& AccountUrl, const std::string& User, const std::string& Password);
    ~TDavClient();

    std::vector<TBookFound> Discover();
    // The user's calendars (RFC 4791 discovery, .well-known/caldav): the
    // address itself when it is one, else those of its home set.
    std::vector<TCalendarFound> DiscoverCalendars();
    TBookListing List(const std::string& Book, bool SyncCollection, const std::string& SyncToken,
                      const std::string& CTag);
    // The cards by href; a card the server no longer has is missing.
    struct TCardBytes {
        std::string ETag, Data;
    };
    std::map<std::string, TCardBytes> Fetch(const std::string& Book,
                                            const std::vector<std::string>& Hrefs);

    // The calendar's events by href (calendar-multiget, RFC 4791).
    std::map<std::string, TCardBytes> FetchEvents(const std::string& Calendar,
                                                  const std::vector<std::string>& Hrefs);
    // Writes an event: a new one only where none stands (If-None-Match: *),
    // a change only over the ETag last seen (If-Match). Returns the new ETag,
    // empty when the server gives none; a 412 (changed there) and every other
    // failure throw EDavError with the status.
    std::string PutEvent(const std::string& Href, const std::string& Data,
                         const std::string& IfMatch);
    // Deletes an event only as last seen (If-Match); 404 counts as done.
    void DeleteEvent(const std::string& Href, const std::string& IfMatch);

    int Requests() const { return RequestCount; }

private:
    struct TAnswer {
        int Status = 0;
        QByteArray Body;
        QUrl Url; // after redirects
    };
    TAnswer Send(const QByteArray& Verb, const QUrl& Url, const QByteArray& Body, int Depth,
                 const std::vector<std::pair<QByteArray, QByteArray>>& Headers = {});
    TAnswer MultiStatus(const QByteArray& Verb, const QUrl& Url, const QByteArray& Body, int Depth);
    // The items Hrefs of a collection by a multiget REPORT (Report in
    // Namespace), each with its ETag and its Data property.
    std::map<std::string, TCardBytes> Multiget(const std::string& Collection,
                                               const std::vector<std::string>& Hrefs,
                                               const QByteArray& Report, const QString& Namespace,
                                               const QString& Data);

    QUrl Account;
    QByteArray Authorization;
    std::unique_ptr<QNetworkAccessManager> Nam;
    int RequestCount = 0;
    std::string LastETag; // of the last answer
};
