// The notification's text: only lists with rows, a long list cut short.
#include "core/check.h"
#include "planner/duenotice.h"

#include <gtest/gtest.h>

namespace {

void SetRows(int Birthdays, int Tasks) {
    BirthdayRows = {};
    TaskRows = {};
    for (int I = 0; I < Birthdays; ++I) {
        BirthdayRows[I * 2].Name = "Имя " + std::to_string(I);
        BirthdayRows[I * 2].Rest = "Завтра !";
    }
    for (int I = 0; I < Tasks; ++I) {
        TaskRows[I].Name = "Дело";
        TaskRows[I].Rest = "5  дней";
    }
    BirthdayHeading = "До дня рождения осталось ...";
    TaskHeading = Tasks > 0 ? "До свершения дела осталось ..." : "Дел никаких нет!";
}

TEST(DueNoticeBody, ListsOnlyTheListsWithRows) {
    SetRows(1, 0);
    EXPECT_EQ(DueNoticeBody(false), "До дня рождения осталось ...\nИмя 0 — Завтра !");
    SetRows(0, 2);
    EXPECT_EQ(DueNoticeBody(false),
              "До свершения дела осталось ...\nДело — 5  дней\nДело — 5  дней");
}

TEST(DueNoticeBody, ALongListEndsWithHowManyMore) {
    SetRows(12, 1);
    const std::string Body = DueNoticeBody(true);
    EXPECT_NE(Body.find("Имя 9 — Завтра !\n… и ещё 2\nДо свершения дела"), std::string::npos)
        << Body;
    EXPECT_EQ(Body.find("Имя 10"), std::string::npos) << Body;
}

} // namespace
