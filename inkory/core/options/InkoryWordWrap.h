#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <QImage>

#include <memory>

class TInkoryGlyph;

class TInkoryWordWrap : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryWordWrap(QObject* AOwner = nullptr);
    ~TInkoryWordWrap() override;
    void Assign(TPersistent* ASource) override;

    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    TInkoryGlyph* Indicator() const { return FIndicator.get(); }
    void SetIndicator(TInkoryGlyph* AValue);
    TInkoryWordWrapWidth Width() const { return FWidth; }
    void SetWidth(TInkoryWordWrapWidth AValue);

    // Draws the 15 x 14 indicator picture in the theme's colours and makes it the
    // indicator's bitmap (magenta is transparent). Does nothing while a picture exists.
    void CreateIndicatorBitmap(TColor AArrowColor, TColor ALineColor);
    // Drops the picture so that the next paint draws it again in the current colours.
    void FreeIndicatorBitmap() { FBitmap = QImage(); }
    const QImage& IndicatorBitmap() const { return FBitmap; } // null until drawn

    // Also handed to the indicator glyph.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    bool FActive = false;
    QImage FBitmap;
    std::unique_ptr<TInkoryGlyph> FIndicator;
    TNotifyEvent FOnChange;
    TInkoryWordWrapWidth FWidth = wwwPage;
};
