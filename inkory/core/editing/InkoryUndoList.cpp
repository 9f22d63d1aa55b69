/*
 * Keeps change records on a stack and groups them by block number. The methods that add text or
 * line changes get a numbered record from NewItem, fill it in and hand it to AddItem, which
 * updates the changed flag and the change counter before PushItem stores the record and fires
 * OnAddedUndo. PopItem takes the top record off and adjusts the same flag and counter. BeginBlock
 * and EndBlock have to be paired, since the depth they count decides when a block closes. A lock
 * stops NewItem and AddItem, while PushItem and PopItem don't look at it.
 */
#include "inkory/core/editing/InkoryUndoList.h"

TInkoryUndoList::TInkoryUndoList(QObject* AOwner)
    : TPersistent(AOwner)
{
}

TInkoryUndoList::~TInkoryUndoList()
{
    Clear();
}

void TInkoryUndoList::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkoryUndoList*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    Clear();
    FItems.reserve(source->FItems.size());
    for (const auto& item : source->FItems) {
        // Each list owns its records through unique_ptr, so a record has to be duplicated to stand
        // in both.
        auto copy = std::make_unique<TInkoryUndoItem>();
        copy->Assign(item.get());
        FItems.push_back(std::move(copy));
    }
    // The change count and the changed flag describe this list's own history: not copied.
    FInsideUndoBlock = source->FInsideUndoBlock;
    FBlockCount = source->FBlockCount;
    FChangeBlockNumber = source->FChangeBlockNumber;
    FLockCount = source->FLockCount;
    FInsideRedo = source->FInsideRedo;
}

// A number passed in wins over the open block's: with block 11 open, 3 gives a record numbered 3
// and 0 gives one numbered 11. With 0 and no open block the record keeps the number it was
// constructed with.
std::unique_ptr<TInkoryUndoItem> TInkoryUndoList::NewItem(
    TInkoryChangeReason AReason, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber) const
{
    if (FLockCount > 0)
        return nullptr;
    auto item = std::make_unique<TInkoryUndoItem>();
    if (AChangeBlockNumber != 0)
        item->SetChangeBlockNumber(AChangeBlockNumber);
    else if (FInsideUndoBlock)
        item->SetChangeBlockNumber(FChangeBlockNumber);
    item->SetChangeReason(AReason);
    item->SetChangeSelectionMode(ASelectionMode);
    return item;
}

void TInkoryUndoList::AddChange(TInkoryChangeReason AReason, const TInkoryTextPosition& ACaretPosition,
    const TInkoryTextPosition& ASelectionStartPosition, const TInkoryTextPosition& ASelectionEndPosition,
    const QString& AChangeText, TInkorySelectionMode ASelectionMode, int AChangeBlockNumber)
{
    auto item = NewItem(AReason, ASelectionMode, AChangeBlockNumber);
    if (!item)
        return;
    item->SetChangeCaretPosition(ACaretPosition);
    item->SetChangeBeginPosition(ASelectionStartPosition);
    item->SetChangeEndPosition(ASelectionEndPosition);
    item->SetChangeString(AChangeText);
    AddItem(std::move(item));
}

void TInkoryUndoList::AddLinesChange(
    const TInkoryTextPosition& ACaretPosition, int ALine, int ACount, TInkoryLineBlock ALines, int AChangeBlockNumber)
{
    auto item = NewItem(crReplaceLines, smNormal, AChangeBlockNumber);
    if (!item)
        return;
    item->SetChangeCaretPosition(ACaretPosition);
    item->SetChangeBeginPosition({ 1, ALine });
    item->SetChangeEndPosition({ 1, ALine + ACount - 1 });
    item->SetChangeLines(std::move(ALines));
    AddItem(std::move(item));
}

