/*
 * Drives a holder of named string lists: items are created through its collection, then named,
 * filled and looked up by name, either as a list of lines or as one text joined with line feeds.
 * Each test builds its own holder, because names have to be unique within one. The later tests
 * cover lines that come from a callback and the joined text, which must not go stale when lines
 * change.
 */
#include "app/foundation/MultiStringHolder.h"

#include <gtest/gtest.h>

namespace {

// The item joins the collection before it gets its name, so a refused name throws out of here and
// leaves an unnamed item behind.
TMyMultiStringHolderCollectionItem* AddItem(
    TMyMultiStringHolder& AHolder, const QString& AName, const QStringList& ALines)
{
    TMyMultiStringHolderCollectionItem* item = AHolder.MultipleStrings()->Add();
    item->SetName(AName);
    item->SetStrings(ALines);
    return item;
}

TEST(MultiStringHolder, NamesAreTrimmedAndFoundWithoutRegardToCase)
{
    TMyMultiStringHolder holder;
    AddItem(holder, QStringLiteral("  Greeting "), { QStringLiteral("Hello"), QStringLiteral("World") });
    EXPECT_EQ(holder.MultipleStrings()->GetItem(0)->Name(), QStringLiteral("Greeting"));
    EXPECT_EQ(holder.GetStringByName(QStringLiteral("GREETING")), QStringLiteral("Hello\nWorld"));
    // A null result has to stop the test here, because the next line dereferences it.
    ASSERT_NE(holder.GetStringsByName(QStringLiteral("greeting")), nullptr);
    EXPECT_EQ(holder.GetStringsByName(QStringLiteral("greeting"))->size(), 2);
}

TEST(MultiStringHolder, MissingNamesGiveNothing)
{
    TMyMultiStringHolder holder;
    AddItem(holder, QStringLiteral("A"), { QStringLiteral("a") });
    EXPECT_EQ(holder.GetItemByName(QStringLiteral("B")), nullptr);
    EXPECT_EQ(holder.GetStringsByName(QStringLiteral("B")), nullptr);
    // The text lookup has no null pointer to give back, so a missing name shows as an empty text.
    EXPECT_TRUE(holder.GetStringByName(QStringLiteral("B")).isEmpty());
}

TEST(MultiStringHolder, DuplicateNamesAreRefused)
{
    TMyMultiStringHolder holder;
    TMyMultiStringHolderCollectionItem* first = AddItem(holder, QStringLiteral("abc"), {});
    TMyMultiStringHolderCollectionItem* second = holder.MultipleStrings()->Add();
    EXPECT_THROW(second->SetName(QStringLiteral("ABC")), EKJMultiStringHolderException);
    // The refused name must not be stored: the item stays in the collection, still unnamed.
    EXPECT_TRUE(second->Name().isEmpty());
    // The item itself counts: giving it its own name again is a duplicate too.
    EXPECT_THROW(first->SetName(QStringLiteral("abc")), EKJMultiStringHolderException);
    // Blank names are not names: any number of unnamed items may exist.
    second->SetName(QStringLiteral("   "));
    holder.MultipleStrings()->Add()->SetName(QString());
    EXPECT_EQ(second->DisplayName(), QStringLiteral("(unnamed)"));
    EXPECT_EQ(first->DisplayName(), QStringLiteral("abc"));
}

TEST(MultiStringHolder, InsertPlacesTheItemAndFirstMatchWins)
{
    TMyMultiStringHolder holder;
    AddItem(holder, QStringLiteral("One"), { QStringLiteral("1") });
    AddItem(holder, QStringLiteral("Three"), { QStringLiteral("3") });
    // Index 1 pushes "Three" from position 1 to 2 and leaves "One" at 0.
    TMyMultiStringHolderCollectionItem* two = holder.MultipleStrings()->Insert(1);
    two->SetName(QStringLiteral("Two"));
    EXPECT_EQ(holder.MultipleStrings()->GetItem(1), two);
    EXPECT_EQ(holder.MultipleStrings()->GetItem(2)->Name(), QStringLiteral("Three"));
    // With three items, 5 lies beyond even the position just after the last one.
    EXPECT_THROW(holder.MultipleStrings()->Insert(5), EListError);
}

TEST(MultiStringHolder, AssignCopiesNameAndLinesAndLazyTextLoadsOnce)
{
    // Assign copies the name as well, so the target item lives in a second holder, where "X" is
    // still free.
    TMyMultiStringHolder source, target;
    TMyMultiStringHolderCollectionItem* from = AddItem(source, QStringLiteral("X"), {});
    int calls = 0;
    from->SetTextSource([&calls] {
        ++calls;
        return QStringLiteral("l1\r\nl2");
    });
    EXPECT_EQ(calls, 0);
    TMyMultiStringHolderCollectionItem* to = target.MultipleStrings()->Add();
    to->Assign(*from);
    EXPECT_EQ(to->Name(), QStringLiteral("X"));
    EXPECT_EQ(to->Strings(), QStringList({ QStringLiteral("l1"), QStringLiteral("l2") }));
    EXPECT_EQ(from->Text(), QStringLiteral("l1\nl2"));
    // The count is taken after the copy and both reads, so one load has to serve them together.
    // The CR LF from the callback comes back as a plain line feed.
    EXPECT_EQ(calls, 1);
}

// The joined text is kept between calls; every way of changing the lines renews it.
TEST(MultiStringHolder, TextFollowsEveryChangeOfTheLines)
{
    TMyMultiStringHolder holder, other;
    TMyMultiStringHolderCollectionItem* item = AddItem(holder, QStringLiteral("X"), { QStringLiteral("a") });
    // This first read matters: it gives the item a joined text that the following changes could
    // leave stale.
    EXPECT_EQ(holder.GetStringByName(QStringLiteral("X")), QStringLiteral("a"));
    item->SetStrings({ QStringLiteral("b"), QStringLiteral("c") });
    EXPECT_EQ(holder.GetStringByName(QStringLiteral("X")), QStringLiteral("b\nc"));
    item->SetTextSource([] { return QStringLiteral("d\ne"); });
    EXPECT_EQ(holder.GetStringByName(QStringLiteral("X")), QStringLiteral("d\ne"));
    TMyMultiStringHolderCollectionItem* source = AddItem(other, QStringLiteral("Y"), { QStringLiteral("f") });
    item->Assign(*source);
    // Read through the item and not by "X", because Assign has also given it the name "Y".
    EXPECT_EQ(item->Text(), QStringLiteral("f"));
}

} // namespace
