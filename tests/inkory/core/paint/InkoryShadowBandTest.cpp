#include "inkory/core/paint/InkoryShadowBand.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TBandCase {
    const char* Name;
    int Width;
    bool StrongLeft;
    std::vector<int> Alpha; // fourth power of the column's factor, times 255, halves to even
};

class TInkoryShadowBandAlphaTest : public ::testing::TestWithParam<TBandCase> { };

} // namespace

TEST_P(TInkoryShadowBandAlphaTest, AlphaBytesFollowTheFourthPowerOfTheColumnFactor)
{
    const TBandCase& c = GetParam();
    TInkoryShadowBand band;
    band.Build(c.Width, clBlack, 96, c.StrongLeft);
    std::vector<int> alpha(band.AlphaByteArray().begin(), band.AlphaByteArray().end());
    EXPECT_EQ(alpha, c.Alpha);
}

INSTANTIATE_TEST_SUITE_P(Bands, TInkoryShadowBandAlphaTest,
    ::testing::Values(
        // i/8: 0, 1/8 .. 7/8: the band darkens towards its right edge (a minimap on the right).
        TBandCase { "FadesInTowardsTheRight", 8, false, { 0, 0, 1, 5, 16, 39, 81, 149 } },
        // (8-i)/8: darkest at column 0 (the scroll shadow, a minimap on the left).
        TBandCase { "FadesOutTowardsTheRight", 8, true, { 255, 149, 81, 39, 16, 5, 1, 0 } },
        TBandCase { "WidthZeroIsOnePixel", 0, true, { 255 } },
        TBandCase { "NegativeWidthIsOnePixel", -3, false, { 0 } }),
    [](const ::testing::TestParamInfo<TBandCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(TInkoryShadowBandTest, PixelsArePremultipliedColourAndTheImageIsKeptPerHeight)
{
    TInkoryShadowBand band;
    band.Build(4, clWhite, 255, true);
    const QImage& image = band.Bitmap(10);
    ASSERT_EQ(image.size(), QSize(4, 10));
    for (int x = 0; x < 4; ++x) {
        const QRgb pixel = image.pixel(x, 9);
        const int alpha = band.AlphaByteArray()[std::size_t(x)];
        // A white shadow may never carry more colour than its alpha allows.
        EXPECT_LE(qRed(image.pixel(x, 0)), qAlpha(image.pixel(x, 0))) << x;
        EXPECT_EQ(qAlpha(image.pixel(x, 0)), alpha) << x;
        EXPECT_EQ(pixel, image.pixel(x, 0)) << "every row is the same";
    }
    const qint64 key = band.Bitmap(10).cacheKey();
    EXPECT_EQ(band.Bitmap(10).cacheKey(), key) << "the same height reuses the image";
    EXPECT_EQ(band.Bitmap(12).height(), 12);

    // Blended at full opacity over white, a black band shows its alpha as darkness.
    TInkoryShadowBand black;
    black.Build(2, clBlack, 255, true);
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    black.Paint(&painter, 1, 0, 4);
    painter.end();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(1, 3), QColor(Qt::black)) << "column 0 is opaque";
    EXPECT_EQ(qRed(target.pixel(2, 0)), 255 - 16) << "column 1: factor 1/2, alpha 16";
}
