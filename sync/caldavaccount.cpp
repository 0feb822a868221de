/*
 * Picks the account's calendar from those discovery returned. PickCalendar matches a user's word
 * exactly against each calendar's address, display name or last address part, and its errors list
 * the quoted names so the user can choose. FindCalendar later looks for a known calendar by its
 * exact address.
 */
#include "sync/caldavaccount.h"

#include "lib/printable.h"

#include <stdexcept>

namespace {

// "/ivan/tasks/" -> "tasks"
std::string LastPart(const std::string& Url) {
    // Trailing slashes go first, then everything up to the last slash. A string without a slash
    // comes back whole, and "///" gives an empty string.
    std::string P = Url;
    while (!P.empty() && P.back() == '/')
        P.pop_back();
    const std::size_t Slash = P.rfind('/');
    return Slash == std::string::npos ? P : P.substr(Slash + 1);
}

std::string Names(const std::vector<TCalendarFound>& Found) {
    std::string S;
    for (const auto& C : Found) {
        if (!S.empty())
            S += ", ";
        // A calendar without a display name is listed by the last part of its address.
        S += "\"" + Printable(C.Name.empty() ? LastPart(C.Url) : C.Name) + "\"";
    }
    return S;
}

} // namespace

// With no name given, a single calendar is taken as it is. Two or more need a name, and the error
// lists them.
TCalendarFound PickCalendar(const std::vector<TCalendarFound>& Found, const std::string& Wanted) {
    if (Found.empty())
        throw std::runtime_error("у пользователя нет ни одного календаря");
    if (Wanted.empty()) {
        if (Found.size() == 1)
            return Found.front();
        throw std::runtime_error("календарей несколько (" + Names(Found) +
                                 "); назовите один: --calendar ИМЯ");
    }
    std::vector<const TCalendarFound*> Match;
    // Each calendar is pushed at most once, even when it matches on several counts. Two calendars
    // whose addresses both end in "tasks" still make two matches, and only the full address
    // separates them.
    for (const auto& C : Found)
        if (C.Url == Wanted || C.Name == Wanted || LastPart(C.Url) == Wanted)
            Match.push_back(&C);
    if (Match.size() == 1)
        return *Match.front();
    if (Match.empty())
        throw std::runtime_error("календаря \"" + Printable(Wanted) +
                                 "\" нет; есть: " + Names(Found));
    throw std::runtime_error("календарей с именем \"" + Printable(Wanted) +
                             "\" несколько; назовите его адресом");
}

std::optional<TCalendarFound> FindCalendar(const std::vector<TCalendarFound>& Found,
                                           const std::string& Url) {
    // The comparison is exact and the first match is returned. Because discovery's own addresses
    // are compared, the CALENDAR value is never used on its own.
    for (const auto& C : Found)
        if (C.Url == Url)
            return C;
    return std::nullopt;
}
