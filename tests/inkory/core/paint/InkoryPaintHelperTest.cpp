/*
 * Checks how paint helpers share measured fonts and how they drive a QPainter. A helper hands its
 * base font to its font stock, which takes a reference-counted record from one process-wide
 * manager; fonts with equal keys get the same record. Because that manager outlives each test, the
 * tests compare its count with the value read at their start instead of a fixed number. The
 * remaining tests cover the metrics taken from the record, the errors for a null font, and the
 * nesting of BeginDrawing and EndDrawing around a painter.
 */
#include "inkory/core/paint/InkoryPaintHelper.h"

#include <QFontInfo>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QFont Mono(int ASize = 10)
{
    return QFont(QStringLiteral("DejaVu Sans Mono"), ASize);
}

} // namespace

TEST(InkoryFontStockTest, StocksOfOneFontShareARecord)
{
    auto* manager = TInkoryFontsInfoManager::Instance();
    const int before = manager->Count();
    const QFont font = Mono();
    {
        TInkoryPaintHelper first({}, &font);
        TInkoryPaintHelper second({}, &font);
        PInkorySharedFontsInfo info = first.FontStock()->SharedFontsInfo();
        EXPECT_EQ(info, second.FontStock()->SharedFontsInfo());
        EXPECT_EQ(info->RefCount, 2);
        EXPECT_EQ(manager->Count(), before + 1);
        // Comparing addresses, not values, proves that the variant is built once and not copied
        // for each helper.
        EXPECT_EQ(&first.CurrentFont(), &second.CurrentFont()) << "one variant font, shared";
        {
            TInkoryPaintHelper third({}, &font);
            EXPECT_EQ(info->RefCount, 3);
        }
        EXPECT_EQ(info->RefCount, 2);
        EXPECT_TRUE(info->FontsData[0].Handle.has_value()) << "freeing one user keeps the others' fonts";

        // Another face makes a new record; the old one goes with its last user.
        const QFont other(QStringLiteral("DejaVu Sans"), 10);
        // Only the second helper moves: the old record drops from 2 users to 1 and stays for the
        // first, so two records are now in use.
        second.SetBaseFont(&other);
        EXPECT_EQ(info->RefCount, 1);
        EXPECT_EQ(manager->Count(), before + 2);
    }
    EXPECT_EQ(manager->Count(), before);
}

TEST(InkoryFontStockTest, ARecordLeftByItsLastUserComesBackMeasured)
{
    auto* manager = TInkoryFontsInfoManager::Instance();
    const int before = manager->Count();
    const QFont font = Mono(13);
    PInkorySharedFontsInfo info = nullptr;
    qreal width = 0;
    {
        TInkoryPaintHelper first({}, &font);
        // The pointer is kept past the helper's life on purpose: the manager holds on to the
        // unused record, and the same address must come back below.
        info = first.FontStock()->SharedFontsInfo();
        width = first.CharWidth();
    }
    EXPECT_EQ(manager->Count(), before) << "a record no one uses is not counted";

    QFont italic = font; // another font of the same key finds the record too
    italic.setItalic(true);
    TInkoryPaintHelper again({}, &italic);
    EXPECT_EQ(again.FontStock()->SharedFontsInfo(), info);
    EXPECT_EQ(info->RefCount, 1);
    EXPECT_TRUE(info->FontsData[0].Handle.has_value()) << "the variants measured before are kept";
    // The width is that of the upright variant, since the helper's extent style is empty; italic
    // only affects the font used for drawing.
    EXPECT_DOUBLE_EQ(again.CharWidth(), width);
    EXPECT_TRUE(again.CurrentFont().italic());
    EXPECT_EQ(manager->Count(), before + 1);

    // Many fonts in turn: the kept records stay few, and each font still gets its own.
    for (int size = 20; size < 40; ++size) {
        const QFont other = Mono(size);
        TInkoryPaintHelper helper({}, &other);
        EXPECT_EQ(helper.FontStock()->BaseFont().pointSize(), size);
    }
    EXPECT_EQ(manager->Count(), before + 1);
}

// The key decides who shares a record. Weight has to be part of it because a bold base font
// measures differently, while the three ignored attributes may differ between users of one record.
TEST(InkoryFontStockTest, KeyIgnoresItalicUnderlineStrikeOutButNotWeight)
{
    QFont plain = Mono();
    QFont decorated = plain;
    decorated.setItalic(true);
    decorated.setUnderline(true);
    decorated.setStrikeOut(true);
    QFont bold = plain;
    bold.setBold(true);
    const auto key = &TInkoryFontsInfoManager::RetrieveLogFontForComparison;
    EXPECT_EQ(key(plain), key(decorated));
    EXPECT_NE(key(plain), key(bold));
    EXPECT_NE(key(plain), key(Mono(11)));
}

