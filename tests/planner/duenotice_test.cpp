// The notification's text: only lists with rows, a long list cut short.
#include "core/check.h"
#include "planner/duenotice.h"

#include <gtest/gtest.h>

namespace {

TCheckResult Rows(int Birthdays, int Tasks) {
    TCheckResult R;
    for (int I = 0; I < Birthdays; ++I) {
        // A due slot without a name makes a row the panes skip.
        R.BirthdayRows.emplace_back();
        R.BirthdayRows.emplace_back();
        R.BirthdayRows.back().Name = "Имя " + std::to_string(I);
        R.BirthdayRows.back().Rest = "Завтра !";
    }
    for (int I = 0; I < Tasks; ++I) {
        R.TaskRows.emplace_back();
        R.TaskRows.back().Name = "Дело";
        R.TaskRows.back().Rest = "5  дней";
    }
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
