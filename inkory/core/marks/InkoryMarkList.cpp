/*
 * Keeps an owning list of line markers in line order. Adding sorts the list, while removing keeps
 * the remaining order, so neither Extract nor the clearing methods sort again. Place runs a marker
 * past the BeforePlace handler before it reaches Add. The two Lines methods shift markers in place
 * after an edit and do not fire OnChange.
 */
#include "inkory/core/marks/InkoryMarkList.h"

#include <algorithm>

TInkoryMark* TInkoryMarkList::Find(int AIndex) const
{
    // Searched from the back, so of several markers sharing an Index the one furthest down wins.
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->Index == AIndex)
            return it->get();
    return nullptr;
}

void TInkoryMarkList::Sort()
{
    // The stable sort leaves markers on the same line in the order they were added.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) { return A->Line < B->Line; });
}

void TInkoryMarkList::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TInkoryMarkList::Add(std::unique_ptr<TInkoryMark> AMark)
{
    if (!AMark)
        return;
    FItems.push_back(std::move(AMark));
    Sort();
    Changed();
}

std::unique_ptr<TInkoryMark> TInkoryMarkList::Extract(TInkoryMark* AItem)
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [AItem](const auto& A) { return A.get() == AItem; });
    if (it == FItems.end())
        return nullptr;
    // Ownership must move out before the erase, which would otherwise destroy the marker.
    std::unique_ptr<TInkoryMark> result = std::move(*it);
    FItems.erase(it);
    Changed();
    return result;
}

void TInkoryMarkList::ClearLine(int ALine)
{
    const auto removed
        = std::remove_if(FItems.begin(), FItems.end(), [ALine](const auto& A) { return A->Line == ALine; });
    // No marker on this line means no change, so OnChange stays silent.
    if (removed == FItems.end())
        return;
    FItems.erase(removed, FItems.end());
    Changed();
}

void TInkoryMarkList::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TInkoryMarkList::GetMarksForLine(int ALine, TInkoryMarks& AMarks) const
{
    AMarks.clear();
    for (const auto& mark : FItems)
        if (mark->Line == ALine)
            AMarks.push_back(mark.get());
}

int TInkoryMarkList::HighestIndex() const
{
    int result = -1;
    for (const auto& mark : FItems)
        result = std::max(result, mark->Index);
    return result;
}

void TInkoryMarkList::Place(std::unique_ptr<TInkoryMark> AMark)
{
    // A handler that replaces the marker hands the new one over; the offered one is freed here.
    std::unique_ptr<TInkoryMark> offered = std::move(AMark);
    // The handler gets this pointer by reference: left alone, the offered marker is added; set to
    // null, it is dropped. The handler must not delete the offered marker, which is still owned
    // here.
    TInkoryMark* kept = offered.get();
    if (BeforePlace)
        BeforePlace(kept);
    if (kept == offered.get())
        Add(std::move(offered));
    else if (kept)
        Add(std::unique_ptr<TInkoryMark>(kept));
    if (AfterPlace)
        AfterPlace();
}

void TInkoryMarkList::LinesInserted(int AIndex, int ACount, int ALastLine)
{
    for (const auto& mark : FItems)
        if (mark->Line >= AIndex)
            mark->Line = std::min(mark->Line + ACount, std::max(0, ALastLine));
}

void TInkoryMarkList::LinesDeleted(int AIndex, int ACount, int ALastLine)
{
    // Deleting 3 lines at 5 moves a marker from 9 to 6 and one from 6 to 5. Relative order
    // survives, so no sort is needed.
    for (const auto& mark : FItems) {
        if (mark->Line >= AIndex + ACount)
            mark->Line -= ACount;
        else if (mark->Line >= AIndex)
            mark->Line = AIndex;
        mark->Line = std::max(0, std::min(mark->Line, ALastLine));
    }
}
