#include "inkory/core/options/InkoryScroll.h"

#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/util/InkoryTexts.h"

// --- TInkoryScrollHint ---

TInkoryScrollHint::TInkoryScrollHint(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryScrollHint::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryScrollHint*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FFormat = source->FFormat;
}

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

void TInkoryScroll::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryScroll*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FBars = source->FBars;
    FHint->Assign(source->FHint.get());
    FIndicator->Assign(source->FIndicator.get());
    FShadow->Assign(source->FShadow.get());
    FOptions = source->FOptions;
    DoChange();
}

void TInkoryScroll::SetIndicator(TInkoryGlyph* AValue)
{
    FIndicator->Assign(AValue);
}

INKORY_NOTIFYING_SETTER(TInkoryScroll, Bars, TScrollStyle)
INKORY_NOTIFYING_SETTER(TInkoryScroll, Options, TInkoryScrollOptions)

void TInkoryScroll::SetOnChange(const TNotifyEvent& AValue)
{
    FOnChange = AValue;
    FShadow->OnChange = AValue;
}
