/*
 * Unknown-character options, copied by Assign without a notification.
 */
#include "inkory/core/options/InkoryUnknownChars.h"

TInkoryUnknownChars::TInkoryUnknownChars(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN_QUIET(TInkoryUnknownChars)
