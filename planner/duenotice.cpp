/*
 * Builds the daily notification's body from a check. Each pane's named rows become "name — days
 * left" lines under that pane's heading. A pane with no shown row is left out entirely. On
 * request, the whole text is escaped for markup.
 */
#include "planner/duenotice.h"

#include "lib/printable.h"

namespace {

// Rows per list: a notification is a glance, the window shows them all.
constexpr int MaxRows = 10;

// The days left are the second cell of both kinds of rows.
constexpr std::size_t DaysLeftCell = BirthdayRest;
static_assert(DaysLeftCell == TaskRest);

// Rows without cells or without a name are neither shown nor counted. Past MaxRows only More
// grows, so 13 named rows give 10 lines and a tail line counting 3.
void AddRows(std::string& Out, const std::string& Heading, const std::vector<TRow>& Rows) {
    std::string Lines;
    int Shown = 0;
    int More = 0;
    for (const TRow& Row : Rows) {
        if (Row.Cells.empty() || Row.Name().empty())
            continue;
        if (Shown == MaxRows) {
            ++More;
            continue;
        }
        Lines += Printable(Row.Name()) + " — " + Row.Text(DaysLeftCell) + '\n';
        ++Shown;
    }
    if (Shown == 0)
        return;
    Out += Heading + '\n' + Lines;
    if (More > 0)
        Out += "… и ещё " + std::to_string(More) + '\n';
}

std::string Escaped(const std::string& Text) {
    std::string Out;
    for (const char C : Text) {
        switch (C) {
        case '&':
            Out += "&amp;";
            break;
        case '<':
            Out += "&lt;";
            break;
        case '>':
            Out += "&gt;";
            break;
        default:
            Out += C;
        }
    }
    return Out;
}

} // namespace

std::string DueNoticeBody(const TCheckResult& Check, bool Markup) {
    std::string Out;
    AddRows(Out, Check.BirthdayHeading, Check.BirthdayRows);
    AddRows(Out, Check.TaskHeading, Check.TaskRows);
    // Drops the final line end; an empty body stays empty.
    if (!Out.empty())
        Out.pop_back();
    return Markup ? Escaped(Out) : Out;
}
