#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <memory>

// The shaded rectangle that marks the visible part of the text in the minimap.
class TInkoryMinimapIndicator : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryMinimapIndicator(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    uint8_t AlphaBlending() const { return FAlphaBlending; }
    void SetAlphaBlending(uint8_t AValue);
    TInkoryMinimapIndicatorOptions Options() const { return FOptions; }
    void SetOptions(TInkoryMinimapIndicatorOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryMinimapIndicatorOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    uint8_t FAlphaBlending = 96;
    TInkoryMinimapIndicatorOptions FOptions;
};

// A band of blended colour beside the minimap or at the left edge of scrolled text.
// The minimap and scroll shadows differ only in their default visibility.
class TInkoryShadow : public TPersistent {
    Q_OBJECT
public:
    TInkoryShadow(bool AVisible, QObject* AOwner);
    void Assign(TPersistent* ASource) override; // all but Width

    uint8_t AlphaBlending() const { return FAlphaBlending; }
    void SetAlphaBlending(uint8_t AValue);
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    uint8_t FAlphaBlending = 96;
    TColor FColor = clBlack;
    bool FVisible;
    int FWidth = 8;
};

class TInkoryMinimapShadow : public TInkoryShadow {
    Q_OBJECT
public:
    explicit TInkoryMinimapShadow(QObject* AOwner = nullptr)
        : TInkoryShadow(false, AOwner)
    {
    }
};

class TInkoryMinimap : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryMinimap(QObject* AOwner = nullptr);
    ~TInkoryMinimap() override;
    void Assign(TPersistent* ASource) override; // all but Indicator
    void ChangeScale(int AMultiplier, int ADivider); // Width by MulDiv

    TInkoryMinimapAlign Align() const { return FAlign; }
    void SetAlign(TInkoryMinimapAlign AValue);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor AValue) { FCursor = AValue; }
    TInkoryMinimapIndicator* Indicator() const { return FIndicator.get(); }
    TInkoryMinimapOptions Options() const { return FOptions; }
    void SetOptions(TInkoryMinimapOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryMinimapOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    TInkoryMinimapShadow* Shadow() const { return FShadow.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue); // negative becomes 0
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

    TInkoryMinimapAlign FAlign = maRight;
    TCursor FCursor = Qt::ArrowCursor;
    std::unique_ptr<TInkoryMinimapIndicator> FIndicator;
    TNotifyEvent FOnChange;
    TInkoryMinimapOptions FOptions { moMinimapDragsScrollBar };
    std::unique_ptr<TInkoryMinimapShadow> FShadow;
    bool FVisible = false;
    int FWidth = 140;
};
