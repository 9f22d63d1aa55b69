#pragma once

#include <QRect>

#include <memory>
#include <vector>

struct TInkoryCodeFoldingRegionItem;
class TInkoryAllCodeFoldingRanges;
class TInkoryCodeFoldingRange;

// One list of fold ranges; it does not own them (the flat list of the root does).
class TInkoryCodeFoldingRanges {
public:
    TInkoryCodeFoldingRanges() = default;
    virtual ~TInkoryCodeFoldingRanges() = default;
    Q_DISABLE_COPY(TInkoryCodeFoldingRanges)

    // A new range in this list and in the flat list of AAllCodeFoldingRanges.
    TInkoryCodeFoldingRange* Add(TInkoryAllCodeFoldingRanges* AAllCodeFoldingRanges, int AFromLine, int AToLine,
        TInkoryCodeFoldingRegionItem* ARegionItem, int AFoldRangeLevel, int AIndentLevel);
    void Clear() { FList.clear(); }
    int Count() const { return int(FList.size()); }
    TInkoryCodeFoldingRange* Items(int AIndex) const { return FList.at(std::size_t(AIndex)); }
    void Remove(TInkoryCodeFoldingRange* ARange); // takes the entry out of this list only
    void Append(TInkoryCodeFoldingRange* ARange) { FList.push_back(ARange); }

protected:
    std::vector<TInkoryCodeFoldingRange*> FList;
};

// The root of the fold tree: its own list holds the top-level ranges; the flat list holds
// (and owns) every range of the tree in the order they were created.
class TInkoryAllCodeFoldingRanges : public TInkoryCodeFoldingRanges {
public:
    TInkoryAllCodeFoldingRanges() = default;
    ~TInkoryAllCodeFoldingRanges() override;

    void ClearAll();
    // Frees the range and removes it from the flat list and from every list that holds it.
    void Delete(TInkoryCodeFoldingRange* AFoldRange);
    TInkoryCodeFoldingRange* GetItem(int AIndex) const; // nullptr outside the flat list
    int AllCount() const { return int(FAll.size()); }
    // Keeps only the ranges APredicate answers true for; the others are freed.
    template <typename TPredicate> void KeepOnly(TPredicate APredicate);

private:
    friend class TInkoryCodeFoldingRanges;
    void Unlink(TInkoryCodeFoldingRange* ARange);

    std::vector<std::unique_ptr<TInkoryCodeFoldingRange>> FAll;
};

// A span of whole lines that can fold. Line numbers count from 1 (buffer line 0 is line 1).
class TInkoryCodeFoldingRange {
public:
    TInkoryCodeFoldingRange() = default;
    Q_DISABLE_COPY(TInkoryCodeFoldingRange)

    bool Collapsable() const;
    void MoveBy(int ALineCount);
    void MoveChildren(int ALineCount); // the sub-ranges, recursively
    void Widen(int ALineCount) { ToLine += ALineCount; }
    // Depth first over the sub-ranges: a sub-range hidden by another collapsed ancestor keeps that state.
    void SetParentCollapsedOfSubCodeFoldingRanges(bool AParentCollapsed, int ACollapsedBy);
    TInkoryCodeFoldingRanges* SubCodeFoldingRanges() { return &FSubCodeFoldingRanges; }
    const TInkoryCodeFoldingRanges* SubCodeFoldingRanges() const { return &FSubCodeFoldingRanges; }

    TInkoryAllCodeFoldingRanges* AllCodeFoldingRanges = nullptr;
    QRect CollapseMarkRect; // where the collapsed-line indicator was drawn, control pixels incl. the margin
    bool Collapsed = false;
    int CollapsedBy = -1;
    int FoldRangeLevel = 0;
    int FromLine = 0;
    int GuideLineOffset = 0; // where the guide line's dash pattern goes on at the next row
    int IndentLevel = 0;
    bool IsExtraTokenFound = false;
    bool ParentCollapsed = false;
    TInkoryCodeFoldingRegionItem* RegionItem = nullptr; // the definition's; nullptr in text folding
    int ToLine = 0;
    TInkoryCodeFoldingRanges* Parent = nullptr; // the list this range was added to

private:
    TInkoryCodeFoldingRanges FSubCodeFoldingRanges;
};

template <typename TPredicate> void TInkoryAllCodeFoldingRanges::KeepOnly(TPredicate APredicate)
{
    std::vector<TInkoryCodeFoldingRange*> doomed;
    for (const auto& range : FAll)
        if (!APredicate(*range))
            doomed.push_back(range.get());
    for (TInkoryCodeFoldingRange* range : doomed)
        Delete(range);
}
