/*
 * Holds the search and replace settings, reports their changes through callbacks and finds the hit
 * next to a text position. No searching happens here: Execute merely raises scSearch for the
 * handler. SetOnChange hands one handler to the search, its map and its in-selection part, so
 * changes to any of them arrive at the same place. The index lookups are binary searches and rely
 * on Items being in text order.
 */
#include "inkory/addons/search/InkorySearch.h"

#include "platform/runtime/Controls.h"

// Search map

void TInkorySearchMap::DoChange()
{
    if (OnChange)
        OnChange(scSearch);
}

void TInkorySearchMap::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkorySearchMap*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    // Fields are written directly rather than through the setters, so the copy raises one
    // notification instead of one per property.
    FAlign = source->FAlign;
    FCursor = source->FCursor;
    FOptions = source->FOptions;
    FVisible = source->FVisible;
    FWidth = source->FWidth;
    DoChange();
}

void TInkorySearchMap::ChangeScale(int AMultiplier, int ADivider)
{
    // Scales the current width, so 100 with 3 and 2 becomes 150, and successive calls compound.
    FWidth = MulDiv(FWidth, AMultiplier, ADivider);
    DoChange();
}

void TInkorySearchMap::SetAlign(TInkorySearchMapAlign AValue)
{
    if (FAlign != AValue) {
        FAlign = AValue;
        DoChange();
    }
}

void TInkorySearchMap::SetOptions(TInkorySearchMapOptions AValue)
{
    if (FOptions != AValue) {
        FOptions = AValue;
        DoChange();
    }
}

void TInkorySearchMap::SetVisible(bool AValue)
{
    if (FVisible != AValue) {
        FVisible = AValue;
        DoChange();
    }
}

void TInkorySearchMap::SetWidth(int AValue)
{
    // Negative widths become 0. Unlike the other setters, this one notifies even when the width
    // stays the same.
    FWidth = qMax(0, AValue);
    DoChange();
}

// In selection, near operator

void TInkorySearchInSelection::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkorySearchInSelection*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    FActive = source->FActive;
    SelectionStartPosition = source->SelectionStartPosition;
    SelectionEndPosition = source->SelectionEndPosition;
    // Raised even if FActive did not change, because the selection bounds may have.
    if (OnChange)
        OnChange(scInSelectionActive);
}

void TInkorySearchInSelection::SetActive(bool AValue)
{
    if (FActive != AValue) {
        FActive = AValue;
        if (OnChange)
            OnChange(scInSelectionActive);
    }
}

void TInkorySearchNearOperator::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkorySearchNearOperator*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    // Plain fields without a callback; when copied as part of a TInkorySearch, the final scRefresh
    // there announces them.
    Enabled = source->Enabled;
    MaxDistance = source->MaxDistance;
    MinDistance = source->MinDistance;
}

// Search

TInkorySearch::TInkorySearch(QObject* AOwner)
    : TPersistent(AOwner)
    , FInSelection(new TInkorySearchInSelection(this))
    , FMap(new TInkorySearchMap(this))
    , FNearOperator(new TInkorySearchNearOperator(this))
{
}

void TInkorySearch::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkorySearch*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    FEnabled = source->FEnabled;
    FSearchText = source->FSearchText;
    FEngine = source->FEngine;
    FOptions = source->FOptions;
    // The parts notify on their own while being copied, so a handler gets scSearch, then
    // scInSelectionActive, and finally scRefresh. The search's own fields are set before the first
    // of these; the hits in Items are not copied.
    FMap->Assign(source->FMap);
    FInSelection->Assign(source->FInSelection);
    FNearOperator->Assign(source->FNearOperator);
    DoChange(scRefresh);
}

void TInkorySearch::DoChange(TInkorySearchChanges AEvent)
{
    if (FOnChange)
        FOnChange(AEvent);
}

void TInkorySearch::Execute()
{
    DoChange(scSearch);
}

void TInkorySearch::SetEnabled(bool AValue)
{
    if (FEnabled != AValue) {
        FEnabled = AValue;
        Execute();
    }
}

void TInkorySearch::SetEngine(TInkorySearchEngine AValue)
{
    if (FEngine != AValue) {
        FEngine = AValue;
        DoChange(scEngineUpdate);
    }
}

void TInkorySearch::SetOnChange(const TInkorySearchChangeEvent& AValue)
{
    FOnChange = AValue;
    // The parts keep copies of the handler, so it has to be replaced here for all of them
    // together.
    FMap->OnChange = AValue;
    FInSelection->OnChange = AValue;
}

void TInkorySearch::SetSearchText(const QString& AValue)
{
    // Not compared with the old text: setting the same text again repeats the search.
    FSearchText = AValue;
    Execute();
}

void TInkorySearch::SetVisible(bool AValue)
{
    if (FVisible != AValue) {
        FVisible = AValue;
        DoChange(scVisible);
    }
}

int TInkorySearch::GetNextSearchItemIndex(const TInkoryTextPosition& APosition) const
{
    const int count = int(Items.size());
    if (count == 0)
        return -1;
    // A hit beginning exactly at APosition counts as the next one.
    if (!TextPositionBefore(Items.front().BeginTextPosition, APosition))
        return 0;
    if (TextPositionBefore(Items.back().BeginTextPosition, APosition))
        return FOptions.Contains(soWrapAround) ? 0 : -1;
    // The first hit whose begin is at or after APosition; hit 0 begins before it.
    int low = 1;
    // The last hit does not begin before APosition, so an answer always lies in the range. With
    // begins at 5, 12, 30 and 41 on one line and position 12, high drops to 2, then to 1, and hit
    // 1 is returned.
    int high = count - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (TextPositionBefore(Items[size_t(middle)].BeginTextPosition, APosition))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int TInkorySearch::GetPreviousSearchItemIndex(const TInkoryTextPosition& APosition) const
{
    const int count = int(Items.size());
    if (count == 0)
        return -1;
    // A hit counts as previous only once it has ended, so one that APosition lies inside is passed
    // over.
    if (TextPositionBefore(APosition, Items.front().EndTextPosition))
        return FOptions.Contains(soWrapAround) ? count - 1 : -1;
    if (!TextPositionBefore(APosition, Items.back().EndTextPosition))
        return count - 1;
    // The last hit that ends at or before APosition; the last hit ends after it.
    int low = 0;
    int high = count - 2;
    while (low < high) {
        // Rounded up, because low = middle would otherwise make no progress with two candidates
        // left and loop forever. With ends at 8, 15, 33 and 44 and position 20, middle is 1, then
        // 2, and hit 1 is returned.
        const int middle = (low + high + 1) / 2;
        if (TextPositionBefore(APosition, Items[size_t(middle)].EndTextPosition))
            high = middle - 1;
        else
            low = middle;
    }
    return low;
}

// Replace

void TInkoryReplace::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkoryReplace*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    // Copied without raising OnChange, even when the engine differs; SetEngine is the one that
    // reports it.
    FEngine = source->FEngine;
    FOptions = source->FOptions;
    FAction = source->FAction;
}

void TInkoryReplace::SetEngine(TInkorySearchEngine AValue)
{
    if (FEngine != AValue) {
        FEngine = AValue;
        if (OnChange)
            OnChange(rcEngineUpdate);
    }
}
