#include "app/documents/TextReshape.h"

#include <gtest/gtest.h>

TEST(TextReshapeTest, SplitsAtEverySeparatorAndTrimsThePieces)
{
    struct {
        const char* Text;
        const char* Separator;
        const char* Expected;
    } cases[] = {
        { "a , b,,c", ",", "a\nb\n\nc" },
        { "one--two--", "--", "one\ntwo\n" },
        { "\t x \x01", ";", "x" },
        { "no separator", "|", "no separator" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTextAtSeparator(QString::fromUtf8(c.Text), QString::fromUtf8(c.Separator), "\n"),
            QString::fromUtf8(c.Expected))
            << c.Text;
}

TEST(TextReshapeTest, WrapsAtTheLastSeparatorWithinTheWidth)
{
    struct {
        const char* Text;
        int Width;
        const char* Expected;
    } cases[] = {
        { "abc def ghi", 4, "abc\ndef\nghi" },
        { "abcdefg", 3, "abc\ndef\ng" },
        { "abc", 3, "abc" },
        // A cut at the width keeps the blank that follows on the next line.
        { "\n\npara one\n\npara two\n", 4, "para\n one\n\npara\n two" },
        { "\n\nab cd\n\nef\n", 3, "ab\ncd\n\nef" },
        { "a b", 1, "a\nb" },
        { "ab  cd", 1, "a\nb\nc\nd" },
        { "x\r\ny\rz", 5, "x\ny\nz" },
        { "", 5, "" },
        // A no-break space and an ideographic space are places to break; a tab is not.
        { "ab\u00A0cd", 3, "ab\ncd" },
        { "ab\u3000cd", 3, "ab\ncd" },
        { "ab\tcd", 3, "ab\ncd" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapText(QString::fromUtf8(c.Text), c.Width, "\n"), QString::fromUtf8(c.Expected))
            << c.Text << " at " << c.Width;
}

TEST(TextReshapeTest, KeepsTheFirstOfEachLine)
{
    EXPECT_EQ(FirstOccurrences(TInkoryLineTexts({ "a", "b", "a", "", "b", "" })), (QList<int> { 0, 1, 3 }));
    EXPECT_EQ(FirstOccurrences(TInkoryLineTexts({ "A", "a", "a " })), (QList<int> { 0, 1, 2 }));
    EXPECT_TRUE(FirstOccurrences(TInkoryLineTexts()).isEmpty());
    // A line held as Latin-1 bytes and one held as UTF-16 with the same text are one line.
    TInkoryLineTexts mixed;
    for (const char* compact : { "caf\xe9", "x", "caf\xe9 " })
        mixed.append(TInkoryLineText(QLatin1StringView(compact)));
    for (const QString& wide : { QStringLiteral("x"), QStringLiteral("caf\u00e9"), QStringLiteral("\u6f22") })
        mixed.append(wide);
    EXPECT_EQ(FirstOccurrences(mixed), (QList<int> { 0, 1, 2, 5 }));
}

TEST(TextReshapeTest, SplitsLinesAtEveryKindOfBreak)
{
    EXPECT_EQ(SplitIntoLines("a\r\nb\rc\nd\n"), (QStringList { "a", "b", "c", "d" }));
    EXPECT_EQ(SplitIntoLines("\n"), (QStringList { "" }));
    EXPECT_TRUE(SplitIntoLines("").isEmpty());
}
