/*
 * Tests a glyph that draws either a built-in bitmap, found by name, or a bitmap set by the user,
 * which takes precedence. Drawing is checked on a small white canvas, where a pixel that stays
 * white was masked out. Canvas and Bitmap supply images with known pixels, so position and
 * transparency can be read from single points. The remaining tests cover whole-number scaling,
 * notifications, copying and the storage rule.
 */
#include "inkory/core/options/InkoryGlyph.h"

#include "OptionTestSupport.h"
#include "platform/runtime/Exception.h"

#include <QPainter>

namespace {

// RGB32 has no alpha channel, so masked pixels show up as untouched white and whole images can be
// compared.
QImage Canvas(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A bitmap of AHeight rows, magenta except one black pixel at (0, 0).
QImage Bitmap(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    image.setPixel(0, 0, qRgb(0, 0, 0));
    return image;
}

} // namespace

TEST(TInkoryGlyphTest, BuiltInBitmapsHaveTheirSizesAndMagentaAsMask)
{
    struct Case {
        const char* Name;
        int Size;
    };
    for (const Case& c :
        { Case { "INKORYACTIVELINE", 16 }, Case { "INKORYMOUSEMOVESCROLL", 22 }, Case { "INKORYSYNCEDIT", 16 } }) {
        // The second argument is the mask colour for the built-in bitmap and is separate from
        // MaskColor, which belongs to the user bitmap.
        TInkoryGlyph glyph(QString::fromLatin1(c.Name), TColor(0xFF00FF));
        ASSERT_NE(glyph.InternalGlyph(), nullptr) << c.Name;
        EXPECT_EQ(glyph.Width(), c.Size) << c.Name;
        EXPECT_EQ(glyph.Height(), c.Size) << c.Name;
        EXPECT_EQ(glyph.InternalMaskColor(), TColor(0xFF00FF));
        // The corner is background: magenta, so it is drawn transparent.
        EXPECT_EQ(glyph.InternalGlyph()->pixel(0, 0) & RGB_MASK, qRgb(255, 0, 255) & RGB_MASK) << c.Name;
        QImage canvas = Canvas(c.Size, c.Size);
        QPainter painter(&canvas);
        glyph.Draw(&painter, 0, 0, 0);
        // The painter must be finished before the canvas is read, here and in the tests below.
        painter.end();
        EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255)) << c.Name;
        EXPECT_NE(canvas, Canvas(c.Size, c.Size)) << c.Name << " draws something";
    }
    ExpectSettings({ { "Left", TInkoryGlyph().Left(), 2 }, { "MaskColor", TInkoryGlyph().MaskColor(), clNone },
        { "Visible", TInkoryGlyph().Visible(), 1 } });
}

TEST(TInkoryGlyphTest, WithoutAnyBitmapItDrawsNothingAndHasNoSize)
{
    TInkoryGlyph glyph(QString(), TColor(0xFF00FF));
    EXPECT_EQ(glyph.InternalGlyph(), nullptr);
    // The mask was passed to the constructor but is dropped because there is no bitmap it could
    // apply to.
    EXPECT_EQ(glyph.InternalMaskColor(), clNone); // no resource: no built-in mask either
    EXPECT_EQ(glyph.Width(), 0);
    EXPECT_EQ(glyph.Height(), 0);
    QImage canvas = Canvas(8, 8);
    QPainter painter(&canvas);
    glyph.Draw(&painter, 0, 0, 16);
    painter.end();
    EXPECT_EQ(canvas, Canvas(8, 8));
}

// The offset is half the difference between the two heights, taken without its sign: 20 against 16
// gives 2, and so does 12 against 16. A line height of 0 turns centring off, otherwise the 10
// pixel bitmap would start 5 lower.
TEST(TInkoryGlyphTest, DrawCentresVerticallyAndNeverMovesUp)
{
    struct Case {
        int BitmapHeight, LineHeight, ExpectedY;
    };
    for (const Case& c : { Case { 20, 16, 2 }, Case { 12, 16, 2 }, Case { 16, 16, 0 }, Case { 10, 0, 0 } }) {
        TInkoryGlyph glyph;
        glyph.SetBitmap(Bitmap(4, c.BitmapHeight));
        glyph.SetMaskColor(TColor(0xFF00FF));
        QImage canvas = Canvas(8, 40);
        QPainter painter(&canvas);
        glyph.Draw(&painter, 3, 5, c.LineHeight);
        painter.end();
        // The only black pixel is the top left corner of the bitmap, so finding it proves where
        // drawing started. It is drawn at x 3 and y 5 plus the offset.
        EXPECT_EQ(canvas.pixel(3, 5 + c.ExpectedY), qRgb(0, 0, 0)) << c.BitmapHeight << "/" << c.LineHeight;
        EXPECT_EQ(canvas.pixel(4, 5 + c.ExpectedY), qRgb(255, 255, 255)); // magenta is transparent
    }
    // The user bitmap wins over the built-in one; clNone as mask draws every pixel.
    TInkoryGlyph glyph(QStringLiteral("INKORYSYNCEDIT"), TColor(0xFF00FF));
    glyph.SetBitmap(Bitmap(4, 4));
    EXPECT_EQ(glyph.Width(), 4);
    QImage canvas = Canvas(8, 8);
    QPainter painter(&canvas);
    glyph.Draw(&painter, 0, 0, 0);
    painter.end();
    // Magenta is visible here although it is the built-in mask, because a user bitmap follows only
    // MaskColor, which is still clNone.
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(255, 0, 255));
}

