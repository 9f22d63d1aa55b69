/*
 * Builds the scroll options with their hint, indicator and shadow children, formats the text of
 * the drag hint and passes the change handler on to the shadow.
 */
#include "inkory/core/options/InkoryScroll.h"

#include "inkory/core/util/InkoryTexts.h"

// --- TInkoryScrollHint ---

TInkoryScrollHint::TInkoryScrollHint(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN_QUIET(TInkoryScrollHint)

QString TInkoryScrollHint::HintText(int ATopLine, int AVisibleRows, int ARowsLeft) const
{
    if (FFormat == shfTopLineOnly)
        return InkoryFormat(itTopLine, { QString::number(ATopLine) });
    return QStringLiteral("%1 - %2").arg(ATopLine).arg(ATopLine + std::min(AVisibleRows, ARowsLeft));
}

// --- TInkoryScroll ---

TInkoryScroll::TInkoryScroll(QObject* AOwner)
    : TPersistent(AOwner)
    , FHint(std::make_unique<TInkoryScrollHint>())
    , FIndicator(std::make_unique<TInkoryGlyph>(QStringLiteral("INKORYMOUSEMOVESCROLL"), TColor(0xFF00FF)))
    , FShadow(std::make_unique<TInkoryScrollShadow>())
{
}

TInkoryScroll::~TInkoryScroll() = default;

INKORY_OPTION_ASSIGN(TInkoryScroll)

void TInkoryScroll::SetOnChange(const TNotifyEvent& AValue)
{
    FOnChange = AValue;
    // The shadow has its own OnChange, so storing FOnChange alone would not reach it.
    FShadow->OnChange = AValue;
}
