#include "inkory/core/options/InkorySpecialChars.h"

#include "inkory/core/options/InkoryOptionMacros.h"

// --- TInkorySpecialCharsLineBreak ---

TInkorySpecialCharsLineBreak::TInkorySpecialCharsLineBreak(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkorySpecialCharsLineBreak::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkorySpecialCharsLineBreak*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FColor = source->FColor;
    FStyle = source->FStyle;
    FVisible = source->FVisible;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkorySpecialCharsLineBreak, Color, TColor)
INKORY_NOTIFYING_SETTER(TInkorySpecialCharsLineBreak, Style, TInkorySpecialCharsLineBreakStyle)
INKORY_NOTIFYING_SETTER(TInkorySpecialCharsLineBreak, Visible, bool)

// --- TInkorySpecialCharsSelection ---

TInkorySpecialCharsSelection::TInkorySpecialCharsSelection(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkorySpecialCharsSelection::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkorySpecialCharsSelection*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FColor = source->FColor;
    FVisible = source->FVisible;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkorySpecialCharsSelection, Color, TColor)
INKORY_NOTIFYING_SETTER(TInkorySpecialCharsSelection, Visible, bool)

// --- TInkorySpecialChars ---

TInkorySpecialChars::TInkorySpecialChars(QObject* AOwner)
    : TPersistent(AOwner)
    , FLineBreak(std::make_unique<TInkorySpecialCharsLineBreak>())
    , FSelection(std::make_unique<TInkorySpecialCharsSelection>())
{
}

TInkorySpecialChars::~TInkorySpecialChars() = default;

void TInkorySpecialChars::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkorySpecialChars*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FColor = source->FColor;
    FLineBreak->Assign(source->FLineBreak.get());
    FOptions = source->FOptions;
    FSelection->Assign(source->FSelection.get());
    FVisible = source->FVisible;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkorySpecialChars, Color, TColor)
INKORY_NOTIFYING_SETTER(TInkorySpecialChars, Style, TInkorySpecialCharsStyle)
INKORY_NOTIFYING_SETTER(TInkorySpecialChars, Visible, bool)

void TInkorySpecialChars::SetOptions(TInkorySpecialCharsOptions AValue)
{
    if (FOptions == AValue)
        return;
    if (AValue.Contains(scoTextColor))
        AValue.Exclude(scoMiddleColor);
    if (AValue.Contains(scoMiddleColor))
        AValue.Exclude(scoTextColor);
    FOptions = AValue;
    DoChange();
}

void TInkorySpecialChars::SetOnChange(const TNotifyEvent& AValue)
{
    FOnChange = AValue;
    FLineBreak->OnChange = AValue;
    FSelection->OnChange = AValue;
}
