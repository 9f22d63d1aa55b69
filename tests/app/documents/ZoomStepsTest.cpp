/*
 * Checks the next zoom step for PDF entries and for image percentages against fixed tables.
 */
#include "app/documents/ZoomSteps.h"

#include <gtest/gtest.h>

namespace {

TEST(TZoomStepsTest, PdfZoomInEnlargesAndZoomOutShrinks)
{
    // Entries 3 to 10 form a ladder that stops at both ends; 0 to 2 lie outside it and jump onto
    // it.
    const int in[11] = { 6, 5, 7, 4, 5, 6, 7, 8, 9, 10, 10 };
    const int out[11] = { 4, 4, 5, 3, 3, 4, 5, 6, 7, 8, 9 };
    for (int entry = 0; entry <= 10; ++entry) {
        EXPECT_EQ(PDFZoomInEntry(entry), in[entry]) << entry;
        EXPECT_EQ(PDFZoomOutEntry(entry), out[entry]) << entry;
    }
}

TEST(TZoomStepsTest, ImageStepsByTenThenTwentyFiveWithinLimits)
{
    // Zooming in takes off what exceeds a full ten: 155 + 10 - 5 = 160 and 225 + 25 - 5 = 245.
    // Results stay within 10 and 800.
    const struct {
        int Percent;
        bool In;
        int Expected;
    } cases[] = { { 155, true, 160 }, { 200, true, 225 }, { 225, true, 245 }, { 210, false, 185 }, { 190, true, 200 },
        { 10, false, 10 }, { 15, false, 10 }, { 800, true, 800 }, { 790, true, 800 } };
    for (const auto& c : cases)
        EXPECT_EQ(ImageZoomStep(c.Percent, c.In), c.Expected) << c.Percent << (c.In ? " in" : " out");
}

} // namespace
