/*
 * Pairs a control's update with its document's undo block over one scope.
 */
#include "inkory/core/control/InkoryEditBracket.h"

#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/document/InkoryDocument.h"

TInkoryEditBracket::TInkoryEditBracket(TCustomInkory* AControl, int AChangeBlockNumber)
    : FControl(AControl)
{
    FControl->BeginUpdate();
    FControl->Document()->BeginEdit(AChangeBlockNumber);
}

TInkoryEditBracket::~TInkoryEditBracket()
{
    // The document is fetched anew here, so it must not change in between.
    FControl->Document()->EndEdit();
    FControl->EndUpdate();
}
