#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

// clang-format off
#define INKORY_MINIMAP_INDICATOR_FIELDS(X) \
    X(Notify, Copied, uint8_t, AlphaBlending, 96) \
    X(Plain, Copied, TInkoryMinimapIndicatorOptions, Options)
// clang-format on

// The shaded rectangle that marks the visible part of the text in the minimap.
class TInkoryMinimapIndicator : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryMinimapIndicator(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_MINIMAP_INDICATOR_FIELDS)
    void SetOption(TInkoryMinimapIndicatorOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryMinimapIndicator, INKORY_MINIMAP_INDICATOR_FIELDS)
};

// Visible's default comes from the constructor.
// clang-format off
#define INKORY_SHADOW_FIELDS(X) \
    X(Notify, Copied, uint8_t, AlphaBlending, 96) \
    X(Notify, Copied, TColor, Color, clBlack) \
    X(Notify, Copied, bool, Visible) \
    X(Notify, Kept, int, Width, 8)
// clang-format on

// A band of blended colour beside the minimap or at the left edge of scrolled text.
// The minimap and scroll shadows differ only in their default visibility.
class TInkoryShadow : public TPersistent {
    Q_OBJECT
public:
    TInkoryShadow(bool AVisible, QObject* AOwner);
    void Assign(TPersistent* ASource) override; // all but Width

    INKORY_OPTION_ACCESSORS(INKORY_SHADOW_FIELDS)

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryShadow, INKORY_SHADOW_FIELDS)
};

class TInkoryMinimapShadow : public TInkoryShadow {
    Q_OBJECT
public:
    explicit TInkoryMinimapShadow(QObject* AOwner = nullptr)
        : TInkoryShadow(false, AOwner)
    {
    }
};

// Cursor and Options are plain stores; Width takes a negative value as 0.
// clang-format off
#define INKORY_MINIMAP_FIELDS(X) \
    X(Notify, Copied, TInkoryMinimapAlign, Align, maRight) \
    X(OwnedReadOnly, Copied, TInkoryMinimapShadow, Shadow) \
    X(Plain, Copied, TInkoryMinimapOptions, Options, moMinimapDragsScrollBar) \
    X(Notify, Copied, bool, Visible, false) \
    X(NonNegative, Copied, int, Width, 140) \
    X(Plain, Copied, TCursor, Cursor, Qt::ArrowCursor) \
    X(OwnedReadOnly, Kept, TInkoryMinimapIndicator, Indicator)
// clang-format on

class TInkoryMinimap : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryMinimap(QObject* AOwner = nullptr);
    ~TInkoryMinimap() override;
    void Assign(TPersistent* ASource) override; // all but Indicator
    void ChangeScale(int AMultiplier, int ADivider); // Width by MulDiv

    INKORY_OPTION_ACCESSORS(INKORY_MINIMAP_FIELDS)
    void SetOption(TInkoryMinimapOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    int GetWidth() const { return FVisible ? FWidth : 0; }

    // Run-time state kept by the control's paint and mouse code.
    int CharHeight = 0; // pixel height of a minimap text row
    bool Clicked = false; // a mouse button went down in the minimap
    int TopLine = 1; // first line shown
    int VisibleLineCount = 0; // rows that fit

    // Also handed to Indicator and Shadow.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    TNotifyEvent FOnChange;
    INKORY_OPTION_FIELDS(TInkoryMinimap, INKORY_MINIMAP_FIELDS)
};
