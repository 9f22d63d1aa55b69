#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// clang-format off
#define INKORY_CARET_STYLES_FIELDS(X) \
    X(Notify, Copied, TInkoryCaretStyle, Overwrite, csThinVerticalLine) \
    X(Notify, Copied, TInkoryCaretStyle, Insert, csThinVerticalLine)
// clang-format on

// Caret shapes for insert and overwrite mode.
class TInkoryCaretStyles : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretStyles(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_CARET_STYLES_FIELDS)

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryCaretStyles, INKORY_CARET_STYLES_FIELDS)
};

// clang-format off
#define INKORY_CARET_MULTI_EDIT_FIELDS(X) \
    X(Notify, Copied, bool, Active, true) \
    X(Notify, Copied, TInkoryCaretMultiEditOptions, Options, meoShowActiveLine, meoShowGhost) \
    X(Notify, Copied, TInkoryCaretStyle, Style, csThinVerticalLine)
// clang-format on

// Additional carets placed with the mouse.
class TInkoryCaretMultiEdit : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretMultiEdit(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_CARET_MULTI_EDIT_FIELDS)
    void SetOption(TInkoryCaretMultiEditOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryCaretMultiEdit, INKORY_CARET_MULTI_EDIT_FIELDS)
};

// clang-format off
#define INKORY_CARET_NON_BLINKING_FIELDS(X) \
    X(Notify, Copied, bool, Active, false)
// clang-format on

// A steady caret painted by the control instead of the blinking system caret.
class TInkoryCaretNonBlinking : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretNonBlinking(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_CARET_NON_BLINKING_FIELDS)

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryCaretNonBlinking, INKORY_CARET_NON_BLINKING_FIELDS)
};

// clang-format off
#define INKORY_CARET_OFFSETS_FIELDS(X) \
    X(Notify, Copied, int, Left, 0) \
    X(Notify, Copied, int, Top, 0)
// clang-format on

// Pixel offsets added to the caret's position when it is placed.
class TInkoryCaretOffsets : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretOffsets(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_CARET_OFFSETS_FIELDS)

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryCaretOffsets, INKORY_CARET_OFFSETS_FIELDS)
};

// clang-format off
#define INKORY_CARET_FIELDS(X) \
    X(Owned, Copied, TInkoryCaretStyles, Styles) \
    X(Owned, Copied, TInkoryCaretMultiEdit, MultiEdit) \
    X(Owned, Copied, TInkoryCaretNonBlinking, NonBlinking) \
    X(Owned, Copied, TInkoryCaretOffsets, Offsets) \
    X(Notify, Copied, TInkoryCaretOptions, Options) \
    X(Notify, Copied, bool, Visible, true)
// clang-format on

// The caret. Its OnChange handler is handed to the four sub-objects, which then
// report their own changes with themselves as sender.
class TInkoryCaret : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaret(QObject* AOwner = nullptr);
    ~TInkoryCaret() override;
    void Assign(TPersistent* ASource) override;

    // Sub-objects are owned; their setters copy the given object's settings into them.
    INKORY_OPTION_ACCESSORS(INKORY_CARET_FIELDS)
    void SetOption(TInkoryCaretOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    TNotifyEvent FOnChange;
    INKORY_OPTION_FIELDS(TInkoryCaret, INKORY_CARET_FIELDS)
};
