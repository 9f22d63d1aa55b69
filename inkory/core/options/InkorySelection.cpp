#include "inkory/core/options/InkorySelection.h"

#include "inkory/core/options/InkoryOptionMacros.h"

TInkorySelection::TInkorySelection(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkorySelection::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkorySelection*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FActiveMode = source->FActiveMode;
    FMode = source->FMode;
    FOptions = source->FOptions;
    FVisible = source->FVisible;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkorySelection, ActiveMode, TInkorySelectionMode)
INKORY_NOTIFYING_SETTER(TInkorySelection, Options, TInkorySelectionOptions)
INKORY_NOTIFYING_SETTER(TInkorySelection, Visible, bool)

void TInkorySelection::SetMode(TInkorySelectionMode AValue)
{
    if (!StoreChanged(FMode, AValue))
        return;
    SetActiveMode(AValue);
    DoChange();
}
