#include "app/documents/ImageScale.h"

#include <QSize>

#include <gtest/gtest.h>

TEST(TImageScaleTest, TheFitNeverSpillsAndStaysInTheZoomRange)
{
    struct TCase {
        QSize Bitmap, Area;
        double Expected;
    };
    const TCase cases[] = {
        { { 2000, 1000 }, { 1000, 1000 }, 0.5 }, // wider than high, limited by width
        { { 2000, 1000 }, { 1000, 200 }, 0.2 }, // wider than high, yet the height limits
        { { 500, 4000 }, { 800, 400 }, 0.1 },
        { { 10, 10 }, { 1000, 1000 }, 8.0 }, // at most 800 %
        { { 100000, 10 }, { 100, 100 }, 0.1 }, // at least 10 %
        { { 0, 0 }, { 800, 600 }, 1.0 }, // an empty image divides by nothing
        { { 100, 100 }, { 0, 600 }, 1.0 },
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(FitImageScale(c.Bitmap, c.Area), c.Expected) << c.Bitmap.width() << "x" << c.Bitmap.height();
    EXPECT_DOUBLE_EQ(ValidateImageScale(10.0), 8.0); // 1000 % typed gives 800 %
    EXPECT_DOUBLE_EQ(ValidateImageScale(0.0), 0.1);
}
