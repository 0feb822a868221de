// The notification's text: only lists with rows, a long list cut short.
#include "core/check.h"
#include "planner/duenotice.h"

#include <gtest/gtest.h>

namespace {

// A row's name and days left, and a cell after them that the notice leaves out.
TRow Row(const std::string& Name, const std::string& Rest) {
    TRow R;
    R.Cells = {{Name}, {Rest}, {"Уже 30"}};
    return R;
}

TCheckResult Rows(int Birthdays, int Tasks) {
    TCheckResult R;
    for (int I = 0; I < Birthdays; ++I) {
        // A due slot without a name makes a row the panes skip.
        R.BirthdayRows.push_back(Row("", "Завтра !"));
        R.BirthdayRows.push_back(Row("Имя " + std::to_string(I), "Завтра !"));
    }
    for (int I = 0; I < Tasks; ++I)
        R.TaskRows.push_back(Row("Дело", "5  дней"));
    R.BirthdayHeading = "До дня рождения осталось ...";
    R.TaskHeading = Tasks > 0 ? "До свершения дела осталось ..." : "Дел никаких нет!";
    return R;
}

TEST(DueNoticeBody, ListsOnlyTheListsWithRows) {
    EXPECT_EQ(DueNoticeBody(Rows(1, 0), false), "До дня рождения осталось ...\nИмя 0 — Завтра !");
    EXPECT_EQ(DueNoticeBody(Rows(0, 2), false),
              "До свершения дела осталось ...\nДело — 5  дней\nДело — 5  дней");
}

TEST(DueNoticeBody, ALongListEndsWithHowManyMore) {
    const std::string Body = DueNoticeBody(Rows(12, 1), true);
    EXPECT_NE(Body.find("Имя 9 — Завтра !\n… и ещё 2\nДо свершения дела"), std::string::npos)
        << Body;
    EXPECT_EQ(Body.find("Имя 10"), std::string::npos) << Body;
}

} // namespace
