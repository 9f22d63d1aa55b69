#pragma once

#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Controls.h"
#include "platform/runtime/Persistent.h"

#include <QString>

// clang-format off
#define INKORY_SCROLL_HINT_FIELDS(X) \
    X(Plain, Copied, TInkoryScrollHintFormat, Format, shfTopLineOnly)
// clang-format on

// The hint shown while the vertical scroll thumb is dragged. No change event.
class TInkoryScrollHint : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryScrollHint(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_SCROLL_HINT_FIELDS)

    // The hint text for a view whose first visible line is ATopLine: "Top line: %d", or
    // "%d - %d" up to ATopLine plus the smaller of AVisibleRows and ARowsLeft.
    QString HintText(int ATopLine, int AVisibleRows, int ARowsLeft) const;

private:
    INKORY_OPTION_FIELDS(TInkoryScrollHint, INKORY_SCROLL_HINT_FIELDS)
};

class TInkoryScrollShadow : public TInkoryShadow {
    Q_OBJECT
public:
    explicit TInkoryScrollShadow(QObject* AOwner = nullptr)
        : TInkoryShadow(true, AOwner)
    {
    }
};

// Indicator: the wheel-click scrolling glyph; its own changes reach no handler.
// clang-format off
#define INKORY_SCROLL_FIELDS(X) \
    X(Notify, Copied, TScrollStyle, Bars, ssBoth) \
    X(Owned, Copied, TInkoryScrollHint, Hint) \
    X(Owned, Copied, TInkoryGlyph, Indicator) \
    X(OwnedReadOnly, Copied, TInkoryScrollShadow, Shadow) \
    X(Notify, Copied, TInkoryScrollOptions, Options, soAutoDisableScrollButtons, soShowVerticalScrollHint, \
        soWheelClickMove)
// clang-format on

class TInkoryScroll : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryScroll(QObject* AOwner = nullptr);
    ~TInkoryScroll() override;
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_SCROLL_FIELDS)
    void SetOption(TInkoryScrollOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    bool Dragging = false; // run time

    // Also handed to Shadow (not to the hint or the indicator).
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    TNotifyEvent FOnChange;
    INKORY_OPTION_FIELDS(TInkoryScroll, INKORY_SCROLL_FIELDS)
};
