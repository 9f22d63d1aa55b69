/*
 * Tests how printer metrics and margin settings in millimetres become pixel positions on a page.
 * TInkoryPrinterInfo supplies the sheet, TInkoryPrintMargins holds the lengths, and InitPage
 * combines both for one page number; the pixel values are read after that call and hold until the
 * next. The expected numbers belong to the fallback sheet, so geometry tests skip themselves where
 * a printer is installed. The last test saves the settings to a stream and reads them back.
 */
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrintStream.h"
#include "inkory/addons/printing/InkoryPrinterInfo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The geometry tests need the fallback sheet, which is used when the system lists no
// printer (as on build machines).
#define REQUIRE_FALLBACK_SHEET()                                                                                       \
    if (TInkoryPrinterInfo::PrinterInstalled())                                                                        \
    GTEST_SKIP() << "a printer is installed: the fallback sheet is not in use"

TEST(InkoryPrinterInfo, FallbackSheetIsA4At300PixelsPerInch)
{
    // Has to come first in the test: GTEST_SKIP returns from the function it is expanded in.
    REQUIRE_FALLBACK_SHEET();
    TInkoryPrinterInfo info;
    EXPECT_FALSE(info.FromPrinter());
    EXPECT_EQ(info.PhysicalWidth(), 2481);
    EXPECT_EQ(info.PhysicalHeight(), 3507);
    EXPECT_EQ(info.PrintableWidth(), 2358);
    EXPECT_EQ(info.PrintableHeight(), 3407);
    // Margins and printable area must fill the sheet without a gap: 2481 - 2358 leaves 123 pixels
    // for left and right together, 3507 - 3407 leaves 100 for top and bottom.
    EXPECT_EQ(info.LeftMargin() + info.PrintableWidth() + info.RightMargin(), info.PhysicalWidth());
    EXPECT_EQ(info.TopMargin() + info.PrintableHeight() + info.BottomMargin(), info.PhysicalHeight());
    // [20 x 300 / 25.4 - 65]
    EXPECT_EQ(info.PixFromLeft(20), 171);
}

TEST(InkoryPrinterInfo, RoundsHalvesToEven)
{
    const struct {
        double Value;
        // A half goes to the even neighbour, so 2.5 becomes 2 where std::round would give 3.
        // Values just beside the half round as usual.
        int Expected;
    } cases[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { 2.4999, 2 }, { 2.5001, 3 }, { -0.5, 0 }, { -1.5, -2 } };
    for (const auto& c : cases)
        EXPECT_EQ(InkoryRoundHalfEven(c.Value), c.Expected) << c.Value;
}

TEST(InkoryPrintMargins, PublishedLengthsFollowTheUnitSystemWhileMillimetresStay)
{
    TInkoryPrintMargins margins;
    // A setter reads its number in the unit that is current, so the unit has to be set first: 2 in
    // centimetres is 20 once the unit is millimetres.
    margins.SetUnitSystem(usCm);
    margins.SetLeft(2);
    EXPECT_DOUBLE_EQ(margins.Left(), 2);
    margins.SetUnitSystem(usMM);
    EXPECT_DOUBLE_EQ(margins.Left(), 20);
    const struct {
        TInkoryUnitSystem Unit;
        double Expected;
    } cases[] = { { usMM, 20 }, { usCm, 2 }, { usInch, 20 / 25.4 }, { muThousandthsOfInches, 20 * 1000 / 25.4 } };
    // Switching units back and forth must not alter the stored length; 20 mm read as about 0.787
    // inches and 787.4 thousandths.
    for (const auto& c : cases) {
        margins.SetUnitSystem(c.Unit);
        EXPECT_NEAR(margins.Left(), c.Expected, 1e-9) << int(c.Unit);
    }
    margins.SetUnitSystem(usInch);
    margins.SetRight(1);
    margins.SetUnitSystem(usMM);
    EXPECT_NEAR(margins.Right(), 25.4, 1e-9);
}

TEST(InkoryPrintMargins, MirroredEvenPagesSwapLeftAndRight)
{
    REQUIRE_FALLBACK_SHEET();
    TInkoryPrinterInfo info;
    TInkoryPrintMargins margins;
    margins.SetMirrorMargins(true);
    margins.SetLeft(20);
    margins.SetRight(15);
    // The extra margin is added on one side: 20 + 5 = 25 mm on the left of odd pages. On even
    // pages it moves to the right together with the 20 mm, leaving 15 mm on the left.
    margins.SetMargin(5);
    // Distances from the paper's edges, back in millimetres.
    const auto fromLeft = [&] { return (margins.PixelLeft() + info.LeftMargin()) / info.XPixPermm(); };
    const auto fromRight
        = [&] { return (info.PrintableWidth() - margins.PixelRight() + info.RightMargin()) / info.XPixPermm(); };
    margins.InitPage(nullptr, 1, &info, false, false, 0);
    EXPECT_NEAR(fromLeft(), 25, 0.1);
    EXPECT_NEAR(fromRight(), 15, 0.1);
    margins.InitPage(nullptr, 2, &info, false, false, 0);
    EXPECT_NEAR(fromLeft(), 15, 0.1);
    EXPECT_NEAR(fromRight(), 25, 0.1);
    // Going back to an odd page must give the first result again: the swap is worked out per page
    // and does not change the stored margins.
    margins.InitPage(nullptr, 3, &info, false, false, 0);
    EXPECT_NEAR(fromLeft(), 25, 0.1);

    margins.SetMirrorMargins(false);
    // Without mirroring, the extra margin stays on the left on an even page too.
    margins.InitPage(nullptr, 2, &info, false, false, 0);
    EXPECT_NEAR(fromLeft(), 25, 0.1);
}

