/*
 * Checks how folding ranges are stored, moved and hidden. The tests build a small tree by hand: a
 * range is added to the top list or to its parent's SubCodeFoldingRanges, and passing the same
 * TInkoryAllCodeFoldingRanges to each Add also enters it in one flat list. Count answers for the
 * top level and AllCount for the whole tree, so the tests of adding and deleting read both to see
 * that the two views agree.
 */
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"

#include <gtest/gtest.h>

TEST(InkoryCodeFoldingRangeTest, FlatListOwnsEveryRangeAndAnswersNilOutsideIt)
{
    TInkoryAllCodeFoldingRanges all;
    TInkoryCodeFoldingRange* outer = all.Add(&all, 1, 10, nullptr, 0, 0);
    TInkoryCodeFoldingRange* inner = outer->SubCodeFoldingRanges()->Add(&all, 2, 5, nullptr, 1, 4);
    EXPECT_EQ(all.Count(), 1);
    EXPECT_EQ(all.AllCount(), 2);
    EXPECT_EQ(all.GetItem(0), outer);
    EXPECT_EQ(all.GetItem(1), inner);
    EXPECT_EQ(all.GetItem(-1), nullptr);
    EXPECT_EQ(all.GetItem(2), nullptr);
    all.ClearAll();
    EXPECT_EQ(all.AllCount(), 0);
    EXPECT_EQ(all.Count(), 0);
}

TEST(InkoryCodeFoldingRangeTest, DeletingAParentKeepsItsChildrenInTheTree)
{
    TInkoryAllCodeFoldingRanges all;
    TInkoryCodeFoldingRange* outer = all.Add(&all, 1, 10, nullptr, 0, 0);
    TInkoryCodeFoldingRange* inner = outer->SubCodeFoldingRanges()->Add(&all, 2, 5, nullptr, 1, 0);
    all.Delete(outer);
    ASSERT_EQ(all.AllCount(), 1);
    ASSERT_EQ(all.Count(), 1); // the child took its parent's place instead of dangling in a freed list
    EXPECT_EQ(all.Items(0), inner);
    all.Delete(inner);
    EXPECT_EQ(all.Count(), 0);
    EXPECT_EQ(all.AllCount(), 0);
}

TEST(InkoryCodeFoldingRangeTest, CollapsableNeedsTwoLinesOrAnEndOnThePreviousLine)
{
    // Declared before the ranges and so destroyed after them: a range refers to this item and sees
    // the flag change made below.
    TInkoryCodeFoldingRegionItem item;
    TInkoryAllCodeFoldingRanges all;
    TInkoryCodeFoldingRange* one = all.Add(&all, 3, 3, &item, 0, 0);
    EXPECT_FALSE(one->Collapsable());
    item.TokenEndIsPreviousLine = true;
    EXPECT_TRUE(one->Collapsable());
    TInkoryCodeFoldingRange* two = all.Add(&all, 3, 4, nullptr, 0, 0);
    EXPECT_TRUE(two->Collapsable());
    two->MoveBy(2);
    two->Widen(1);
    EXPECT_EQ(two->FromLine, 5);
    EXPECT_EQ(two->ToLine, 7);
}

// An inner range collapsed before its outer one keeps hiding its own sub-ranges when the
// outer range collapses and expands again.
TEST(InkoryCodeFoldingRangeTest, ParentCollapseLeavesRangesHiddenByAnotherAncestor)
{
    TInkoryAllCodeFoldingRanges all;
    TInkoryCodeFoldingRange* outer = all.Add(&all, 1, 20, nullptr, 0, 0);
    TInkoryCodeFoldingRange* inner = outer->SubCodeFoldingRanges()->Add(&all, 2, 10, nullptr, 1, 0);
    TInkoryCodeFoldingRange* leaf = inner->SubCodeFoldingRanges()->Add(&all, 3, 5, nullptr, 2, 0);

    inner->Collapsed = true;
    // Collapsing takes two steps: the flag on the range itself, then a mark on its descendants
    // carrying the level of the range that hides them, here 1.
    inner->SetParentCollapsedOfSubCodeFoldingRanges(true, inner->FoldRangeLevel);
    outer->Collapsed = true;
    outer->SetParentCollapsedOfSubCodeFoldingRanges(true, outer->FoldRangeLevel);
    EXPECT_TRUE(inner->ParentCollapsed);
    EXPECT_EQ(inner->CollapsedBy, 0);
    EXPECT_EQ(leaf->CollapsedBy, 1);

    outer->Collapsed = false;
    // Level 0 releases what outer hid. The leaf carries level 1 and inner is still collapsed, so
    // it has to stay hidden.
    outer->SetParentCollapsedOfSubCodeFoldingRanges(false, outer->FoldRangeLevel);
    EXPECT_FALSE(inner->ParentCollapsed);
    EXPECT_TRUE(leaf->ParentCollapsed);
    EXPECT_EQ(leaf->CollapsedBy, 1);
}
