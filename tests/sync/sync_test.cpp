// The sync's stored files and the finding of records again, without a
// server: the accounts file, Contacts.Dat and LocateLinks.

#include "sync/accounts.h"
#include "sync/contactmerge.h"
#include "sync/contactstate.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(AccountUrl, OnlyAddressesThatKeepThePasswordSafe) {
    const struct {
        const char* Url;
        const char* Problem; // part of the reason; "" when taken
    } Cases[] = {
        {"https://dav.example.org/", ""},
        {"https://dav.example.org:8443/remote.php/dav", ""},
        {"http://127.0.0.1:5232/", ""},
        {"http://[::1]:5232/", ""},
        {"http://localhost/", ""},
        {"http://dav.example.org/", "открытым текстом"},
        {"http://127.0.0.1.example.org/", "открытым текстом"},
        {"https://user:secret@dav.example.org/", "не пишутся в адрес"},
        {"ftp://dav.example.org/", "https://"},
        {"https:///path", "нет имени сервера"},
        {"https://dav.example.org/a b", "пробел"},
        {"https://dav.example.org/#x", "#"},
        {"", "не задан"},
    };
    for (const auto& C : Cases) {
        const std::string P = AccountUrlProblem(C.Url);
        if (*C.Problem == 0)
            EXPECT_EQ(P, "") << C.Url;
        else
            EXPECT_NE(P.find(C.Problem), std::string::npos) << C.Url << ": " << P;
    }
    EXPECT_NE(AccountUrlProblem("https://x/" + std::string(3000, 'a')), "");
}

TEST(AccountsFile, RoundTripAndDamage) {
    const std::vector<TAccount> A{{"https://a.example/", "ivan"},
                                  {"http://127.0.0.1:5232/", "Мария"}};
    EXPECT_EQ(ParseAccounts(AccountsImage(A)), A);
    EXPECT_TRUE(ParseAccounts("").empty());
    for (const char* Bad : {
             "URL=https://a/\r\n",                                           // no section
             "[CardDAV]\r\nURL=https://a/\r\n",                              // no user
             "[CardDAV]\r\nURL=https://a/\r\nUSER=x\r\nUSER=y\r\n",          // twice
             "[CardDAV]\r\nURL=http://remote.example/\r\nUSER=x\r\n",        // unsafe
             "[CardDAV]\r\nURL=https://a/\r\nUSER=x\r\nPASSWORD=secret\r\n", // not ours
             "[CardDAV]\r\nURL=https://a/\r\nUSER=x\r\n[CardDAV]\r\nURL=https://a/\r\nUSER=y\r\n",
         })
        EXPECT_THROW(ParseAccounts(Bad), std::runtime_error) << Bad;
    EXPECT_THROW(ParseAccounts(std::string(AccountsFileLimit + 1, '\n')), std::runtime_error);
}

TEST(ContactStateFile, RoundTripKeepsAwkwardText) {
    TContactState S;
    TBookState B;
    B.Account = "https://a.example/";
    B.Url = "https://a.example/u/book/";
    B.SyncCollection = true;
    B.SyncToken = "tok\twith%tab";
    B.Cards["/u/book/1.vcf"] = {"\"e1\"", "uid\n1", TCardKind::Full, {"Иван\tП", 1985, 3, 15}};
    B.Cards["/u/book/2.vcf"] = {"\"e2\"", "", TCardKind::NoYear, {"Ольга", 0, 5, 12}};
    S.Books.push_back(B);
    S.Links.push_back({B.Account,
                       B.Url,
                       "/u/book/1.vcf",
                       "\"e1\"",
                       7,
                       {"Иван\tП", 1985, 3, 15},
                       {"Иван", 1985, 3, 15}});
    S.Links.push_back({B.Account, B.Url, "/u/book/3.vcf", "\"e3\"", -1, {"X", 1, 1, 1}, {}});
    EXPECT_EQ(ParseContactState(ContactStateImage(S)), S);
}

TEST(ContactStateFile, DamagedFilesAreRefusedWithTheLine) {
    const std::string Head = "TEMPRA-CONTACTS 1\nBOOK\ta\tb\t1\tt\t\n";
    const std::string Link = "LINK\ta\tb\t/h\te\t5\tN\t1\t1\t1\tN\t1\t1\t1\n";
    for (const std::string& Bad : {
             std::string("TEMPRA-CONTACTS 2\nEND\n"),
             Head,                                                           // cut off
             Head + "END\nEND\n",                                            // after END
             Head + "CARD\tother\t/h\te\tu\tF\tN\t1\t1\t1\nEND\n",           // unknown book
             Head + "CARD\tb\t/h\te\tu\tQ\tN\t1\t1\t1\nEND\n",               // kind
             Head + "LINK\ta\tb\t/h\te\t500\tN\t1\t1\t1\tN\t1\t1\t1\nEND\n", // slot
             Head + Link + Link + "END\n",                                   // doubled
             Head + "LINK\ta\tb\t/h\te\t5\tN%4\t1\t1\t1\tN\t1\t1\t1\nEND\n", // escape
             Head + "LINK\ta\tb\t/h\te\t5\tN\t99999\t1\t1\tN\t1\t1\t1\nEND\n",
         })
        EXPECT_THROW(ParseContactState(Bad), std::runtime_error) << Bad;
    try {
        ParseContactState(Head + Link + Link + "END\n");
    } catch (const std::runtime_error& E) {
        EXPECT_NE(std::string(E.what()).find("строка 4"), std::string::npos) << E.what();
    }
}

TEST(LocateLinks, FindsTheRecordAfterTheListMovedOrEditedIt) {
    const TBirthday Ivan{"Иван", 1985, 3, 15};
    const auto Link = [](int Slot, const TBirthday& Left) {
        return TContactLink{"a", "b", "/h" + std::to_string(Slot), "e", Slot, Left, Left};
    };
    const struct {
        const char* What;
        std::vector<std::pair<int, TBirthday>> Records;
        int Want;
    } Cases[] = {
        {"in place", {{4, Ivan}}, 4},
        {"moved by a save", {{0, Ivan}}, 0},
        {"date edited in place", {{4, {"Иван", 1985, 3, 16}}}, 4},
        {"name edited in place", {{4, {"Иван И.", 1985, 3, 15}}}, 4},
        {"date edited and moved", {{1, {"Иван", 1986, 1, 1}}}, 1},
        {"renamed and moved", {{1, {"Иван И.", 1985, 3, 15}}}, 1},
        {"renamed and moved, its date twice",
         {{1, {"Иван И.", 1985, 3, 15}}, {2, {"Пётр", 1985, 3, 15}}},
         -1},
        {"deleted", {}, -1},
        {"another person in its slot", {{4, {"Пётр", 1990, 1, 1}}}, -1},
    };
    for (const auto& C : Cases) {
        TBirthdays B;
        for (const auto& [Slot, R] : C.Records)
            B[Slot] = R;
        EXPECT_EQ(LocateLinks(B, {Link(4, Ivan)})[0].Slot, C.Want) << C.What;
    }
    // Two links whose records look alike each keep their own.
    TBirthdays B;
    B[2] = B[9] = Ivan;
    const auto L = LocateLinks(B, {Link(9, Ivan), Link(2, Ivan)});
    EXPECT_EQ(L[0].Slot, 9);
    EXPECT_EQ(L[1].Slot, 2);
}
