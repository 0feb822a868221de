#include "DelCom.h"
#include "DelDecl.h"
#include "loadmsgu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shown {
    TMsgDlgType Kind;
    std::string Text;
};

class MessErrTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMsg();
        SetErr();
        SetMessageDialog([this](TMsgDlgType K, const std::string& T) {
            Dialogs.push_back({K, T});
        });
    }
    void TearDown() override { SetMessageDialog({}); }
    std::vector<Shown> Dialogs;
};

TEST_F(MessErrTest, NothingPendingShowsNothing) {
    MessErr(0);
    EXPECT_TRUE(Dialogs.empty());
    EXPECT_EQ(FErr, 0);
}

TEST_F(MessErrTest, ShowsPendingMessageOnceAndClearsIt) {
    FErr = 32;
    MessErr(0);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Dialogs[0].Text, "Файл не найден.");
    EXPECT_EQ(FErr, 0);
    MessErr(0);
    EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(MessErrTest, UnknownNumbersShowMessageOne) {
    for (int32_t N : {400, 100000, -5}) {
        FErr = N;
        MessErr(0);
        EXPECT_EQ(Dialogs.back().Text, "Номер ошибки не определен.") << N;
        EXPECT_EQ(FErr, 0);
    }
}

TEST_F(MessErrTest, KindsAboveFourAreCustom) {
    const std::pair<uint8_t, TMsgDlgType> Kinds[] = {
        {0, TMsgDlgType::mtError},        {1, TMsgDlgType::mtInformation},
        {2, TMsgDlgType::mtConfirmation}, {3, TMsgDlgType::mtWarning},
        {4, TMsgDlgType::mtCustom},       {9, TMsgDlgType::mtCustom}};
    for (const auto& [S, Kind] : Kinds) {
        FErr = 2;
        MessErr(S);
        EXPECT_EQ(Dialogs.back().Kind, Kind) << int(S);
    }
}

TEST_F(MessErrTest, LaterErrorReplacesEarlierOne) {
    FErr = 206;
    FErr = 31;
    MessErr(0);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, "Файл инициализации программы не найден.$Продолжение возможно.");
}

TEST_F(MessErrTest, EmptyEntryShowsEmptyText) {
    FErr = 26;
    MessErr(0);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, "");
}

TEST(LoadMsg, TableTextsAsWritten) {
    LoadMsg();
    EXPECT_EQ(Err[206], "Ошибка цифpового символа.");
    EXPECT_NE(Err[206], "Ошибка цифрового символа.") << "the Latin p is part of the text";
    EXPECT_EQ(Err[56], "Попытка записи в файл с атpибутом \"только для чтения\".");
    EXPECT_EQ(Err[76], " Батарея не установлена или перепутана полярность.");
    EXPECT_EQ(Err[58], "Мало памяти для pазмещения пpогpаммы.$Работа пpогpаммы завеpшается.");
    EXPECT_EQ(Err[316], "Ошибка пpи pаботе с объектом.");
    EXPECT_TRUE(Err[0].empty());
    EXPECT_TRUE(Err[26].empty());
    EXPECT_TRUE(Err[89].empty());
    EXPECT_TRUE(Err[399].empty());
    int Set = 0;
    for (const auto& E : Err)
        Set += !E.empty();
    EXPECT_EQ(Set, 132);
}

TEST(LoadMsg, CallingAgainRestoresReplacedTexts) {
    LoadMsg();
    Err[31] = "replaced";
    LoadMsg();
    EXPECT_EQ(Err[31], "Файл инициализации программы не найден.$Продолжение возможно.");
}

} // namespace
