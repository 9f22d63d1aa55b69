/*
 * Holds the word-wrap options and draws the small wrap indicator in code. CreateIndicatorBitmap
 * keeps the picture in FBitmap and hands it to the owned glyph; new colours take effect only after
 * FreeIndicatorBitmap has emptied FBitmap.
 */
#include "inkory/core/options/InkoryWordWrap.h"

namespace {

constexpr TColor IndicatorMask = 0xFF00FF;

// A line from (X1, Y1) towards (X2, Y2) with the end point left undrawn, pixel for pixel.
void DrawLine(QImage& AImage, int X1, int Y1, int X2, int Y2, QRgb AColor)
{
    // Bresenham's algorithm: dy is kept negative so that one error term serves both axes.
    const int dx = std::abs(X2 - X1), dy = -std::abs(Y2 - Y1);
    const int sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
    int error = dx + dy;
    while (X1 != X2 || Y1 != Y2) {
        if (AImage.rect().contains(X1, Y1))
            AImage.setPixel(X1, Y1, AColor);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            X1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            Y1 += sy;
        }
    }
}

} // namespace

TInkoryWordWrap::TInkoryWordWrap(QObject* AOwner)
    : TPersistent(AOwner)
    , FIndicator(std::make_unique<TInkoryGlyph>(QString(), IndicatorMask))
{
}

TInkoryWordWrap::~TInkoryWordWrap() = default;

INKORY_OPTION_ASSIGN(TInkoryWordWrap)

void TInkoryWordWrap::CreateIndicatorBitmap(TColor AArrowColor, TColor ALineColor)
{
    if (!FBitmap.isNull())
        return;
    FBitmap = QImage(15, 14, QImage::Format_RGB32);
    FBitmap.fill(TColorToQColor(IndicatorMask));
    const QRgb arrow = TColorToQColor(AArrowColor).rgb();
    // Paints x 6 to 12, as the end point is left out. The corners (13, 4) and (13, 9) stay
    // undrawn, which rounds the arrow's bend.
    DrawLine(FBitmap, 6, 4, 13, 4, arrow);
    DrawLine(FBitmap, 13, 5, 13, 9, arrow);
    DrawLine(FBitmap, 12, 9, 7, 9, arrow);
    // The row above ends at x 8, the tip; columns of 3 pixels at x 9 and 5 at x 10 complete a head
    // pointing left.
    DrawLine(FBitmap, 10, 7, 10, 12, arrow);
    DrawLine(FBitmap, 9, 8, 9, 11, arrow);
    const QRgb lines = TColorToQColor(ALineColor).rgb();
    DrawLine(FBitmap, 2, 6, 7, 6, lines);
    DrawLine(FBitmap, 2, 8, 5, 8, lines);
    DrawLine(FBitmap, 2, 10, 5, 10, lines);
    DrawLine(FBitmap, 2, 12, 7, 12, lines);
    FIndicator->SetMaskColor(IndicatorMask);
    FIndicator->SetBitmap(FBitmap);
}

INKORY_OPTION_SET_ON_CHANGE(TInkoryWordWrap, INKORY_WORD_WRAP_FIELDS)