TEST(TInkoryGlyphTest, ChangeScaleUsesTheWholeNumberFactorAndNeverReachesZero)
{
    struct Case {
        int Multiplier, Divider, ExpectedBuiltIn, ExpectedUser;
    };
    // 144/96 counts as a factor of 1, and 192/96 as 2. Downwards the size is divided: 192/96
    // halves 16 to 8, while a divisor of 40 would leave less than one pixel and is held at 1.
    const Case cases[] = {
        { 144, 96, 16, 5 }, // 150 %: unchanged
        { 192, 96, 32, 10 }, // 200 %: doubled
        { 96, 192, 8, 3 }, // back down: halved (5 / 2 rounds to 3)
        { 96, 96 * 40, 1, 1 }, // far down: at least one pixel
    };
    for (const auto& c : cases) {
        TInkoryGlyph glyph(QStringLiteral("INKORYACTIVELINE"), TColor(0xFF00FF));
        SenderLog log;
        glyph.OnChange = log.Handler();
        glyph.ChangeScale(c.Multiplier, c.Divider);
        EXPECT_EQ(glyph.InternalGlyph()->width(), c.ExpectedBuiltIn) << c.Multiplier << "/" << c.Divider;
        EXPECT_EQ(glyph.InternalGlyph()->height(), c.ExpectedBuiltIn);
        // Set after the first scaling, so the user bitmap starts at 5 pixels and is scaled once.
        // The built-in size was checked before this point.
        glyph.SetBitmap(Bitmap(5, 5));
        glyph.ChangeScale(c.Multiplier, c.Divider);
        EXPECT_EQ(glyph.Bitmap().width(), c.ExpectedUser) << c.Multiplier << "/" << c.Divider;
        EXPECT_TRUE(log.Senders.empty()); // rescaling does not notify
    }
}

TEST(TInkoryGlyphTest, WritersAndAssignNotify)
{
    TInkoryGlyph glyph;
    SenderLog log;
    glyph.OnChange = log.Handler();
    // Writes the three default values, 2, visible and clNone, which must not be reported.
    glyph.SetLeft(2); // unchanged
    glyph.SetVisible(true);
    glyph.SetMaskColor(clNone);
    glyph.SetBitmap(Bitmap(3, 3)); // copies without notification
    EXPECT_TRUE(log.Senders.empty());
    glyph.SetLeft(4);
    glyph.SetMaskColor(clRed);
    glyph.SetVisible(false);
    EXPECT_EQ(log.Senders.size(), 3u);

    TInkoryGlyph target(QStringLiteral("INKORYACTIVELINE"), TColor(0xFF00FF));
    SenderLog targetLog;
    target.OnChange = targetLog.Handler();
    target.Assign(&glyph);
    // Assign changes position, mask, visibility and bitmap but reports only once, with the target
    // as sender.
    EXPECT_EQ(targetLog.Senders, std::vector<QObject*> { &target });
    EXPECT_EQ(target.Left(), 4);
    EXPECT_EQ(target.MaskColor(), clRed);
    EXPECT_FALSE(target.Visible());
    // The copied user bitmap is 3 pixels wide and decides the width, although the target still has
    // its 16 pixel built-in one.
    EXPECT_EQ(target.Width(), 3);
    // The source has no built-in bitmap: the target keeps its own, but takes the mask colour.
    ASSERT_NE(target.InternalGlyph(), nullptr);
    EXPECT_EQ(target.InternalMaskColor(), clNone);

    TPersistent other;
    EXPECT_THROW(target.Assign(&other), EConvertError);
}

TEST(TInkoryGlyphTest, StoredOnlyWhenDifferentFromTheGlyphDefaults)
{
    TInkoryGlyph glyph;
    // Visible differs from its default here, yet it does not count for storage on its own.
    // Position and mask colour do.
    glyph.SetVisible(false);
    EXPECT_FALSE(glyph.IsStored());
    glyph.SetLeft(3);
    EXPECT_TRUE(glyph.IsStored());
    // Puts the position back to its default so that the next check depends on the mask colour
    // alone.
    glyph.SetLeft(2);
    glyph.SetMaskColor(clRed);
    EXPECT_TRUE(glyph.IsStored());
}
