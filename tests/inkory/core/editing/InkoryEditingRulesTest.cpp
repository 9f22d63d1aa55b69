#include "inkory/core/editing/InkoryEditingRules.h"

#include <gtest/gtest.h>

namespace {

TInkoryTabRules Tabs(int AWidth, bool ATabsToSpaces = true, bool AColumns = true)
{
    TInkoryTabRules tabs;
    tabs.Width = AWidth;
    tabs.TabsToSpaces = ATabsToSpaces;
    tabs.Columns = AColumns;
    return tabs;
}

bool IsBreak(QChar AChar)
{
    const char16_t c = AChar.unicode();
    return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96 || (c >= 123 && c <= 126);
}

} // namespace

TEST(InkoryEditingRules, LeadingWidthAndIndentation)
{
    EXPECT_EQ(LeadingWidth(QStringLiteral("  \tx"), Tabs(4)), 4); // tab to the next stop
    EXPECT_EQ(LeadingWidth(QStringLiteral("  \tx"), Tabs(4, true, false)), 6); // tab = 4 columns
    EXPECT_EQ(LeadingWidth(QStringLiteral("abc"), Tabs(4)), 0);
    EXPECT_EQ(IndentationText(6, Tabs(4)), QStringLiteral("      "));
    EXPECT_EQ(IndentationText(6, Tabs(4, false)), QStringLiteral("\t  "));
    EXPECT_EQ(TabStopWidth(QStringLiteral("\t  x  "), 0, 4), 6);
    EXPECT_EQ(TabStopWidth(QStringLiteral("\t  x  "), 2, 4), 5);
}

TEST(InkoryEditingRules, BackspaceUnindentAgainstTheLineAbove)
{
    struct Case {
        const char* Above; // lines above, nearest first, separated by '|'
        int Kept; // leading spaces left of the eight
    };
    const Case cases[] = {
        { "  x", 2 }, // nearest line with less indentation: two spaces
        { "x", 4 }, // no indentation there: one tab stop back
        { "", 4 }, // an empty line counts as no indentation
        { "        y|  x", 2 }, // lines with as much indentation are passed
        { "          y", 4 }, // no line above has less indentation
        { nullptr, 4 }, // no line above at all
    };
    const QString line = QStringLiteral("        abc");
    for (const Case& c : cases) {
        const QStringList above = c.Above ? QString::fromLatin1(c.Above).split(u'|') : QStringList();
        const auto lineAbove
            = [&above](int AIndex) { return AIndex <= above.size() ? above.at(AIndex - 1) : QString(); };
        const TInkoryUnindentResult r = BackspaceUnindent(line, 9, Tabs(4), lineAbove);
        EXPECT_EQ(r.DeleteFrom - 1 + r.InsertSpaces, c.Kept) << (c.Above ? c.Above : "(none)");
    }
}

TEST(InkoryEditingRules, BackspaceNeverDeletesBeforeTheLine)
{
    const QString pair = QString::fromUtf16(u"a\U0001F600");
    EXPECT_EQ(BackspaceCharCount(pair, 4), 2);
    // An unpaired low surrogate at Char 1: only it goes.
    EXPECT_EQ(BackspaceCharCount(QString(QChar(0xDC00)) + u'x', 2), 1);
    EXPECT_EQ(BackspaceCharCount(QString(QChar(0xD800)), 2), 1);
    EXPECT_EQ(BackspaceCharCount(QStringLiteral("ab"), 1), 0);
}

TEST(InkoryEditingRules, DeleteWordEnds)
{
    struct Case {
        const char* Line;
        int Char;
        bool HasNext;
        int End;
    };
    const Case cases[] = {
        { "x;;; word", 2, true, 6 }, // punctuation and the space go, the word stays
        { "x;;;", 2, true, 0 }, // a run to the line end takes the line break too
        { "x;;;", 2, false, 5 }, // ... unless there is no next line
        { "word next", 1, true, 5 }, // a word goes without the space after it
        { "ab", 3, true, 3 }, // at the line end nothing goes
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeleteWordEnd(QString::fromLatin1(c.Line), c.Char, c.HasNext, IsBreak), c.End) << c.Line;
}

