#pragma once
// The text of the daily timer's notification: the due birthdays and tasks of
// a check (core/check), names and days left, one to a line under the panes'
// headings. Qt-free.

#include "core/check.h"

#include <string>

// Markup: the notification service reads bodies as markup (its capability
// "body-markup"), so "&", "<" and ">" are escaped; otherwise plain text.
std::string DueNoticeBody(const TCheckResult& Check, bool Markup);
