#include "inkory/core/options/InkoryUnknownChars.h"

#include "inkory/core/options/InkoryOptionMacros.h"

TInkoryUnknownChars::TInkoryUnknownChars(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryUnknownChars::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryUnknownChars*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FReplaceChar = source->FReplaceChar;
    FVisible = source->FVisible;
}

INKORY_NOTIFYING_SETTER(TInkoryUnknownChars, Visible, bool)