TEST(InkoryPrintMargins, HeaderLineLiesAboveTheTextAreaAndIndentsComeFromTheEdges)
{
    REQUIRE_FALLBACK_SHEET();
    TInkoryPrinterInfo info;
    TInkoryPrintMargins margins;
    margins.InitPage(nullptr, 1, &info, false, false, 0);
    // 3 mm, give or take the rounding of each edge to whole pixels.
    EXPECT_NEAR(margins.PixelTop() - margins.PixelHeader(), 3 * info.YPixPermm(), 1);
    EXPECT_NEAR(margins.PixelFooter() - margins.PixelBottom(), 3 * info.YPixPermm(), 1);
    // The text indents are 2 mm inside the left and right edges, and the internal margin is half a
    // millimetre. They are compared exactly, so they must be rounded from the full product, half
    // to even.
    EXPECT_EQ(margins.PixelLeftTextIndent() - margins.PixelLeft(), InkoryRoundHalfEven(info.XPixPermm() * 2.0));
    EXPECT_EQ(margins.PixelRight() - margins.PixelRightTextIndent(), InkoryRoundHalfEven(info.XPixPermm() * 2.0));
    EXPECT_EQ(margins.PixelInternalMargin(), InkoryRoundHalfEven(info.YPixPermm() * 0.5));
}

TEST(InkoryPrintMargins, LineNumbersInsideTheTextAreaKeepRoomForTheHighestNumber)
{
    REQUIRE_FALLBACK_SHEET();
    TInkoryPrinterInfo info;
    TInkoryPrintMargins margins;
    // The one-pixel image is there to give the painter a device for measuring text; nothing is
    // drawn on it. A font size in pixels keeps the widths independent of the image's resolution.
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(40);
    canvas.setFont(font);
    margins.InitPage(&canvas, 1, &info, false, false, 10);
    const int plain = margins.PixelLeft();
    margins.InitPage(&canvas, 1, &info, true, true, 10);
    EXPECT_EQ(margins.PixelLeft(), plain) << "numbers in the margin take no room";
    // Numbers inside the text area push its left edge to the right. The highest line number is 10,
    // so the room must hold "10: " but stay narrower than "100: ", which would mean a digit too
    // many.
    margins.InitPage(&canvas, 1, &info, true, false, 10);
    const int room = margins.PixelLeft() - plain;
    const QFontMetricsF metrics(font, &image);
    EXPECT_GE(room, metrics.horizontalAdvance(QStringLiteral("10: ")));
    EXPECT_LT(room, metrics.horizontalAdvance(QStringLiteral("100: ")));
}

TEST(InkoryPrintMargins, RecordRoundTripsAndARecordCutShortChangesNothing)
{
    TInkoryPrintMargins margins;
    margins.SetUnitSystem(usInch);
    margins.SetLeft(1);
    margins.SetMirrorMargins(true);
    margins.SetMargin(0.25);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    margins.SaveToStream(&buffer);
    ASSERT_EQ(buffer.size(), 82);

    TInkoryPrintMargins copy;
    // Saving leaves the buffer at its end, so it is rewound before loading.
    buffer.seek(0);
    copy.LoadFromStream(&buffer);
    EXPECT_EQ(copy.UnitSystem(), usInch);
    EXPECT_DOUBLE_EQ(copy.Left(), 1);
    EXPECT_DOUBLE_EQ(copy.Margin(), 0.25);
    EXPECT_TRUE(copy.MirrorMargins());

    QBuffer shortRecord;
    // 50 of the 82 bytes: enough to read some fields before the data runs out. The defaults, 20
    // and millimetres, must survive, so no field may be assigned before the record has been read
    // in full.
    shortRecord.setData(buffer.data().left(50));
    shortRecord.open(QIODevice::ReadOnly);
    TInkoryPrintMargins untouched;
    EXPECT_THROW(untouched.LoadFromStream(&shortRecord), EInkoryPrintStreamException);
    EXPECT_DOUBLE_EQ(untouched.Left(), 20);
    EXPECT_EQ(untouched.UnitSystem(), usMM);
}

} // namespace
