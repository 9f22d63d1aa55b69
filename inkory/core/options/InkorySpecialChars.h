/*
 * Holds the settings for painting special characters in three objects: a main one that owns a
 * child for line-end marks and a child for marks inside the selection. Each object's settings
 * stand in one macro list that feeds both its accessors and its fields, so the two cannot drift
 * apart. Handlers reach the children through their public OnChange, while the main object has a
 * setter that also hands its handler down to them.
 */
#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

// clang-format off
#define INKORY_SPECIAL_CHARS_LINE_BREAK_FIELDS(X) \
    X(Notify, Copied, TColor, Color, clBlack) \
    X(Notify, Copied, TInkorySpecialCharsLineBreakStyle, Style, eolArrow) \
    X(Notify, Copied, bool, Visible, false)
// clang-format on

// The mark painted at line ends.
class TInkorySpecialCharsLineBreak : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySpecialCharsLineBreak(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_SPECIAL_CHARS_LINE_BREAK_FIELDS)

    TNotifyEvent OnChange;

private:
    // The sender is this child, not the TInkorySpecialChars that owns it, so a shared handler must
    // not assume the sender's type.
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkorySpecialCharsLineBreak, INKORY_SPECIAL_CHARS_LINE_BREAK_FIELDS)
};

// clang-format off
#define INKORY_SPECIAL_CHARS_SELECTION_FIELDS(X) \
    X(Notify, Copied, TColor, Color, clBlack) \
    X(Notify, Copied, bool, Visible, false)
// clang-format on

// Special characters inside the selection.
class TInkorySpecialCharsSelection : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySpecialCharsSelection(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_SPECIAL_CHARS_SELECTION_FIELDS)

    TNotifyEvent OnChange;

private:
    // As with the line-break child, the sender is the child itself.
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkorySpecialCharsSelection, INKORY_SPECIAL_CHARS_SELECTION_FIELDS)
};

// Options: scoTextColor and scoMiddleColor exclude each other; scoTextColor wins.
// clang-format off
#define INKORY_SPECIAL_CHARS_FIELDS(X) \
    X(Notify, Copied, TColor, Color, clBlack) \
    X(Owned, Copied, TInkorySpecialCharsLineBreak, LineBreak) \
    X(Custom, Copied, TInkorySpecialCharsOptions, Options, scoMiddleColor) \
    X(Owned, Copied, TInkorySpecialCharsSelection, Selection) \
    X(Notify, Copied, bool, Visible, false) \
    X(Notify, Kept, TInkorySpecialCharsStyle, Style, scsDot)
// clang-format on

// Marks for spaces, tabs and other special characters.
class TInkorySpecialChars : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySpecialChars(QObject* AOwner = nullptr);
    ~TInkorySpecialChars() override;
    void Assign(TPersistent* ASource) override; // all but Style

    // Options is a Custom entry: its setter is written by hand in the .cpp file, where the two
    // colour options are settled.
    INKORY_OPTION_ACCESSORS(INKORY_SPECIAL_CHARS_FIELDS)
    void SetOption(TInkorySpecialCharsOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    // Also handed to LineBreak and Selection.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    // Private, unlike the children's OnChange, so that callers must go through SetOnChange and the
    // children are not left with an old handler.
    TNotifyEvent FOnChange;
    INKORY_OPTION_FIELDS(TInkorySpecialChars, INKORY_SPECIAL_CHARS_FIELDS)
};
