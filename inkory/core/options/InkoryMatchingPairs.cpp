#include "inkory/core/options/InkoryMatchingPairs.h"

TInkoryMatchingPairs::TInkoryMatchingPairs(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryMatchingPairs::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryMatchingPairs*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FActive = source->FActive;
    FAutoComplete = source->FAutoComplete;
}
