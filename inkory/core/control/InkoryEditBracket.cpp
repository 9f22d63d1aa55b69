#include "inkory/core/control/InkoryEditBracket.h"

#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/editing/InkoryUndoList.h"

TInkoryEditBracket::TInkoryEditBracket(TCustomInkory* AControl, int AChangeBlockNumber)
    : FControl(AControl)
{
    FControl->BeginUpdate();
    FControl->UndoList()->BeginBlock(AChangeBlockNumber);
}

TInkoryEditBracket::~TInkoryEditBracket()
{
    FControl->UndoList()->EndBlock();
    FControl->EndUpdate();
}
