/*
 * Checks how a chat history shortens itself so that its messages and the room kept for the next
 * query stay within the model's limit. The constructor takes the query's share first and the limit
 * second, so 10 and 30 leave 20 characters for messages.
 */
#include "app/dialogs/toolwindows/ChatHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(ChatHistoryTest, OldestMessagesGoUntilTheQueryFits)
{
    TChatHistory history(10, 30);
    // Two messages make 16, and 16 + 10 is within 30, so both stay until the third comes.
    history.Add("user", QString(8, 'a'));
    history.Add("assistant", QString(8, 'b'));
    ASSERT_EQ(history.Messages().size(), 2u);
    history.Add("user", QString(8, 'c')); // 24 + 10 > 30
    ASSERT_EQ(history.Messages().size(), 2u);
    EXPECT_EQ(history.Messages().front().Content, QString(8, 'b'));
}

TEST(ChatHistoryTest, ALastLongMessageIsCutFromItsStartInWholeSteps)
{
    TChatHistory history(10, 30);
    history.Add("user", QString(15, 'a') + QString(10, 'z'));
    ASSERT_EQ(history.Messages().size(), 1u);
    EXPECT_EQ(history.Messages().front().Content, QString(5, 'a') + QString(10, 'z'));

    // Steps of 10 characters until the 20 left for the question are not exceeded.
    const struct {
        // 21 loses a whole step of 10 though one character would do, and 47 loses three steps and
        // ends at 17.
        int Length, Kept;
    } cases[] = { { 20, 20 }, { 21, 11 }, { 30, 20 }, { 47, 17 }, { 1000001, 11 } };
    for (const auto& c : cases) {
        TChatHistory cut(10, 30);
        cut.Add("assistant", QString(c.Length - 1, 'x') + QLatin1Char('!'));
        ASSERT_EQ(cut.Messages().size(), 1u);
        EXPECT_EQ(cut.Messages().front().Content.size(), c.Kept) << c.Length;
        EXPECT_TRUE(cut.Messages().front().Content.endsWith(QLatin1Char('!'))) << c.Length;
    }
}

TEST(ChatHistoryTest, NoRoomForTheQueryEndsTrimmingAndIsReported)
{
    // A query share of 50 in a limit of 40 cannot fit even with no messages left, so trimming
    // needs an end of its own.
    TChatHistory history(50, 40);
    EXPECT_TRUE(history.QueryBudgetExhausted());
    history.Add("user", QStringLiteral("hello")); // must return
    EXPECT_TRUE(history.Messages().empty() || history.Messages().front().Content.isEmpty());
    EXPECT_FALSE(TChatHistory(0, 0).QueryBudgetExhausted()) << "zero options take the defaults";
    EXPECT_EQ(TChatHistory(0, -1).MaxTokensOfModel(), 4096);
}

} // namespace
