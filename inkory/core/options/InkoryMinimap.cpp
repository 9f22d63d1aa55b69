/*
 * Implements copying, scaling and change notification for the minimap and its two owned parts, the
 * shadow and the indicator, which receive the minimap's handler through SetOnChange.
 */
#include "inkory/core/options/InkoryMinimap.h"

// --- TInkoryMinimapIndicator ---

TInkoryMinimapIndicator::TInkoryMinimapIndicator(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryMinimapIndicator)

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
    // The cast alone would also accept a derived or sibling shadow class; comparing meta-objects
    // demands the exact same class.
    if (!source || source->metaObject() != metaObject())
        return TPersistent::Assign(ASource);
    CopyFields(*source);
    DoChange();
}

// --- TInkoryMinimap ---

TInkoryMinimap::TInkoryMinimap(QObject* AOwner)
    : TPersistent(AOwner)
    , FShadow(std::make_unique<TInkoryMinimapShadow>())
    , FIndicator(std::make_unique<TInkoryMinimapIndicator>())
{
}

TInkoryMinimap::~TInkoryMinimap() = default;

INKORY_OPTION_ASSIGN(TInkoryMinimap)

void TInkoryMinimap::ChangeScale(int AMultiplier, int ADivider)
{
    // Bypasses SetWidth, so the notification below comes exactly once, even if the width is
    // unchanged.
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
    DoChange();
}

INKORY_OPTION_SET_ON_CHANGE(TInkoryMinimap, INKORY_MINIMAP_FIELDS)
