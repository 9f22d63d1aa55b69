/*
 * Selection options; a new stored mode also becomes the active one.
 */
#include "inkory/core/options/InkorySelection.h"

TInkorySelection::TInkorySelection(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkorySelection)

void TInkorySelection::SetMode(TInkorySelectionMode AValue)
{
    if (!StoreChanged(FMode, AValue))
        return;
    // FMode is already stored, so handlers called here see it.
    SetActiveMode(AValue);
    DoChange();
}