TEST(InkoryEditingRules, TabAndShiftTabColumns)
{
    struct Case {
        int CaretColumn;
        int ExpandedLength;
        int Spaces;
        int LineChar; // where the text goes
    };
    const Case cases[] = {
        { 3, 10, 2, 3 }, // inside the line: up to the next tab stop
        { 5, 10, 4, 5 }, { 15, 10, 3, 11 }, // beyond the end: placed at the line end
    };
    for (const Case& c : cases) {
        TInkoryTabTextInput input;
        input.CaretColumn = c.CaretColumn;
        input.ExpandedLength = c.ExpandedLength;
        int lineChar = std::min(c.CaretColumn, 11);
        EXPECT_EQ(GetTabText(input, Tabs(4), lineChar, 10), QString(c.Spaces, u' ')) << c.CaretColumn;
        EXPECT_EQ(lineChar, c.LineChar);
    }
    TInkoryTabTextInput input;
    input.CaretColumn = 3;
    input.ExpandedLength = 10;
    int lineChar = 3;
    EXPECT_EQ(GetTabText(input, Tabs(4, false), lineChar, 10), QStringLiteral("\t"));

    const QString spaces = QStringLiteral("        x");
    EXPECT_EQ(ShiftTabFrom(spaces, 7, Tabs(4)), 0); // 6 is no multiple of 4
    EXPECT_EQ(ShiftTabFrom(spaces, 9, Tabs(4)), 5);
    EXPECT_EQ(ShiftTabFrom(QStringLiteral("ab  cdef"), 9, Tabs(4)), 0); // not all spaces
    EXPECT_EQ(ShiftTabFrom(QStringLiteral("\tx"), 2, Tabs(4, false)), 1);
    EXPECT_EQ(ShiftTabFrom(QStringLiteral(" x"), 2, Tabs(4, false)), 0);
}

TEST(InkoryEditingRules, BlockUnindentPieces)
{
    EXPECT_EQ(BlockUnindentPiece(QStringLiteral("\tx"), 0, 4), QStringLiteral("\t"));
    EXPECT_EQ(BlockUnindentPiece(QStringLiteral("  x"), 0, 4), QStringLiteral("  "));
    EXPECT_EQ(BlockUnindentPiece(QStringLiteral("      x"), 0, 4), QStringLiteral("    "));
    EXPECT_EQ(BlockUnindentPiece(QStringLiteral("  \tx"), 0, 4), QStringLiteral("  \t"));
    EXPECT_EQ(BlockUnindentPiece(QStringLiteral("x"), 0, 4), QString());
    EXPECT_EQ(BlockUnindentPiece(QStringLiteral(""), 0, 4), QString());
}

TEST(InkoryEditingRules, CaseConversions)
{
    const QString text = QStringLiteral("hello wORLD");
    EXPECT_EQ(ConvertCase(text, TInkoryCaseConversion::Upper), QStringLiteral("HELLO WORLD"));
    EXPECT_EQ(ConvertCase(text, TInkoryCaseConversion::Lower), QStringLiteral("hello world"));
    EXPECT_EQ(ConvertCase(text, TInkoryCaseConversion::Alternating), QStringLiteral("HELLO World"));
    EXPECT_EQ(ConvertCase(text, TInkoryCaseConversion::Sentence), QStringLiteral("Hello world"));
    EXPECT_EQ(ConvertCase(text, TInkoryCaseConversion::Title), QStringLiteral("Hello World"));
}

TEST(InkoryEditingRules, LineCommentCycle)
{
    const QStringList tokens { QStringLiteral("//"), QStringLiteral("#") };
    QString line = QStringLiteral("  x = 1;");
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        line = ToggleLineCommentOf(line, tokens).Result;
        seen.append(line);
    }
    EXPECT_EQ(
        seen, (QStringList { QStringLiteral("//  x = 1;"), QStringLiteral("#  x = 1;"), QStringLiteral("  x = 1;") }));
    EXPECT_EQ(ToggleLineCommentOf(QString(), tokens).Result, QStringLiteral("//"));
}
