/*
 * Loads, scales and draws a small picture, choosing between a user bitmap and a built-in one.
 * Built-in pictures come from a process-wide cache filled on first use. Draw, Width and Height all
 * prefer the user bitmap and fall back to the built-in picture, so measuring agrees with painting.
 * Transparency is made at drawing time: MaskedImage turns pixels of the mask colour clear and
 * keeps the last result for the next paint.
 */
#include "inkory/core/options/InkoryGlyph.h"

#include "inkory/core/util/InkoryUtils.h"

#include <QHash>
#include <QPainter>

#include <cstdlib>
#include <mutex>

// Outside any namespace: the resource initialiser is declared where this is called.
static void InitInkoryOptionsResources()
{
    // The resources live in a static library: register them before the first lookup.
    static const bool done = [] {
        Q_INIT_RESOURCE(InkoryOptions);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Every control has these glyphs: each picture is read once per process and shared (a
// glyph that is rescaled or drawn masked works on its own copy).
QImage LoadBuiltIn(const QString& AName)
{
    static std::mutex lock;
    static QHash<QString, QImage> loaded;
    // Held through lookup and load, so two threads cannot read or insert the same picture at once.
    const std::lock_guard guard(lock);
    const auto found = loaded.constFind(AName);
    if (found != loaded.constEnd())
        return *found;
    InitInkoryOptionsResources();
    QImage image(QStringLiteral(":/inkory/options/") + AName, "XPM");
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_RGB32);
    // A picture that failed to load is stored as a null image too, so later glyphs of that name do
    // not try again.
    loaded.insert(AName, image);
    return image;
}

bool IsEmpty(const QImage& AImage)
{
    return AImage.isNull() || AImage.width() == 0 || AImage.height() == 0;
}

// New size of a bitmap side; never below one pixel, so a glyph never vanishes.
int ScaledSide(int AValue, int AMultiplier, int ADivider)
{
    return std::max(1, ScaleWhole(AValue, AMultiplier, ADivider));
}

void Rescale(QImage& AImage, int AMultiplier, int ADivider)
{
    // Each side is rounded separately; when neither changes, the bitmap is not resampled.
    const int width = ScaledSide(AImage.width(), AMultiplier, ADivider);
    const int height = ScaledSide(AImage.height(), AMultiplier, ADivider);
    if (width != AImage.width() || height != AImage.height())
        ResizeBitmap(AImage, width, height);
}

} // namespace

TInkoryGlyph::TInkoryGlyph(const QString& AName, TColor AMaskColor, QObject* AOwner)
    : TPersistent(AOwner)
{
    if (!AName.isEmpty()) {
        FInternalGlyph = LoadBuiltIn(AName);
        FInternalMaskColor = AMaskColor;
    }
}

void TInkoryGlyph::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryGlyph*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    // A glyph without a built-in picture does not take one over.
    if (!FInternalGlyph.isNull() && !source->FInternalGlyph.isNull())
        FInternalGlyph = source->FInternalGlyph;
    // The built-in picture is not in INKORY_GLYPH_FIELDS, which is why it is handled separately
    // above.
    CopyFields(*source);
    DoChange();
}

void TInkoryGlyph::ChangeScale(int AMultiplier, int ADivider)
{
    // Rejects a zero divider as well as factors that would give no usable size.
    if (AMultiplier <= 0 || ADivider <= 0)
        return;
    if (!FInternalGlyph.isNull())
        Rescale(FInternalGlyph, AMultiplier, ADivider);
    if (!IsEmpty(FBitmap))
        Rescale(FBitmap, AMultiplier, ADivider);
}

const QImage& TInkoryGlyph::MaskedImage(const QImage& ASource, TColor AMaskColor) const
{
    if (AMaskColor == clNone)
        return ASource;
    // QImage gives changed contents a new cacheKey, so a replaced or rescaled bitmap misses the
    // cache without an explicit reset.
    if (FMaskedKey == ASource.cacheKey() && FMaskedColor == AMaskColor)
        return FMaskedCache;
    // RGB_MASK drops the alpha byte on both sides of the comparison: an opaque pixel 0xFFFF00FF
    // matches the mask 0x00FF00FF and becomes 0, fully transparent.
    const QRgb mask = TColorToQColor(AMaskColor).rgb() & RGB_MASK;
    QImage image = ASource.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) == mask)
                line[x] = 0;
    }
    FMaskedCache = image;
    FMaskedKey = ASource.cacheKey();
    FMaskedColor = AMaskColor;
    // The reference points into the cache, so a later call with another image or colour overwrites
    // what it refers to.
    return FMaskedCache;
}

void TInkoryGlyph::Draw(QPainter* ACanvas, int X, int Y, int ALineHeight) const
{
    const QImage* source = &FBitmap;
    // Picture and mask colour are chosen as a pair; the user's MaskColor does not apply to the
    // built-in picture.
    TColor mask = FMaskColor;
    if (IsEmpty(FBitmap)) {
        if (FInternalGlyph.isNull())
            return;
        source = &FInternalGlyph;
        mask = FInternalMaskColor;
    }
    // Centres a picture in a taller line: height 11 in a line of 16 gives 5 / 2, so it moves down
    // 2 pixels.
    if (ALineHeight != 0)
        Y += std::abs(source->height() - ALineHeight) / 2;
    ACanvas->drawImage(X, Y, MaskedImage(*source, mask));
}

void TInkoryGlyph::SetBitmap(const QImage& AValue)
{
    // A null image removes the user bitmap, which brings the built-in picture back. RGB32 carries
    // no alpha, so transparency comes from the mask colour alone.
    FBitmap = AValue.isNull() ? QImage() : AValue.convertToFormat(QImage::Format_RGB32);
}

int TInkoryGlyph::Width() const
{
    if (!IsEmpty(FBitmap))
        return FBitmap.width();
    return FInternalGlyph.isNull() ? 0 : FInternalGlyph.width();
}

int TInkoryGlyph::Height() const
{
    if (!IsEmpty(FBitmap))
        return FBitmap.height();
    return FInternalGlyph.isNull() ? 0 : FInternalGlyph.height();
}

void TInkoryGlyph::DoChange()
{
    if (OnChange)
        OnChange(this);
}
