#include "lib/messages.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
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
        ClearPendingMessage();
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
    EXPECT_EQ(PendingMessage, 0);
}

TEST_F(MessErrTest, ShowsPendingMessageOnceAndClearsIt) {
    PendingMessage = 32;
    MessErr(0);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Dialogs[0].Text, "Файл не найден.");
    EXPECT_EQ(PendingMessage, 0);
    MessErr(0);
    EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(MessErrTest, UnknownNumbersShowMessageOne) {
    for (int32_t N : {400, 100000, -5}) {
        PendingMessage = N;
        MessErr(0);
        EXPECT_EQ(Dialogs.back().Text, "Номер ошибки не определен.") << N;
        EXPECT_EQ(PendingMessage, 0);
    }
}

TEST_F(MessErrTest, KindsAboveFourAreCustom) {
    const std::pair<uint8_t, TMsgDlgType> Kinds[] = {
        {0, TMsgDlgType::mtError},        {1, TMsgDlgType::mtInformation},
        {2, TMsgDlgType::mtConfirmation}, {3, TMsgDlgType::mtWarning},
        {4, TMsgDlgType::mtCustom},       {9, TMsgDlgType::mtCustom}};
    for (const auto& [S, Kind] : Kinds) {
        PendingMessage = 2;
        MessErr(S);
        EXPECT_EQ(Dialogs.back().Kind, Kind) << int(S);
    }
}

TEST_F(MessErrTest, EmptyEntryShowsEmptyText) {
    PendingMessage = 26;
    MessErr(0);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, "");
}

// The whole table against tests/lib/messages.txt, typed out separately: the
// Latin "p" inside Russian words, the leading spaces and the inner quotes
// are part of the texts.
TEST(LoadMsg, EveryEntryAsTheTableKeptAsTestData) {
    std::ifstream In(MESSAGES_TXT, std::ios::binary);
    ASSERT_TRUE(In) << MESSAGES_TXT;
    std::array<std::string, MaxMessageNumber + 1> Expected;
    std::string Line;
    int Listed = 0;
    while (std::getline(In, Line)) {
        if (Line.empty() || Line[0] == '#')
            continue;
        const auto Tab = Line.find('\t');
        ASSERT_NE(Tab, std::string::npos) << Line;
        const int N = std::stoi(Line.substr(0, Tab));
        ASSERT_TRUE(N >= 0 && N <= MaxMessageNumber) << Line;
        ASSERT_TRUE(Expected[N].empty()) << "listed twice: " << N;
        Expected[N] = Line.substr(Tab + 1);
        ++Listed;
    }
    EXPECT_EQ(Listed, 132);

    LoadMsg();
    for (int N = 0; N <= MaxMessageNumber; ++N)
        EXPECT_EQ(MessageTable[N], Expected[N]) << "message " << N;
}

TEST(LoadMsg, CallingAgainRestoresReplacedTexts) {
    LoadMsg();
    MessageTable[31] = "replaced";
    LoadMsg();
    EXPECT_EQ(MessageTable[31], "Файл инициализации программы не найден.$Продолжение возможно.");
}

} // namespace
