#include "app/dialogs/toolwindows/ChatHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(ChatHistoryTest, OldestMessagesGoUntilTheQueryFits)
{
    TChatHistory history(10, 30);
    history.Add("user", QString(8, 'a'));
    history.Add("assistant", QString(8, 'b'));
    ASSERT_EQ(history.Messages().size(), 2u);
    history.Add("user", QString(8, 'c')); // 24 + 10 > 30
    ASSERT_EQ(history.Messages().size(), 2u);
    EXPECT_EQ(history.Messages().front().Content, QString(8, 'b'));
}

TEST(ChatHistoryTest, ALastLongMessageIsCutFromItsStart)
{
    TChatHistory history(10, 30);
    history.Add("user", QString(15, 'a') + QString(10, 'z'));
    ASSERT_EQ(history.Messages().size(), 1u);
    EXPECT_EQ(history.Messages().front().Content, QString(5, 'a') + QString(10, 'z'));
}

TEST(ChatHistoryTest, NoRoomForTheQueryEndsTrimmingAndIsReported)
{
    TChatHistory history(50, 40);
    EXPECT_TRUE(history.QueryBudgetExhausted());
    history.Add("user", QStringLiteral("hello")); // must return
    EXPECT_TRUE(history.Messages().empty() || history.Messages().front().Content.isEmpty());
    EXPECT_FALSE(TChatHistory(0, 0).QueryBudgetExhausted()) << "zero options take the defaults";
    EXPECT_EQ(TChatHistory(0, -1).MaxTokensOfModel(), 4096);
}

} // namespace
