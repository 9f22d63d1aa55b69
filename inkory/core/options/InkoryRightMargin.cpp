#include "inkory/core/options/InkoryRightMargin.h"

#include "inkory/core/options/InkoryOptionMacros.h"

TInkoryRightMargin::TInkoryRightMargin(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryRightMargin::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryRightMargin*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FVisible = source->FVisible;
    FPosition = source->FPosition;
    FOptions = source->FOptions;
    FCursor = source->FCursor;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryRightMargin, Position, int)
INKORY_NOTIFYING_SETTER(TInkoryRightMargin, Visible, bool)
