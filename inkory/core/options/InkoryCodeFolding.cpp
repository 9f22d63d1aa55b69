/*
 * Implements the code folding options as a tree: the top object owns the guide lines, hint and
 * text folding, and the hint owns an indicator with its glyph and padding. Only the top object
 * reports changes, through DoChange with a change code; the parts store silently.
 */
#include "inkory/core/options/InkoryCodeFolding.h"

// --- TInkoryCodeFoldingGuideLines ---

TInkoryCodeFoldingGuideLines::TInkoryCodeFoldingGuideLines(QObject* AOwner)
    : TPersistent(AOwner)
{
}

// The quiet form fits a class that has no DoChange to call.
INKORY_OPTION_ASSIGN_QUIET(TInkoryCodeFoldingGuideLines)

void TInkoryCodeFoldingGuideLines::ChangeScale(int AMultiplier, int ADivider)
{
    FPadding = ScalePlain(FPadding, AMultiplier, ADivider);
}

// --- TInkoryCodeFoldingHintIndicatorPadding ---

TInkoryCodeFoldingHintIndicatorPadding::TInkoryCodeFoldingHintIndicatorPadding(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN_QUIET(TInkoryCodeFoldingHintIndicatorPadding)

// --- TInkoryCodeFoldingHintIndicator ---

TInkoryCodeFoldingHintIndicator::TInkoryCodeFoldingHintIndicator(QObject* AOwner)
    : TPersistent(AOwner)
    , FGlyph(std::make_unique<TInkoryGlyph>(QString(), TColor(0xFF00FF)))
    , FPadding(std::make_unique<TInkoryCodeFoldingHintIndicatorPadding>())
{
    // Only the glyph starts hidden; the indicator's own Visible defaults to true.
    FGlyph->SetVisible(false);
}

TInkoryCodeFoldingHintIndicator::~TInkoryCodeFoldingHintIndicator() = default;

INKORY_OPTION_ASSIGN_QUIET(TInkoryCodeFoldingHintIndicator)

// --- TInkoryCodeFoldingHint ---

TInkoryCodeFoldingHint::TInkoryCodeFoldingHint(QObject* AOwner)
    : TPersistent(AOwner)
    , FIndicator(std::make_unique<TInkoryCodeFoldingHintIndicator>())
{
}

TInkoryCodeFoldingHint::~TInkoryCodeFoldingHint() = default;

INKORY_OPTION_ASSIGN_QUIET(TInkoryCodeFoldingHint)

// --- TInkoryTextFolding ---

TInkoryTextFolding::TInkoryTextFolding(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN_QUIET(TInkoryTextFolding)

// --- TInkoryCodeFolding ---

TInkoryCodeFolding::TInkoryCodeFolding(QObject* AOwner)
    : TPersistent(AOwner)
    , FGuideLines(std::make_unique<TInkoryCodeFoldingGuideLines>())
    , FHint(std::make_unique<TInkoryCodeFoldingHint>())
    , FTextFolding(std::make_unique<TInkoryTextFolding>())
{
}

TInkoryCodeFolding::~TInkoryCodeFolding() = default;

INKORY_OPTION_ASSIGN(TInkoryCodeFolding)

void TInkoryCodeFolding::ChangeScale(int AMultiplier, int ADivider)
{
    // Fields are written directly rather than through their setters, so the whole rescale ends in
    // a single fcRefresh. At 3/2 the default Width goes from 14 to 21 and Padding from 2 to 3.
    FGuideLines->ChangeScale(AMultiplier, ADivider);
    FPadding = ScalePlain(FPadding, AMultiplier, ADivider);
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
    // The glyph sits two levels down, and the hint classes between have no ChangeScale to pass the
    // call on.
    FHint->Indicator()->Glyph()->ChangeScale(AMultiplier, ADivider);
    DoChange(fcRefresh);
}

void TInkoryCodeFolding::SetVisible(bool AValue)
{
    // Written by hand to send fcVisible instead of the usual fcRefresh, since GetWidth switches
    // between 0 and FWidth here.
    if (StoreChanged(FVisible, AValue))
        DoChange(fcVisible);
}
