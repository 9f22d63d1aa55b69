/*
 * Sets up the active line options with an owned indicator glyph that starts hidden; the option
 * macros supply Assign and SetOnChange.
 */
#include "inkory/core/options/InkoryActiveLine.h"

TInkoryActiveLine::TInkoryActiveLine(QObject* AOwner)
    : TPersistent(AOwner)
    , FIndicator(std::make_unique<TInkoryGlyph>(QStringLiteral("INKORYACTIVELINE"), TColor(0xFF00FF)))
{
    FIndicator->SetVisible(false);
}

TInkoryActiveLine::~TInkoryActiveLine() = default;

INKORY_OPTION_ASSIGN(TInkoryActiveLine)
INKORY_OPTION_SET_ON_CHANGE(TInkoryActiveLine, INKORY_ACTIVE_LINE_FIELDS)
