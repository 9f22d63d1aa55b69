/*
 * Checks image strips that are loaded from the built-in resource or an image list, scaled to a
 * pixel density and drawn into a text line. Drawings go onto a white canvas and are compared with
 * pixels cut straight from the resource, where the key colour counts as unpainted.
 */
#include "inkory/addons/images/InkoryInternalImage.h"
#include "platform/runtime/ImageList.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QString CBookmarks = QStringLiteral("INKORYBOOKMARKIMAGES");
const QRgb CWhite = qRgb(255, 255, 255);

QImage Canvas(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(CWhite);
    return image;
}

// The pixels of image ANumber of the strip as the resource holds it.
QImage Original(int ANumber)
{
    // Images lie side by side, 14 pixels wide: number 10 starts at x = 140.
    return QImage(InkoryImagesModule + "/" + CBookmarks)
        .convertToFormat(QImage::Format_RGB32)
        .copy(ANumber * 14, 0, 14, 14);
}

QRgb Expected(const QImage& AOriginal, int X, int Y)
{
    // The mask drops the alpha byte, so only the colour decides whether a pixel is the fuchsia key
    // and leaves the canvas white.
    const QRgb pixel = AOriginal.pixel(X, Y);
    return (pixel & 0xFFFFFF) == 0xFF00FF ? CWhite : pixel;
}

} // namespace

TEST(InkoryInternalImageTest, BuiltInStripIsSharedAndCounted)
{
    {
        // The inner scopes end the images' lifetimes, so the count can be followed from 1 to 2,
        // back to 1 and finally to 0.
        TInkoryInternalImage first(InkoryImagesModule, CBookmarks, 14, 96);
        EXPECT_EQ(first.Width(), 14);
        EXPECT_EQ(first.Height(), 14);
        EXPECT_EQ(TInkoryInternalImage::UsageCount(CBookmarks), 1);
        {
            // The name differs only in case and must still find the same shared strip.
            TInkoryInternalImage second(InkoryImagesModule, QStringLiteral("InkoryBookmarkImages"), 14, 96);
            EXPECT_EQ(TInkoryInternalImage::UsageCount(CBookmarks), 2);
            EXPECT_EQ(second.Width(), 14);
        }
        EXPECT_EQ(TInkoryInternalImage::UsageCount(CBookmarks), 1);
        QImage canvas = Canvas(14, 14);
        QPainter painter(&canvas);
        first.Draw(&painter, 3, 0, 0, 14, clFuchsia);
    }
    EXPECT_EQ(TInkoryInternalImage::UsageCount(CBookmarks), 0);
}

TEST(InkoryInternalImageTest, ScaledToThePixelDensity)
{
    // 14 pixels at 96 dots per inch become 14 * 144 / 96 = 21.
    TInkoryInternalImage image(InkoryImagesModule, CBookmarks, 14, 144);
    EXPECT_EQ(image.Width(), 21);
    EXPECT_EQ(image.Height(), 21);
    EXPECT_EQ(image.GetBitmap(0, clWhite).size(), QSize(21, 21));
}

TEST(InkoryInternalImageTest, DrawCutsOrCentresInTheLine)
{
    TInkoryInternalImage image(InkoryImagesModule, CBookmarks, 14, 96);
    const QImage original = Original(10);
    struct TCase {
        int LineHeight;
        int SourceTop; // first image row shown
        int TargetTop; // canvas row it lands on
        int Rows;
    };
    // A line of 10 is 4 short of the image's 14 rows, so 2 are cut at the top and 2 at the bottom.
    // A line of 20 has 6 to spare, so the image starts at row 3.
    for (const TCase c : { TCase { 10, 2, 0, 10 }, TCase { 20, 0, 3, 14 } }) {
        QImage canvas = Canvas(14, 20);
        {
            // The painter goes out of scope before the pixels are read, so painting has ended by
            // then.
            QPainter painter(&canvas);
            image.Draw(&painter, 10, 0, 0, c.LineHeight, clFuchsia);
        }
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 14; ++x) {
                const bool inside = y >= c.TargetTop && y < c.TargetTop + c.Rows;
                // For line height 10, canvas row 0 shows image row 2; for 20, canvas row 3 shows
                // image row 0.
                const QRgb expected = inside ? Expected(original, x, y - c.TargetTop + c.SourceTop) : CWhite;
                ASSERT_EQ(canvas.pixel(x, y), expected) << "line height " << c.LineHeight << " at " << x << "," << y;
            }
    }
}

TEST(InkoryInternalImageTest, TransparencyAndNumbersOutsideTheStrip)
{
    TInkoryInternalImage image(InkoryImagesModule, CBookmarks, 14, 96);
    QImage canvas = Canvas(14, 14);
    {
        QPainter painter(&canvas);
        // One number past the last image and one below the first.
        image.Draw(&painter, 14, 0, 0, 14, clFuchsia);
        image.Draw(&painter, -1, 0, 0, 14, clFuchsia);
    }
    EXPECT_EQ(canvas, Canvas(14, 14)) << "numbers outside the strip draw nothing";
    {
        QPainter painter(&canvas);
        image.Draw(&painter, 0, 0, 0, 14, clNone);
    }
    EXPECT_EQ(canvas.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu) << "clNone copies the key colour as it is";

    // GetBitmap fills the key-coloured parts with the given background, while image pixels keep
    // their colour.
    const QImage bitmap = image.GetBitmap(9, clYellow);
    EXPECT_EQ(bitmap.pixel(0, 0) & 0xFFFFFF, 0xFFFF00u) << "transparent parts show the background";
    EXPECT_EQ(bitmap.pixel(7, 6), Original(9).pixel(7, 6));
}

TEST(InkoryInternalImageTest, MissingResourceDrawsNothing)
{
    // A strip that cannot be found has size zero, and drawing from it leaves the canvas as it was.
    TInkoryInternalImage image(InkoryImagesModule, QStringLiteral("NOSUCHSTRIP"), 4, 96);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    QImage canvas = Canvas(8, 8);
    QPainter painter(&canvas);
    image.Draw(&painter, 0, 0, 0, 8, clFuchsia);
    painter.end();
    EXPECT_EQ(canvas, Canvas(8, 8));
}

TEST(InkoryInternalImageTest, StripFromAnImageList)
{
    // One opaque and one fully transparent image, with unequal width and height so that swapped
    // sizes would show.
    QImage red(10, 12, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage clear(10, 12, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    TCustomImageList list(10, 12);
    list.Add(red);
    list.Add(clear);
    TInkoryInternalImage image(&list, QStringLiteral("TestList"), 96);
    EXPECT_EQ(image.Count(), 2);
    EXPECT_EQ(image.Width(), 10);
    EXPECT_EQ(image.Height(), 12);
    QImage canvas = Canvas(10, 12);
    {
        QPainter painter(&canvas);
        // The transparent image is drawn first, while the canvas is still white; the red one then
        // goes onto the same canvas.
        image.Draw(&painter, 1, 0, 0, 12, clFuchsia);
    }
    EXPECT_EQ(canvas, Canvas(10, 12)) << "transparent list pixels become the key colour, then stay unpainted";
    {
        QPainter painter(&canvas);
        image.Draw(&painter, 0, 0, 0, 12, clFuchsia);
    }
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(255, 0, 0));
}