void TInkoryUndoList::AddPutLinesChange(const TInkoryCaretPlace& APlace, TInkoryLinePuts ALines, int AChangeBlockNumber)
{
    auto item = NewItem(crPutLines, smNormal, AChangeBlockNumber);
    if (!item)
        return;
    item->SetChangeCaretPosition(APlace.Caret);
    item->SetChangeBeginPosition(APlace.SelectionBegin);
    item->SetChangeEndPosition(APlace.SelectionEnd);
    item->SetChangePutLines(std::move(ALines));
    AddItem(std::move(item));
}

void TInkoryUndoList::AddItem(std::unique_ptr<TInkoryUndoItem> AItem)
{
    if (FLockCount > 0 || !AItem)
        return;
    // Read before the move below empties AItem. A record that modifies nothing can't lower a flag
    // that is already raised.
    const bool modifying = IsModifyingChange(AItem->ChangeReason());
    if (!FChanged)
        FChanged = modifying;
    if (modifying)
        ++FChangeCount;
    PushItem(std::move(AItem));
}

void TInkoryUndoList::ReplaceItemsAbove(int ACount, std::unique_ptr<TInkoryUndoItem> AItem)
{
    // PopItem overwrites the flag with the kind of the record it takes off, so the old value is
    // saved here and put back before AddItem, which can only raise it.
    const bool changed = FChanged;
    while (ItemCount() > ACount)
        PopItem();
    FChanged = changed;
    AddItem(std::move(AItem));
}

void TInkoryUndoList::BeginBlock(int AChangeBlockNumber)
{
    ++FBlockCount;
    if (FInsideUndoBlock)
        return;
    if (AChangeBlockNumber == 0)
        FChangeBlockNumber = ++FBlockNumber;
    else
        FChangeBlockNumber = AChangeBlockNumber;
    FInsideUndoBlockCount = FBlockCount;
    FInsideUndoBlock = true;
}

void TInkoryUndoList::EndBlock()
{
    // Compared before the decrement. With two nested blocks the depth is 2 against a remembered 1,
    // so the inner end leaves the block open; the outer end finds 1 against 1 and closes it.
    if (FInsideUndoBlockCount == FBlockCount)
        FInsideUndoBlock = false;
    --FBlockCount;
}

void TInkoryUndoList::AddGroupBreak()
{
    // An empty list gets a break too. Over a numbered record or another break nothing is added, so
    // breaks don't pile up.
    const TInkoryUndoItem* top = PeekItem();
    if (top && (top->ChangeBlockNumber() != 0 || top->ChangeReason() == crGroupBreak))
        return;
    const TInkoryTextPosition zero { 0, 0 };
    AddChange(crGroupBreak, zero, zero, zero, QString(), smNormal, 0);
}

void TInkoryUndoList::Clear()
{
    FItems.clear();
    FBlockCount = 0;
    FChangeCount = 0;
}

void TInkoryUndoList::PushItem(std::unique_ptr<TInkoryUndoItem> AItem)
{
    if (!AItem)
        return;
    // Taken before AItem is moved into the list. Group breaks are stored without telling the
    // listener.
    const bool notify = AItem->ChangeReason() != crGroupBreak;
    FItems.push_back(std::move(AItem));
    if (notify && OnAddedUndo)
        OnAddedUndo(this);
}

std::unique_ptr<TInkoryUndoItem> TInkoryUndoList::PopItem()
{
    if (FItems.empty())
        return nullptr;
    std::unique_ptr<TInkoryUndoItem> item = std::move(FItems.back());
    FItems.pop_back();
    FChanged = IsModifyingChange(item->ChangeReason());
    if (FChanged)
        --FChangeCount;
    return item;
}

TInkoryUndoItem* TInkoryUndoList::PeekItem() const
{
    return FItems.empty() ? nullptr : FItems.back().get();
}

TInkoryChangeReason TInkoryUndoList::LastChangeReason() const
{
    return FItems.empty() ? crNothing : FItems.back()->ChangeReason();
}

int TInkoryUndoList::LastChangeBlockNumber() const
{
    return FItems.empty() ? 0 : FItems.back()->ChangeBlockNumber();
}

QString TInkoryUndoList::LastChangeString() const
{
    return FItems.empty() ? QString() : FItems.back()->ChangeString();
}
