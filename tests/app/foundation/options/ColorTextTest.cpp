/*
 * Turns stored colour texts into QColor values, with system colour names looked up in a palette.
 * The test gives each palette role it needs its own RGB value, so a lookup in the wrong role or
 * colour group fails.
 */
#include "app/foundation/options/ColorText.h"

#include <gtest/gtest.h>

TEST(ColorText, StoredTextsBecomePaintColours)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(4, 5, 6));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(7, 8, 9));
    palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(10, 11, 12));

    // "clNone", "clDefault" and unknown text all give an invalid QColor, which differs from black.
    const std::pair<const char*, QColor> cases[] = {
        { "clWhite", QColor(255, 255, 255) },
        { "$006B6BFF", QColor(0xFF, 0x6B, 0x6B) }, // zero, blue, green, red
        { "clHighlight", QColor(1, 2, 3) },
        { "clHighlightText", QColor(4, 5, 6) },
        { "clInactiveCaption", QColor(7, 8, 9) },
        { "clInfoBk", QColor(10, 11, 12) },
        { "clNone", QColor() },
        { "clDefault", QColor() },
        { "no colour", QColor() },
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(ColorTextToQColor(QString::fromLatin1(text), palette), color) << text;
}
