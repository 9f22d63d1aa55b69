#include "inkory/core/view/InkoryTabExpansion.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>

namespace {

// A buffer whose line events reach one tab expansion, as a control passes them on.
struct TFollowedLines {
    TFollowedLines()
    {
        Lines.OnPutted = [this](QObject*, int AIndex, int ACount) { Expansion.LinesPutted(Lines, AIndex, ACount); };
        Lines.OnInserted = [this](QObject*, int AIndex, int ACount) { Expansion.LinesInserted(Lines, AIndex, ACount); };
        Lines.OnDeleted = [this](QObject*, int AIndex, int ACount) { Expansion.LinesDeleted(AIndex, ACount); };
        Lines.OnCleared = [this](QObject*) { Expansion.Forget(); };
    }
    int Longest(int ATabWidth = 4, bool AColumns = false)
    {
        return Expansion.LengthOfLongestLine(Lines, ATabWidth, AColumns);
    }

    TInkoryLines Lines { nullptr };
    TInkoryTabExpansion Expansion;
};

} // namespace

TEST(TInkoryTabExpansionTest, ExpandedLength)
{
    struct Case {
        QString Text;
        int Width;
        bool Columns;
        int Expected;
    } cases[] = {
        { QStringLiteral("plain"), 4, false, 5 },
        { QStringLiteral("ab\tc"), 4, false, 7 },
        { QStringLiteral("ab\tc"), 8, true, 9 }, // to the stop at 8
        { QStringLiteral("abcd\t"), 4, true, 8 }, // a tab at a stop takes a whole width
        { QStringLiteral("\t\t"), 8, false, 16 },
        { QStringLiteral("a\tb\t\tc\t"), 4, true, 16 },
        { QString(), 4, false, 0 },
    };
    for (const Case& c : cases) {
        // Lines kept one byte a character are measured as they are kept.
        const QByteArray latin1 = c.Text.toLatin1();
        EXPECT_EQ(TInkoryTabExpansion::ExpandedLength(c.Text, c.Width, c.Columns), c.Expected) << c.Text.toStdString();
        EXPECT_EQ(TInkoryTabExpansion::ExpandedLength(QLatin1StringView(latin1), c.Width, c.Columns), c.Expected)
            << c.Text.toStdString();
    }
}

TEST(TInkoryTabExpansionTest, ExpandedLengthOfTabsAtEveryPlace)
{
    // Tabs before, at and after each place the text is read in steps, counted one
    // character at a time for the expected column.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        QString text(int(random() % 80), u'x');
        for (QChar& c : text)
            if (random() % 4 == 0)
                c = u'\t';
        const int width = 1 + int(random() % 8);
        const bool columns = random() % 2 == 0;
        int expected = 0;
        for (const QChar c : text)
            expected = c != u'\t' ? expected + 1 : columns ? expected + width - expected % width : expected + width;
        const QByteArray latin1 = text.toLatin1();
        ASSERT_EQ(TInkoryTabExpansion::ExpandedLength(text, width, columns), expected) << text.toStdString();
        ASSERT_EQ(TInkoryTabExpansion::ExpandedLength(QLatin1StringView(latin1), width, columns), expected);
    }
}

TEST(TInkoryTabExpansionTest, LongestLineOfLoadedText)
{
    // A loaded text keeps Latin-1 lines one byte a character, others wide; both measure alike.
    TFollowedLines f;
    QBuffer buffer;
    buffer.setData(QStringLiteral("ab\tc\n\t\u00e9\t\n\u65e5\t\t\n").toUtf8());
    buffer.open(QIODevice::ReadOnly);
    f.Lines.LoadFromStream(&buffer, UTF8WithoutBOM());
    ASSERT_TRUE(f.Lines.Items()[1].IsCompact());
    ASSERT_FALSE(f.Lines.Items()[2].IsCompact());
    EXPECT_EQ(f.Longest(4, false), 9);
    EXPECT_EQ(f.Longest(8, true), 16);
    EXPECT_EQ(f.Longest(2, true), 5);
}

TEST(TInkoryTabExpansionTest, LongestLineFollowsEveryKindOfChange)
{
    TFollowedLines f;
    f.Lines.SetText(QStringLiteral("ab\tc\nlonger line\n\t\t"));
    EXPECT_EQ(f.Longest(), 11);
    EXPECT_EQ(f.Longest(8, true), 16) << "two tabs of eight";
    f.Lines.SetStrings(0, QStringLiteral("a much longer first line"));
    EXPECT_EQ(f.Longest(), 24);
    f.Lines.SetStrings(0, QStringLiteral("a"));
    EXPECT_EQ(f.Longest(), 11) << "the longest line got shorter";
    f.Lines.Insert(1, QStringLiteral("inserted and longest"));
    EXPECT_EQ(f.Longest(), 20);
    f.Lines.Delete(0);
    EXPECT_EQ(f.Longest(), 20) << "lines before the longest went";
    f.Lines.Delete(0);
    EXPECT_EQ(f.Longest(), 11);
    f.Lines.ReplaceLines(0, 1, TInkoryLineBlock { TInkoryLineTexts({ QStringLiteral("x"), QString(30, u'y') }), {} });
    EXPECT_EQ(f.Longest(), 30);
    f.Lines.SetStrings(1, QString(29, u' ') + QStringLiteral("y"));
    f.Lines.Trim(tsLeft, 1, 1);
    EXPECT_EQ(f.Longest(), 8);
    f.Lines.SetText(QStringLiteral("\n\n"));
    EXPECT_EQ(f.Longest(), 0);
}

TEST(TInkoryTabExpansionTest, KeptLengthsFollowTheLinesTheyBelongTo)
{
    TFollowedLines f;
    f.Lines.SetText(QStringLiteral("b\naaaa\nzzz"));
    EXPECT_EQ(f.Longest(), 4);
    f.Lines.SetStrings(1, QStringLiteral("a"));
    EXPECT_EQ(f.Longest(), 3) << "the longest got shorter: the kept lengths answer";
    f.Lines.SetStrings(1, QStringLiteral("aaaa"));
    f.Lines.Sort(0, 2);
    f.Lines.SetStrings(0, QStringLiteral("a"));
    EXPECT_EQ(f.Longest(), 3) << "a kept length belongs to its line's text, not to its index";
}

// A change the expansion did not hear of: the longest line's stamp tells, and only that
// line is measured again.
TEST(TInkoryTabExpansionTest, LongestLineChangedUnheard)
{
    TFollowedLines f;
    f.Lines.SetText(QStringLiteral("ab\nabcdef\nabcd"));
    EXPECT_EQ(f.Longest(), 6);
    f.Lines.OnPutted = nullptr;
    f.Lines.SetStrings(1, QStringLiteral("a"));
    EXPECT_EQ(f.Longest(), 4);
}
