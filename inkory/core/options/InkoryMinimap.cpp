#include "inkory/core/options/InkoryMinimap.h"

#include "inkory/core/options/InkoryOptionMacros.h"

// --- TInkoryMinimapIndicator ---

TInkoryMinimapIndicator::TInkoryMinimapIndicator(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryMinimapIndicator::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryMinimapIndicator*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FAlphaBlending = source->FAlphaBlending;
    FOptions = source->FOptions;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryMinimapIndicator, AlphaBlending, uint8_t)

// --- TInkoryShadow ---

TInkoryShadow::TInkoryShadow(bool AVisible, QObject* AOwner)
    : TPersistent(AOwner)
    , FVisible(AVisible)
{
}

void TInkoryShadow::Assign(TPersistent* ASource)
{
    // Each kind of shadow copies only from its own kind.
    auto* source = dynamic_cast<TInkoryShadow*>(ASource);
    if (!source || source->metaObject() != metaObject())
        return TPersistent::Assign(ASource);
    FAlphaBlending = source->FAlphaBlending;
    FColor = source->FColor;
    FVisible = source->FVisible;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryShadow, AlphaBlending, uint8_t)
INKORY_NOTIFYING_SETTER(TInkoryShadow, Color, TColor)
INKORY_NOTIFYING_SETTER(TInkoryShadow, Visible, bool)
INKORY_NOTIFYING_SETTER(TInkoryShadow, Width, int)

// --- TInkoryMinimap ---

TInkoryMinimap::TInkoryMinimap(QObject* AOwner)
    : TPersistent(AOwner)
    , FIndicator(std::make_unique<TInkoryMinimapIndicator>())
    , FShadow(std::make_unique<TInkoryMinimapShadow>())
{
}

TInkoryMinimap::~TInkoryMinimap() = default;

void TInkoryMinimap::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryMinimap*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FAlign = source->FAlign;
    FShadow->Assign(source->FShadow.get());
    FOptions = source->FOptions;
    FVisible = source->FVisible;
    FWidth = source->FWidth;
    FCursor = source->FCursor;
    DoChange();
}

void TInkoryMinimap::ChangeScale(int AMultiplier, int ADivider)
{
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryMinimap, Align, TInkoryMinimapAlign)
INKORY_NOTIFYING_SETTER(TInkoryMinimap, Visible, bool)
INKORY_NON_NEGATIVE_SETTER(TInkoryMinimap, Width)

void TInkoryMinimap::SetOnChange(const TNotifyEvent& AValue)
{
    FOnChange = AValue;
    FIndicator->OnChange = AValue;
    FShadow->OnChange = AValue;
}
