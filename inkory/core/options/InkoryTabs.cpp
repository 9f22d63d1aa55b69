/*
 * Tab options with a clamped width.
 */
#include "inkory/core/options/InkoryTabs.h"

#include <algorithm>

TInkoryTabs::TInkoryTabs(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryTabs)

void TInkoryTabs::SetWidth(int AValue)
{
    // Clamped before comparing: 0 at width 1 becomes 1 and stays silent.
    if (StoreChanged(FWidth, std::clamp(AValue, 1, 256)))
        DoChange();
}
