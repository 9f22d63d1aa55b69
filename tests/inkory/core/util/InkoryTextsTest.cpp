/*
 * Checks that the places in a format text are filled from a list in order, and that a replaced
 * interface text is returned until the texts are reset.
 */
#include "inkory/core/util/InkoryTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(InkoryTexts, FormatFillsPlacesInOrder)
{
    struct TCase {
        const char* Format;
        QStringList Arguments;
        const char* Expected;
    };
    // A doubled percent sign gives one sign and uses up no argument: in "100%% of %d" the 3 still
    // goes to %d.
    const TCase cases[] = {
        { "Do you want to rename %s to %s?", { "a", "b" }, "Do you want to rename a to b?" },
        { "Position: %d", { "7" }, "Position: 7" },
        { "100%% of %d", { "3" }, "100% of 3" },
        { "%s and %s", { "only" }, "only and " }, // a translation with a place too many
        { "%x stays, so does a trailing %", { "unused" }, "%x stays, so does a trailing %" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(InkoryFormatText(QString::fromUtf8(c.Format), c.Arguments), QString::fromUtf8(c.Expected))
            << c.Format;
}

TEST(InkoryTexts, ReplacedTextsUntilReset)
{
    EXPECT_EQ(InkoryText(itBookmarkPurple), QStringLiteral("Purple"));
    SetInkoryText(itBookmarkPurple, QStringLiteral("Violetti"));
    EXPECT_EQ(InkoryText(itBookmarkPurple), QStringLiteral("Violetti"));
    // Replaced texts outlive the test body, so the reset also keeps "Violetti" from later tests.
    ResetInkoryTexts();
    EXPECT_EQ(InkoryText(itBookmarkPurple), QStringLiteral("Purple"));
    EXPECT_TRUE(InkoryText(itTextCount).isEmpty());
}

} // namespace
