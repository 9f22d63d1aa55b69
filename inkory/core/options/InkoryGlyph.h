#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <QImage>

class QPainter;

// clang-format off
#define INKORY_GLYPH_FIELDS(X) \
    X(ReadOnly, Copied, TColor, InternalMaskColor, clNone) \
    X(Notify, Copied, bool, Visible, true) \
    X(Custom, Copied, QImage, Bitmap) \
    X(Notify, Copied, TColor, MaskColor, clNone) \
    X(Notify, Copied, int, Left, 2)
// clang-format on

// A small picture drawn by the control (active-line, scroll, sync-edit, word-wrap and
// fold-hint indicators): a user bitmap when one is set, otherwise the built-in one.
// Pixels of the mask colour are transparent; clNone as mask colour draws every pixel.
class TInkoryGlyph : public TPersistent {
    Q_OBJECT
public:
    // AName names a built-in bitmap ("INKORYACTIVELINE", "INKORYMOUSEMOVESCROLL",
    // "INKORYSYNCEDIT"); empty for none, in which case the built-in mask colour is clNone.
    explicit TInkoryGlyph(const QString& AName = QString(), TColor AMaskColor = clNone, QObject* AOwner = nullptr);

    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider); // bitmaps by the whole-number factor
    // Draws at (X, Y), moved down by |height - ALineHeight| div 2 when ALineHeight is not 0.
    void Draw(QPainter* ACanvas, int X, int Y, int ALineHeight) const;

    // Bitmap: the user bitmap (empty by default); SetBitmap copies without notification.
    INKORY_OPTION_ACCESSORS(INKORY_GLYPH_FIELDS)
    const QImage* InternalGlyph() const { return FInternalGlyph.isNull() ? nullptr : &FInternalGlyph; }

    int Width() const; // of the user bitmap when set, else of the built-in one, else 0
    int Height() const;

    // Whether the owner writes this glyph with its settings: only when it differs from
    // the glyph defaults (Visible True, MaskColor clNone or Left 2 count as differing).
    bool IsStored() const { return FVisible || FMaskColor != clNone || FLeft != 2; }

    TNotifyEvent OnChange;

private:
    void DoChange();
    const QImage& MaskedImage(const QImage& ASource, TColor AMaskColor) const;

    QImage FInternalGlyph; // null when there is none
    INKORY_OPTION_FIELDS(TInkoryGlyph, INKORY_GLYPH_FIELDS)

    // The last transparent copy drawn, keyed by the source image and mask colour.
    mutable QImage FMaskedCache;
    mutable qint64 FMaskedKey = -1;
    mutable TColor FMaskedColor = clNone;
};
