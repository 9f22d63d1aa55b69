/*
 * Checks how the undo list numbers, counts, drops and copies its records. Records go in through a
 * helper with fixed positions, since the tests look at the reason, block number and text. Each
 * test builds its own list, because block numbers and the changed flag carry over from one step to
 * the next, even across a clear.
 */
#include "inkory/core/editing/InkoryUndoList.h"

#include <gtest/gtest.h>

namespace {

// A block number of 0 means none was given: the record then takes the number of the open block, or
// stays at 0 outside one.
void Add(TInkoryUndoList& AList, TInkoryChangeReason AReason, int ABlock = 0, const QString& AText = {})
{
    AList.AddChange(AReason, { 1, 0 }, { 1, 0 }, { 2, 0 }, AText, smNormal, ABlock);
}

} // namespace

TEST(InkoryUndoList, BlocksNestAndHandOutNumbersFromEleven)
{
    TInkoryUndoList list;
    list.BeginBlock(0);
    Add(list, crInsert);
    list.BeginBlock(4); // joins the outer block
    Add(list, crDelete);
    Add(list, crDelete, 3); // an explicit number wins
    list.EndBlock();
    Add(list, crInsert);
    list.EndBlock();
    Add(list, crInsert);
    list.BeginBlock(4);
    Add(list, crLineBreak);
    list.EndBlock();
    list.BeginBlock(0);
    Add(list, crInsert);
    list.EndBlock();

    // BeginBlock(0) hands out 11, which the nested block shares. The later BeginBlock(4) uses its
    // own number and takes none from the counter, so the last block gets 12.
    const int expected[] = { 11, 11, 3, 11, 0, 4, 12 };
    ASSERT_EQ(list.ItemCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list.Items(i)->ChangeBlockNumber(), expected[i]) << i;
    EXPECT_EQ(list.BlockCount(), 0);
    EXPECT_FALSE(list.InsideUndoBlock());
}

TEST(InkoryUndoList, ChangedAndChangeCountFollowModifyingRecords)
{
    TInkoryUndoList list;
    int added = 0;
    list.OnAddedUndo = [&](QObject* ASender) {
        EXPECT_EQ(ASender, &list);
        ++added;
    };
    Add(list, crCaret);
    EXPECT_FALSE(list.Changed());
    Add(list, crInsert);
    Add(list, crSelection);
    EXPECT_TRUE(list.Changed());
    // Three records went in and each fired the handler, but caret and selection records do not
    // count as changes, which leaves one.
    EXPECT_EQ(list.ChangeCount(), 1);
    list.AddGroupBreak();
    EXPECT_EQ(added, 3); // a group break fires nothing

    EXPECT_EQ(list.PopItem()->ChangeReason(), crGroupBreak);
    EXPECT_FALSE(list.Changed()); // popping sets it from the popped record
    list.PopItem();
    EXPECT_FALSE(list.Changed());
    // Takes off the insert record, which sets the changed flag and lowers the count to 0. The flag
    // can therefore be true while no modifying record is left.
    list.PopItem();
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(list.ChangeCount(), 0);
    EXPECT_EQ(list.LastChangeReason(), crCaret);
    list.PopItem();
    EXPECT_EQ(list.PopItem(), nullptr);
    EXPECT_EQ(list.PeekItem(), nullptr);
    EXPECT_EQ(list.LastChangeReason(), crNothing);
    EXPECT_EQ(list.LastChangeBlockNumber(), 0);
    EXPECT_TRUE(list.LastChangeString().isEmpty());
}

TEST(InkoryUndoList, GroupBreakFollowsOnlyUnblockedRecordsAndNeverDoubles)
{
    TInkoryUndoList list;
    list.AddGroupBreak(); // an empty list takes a break
    EXPECT_EQ(list.ItemCount(), 1);
    list.AddGroupBreak();
    EXPECT_EQ(list.ItemCount(), 1);
    Add(list, crInsert, 3);
    list.AddGroupBreak(); // top record inside a block: no break
    EXPECT_EQ(list.LastChangeReason(), crInsert);
    Add(list, crInsert);
    list.AddGroupBreak();
    EXPECT_EQ(list.LastChangeReason(), crGroupBreak);
    const TInkoryUndoItem* brk = list.PeekItem();
    EXPECT_EQ(brk->ChangeBeginPosition(), (TInkoryTextPosition { 0, 0 }));
    EXPECT_EQ(brk->ChangeBlockNumber(), 0);
}

TEST(InkoryUndoList, LockDropsRecordsAndUnlockStopsAtZero)
{
    TInkoryUndoList list;
    list.Lock();
    Add(list, crInsert);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_FALSE(list.Changed());
    list.Unlock();
    // One Unlock too many must leave the count at 0, so that the record added next is accepted.
    list.Unlock();
    EXPECT_EQ(list.LockCount(), 0);
    Add(list, crInsert);
    EXPECT_EQ(list.ItemCount(), 1);
}

TEST(InkoryUndoList, ClearKeepsChangedFlagAndBlockNumbersAssignCopiesRecords)
{
    TInkoryUndoList list;
    // An empty block uses up number 11. The 12 expected after Clear then shows that clearing does
    // not restart the numbers.
    list.BeginBlock(0);
    list.EndBlock();
    int data = 0;
    Add(list, crPaste, 0, "old");
    list.Items(0)->SetChangeData(&data);
    TInkoryUndoList copy;
    // The lock does not keep Assign from filling the list, and is itself replaced by the source's
    // count of 0.
    copy.Lock();
    copy.Assign(&list);
    ASSERT_EQ(copy.ItemCount(), 1);
    EXPECT_NE(copy.Items(0), list.Items(0));
    EXPECT_EQ(copy.Items(0)->ChangeString(), "old");
    // The copied record holds the same pointer, so both records refer to one object.
    EXPECT_EQ(copy.Items(0)->ChangeData(), &data);
    EXPECT_EQ(copy.LockCount(), 0); // copied from the source
    EXPECT_EQ(copy.ChangeCount(), 0); // not copied

    list.Clear();
    EXPECT_TRUE(list.Changed());
    EXPECT_EQ(list.ChangeCount(), 0);
    list.BeginBlock(0);
    EXPECT_EQ(list.ChangeBlockNumber(), 12);
    list.EndBlock();
}
