#include "inkory/core/options/InkoryCodeFolding.h"

#include "inkory/core/options/InkoryGlyph.h"

// --- TInkoryCodeFoldingGuideLines ---

TInkoryCodeFoldingGuideLines::TInkoryCodeFoldingGuideLines(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryCodeFoldingGuideLines::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCodeFoldingGuideLines*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FHighlightStyle = source->FHighlightStyle;
    FOptions = source->FOptions;
    FPadding = source->FPadding;
    FStyle = source->FStyle;
    FVisible = source->FVisible;
}

void TInkoryCodeFoldingGuideLines::ChangeScale(int AMultiplier, int ADivider)
{
    FPadding = ScalePlain(FPadding, AMultiplier, ADivider);
}

// --- TInkoryCodeFoldingHintIndicatorPadding ---

TInkoryCodeFoldingHintIndicatorPadding::TInkoryCodeFoldingHintIndicatorPadding(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryCodeFoldingHintIndicatorPadding::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCodeFoldingHintIndicatorPadding*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FLeft = source->FLeft;
    FTop = source->FTop;
    FRight = source->FRight;
    FBottom = source->FBottom;
}

// --- TInkoryCodeFoldingHintIndicator ---

TInkoryCodeFoldingHintIndicator::TInkoryCodeFoldingHintIndicator(QObject* AOwner)
    : TPersistent(AOwner)
    , FGlyph(std::make_unique<TInkoryGlyph>(QString(), TColor(0xFF00FF)))
    , FPadding(std::make_unique<TInkoryCodeFoldingHintIndicatorPadding>())
{
    FGlyph->SetVisible(false);
}

TInkoryCodeFoldingHintIndicator::~TInkoryCodeFoldingHintIndicator() = default;

void TInkoryCodeFoldingHintIndicator::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCodeFoldingHintIndicator*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FVisible = source->FVisible;
    FMarkStyle = source->FMarkStyle;
    FWidth = source->FWidth;
    FGlyph->Assign(source->FGlyph.get());
    FPadding->Assign(source->FPadding.get());
}

void TInkoryCodeFoldingHintIndicator::SetGlyph(TInkoryGlyph* AValue)
{
    FGlyph->Assign(AValue);
}

// --- TInkoryCodeFoldingHint ---

TInkoryCodeFoldingHint::TInkoryCodeFoldingHint(QObject* AOwner)
    : TPersistent(AOwner)
    , FIndicator(std::make_unique<TInkoryCodeFoldingHintIndicator>())
{
}

TInkoryCodeFoldingHint::~TInkoryCodeFoldingHint() = default;

void TInkoryCodeFoldingHint::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCodeFoldingHint*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FCursor = source->FCursor;
    FIndicator->Assign(source->FIndicator.get());
    FRowCount = source->FRowCount;
    FVisible = source->FVisible;
}

void TInkoryCodeFoldingHint::SetIndicator(TInkoryCodeFoldingHintIndicator* AValue)
{
    FIndicator->Assign(AValue);
}

// --- TInkoryTextFolding ---

TInkoryTextFolding::TInkoryTextFolding(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryTextFolding::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryTextFolding*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FActive = source->FActive;
    FOutlinedBySpacesAndTabs = source->FOutlinedBySpacesAndTabs;
    FOutlineCharacter = source->FOutlineCharacter;
}

// --- TInkoryCodeFolding ---

TInkoryCodeFolding::TInkoryCodeFolding(QObject* AOwner)
    : TPersistent(AOwner)
    , FGuideLines(std::make_unique<TInkoryCodeFoldingGuideLines>())
    , FHint(std::make_unique<TInkoryCodeFoldingHint>())
    , FTextFolding(std::make_unique<TInkoryTextFolding>())
{
}

TInkoryCodeFolding::~TInkoryCodeFolding() = default;

void TInkoryCodeFolding::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCodeFolding*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FCollapsedRowCharacterCount = source->FCollapsedRowCharacterCount;
    FDelayInterval = source->FDelayInterval;
    FGuideLines->Assign(source->FGuideLines.get());
    FHint->Assign(source->FHint.get());
    FOptions = source->FOptions;
    FPadding = source->FPadding;
    FTextFolding->Assign(source->FTextFolding.get());
    FVisible = source->FVisible;
    FWidth = source->FWidth;
    DoChange(fcRefresh);
}

void TInkoryCodeFolding::ChangeScale(int AMultiplier, int ADivider)
{
    FGuideLines->ChangeScale(AMultiplier, ADivider);
    FPadding = ScalePlain(FPadding, AMultiplier, ADivider);
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
    FHint->Indicator()->Glyph()->ChangeScale(AMultiplier, ADivider);
    DoChange(fcRefresh);
}

void TInkoryCodeFolding::SetGuideLines(TInkoryCodeFoldingGuideLines* AValue)
{
    FGuideLines->Assign(AValue);
}
void TInkoryCodeFolding::SetHint(TInkoryCodeFoldingHint* AValue)
{
    FHint->Assign(AValue);
}
void TInkoryCodeFolding::SetTextFolding(TInkoryTextFolding* AValue)
{
    FTextFolding->Assign(AValue);
}

void TInkoryCodeFolding::SetMarkStyle(TInkoryCodeFoldingMarkStyle AValue)
{
    if (StoreChanged(FMarkStyle, AValue))
        DoChange(fcRefresh);
}

void TInkoryCodeFolding::SetOptions(TInkoryCodeFoldingOptions AValue)
{
    FOptions = AValue;
    DoChange(fcRefresh);
}

void TInkoryCodeFolding::SetPadding(int AValue)
{
    if (StoreChanged(FPadding, AValue))
        DoChange(fcRefresh);
}

void TInkoryCodeFolding::SetVisible(bool AValue)
{
    if (StoreChanged(FVisible, AValue))
        DoChange(fcVisible);
}

void TInkoryCodeFolding::SetWidth(int AValue)
{
    if (StoreChanged(FWidth, std::max(0, AValue)))
        DoChange(fcRefresh);
}
