/*
 * Tests the word wrap settings and the indicator picture they can draw. The settings part shows
 * that the indicator reports through the handler set on the outer object, with itself as sender.
 * The picture part compares chosen pixels, then shows the picture's life cycle: it is absent until
 * created, kept while it exists, and drawn again after being freed.
 */
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/options/InkoryGlyph.h"

#include "OptionTestSupport.h"

TEST(TInkoryWordWrapTest, DefaultsWritersAndAssign)
{
    TInkoryWordWrap wrap;
    ExpectSettings({
        { "Active", wrap.Active(), 0 },
        { "Width", wrap.Width(), wwwPage },
        { "Indicator.Visible", wrap.Indicator()->Visible(), 1 },
        { "Indicator.Width", wrap.Indicator()->Width(), 0 },
        { "Indicator.MaskColor", wrap.Indicator()->MaskColor(), clNone },
        { "IndicatorBitmap drawn", !wrap.IndicatorBitmap().isNull(), 0 },
    });
    SenderLog log;
    wrap.SetOnChange(log.Handler());
    wrap.SetActive(true);
    wrap.SetWidth(wwwRightMargin);
    wrap.Indicator()->SetLeft(5);
    EXPECT_EQ(log.Senders, (std::vector<QObject*> { &wrap, &wrap, wrap.Indicator() }));

    TInkoryWordWrap target;
    target.Assign(&wrap);
    ExpectSettings({ { "Active", target.Active(), 1 }, { "Width", target.Width(), wwwRightMargin },
        { "Indicator.Left", target.Indicator()->Left(), 5 } });
}

TEST(TInkoryWordWrapTest, IndicatorPictureIsDrawnOnceWithEndPointsLeftOut)
{
    TInkoryWordWrap wrap;
    SenderLog log;
    wrap.SetOnChange(log.Handler());
    wrap.CreateIndicatorBitmap(clBlue, clRed);
    const QImage& picture = wrap.IndicatorBitmap();
    ASSERT_EQ(picture.size(), QSize(15, 14));
    // The first colour passed draws the arrow, the second the text lines; pixels that are not
    // drawn keep the mask colour.
    const QRgb arrow = qRgb(0, 0, 255), lines = qRgb(255, 0, 0), mask = qRgb(255, 0, 255);
    struct Pixel {
        int X, Y;
        QRgb Color;
    };
    // The table pairs the last pixel of a stroke with the one after it, so a line drawn one pixel
    // too long or too short fails. For the stroke running left along row 9, x = 8 is the last
    // drawn pixel and x = 7 is its omitted end point.
    const Pixel pixels[] = {
        { 6, 4, arrow },
        { 12, 4, arrow },
        { 13, 4, mask }, // (6,4)-(13,4) leaves (13,4) out
        { 13, 5, arrow },
        { 13, 8, arrow },
        { 13, 9, mask }, //
        { 12, 9, arrow },
        { 8, 9, arrow },
        { 7, 9, mask }, // drawn right to left
        { 10, 11, arrow },
        { 10, 12, mask },
        { 9, 10, arrow },
        { 9, 11, mask }, //
        { 2, 6, lines },
        { 6, 6, lines },
        { 7, 6, mask },
        { 4, 8, lines },
        { 5, 10, mask },
        { 6, 12, lines },
        { 0, 0, mask },
        { 14, 13, mask },
    };
    // RGB_MASK removes the alpha byte, so the comparison depends on the colour alone.
    for (const auto& p : pixels)
        EXPECT_EQ(picture.pixel(p.X, p.Y) & RGB_MASK, p.Color & RGB_MASK) << p.X << "," << p.Y;
    EXPECT_EQ(wrap.Indicator()->MaskColor(), TColor(0xFF00FF));
    EXPECT_EQ(wrap.Indicator()->Width(), 15);
    // The indicator's width also went from 0 to 15, but the log holds a single entry.
    EXPECT_EQ(log.Senders, std::vector<QObject*> { wrap.Indicator() }); // the mask colour changed

    wrap.CreateIndicatorBitmap(clGreen, clGreen); // a picture exists: unchanged
    EXPECT_EQ(wrap.IndicatorBitmap().pixel(6, 4) & RGB_MASK, arrow & RGB_MASK);
    // Without this call the next one would leave the blue arrow in place, as the call above did.
    wrap.FreeIndicatorBitmap();
    wrap.CreateIndicatorBitmap(clGreen, clGreen); // drawn again in the new colours
    EXPECT_EQ(wrap.IndicatorBitmap().pixel(6, 4) & RGB_MASK, qRgb(0, 128, 0) & RGB_MASK);
    // The indicator holds the picture too and must show the redrawn one, not the freed one.
    EXPECT_EQ(wrap.Indicator()->Bitmap().pixel(6, 4) & RGB_MASK, qRgb(0, 128, 0) & RGB_MASK);
}
