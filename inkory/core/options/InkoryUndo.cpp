#include "inkory/core/options/InkoryUndo.h"

TInkoryUndo::TInkoryUndo(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryUndo::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryUndo*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FOptions = source->FOptions;
}
