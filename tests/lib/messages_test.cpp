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

class PendingMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMsg();
        ClearPendingMessage();
        SetMessageSink([this](TMsgDlgType K, const std::string& T) { Dialogs.push_back({K, T}); });
    }
    void TearDown() override { SetMessageSink({}); }
    std::vector<Shown> Dialogs;
};

TEST_F(PendingMessageTest, NothingPendingShowsNothing) {
    ShowPendingMessage(TMsgDlgType::mtError);
    EXPECT_TRUE(Dialogs.empty());
    EXPECT_EQ(PendingMessage, 0);
}

TEST_F(PendingMessageTest, ShowsPendingMessageOnceAndClearsIt) {
    PendingMessage = 32;
    ShowPendingMessage(TMsgDlgType::mtError);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Dialogs[0].Text, "Файл не найден.");
    EXPECT_EQ(PendingMessage, 0);
    ShowPendingMessage(TMsgDlgType::mtError);
    EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(PendingMessageTest, UnknownNumbersShowMessageOne) {
    for (int32_t N : {400, 100000, -5}) {
        PendingMessage = N;
        ShowPendingMessage(TMsgDlgType::mtError);
        EXPECT_EQ(Dialogs.back().Text, "Номер ошибки не определен.") << N;
        EXPECT_EQ(PendingMessage, 0);
    }
}

// The kind reaches the sink as given, both for a numbered message and for a
// text of the program's own.
TEST_F(PendingMessageTest, EveryKindReachesTheSink) {
    for (TMsgDlgType Kind :
         {TMsgDlgType::mtError, TMsgDlgType::mtInformation, TMsgDlgType::mtConfirmation,
          TMsgDlgType::mtWarning, TMsgDlgType::mtCustom}) {
        PendingMessage = 2;
        ShowPendingMessage(Kind);
        ShowMessage(Kind, "свой текст");
        ASSERT_EQ(Dialogs.size(), 2u) << int(Kind);
        EXPECT_EQ(Dialogs[0].Kind, Kind);
        EXPECT_EQ(Dialogs[0].Text, "Ошибка передачи данных.");
        EXPECT_EQ(Dialogs[1].Kind, Kind);
        EXPECT_EQ(Dialogs[1].Text, "свой текст");
        Dialogs.clear();
    }
}

TEST_F(PendingMessageTest, EmptyEntryShowsEmptyText) {
    PendingMessage = 26;
    ShowPendingMessage(TMsgDlgType::mtError);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, "");
}

// One sink at a time: installing one hands back the one it replaces, and an
// empty sink puts back the default, which writes to standard error.
TEST_F(PendingMessageTest, SetMessageSinkReplacesAndHandsBack) {
    std::vector<std::string> Second;
    TMessageSink Found =
        SetMessageSink([&Second](TMsgDlgType, const std::string& T) { Second.push_back(T); });
    ShowMessage(TMsgDlgType::mtWarning, "a");
    EXPECT_TRUE(Dialogs.empty());
    EXPECT_EQ(Second, std::vector<std::string>{"a"});

    SetMessageSink(std::move(Found));
    ShowMessage(TMsgDlgType::mtWarning, "b");
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, "b");

    SetMessageSink({});
    testing::internal::CaptureStderr();
    ShowMessage(TMsgDlgType::mtError, "Файл не найден.$x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Файл не найден.$x\n");
    EXPECT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Second.size(), 1u);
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
    const std::string Original = "Файл инициализации программы не найден.$Продолжение возможно.";
    // Replaced once the table is built, and before it is: the table is made
    // only when a text is first asked for.
    for (const bool BuiltFirst : {true, false}) {
        LoadMsg();
        if (BuiltFirst) {
            ASSERT_EQ(MessageTable[31], Original);
        }
        MessageTable.Replace(31, "replaced");
        MessageTable.Replace(MaxMessageNumber + 1, "beyond the table, ignored");
        EXPECT_EQ(MessageTable[31], "replaced") << BuiltFirst;
        EXPECT_EQ(MessageTable[32], "Файл не найден.") << BuiltFirst;
        LoadMsg();
        EXPECT_EQ(MessageTable[31], Original) << BuiltFirst;
    }
}

TEST_F(PendingMessageTest, AReplacedTextIsShownBeforeTheTableIsBuilt) {
    LoadMsg();
    MessageTable.Replace(31, "одной строкой");
    PendingMessage = 31;
    ShowPendingMessage(TMsgDlgType::mtError);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, "одной строкой");
}

} // namespace
