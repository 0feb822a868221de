#pragma once
// Which of the calendars discovery found is the account's: the one named
// (by its display name, the last part of its address, or the address), the
// only one there is, or none, with the reason.

#include "sync/davclient.h"

#include <optional>
#include <string>
#include <vector>

// Throws std::runtime_error with a Russian reason naming the calendars
// found, so that the user can name one.
TCalendarFound PickCalendar(const std::vector<TCalendarFound>& Found, const std::string& Wanted);

// The calendar of the account among those found now; nullopt when the
// server no longer names it.
std::optional<TCalendarFound> FindCalendar(const std::vector<TCalendarFound>& Found,
                                           const std::string& Url);
