/*
 * Copies one change record into another, together with its chain of origins.
 */
#include "inkory/core/editing/InkoryUndoItem.h"

void TInkoryUndoItem::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkoryUndoItem*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    FChangeBeginPosition = source->FChangeBeginPosition;
    FChangeBlockNumber = source->FChangeBlockNumber;
    FChangeCaretPosition = source->FChangeCaretPosition;
    FChangeData = source->FChangeData;
    FChangeEndPosition = source->FChangeEndPosition;
    FChangeReason = source->FChangeReason;
    FChangeSelectionMode = source->FChangeSelectionMode;
    FChangeString = source->FChangeString;
    FChangeLines = source->FChangeLines;
    FChangePutLines = source->FChangePutLines;
    // A record owns its origin alone, so the copy needs a new one, filled by this same method down
    // the chain; the line blocks above are shared by pointer.
    FOrigin.reset();
    if (source->FOrigin) {
        FOrigin = std::make_unique<TInkoryUndoItem>();
        FOrigin->Assign(source->FOrigin.get());
    }
}
