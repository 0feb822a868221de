#include "sync/accounts.h"
#include "sync/caldavaccount.h"

#include <gtest/gtest.h>

TEST(CalendarAccounts, FileKeepsBothKindsAndRefusesHalfOnes) {
    TAccount Card{"https://dav.example/", "ivan"};
    TAccount Cal{"https://dav.example/", "ivan", TAccountKind::CalDav,
                 "https://dav.example/ivan/tasks/"};
    const std::vector<TAccount> A{Card, Cal};
    EXPECT_EQ(ParseAccounts(AccountsImage(A)), A);
    // A folder with address books only keeps its bytes.
    EXPECT_EQ(AccountsImage({Card}), "[CardDAV]\r\nURL=https://dav.example/\r\nUSER=ivan\r\n");
    for (const char* Bad : {
             "[CalDAV]\r\nURL=https://a/\r\nUSER=x\r\n",                           // none named
             "[CardDAV]\r\nURL=https://a/\r\nUSER=x\r\nCALENDAR=https://a/c/\r\n", // not a book's
             "[CalDAV]\r\nURL=https://a/\r\nUSER=x\r\nCALENDAR=http://remote.example/c/\r\n",
             "[CalDAV]\r\nURL=https://a/\r\nUSER=x\r\nCALENDAR=https://a/c/\r\n"
             "[CalDAV]\r\nURL=https://a/\r\nUSER=y\r\nCALENDAR=https://a/d/\r\n", // twice
         })
        EXPECT_THROW(ParseAccounts(Bad), std::runtime_error) << Bad;
}

TEST(CalendarAccounts, PickOneCalendar) {
    const std::vector<TCalendarFound> Two{{"https://a/ivan/tasks/", "Дела", true},
                                          {"https://a/ivan/family/", "Семья", false}};
    struct TCase {
        std::vector<TCalendarFound> Found;
        std::string Wanted, Url, Problem;
    } Cases[] = {
        {{Two[0]}, "", "https://a/ivan/tasks/", ""},
        {Two, "Семья", "https://a/ivan/family/", ""},
        {Two, "tasks", "https://a/ivan/tasks/", ""},
        {Two, "https://a/ivan/family/", "https://a/ivan/family/", ""},
        {Two, "", "", "календарей несколько (\"Дела\", \"Семья\")"},
        {Two, "Работа", "", "календаря \"Работа\" нет"},
        {{}, "", "", "нет ни одного календаря"},
        {{Two[0], {"https://a/ivan/other/", "Дела", false}}, "Дела", "", "назовите его адресом"},
    };
    for (const auto& C : Cases) {
        if (C.Problem.empty()) {
            EXPECT_EQ(PickCalendar(C.Found, C.Wanted).Url, C.Url) << C.Wanted;
            continue;
        }
        try {
            PickCalendar(C.Found, C.Wanted);
            ADD_FAILURE() << C.Wanted;
        } catch (const std::runtime_error& E) {
            EXPECT_NE(std::string(E.what()).find(C.Problem), std::string::npos) << E.what();
        }
    }
}
