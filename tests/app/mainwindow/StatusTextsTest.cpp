/*
 * Checks the functions that turn figures into status texts: opening time, caret position, line
 * break name, selection figures, and the counting of words and characters. The time and caret
 * functions take their units or pattern from the caller. The counter fills two output variables
 * from a list of text pieces, and is run on both UTF-16 and Latin-1 text.
 */
#include "app/mainwindow/StatusTexts.h"

#include <gtest/gtest.h>

TEST(StatusTexts, OpeningTimeCountsWholeMinutes)
{
    // 75250 is one minute of 60000 with 15250 left over, hence 1 min 15.250 s. Below 60000 the
    // minutes part is left out.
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

TEST(StatusTexts, CaretFormatReplacesBothPlaceholders)
{
    EXPECT_EQ(FormatCaretPosition(QStringLiteral("<row>: <column>"), 12, 5), QStringLiteral("12: 5"));
    EXPECT_EQ(FormatCaretPosition(QStringLiteral("Ln <row>, Col <column> (<row>)"), 3, 40),
        QStringLiteral("Ln 3, Col 40 (3)"));
    EXPECT_EQ(FormatCaretPosition(QStringLiteral("caret"), 3, 4), QStringLiteral("caret")); // no placeholders
}

TEST(StatusTexts, LineBreakNames)
{
    EXPECT_EQ(LineBreakText(lbCRLF), QStringLiteral("CRLF"));
    EXPECT_EQ(LineBreakText(lbLF), QStringLiteral("LF"));
    EXPECT_EQ(LineBreakText(lbCR), QStringLiteral("CR"));
}

TEST(StatusTexts, WordsCountOnlyLetterRunsBetweenBreaks)
{
    // Indexed by byte value. Blanks and tabs are not entered, yet they separate words in the cases
    // below.
    TWordBreakTable breaks {};
    for (char c : { '.', ',', '(', ')', '-' })
        breaks[uchar(c)] = true;
    // Blanks and tabs are not counted as characters: the first row gives 3 + 3 + 5 = 11. Break
    // characters are counted, so (x,y)-z has three letters and four marks, 7 in all.
    const struct {
        QList<QString> Pieces;
        qint64 Words;
        qint64 Characters;
    } cases[] = {
        { { QStringLiteral("one two  three") }, 3, 11 },
        { { QStringLiteral("a1 b") }, 1, 3 }, // "a1" has a digit: not a word
        { { QStringLiteral("end."), QStringLiteral("next") }, 2, 8 }, // a word never spans two lines
        { { QStringLiteral("(x,y)-z") }, 3, 7 },
        { { QStringLiteral("\u00e9t\u00e9 \u00fcber") }, 2, 7 }, // letters outside ASCII
        { { QString(), QStringLiteral("\t \t") }, 0, 0 },
    };
    for (const auto& c : cases) {
        // Starting at -1 exposes a counter that adds to its arguments or leaves them untouched,
        // even in the row that expects 0.
        qint64 words = -1, characters = -1;
        CountWordsAndCharacters(c.Pieces, breaks, words, characters);
        EXPECT_EQ(words, c.Words) << c.Pieces.join(u'|').toStdString();
        EXPECT_EQ(characters, c.Characters) << c.Pieces.join(u'|').toStdString();
        // The same pieces held one byte a character, as a loaded text keeps them.
        std::vector<QByteArray> bytes;
        for (const QString& piece : c.Pieces)
            bytes.push_back(piece.toLatin1());
        // The views do not own their bytes, so the byte arrays must be filled first and live until
        // the counting is done. The letters in the table all fit in Latin-1, so both forms must
        // give the same counts.
        std::vector<QLatin1StringView> latin1(bytes.begin(), bytes.end());
        words = characters = -1;
        CountWordsAndCharacters(latin1, breaks, words, characters);
        EXPECT_EQ(words, c.Words) << c.Pieces.join(u'|').toStdString();
        EXPECT_EQ(characters, c.Characters) << c.Pieces.join(u'|').toStdString();
    }
}

TEST(StatusTexts, SelectionInfoJoinsFourFigures)
{
    // The figures go in as length, lines, words and characters.
    EXPECT_EQ(SelectionInfoText({ 12, 2, 3, 10 }, {}),
        QStringLiteral("Length: 12   Line count: 2   Word count: 3   Character count: 10"));
}
