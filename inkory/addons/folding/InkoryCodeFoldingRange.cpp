/*
 * Keeps fold ranges as a tree of plain pointer lists on top of one flat list that owns them. Add
 * enters a range in both, and Delete takes it out of both after handing its sub-ranges to the list
 * above. Positions and the hidden state are passed down the tree by recursion through the
 * sub-range lists.
 */
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"

#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"

#include <algorithm>

TInkoryCodeFoldingRange* TInkoryCodeFoldingRanges::Add(TInkoryAllCodeFoldingRanges* AAllCodeFoldingRanges,
    int AFromLine, int AToLine, TInkoryCodeFoldingRegionItem* ARegionItem, int AFoldRangeLevel, int AIndentLevel)
{
    auto range = std::make_unique<TInkoryCodeFoldingRange>();
    range->AllCodeFoldingRanges = AAllCodeFoldingRanges;
    range->FromLine = AFromLine;
    range->ToLine = AToLine;
    range->RegionItem = ARegionItem;
    range->FoldRangeLevel = AFoldRangeLevel;
    range->IndentLevel = AIndentLevel;
    range->Parent = this;
    TInkoryCodeFoldingRange* result = range.get();
    FList.push_back(result);
    // The raw pointers in the lists stay valid when FAll grows, because only the unique_ptr is
    // moved and never the range itself.
    AAllCodeFoldingRanges->FAll.push_back(std::move(range));
    return result;
}

void TInkoryCodeFoldingRanges::Remove(TInkoryCodeFoldingRange* ARange)
{
    const auto it = std::find(FList.begin(), FList.end(), ARange);
    if (it != FList.end())
        FList.erase(it);
}

TInkoryAllCodeFoldingRanges::~TInkoryAllCodeFoldingRanges()
{
    ClearAll();
}

void TInkoryAllCodeFoldingRanges::ClearAll()
{
    // The top-level list is emptied along with the owners, so it keeps no pointer to a freed
    // range. The sub-lists go with the ranges that contain them.
    FList.clear();
    FAll.clear();
}

TInkoryCodeFoldingRange* TInkoryAllCodeFoldingRanges::GetItem(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FAll.size()))
        return nullptr;
    return FAll[std::size_t(AIndex)].get();
}

// The range's own sub-ranges move up to the list that held it, so that no list keeps a
// pointer to a freed range and the survivors stay in the tree.
void TInkoryAllCodeFoldingRanges::Unlink(TInkoryCodeFoldingRange* ARange)
{
    // A range without a Parent is treated as top-level.
    TInkoryCodeFoldingRanges* parent = ARange->Parent ? ARange->Parent : this;
    parent->Remove(ARange);
    TInkoryCodeFoldingRanges* children = ARange->SubCodeFoldingRanges();
    for (int i = 0; i < children->Count(); ++i) {
        TInkoryCodeFoldingRange* child = children->Items(i);
        child->Parent = parent;
        parent->Append(child);
    }
    // The sub-ranges now belong to the parent list; the range is left with none before it is
    // freed.
    children->Clear();
}

void TInkoryAllCodeFoldingRanges::Delete(TInkoryCodeFoldingRange* AFoldRange)
{
    // Searched from the newest range back. A pointer that is not in the flat list changes nothing.
    for (auto it = FAll.rbegin(); it != FAll.rend(); ++it)
        if (it->get() == AFoldRange) {
            // Ranges this one hid would otherwise stay hidden by a range that is gone.
            if (AFoldRange->Collapsed)
                AFoldRange->SetParentCollapsedOfSubCodeFoldingRanges(false, AFoldRange->FoldRangeLevel);
            Unlink(AFoldRange);
            // The base of a reverse iterator lies one element further on, so the iterator is
            // advanced once to make its base the element found.
            FAll.erase(std::next(it).base());
            return;
        }
}

bool TInkoryCodeFoldingRange::Collapsable() const
{
    return FromLine < ToLine || (FromLine == ToLine && RegionItem && RegionItem->TokenEndIsPreviousLine);
}

void TInkoryCodeFoldingRange::MoveBy(int ALineCount)
{
    FromLine += ALineCount;
    ToLine += ALineCount;
}

void TInkoryCodeFoldingRange::MoveChildren(int ALineCount)
{
    for (int i = 0; i < FSubCodeFoldingRanges.Count(); ++i) {
        TInkoryCodeFoldingRange* child = FSubCodeFoldingRanges.Items(i);
        child->MoveBy(ALineCount);
        child->MoveChildren(ALineCount);
    }
}

void TInkoryCodeFoldingRange::SetParentCollapsedOfSubCodeFoldingRanges(bool AParentCollapsed, int ACollapsedBy)
{
    for (int i = 0; i < FSubCodeFoldingRanges.Count(); ++i) {
        TInkoryCodeFoldingRange* child = FSubCodeFoldingRanges.Items(i);
        child->SetParentCollapsedOfSubCodeFoldingRanges(AParentCollapsed, ACollapsedBy);
        // CollapsedBy holds the level of the ancestor that hid the range, -1 for none. A sub-range
        // hidden by level 2 is left alone when the range of level 0 collapses or expands; one
        // marked 0 is released, and its mark set back to -1, when level 0 expands.
        if (child->CollapsedBy == -1 || child->CollapsedBy == ACollapsedBy) {
            child->ParentCollapsed = AParentCollapsed;
            child->CollapsedBy = AParentCollapsed ? ACollapsedBy : -1;
        }
    }
}
