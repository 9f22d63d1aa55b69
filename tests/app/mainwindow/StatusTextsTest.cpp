#include "app/mainwindow/StatusTexts.h"

#include <gtest/gtest.h>

TEST(StatusTexts, OpeningTimeCountsWholeMinutes)
{
    const struct {
        qint64 Milliseconds;
        const char* Text;
    } cases[] = {
        { 2345, "2.345 s" }, { 0, "0.000 s" }, { 59999, "59.999 s" }, { 75250, "1 min 15.250 s" },
        { 61 * 60000 + 1000, "61 min 1.000 s" }, // not 1 min: the hour is no limit
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            FormatOpeningTime(c.Milliseconds, QStringLiteral("min"), QStringLiteral("s")), QString::fromLatin1(c.Text));
}
