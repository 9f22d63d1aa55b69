/*
 * Calls the character classification and caret geometry helpers with plain values and compares the
 * results with expected ones. No editor, widget or painting takes part, so a failure here points
 * at a helper and not at the drawing code. The tests share no state and can run in any order.
 */
#include "inkory/core/paint/InkoryPaintTypes.h"

#include <gtest/gtest.h>

TEST(InkoryPaintTypesTest, KindAndBadgeOfEachControlCharacter)
{
    // Covers ASCII from 0 to 127. Code 0 falls through to esNone, while 26 is the code reported as
    // esNull.
    for (char16_t code = 0; code < 128; ++code) {
        const TInkoryEmptySpace kind = InkoryEmptySpaceOf(QChar(code));
        const QString name = InkoryControlCharacterName(QChar(code));
        if (code == 9)
            EXPECT_EQ(kind, esTab);
        else if (code == 26)
            EXPECT_EQ(kind, esNull);
        else if (code == 32)
            EXPECT_EQ(kind, esSpace);
        else if (code >= 1 && code < 32 && code != 10 && code != 13)
            EXPECT_EQ(kind, esControlCharacter) << int(code);
        else
            EXPECT_EQ(kind, esNone) << int(code);
        // Ties the two helpers together: a name is present exactly when the kind is a control
        // character or null, so tab, space and line breaks have none.
        EXPECT_EQ(name.isEmpty(), !(kind == esControlCharacter || kind == esNull)) << int(code);
    }
    EXPECT_EQ(InkoryControlCharacterName(QChar(1)), QStringLiteral("SOH"));
    EXPECT_EQ(InkoryControlCharacterName(QChar(8)), QStringLiteral("BS"));
    EXPECT_EQ(InkoryControlCharacterName(QChar(11)), QStringLiteral("VT"));
    EXPECT_EQ(InkoryControlCharacterName(QChar(25)), QStringLiteral("EM"));
    EXPECT_EQ(InkoryControlCharacterName(QChar(26)), QStringLiteral("NUL"));
    EXPECT_EQ(InkoryControlCharacterName(QChar(27)), QStringLiteral("ESC"));
    EXPECT_EQ(InkoryControlCharacterName(QChar(31)), QStringLiteral("US"));
}

TEST(InkoryPaintTypesTest, Windows1252ExtrasAreTheLettersAndPunctuationOf128To159)
{
    int count = 0;
    // The counter is an int because a char16_t would wrap to 0 at 0x10000 and the loop would not
    // end.
    for (int code = 256; code < 0x10000; ++code)
        count += InkoryIsWindows1252Extra(char16_t(code));
    EXPECT_EQ(count, 25);
    for (char16_t code : { 338, 402, 710, 8211, 8222, 8226, 8240, 8364, 8482 })
        EXPECT_TRUE(InkoryIsWindows1252Extra(code)) << int(code);
    // Most of these lie directly beside an accepted code, such as 337 beside 338 and 8483 beside
    // 8482.
    for (char16_t code : { 337, 8219, 8223, 8227, 8363, 8483, 1040 })
        EXPECT_FALSE(InkoryIsWindows1252Extra(code)) << int(code);
}

TEST(InkoryPaintTypesTest, CaretShapes)
{
    struct TCase {
        TInkoryCaretStyle Style;
        TInkoryCaretShape Shape;
    };
    // Expected shapes for a cell 17 high and 8 wide. The horizontal line, 2 high, starts at 15
    // because 15 + 2 = 17; the half block takes 17 / 2 = 8, rounded down.
    const TCase cases[] = {
        { csVerticalLine, { 17, 2, 0, 0, 1 } },
        { csThinVerticalLine, { 17, 1, 0, 0, 1 } },
        { csHorizontalLine, { 2, 8, 15, 1, 0 } },
        { csThinHorizontalLine, { 1, 8, 16, 1, 0 } },
        { csHalfBlock, { 8, 8, 8, 1, 0 } },
        { csBlock, { 17, 8, 0, 1, 0 } },
    };
    for (const TCase& c : cases) {
        const TInkoryCaretShape shape = InkoryCaretShape(c.Style, 17, 8);
        EXPECT_EQ(shape.Height, c.Shape.Height) << int(c.Style);
        EXPECT_EQ(shape.Width, c.Shape.Width) << int(c.Style);
        EXPECT_EQ(shape.OffsetY, c.Shape.OffsetY) << int(c.Style);
        EXPECT_EQ(shape.ShiftX, c.Shape.ShiftX) << int(c.Style);
        EXPECT_EQ(shape.CharX, c.Shape.CharX) << int(c.Style);
    }
}
