/*
 * Defines construction and a copying Assign that raises no notification.
 */
#include "inkory/core/options/InkoryMatchingPairs.h"

TInkoryMatchingPairs::TInkoryMatchingPairs(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN_QUIET(TInkoryMatchingPairs)
