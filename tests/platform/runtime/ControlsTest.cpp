/*
 * Pins how MulDiv rounds and what it gives for a zero divisor, and that an image list scales what
 * is added to it.
 */
#include "platform/runtime/Controls.h"
#include "platform/runtime/ImageList.h"

#include <gtest/gtest.h>

TEST(MulDivTest, RoundsToNearestAwayFromZero)
{
    struct Case {
        int Number, Numerator, Denominator, Expected;
    };
    // 3*144/96 is 4.5 and gives 5; -5*3/2 is -7.5 and gives -8; a zero denominator gives -1.
    const Case cases[] = { { 14, 144, 96, 21 }, { 3, 144, 96, 5 }, { 5, 3, 2, 8 }, { -5, 3, 2, -8 }, { 5, -3, 2, -8 },
        { 7, 1, -2, -4 }, { 1, 1, 0, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.Number, c.Numerator, c.Denominator), c.Expected)
            << c.Number << "*" << c.Numerator << "/" << c.Denominator;
    // The product, 10^12, does not fit in 32 bits.
    EXPECT_EQ(MulDiv(1'000'000, 1'000'000, 1'000'000), 1'000'000);
}

TEST(TCustomImageListTest, ImagesAreScaledToTheListSize)
{
    TCustomImageList list(14, 14);
    QImage big(28, 28, QImage::Format_RGB32);
    big.fill(Qt::red);
    EXPECT_EQ(list.Add(big), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Image(0).size(), QSize(14, 14));
    EXPECT_TRUE(list.Image(1).isNull());
}
