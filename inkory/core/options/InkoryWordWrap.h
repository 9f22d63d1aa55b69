#pragma once

#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <QImage>

// clang-format off
#define INKORY_WORD_WRAP_FIELDS(X) \
    X(Notify, Copied, bool, Active, false) \
    X(Notify, Copied, TInkoryWordWrapWidth, Width, wwwPage) \
    X(Owned, Copied, TInkoryGlyph, Indicator)
// clang-format on

class TInkoryWordWrap : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryWordWrap(QObject* AOwner = nullptr);
    ~TInkoryWordWrap() override;
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_WORD_WRAP_FIELDS)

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

    QImage FBitmap;
    TNotifyEvent FOnChange;
    INKORY_OPTION_FIELDS(TInkoryWordWrap, INKORY_WORD_WRAP_FIELDS)
};
