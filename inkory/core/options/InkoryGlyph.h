#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <QImage>

class QPainter;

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

    // The user bitmap (empty by default). SetBitmap copies without notification.
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& AValue);
    const QImage* InternalGlyph() const { return FInternalGlyph.isNull() ? nullptr : &FInternalGlyph; }
    TColor InternalMaskColor() const { return FInternalMaskColor; }

    int Left() const { return FLeft; }
    void SetLeft(int AValue);
    TColor MaskColor() const { return FMaskColor; }
    void SetMaskColor(TColor AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    int Width() const; // of the user bitmap when set, else of the built-in one, else 0
    int Height() const;

    // Whether the owner writes this glyph with its settings: only when it differs from
    // the glyph defaults (Visible True, MaskColor clNone or Left 2 count as differing).
    bool IsStored() const { return FVisible || FMaskColor != clNone || FLeft != 2; }

    TNotifyEvent OnChange;

private:
    void DoChange();
    const QImage& MaskedImage(const QImage& ASource, TColor AMaskColor) const;

    QImage FBitmap;
    QImage FInternalGlyph; // null when there is none
    TColor FInternalMaskColor = clNone;
    int FLeft = 2;
    TColor FMaskColor = clNone;
    bool FVisible = true;

    // The last transparent copy drawn, keyed by the source image and mask colour.
    mutable QImage FMaskedCache;
    mutable qint64 FMaskedKey = -1;
    mutable TColor FMaskedColor = clNone;
};
