/*
 * Defines the options for painted special characters: the main object owns one child for line
 * breaks and one for the selection. Setting the main object's options settles the two conflicting
 * colour choices before storing and notifying.
 */
#include "inkory/core/options/InkorySpecialChars.h"

// --- TInkorySpecialCharsLineBreak ---

TInkorySpecialCharsLineBreak::TInkorySpecialCharsLineBreak(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkorySpecialCharsLineBreak)

// --- TInkorySpecialCharsSelection ---

TInkorySpecialCharsSelection::TInkorySpecialCharsSelection(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkorySpecialCharsSelection)

// --- TInkorySpecialChars ---

TInkorySpecialChars::TInkorySpecialChars(QObject* AOwner)
    : TPersistent(AOwner)
    , FLineBreak(std::make_unique<TInkorySpecialCharsLineBreak>())
    , FSelection(std::make_unique<TInkorySpecialCharsSelection>())
{
}

TInkorySpecialChars::~TInkorySpecialChars() = default;

INKORY_OPTION_ASSIGN(TInkorySpecialChars)

void TInkorySpecialChars::SetOptions(TInkorySpecialCharsOptions AValue)
{
    if (FOptions == AValue)
        return;
    // With both options passed, scoMiddleColor is dropped here, so the next test no longer applies
    // and only scoTextColor is stored. The order of the two tests decides the winner.
    if (AValue.Contains(scoTextColor))
        AValue.Exclude(scoMiddleColor);
    if (AValue.Contains(scoMiddleColor))
        AValue.Exclude(scoTextColor);
    FOptions = AValue;
    DoChange();
}

INKORY_OPTION_SET_ON_CHANGE(TInkorySpecialChars, INKORY_SPECIAL_CHARS_FIELDS)