TEST(InkoryPaintHelperTest, MetricsDescribeTheExtentStyle)
{
    QFont font = Mono(12);
    font.setItalic(true);
    TInkoryPaintHelper helper({}, &font);
    EXPECT_TRUE(helper.FixedSizeFont());
    EXPECT_GT(helper.CharWidth(), 0);
    EXPECT_GT(helper.CharHeight(), 0);
    EXPECT_TRUE(helper.CurrentFont().italic()) << "the font's own style is current after SetBaseFont";
    EXPECT_FALSE(helper.CurrentFont().bold());

    // The advance is kept fractional, as measured.
    QFont plain = font;
    // The helper measures with an empty extent style, so the expected width comes from the upright
    // font although the base font is italic.
    plain.setItalic(false);
    EXPECT_DOUBLE_EQ(helper.CharWidth(), QFontMetricsF(plain).horizontalAdvance(QLatin1Char(' ')));

    const QFont proportional(QStringLiteral("DejaVu Sans"), 12);
    TInkoryPaintHelper sans({}, &proportional);
    EXPECT_FALSE(sans.FixedSizeFont());

    // The same key again keeps the variant and metrics.
    const qreal width = helper.CharWidth();
    // The address must survive the second call, which shows that an equal key does not rebuild the
    // variant.
    const QFont* current = &helper.CurrentFont();
    helper.SetBaseFont(&font);
    EXPECT_EQ(&helper.CurrentFont(), current);
    EXPECT_DOUBLE_EQ(helper.CharWidth(), width);
}

TEST(InkoryPaintHelperTest, MissingBaseFontRaisesAndKeepsThePrevious)
{
    const QFont font = Mono();
    TInkoryPaintHelper helper({}, &font);
    // The helper rejects null itself, before its stock sees it, hence the two exception types.
    // Both throw before anything changes, so the old font stays in use.
    EXPECT_THROW(helper.SetBaseFont(nullptr), EInkoryPaintHelperException);
    EXPECT_THROW(helper.FontStock()->SetBaseFont(nullptr), EInkoryFontStockException);
    EXPECT_EQ(helper.FontStock()->BaseFont().family(), font.family());
    try {
        helper.SetBaseFont(nullptr);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SetBaseFont: 'Value' must be specified."));
    }
}

TEST(InkoryPaintHelperTest, DrawingNestsAndRestoresThePainter)
{
    const QFont font = Mono();
    TInkoryPaintHelper helper({}, &font);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setPen(Qt::green);

    // The count must stop at 0; at -1 the next BeginDrawing would only bring it back to 0 and the
    // nesting would be off by one.
    helper.EndDrawing(); // unmatched: stays outside drawing
    EXPECT_EQ(helper.DrawingCount(), 0);
    EXPECT_EQ(helper.Handle(), nullptr);

    // Set while no painter is attached, the colour is remembered and reaches the pen at
    // BeginDrawing.
    helper.SetForegroundColor(clRed);
    helper.BeginDrawing(&painter);
    // The count runs 1, 2, 1, 0: the inner EndDrawing leaves the painter attached, and only the
    // last one detaches it.
    helper.BeginDrawing(&painter);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    helper.SetStyle({ fsBold });
    EXPECT_TRUE(painter.font().bold());
    helper.SetForegroundColor(clBlue);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
    helper.EndDrawing();
    EXPECT_EQ(helper.Handle(), &painter);
    helper.EndDrawing();
    EXPECT_EQ(helper.Handle(), nullptr);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green)) << "the outermost pair restores the state";
}

TEST(InkoryPaintHelperTest, BaseStyleChangesTheMeasuredVariant)
{
    // A proportional face is used because the bold and regular spaces of a fixed-width one usually
    // have the same advance, which would hide a style that was ignored.
    const QFont font(QStringLiteral("DejaVu Sans"), 20);
    TInkoryPaintHelper helper({}, &font);
    helper.SetBaseStyle({ fsBold });
    QFont bold = font;
    bold.setBold(true);
    EXPECT_DOUBLE_EQ(helper.CharWidth(), QFontMetricsF(bold).horizontalAdvance(QLatin1Char(' ')));
    EXPECT_FALSE(helper.CurrentFont().bold()) << "the drawing style is not changed by the extent style";
}
