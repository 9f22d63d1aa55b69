/*
 * Builds the caret options from four owned parts, with the Assign methods supplied by the option
 * macros. The parts are created without an owner object, so TInkoryCaret alone holds them.
 */
#include "inkory/core/options/InkoryCaret.h"

TInkoryCaretStyles::TInkoryCaretStyles(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryCaretStyles)

TInkoryCaretMultiEdit::TInkoryCaretMultiEdit(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryCaretMultiEdit)

TInkoryCaretNonBlinking::TInkoryCaretNonBlinking(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryCaretNonBlinking)

TInkoryCaretOffsets::TInkoryCaretOffsets(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryCaretOffsets)

TInkoryCaret::TInkoryCaret(QObject* AOwner)
    : TPersistent(AOwner)
    , FStyles(std::make_unique<TInkoryCaretStyles>())
    , FMultiEdit(std::make_unique<TInkoryCaretMultiEdit>())
    , FNonBlinking(std::make_unique<TInkoryCaretNonBlinking>())
    , FOffsets(std::make_unique<TInkoryCaretOffsets>())
{
}

TInkoryCaret::~TInkoryCaret() = default;

// SetOnChange takes the field list as well, because the handler has to reach each owned part and
// not just this object.
INKORY_OPTION_ASSIGN(TInkoryCaret)
INKORY_OPTION_SET_ON_CHANGE(TInkoryCaret, INKORY_CARET_FIELDS)
