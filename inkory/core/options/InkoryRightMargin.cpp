/*
 * Defines the constructor and Assign of the right-margin line's options.
 */
#include "inkory/core/options/InkoryRightMargin.h"

TInkoryRightMargin::TInkoryRightMargin(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryRightMargin)
