#include "inkory/core/options/InkoryTabs.h"

#include "inkory/core/options/InkoryOptionMacros.h"

#include <algorithm>

TInkoryTabs::TInkoryTabs(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryTabs::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryTabs*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FOptions = source->FOptions;
    FWantTabs = source->FWantTabs;
    FWidth = source->FWidth;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryTabs, Options, TInkoryTabOptions)
INKORY_NOTIFYING_SETTER(TInkoryTabs, WantTabs, bool)

void TInkoryTabs::SetWidth(int AValue)
{
    if (StoreChanged(FWidth, std::clamp(AValue, 1, 256)))
        DoChange();
}
