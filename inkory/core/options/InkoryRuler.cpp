#include "inkory/core/options/InkoryRuler.h"

#include "inkory/core/options/InkoryOptionMacros.h"

TInkoryRuler::TInkoryRuler(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryRuler::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryRuler*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FCursor = source->FCursor;
    FHeight = source->FHeight;
    FVisible = source->FVisible;
    FOptions = source->FOptions;
    DoChange();
}

void TInkoryRuler::ChangeScale(int AMultiplier, int ADivider)
{
    FHeight = ScalePlain(FHeight, AMultiplier, ADivider);
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryRuler, Height, int)
INKORY_NOTIFYING_SETTER(TInkoryRuler, Visible, bool)
