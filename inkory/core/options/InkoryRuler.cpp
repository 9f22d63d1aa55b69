/*
 * Ruler options, with the height rescaled by density.
 */
#include "inkory/core/options/InkoryRuler.h"

TInkoryRuler::TInkoryRuler(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryRuler)

void TInkoryRuler::ChangeScale(int AMultiplier, int ADivider)
{
    FHeight = ScalePlain(FHeight, AMultiplier, ADivider);
    // Notifies even when rounding leaves the height unchanged.
    DoChange();
}
