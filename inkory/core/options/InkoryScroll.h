#pragma once

#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Controls.h"
#include "platform/runtime/Persistent.h"

#include <QString>

#include <memory>

class TInkoryGlyph;

// The hint shown while the vertical scroll thumb is dragged. No change event.
class TInkoryScrollHint : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryScrollHint(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TInkoryScrollHintFormat Format() const { return FFormat; }
    void SetFormat(TInkoryScrollHintFormat AValue) { FFormat = AValue; }

    // The hint text for a view whose first visible line is ATopLine: "Top line: %d", or
    // "%d - %d" up to ATopLine plus the smaller of AVisibleRows and ARowsLeft.
    QString HintText(int ATopLine, int AVisibleRows, int ARowsLeft) const;

private:
    TInkoryScrollHintFormat FFormat = shfTopLineOnly;
};

class TInkoryScrollShadow : public TInkoryShadow {
    Q_OBJECT
public:
    explicit TInkoryScrollShadow(QObject* AOwner = nullptr)
        : TInkoryShadow(true, AOwner)
    {
    }
};

class TInkoryScroll : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryScroll(QObject* AOwner = nullptr);
    ~TInkoryScroll() override;
    void Assign(TPersistent* ASource) override;

    TScrollStyle Bars() const { return FBars; }
    void SetBars(TScrollStyle AValue);
    TInkoryScrollHint* Hint() const { return FHint.get(); }
    void SetHint(TInkoryScrollHint* AValue) { FHint->Assign(AValue); }
    // The wheel-click scrolling glyph; its own changes reach no handler.
    TInkoryGlyph* Indicator() const { return FIndicator.get(); }
    void SetIndicator(TInkoryGlyph* AValue);
    TInkoryScrollOptions Options() const { return FOptions; }
    void SetOptions(TInkoryScrollOptions AValue);
    void SetOption(TInkoryScrollOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    TInkoryScrollShadow* Shadow() const { return FShadow.get(); }

    bool Dragging = false; // run time

    // Also handed to Shadow (not to the hint or the indicator).
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    TScrollStyle FBars = ssBoth;
    std::unique_ptr<TInkoryScrollHint> FHint;
    std::unique_ptr<TInkoryGlyph> FIndicator;
    TNotifyEvent FOnChange;
    TInkoryScrollOptions FOptions { soAutoDisableScrollButtons, soShowVerticalScrollHint, soWheelClickMove };
    std::unique_ptr<TInkoryScrollShadow> FShadow;
};
