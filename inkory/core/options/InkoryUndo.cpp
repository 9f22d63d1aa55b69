/*
 * Undo options; the quiet Assign suits a class without OnChange.
 */
#include "inkory/core/options/InkoryUndo.h"

TInkoryUndo::TInkoryUndo(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN_QUIET(TInkoryUndo)
