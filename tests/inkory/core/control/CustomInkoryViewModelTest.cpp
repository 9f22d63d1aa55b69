// Positions, word wrap and the view-row cache.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/view/InkoryViewModel.h"
#include "platform/runtime/Font.h"
#include "tests/support/InkoryUserInput.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QScrollBar>

#include <algorithm>
#include <functional>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Hides the line numbers of the collapsed ranges it is given, as code folding does.
class TFoldingInkory : public TInkory {
public:
    std::vector<std::pair<int, int>> Collapsed; // line numbers: from (shown), to (last hidden)

protected:
    void MarkCollapsedLines(std::vector<std::uint8_t>& AHidden) override
    {
        for (const auto& [from, to] : Collapsed)
            for (int line = from + 1; line <= to && line < int(AHidden.size()); ++line)
                AHidden[std::size_t(line)] = 1;
    }
};

class ViewModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        FEditor.resize(640, 400);
        FEditor.LeftMargin()->SetVisible(false);
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        FEditor.Fonts()->Text()->SetFont(font);
        FEditor.show();
        FEditor.SizeOrFontChanged(true);
    }

    void SetText(const QString& AText)
    {
        FEditor.Lines()->SetText(AText);
        FEditor.CreateLineNumbersCache(true);
    }

    // Turns word wrap on at the right margin, at AColumns character widths.
    void WrapAt(int AColumns)
    {
        FEditor.RightMargin()->SetPosition(AColumns);
        FEditor.WordWrap()->SetWidth(wwwRightMargin);
        FEditor.WordWrap()->SetActive(true);
        FEditor.CreateLineNumbersCache(true);
    }

    TFoldingInkory FEditor;
};

TEST_F(ViewModel, TabsMapToColumnsAndBack)
{
    struct TCase {
        const char* Name;
        int TabWidth;
        bool Columns;
        QString Line;
        int Char; // text position
        int Column; // its view column
        std::vector<int> ColumnsOfChar; // view columns that all give Char
    };
    const TCase cases[] = {
        { "tab then x", 4, false, QStringLiteral("\tx"), 2, 5, { 2, 3, 4, 5 } },
        { "tab after two characters", 4, false, QStringLiteral("ab\tx"), 4, 7, { 4, 5, 6, 7 } },
        { "column mode, tab at column 3", 2, true, QStringLiteral("ab\tx"), 4, 5, { 4, 5 } },
        { "column mode, tab at column 2", 4, true, QStringLiteral("a\tx"), 3, 5, { 3, 4, 5 } },
        { "past the end", 4, false, QStringLiteral("\t"), 4, 7, { 7 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FEditor.Tabs()->SetWidth(c.TabWidth);
        TInkoryTabOptions options = FEditor.Tabs()->Options();
        options.Set(toColumns, c.Columns);
        FEditor.Tabs()->SetOptions(options);
        SetText(c.Line);
        EXPECT_EQ(FEditor.TextToViewPosition({ c.Char, 0 }), (TInkoryViewPosition { c.Column, 1 }));
        for (int column : c.ColumnsOfChar)
            EXPECT_EQ(FEditor.ViewToTextPosition({ column, 1 }).Char, c.Char) << "column " << column;
    }
}

// Macro, bookmark and state files can hold any character index; one far past the line's
// end must neither take time in proportion to it nor overflow the column.
TEST_F(ViewModel, PositionFarPastTheLineEnd)
{
    constexpr int far = std::numeric_limits<int>::max();
    FEditor.Tabs()->SetWidth(4);
    SetText(QStringLiteral("\tx\nnext"));
    for (const bool wrapped : { false, true }) {
        SCOPED_TRACE(wrapped ? "wrapped" : "not wrapped");
        if (wrapped)
            WrapAt(20);
        EXPECT_EQ(FEditor.TextToViewPosition({ 1000003, 0 }).Column, 1000005 + 1);
        EXPECT_EQ(FEditor.TextToViewPosition({ far, 0 }).Column, far); // the largest column
        // A wrapped line's columns end at its text, as a row can show no more.
        EXPECT_EQ(FEditor.ViewToTextPosition({ far, 1 }).Char, wrapped ? 3 : far - 3);
        FEditor.SetTextPosition({ far, 0 }); // clamped to the line end
        EXPECT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 3, 0 }));
    }
}

TEST_F(ViewModel, CombiningMarkStaysWithItsBaseCharacter)
{
    SetText(QStringLiteral("e\u0301x"));
    // Column 2 is the mark's own cell: it maps past the mark, never between the two.
    EXPECT_EQ(FEditor.ViewToTextPosition({ 2, 1 }).Char, 3);
    EXPECT_EQ(FEditor.ViewToTextPosition({ 1, 1 }).Char, 1);
}

TEST_F(ViewModel, FoldedRangeHidesItsLines)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    FEditor.CodeFolding()->SetVisible(true);
    FEditor.Collapsed = { { 10, 20 } };
    SetText(lines.join(u'\n'));
    EXPECT_EQ(FEditor.LineNumbersCount(), 30);
    EXPECT_EQ(FEditor.RowToLine(10), 10);
    EXPECT_EQ(FEditor.RowToLine(11), 21);
    EXPECT_EQ(FEditor.LineToRow(21), 11);
    EXPECT_EQ(FEditor.TextToViewPosition({ 1, 25 }).Row, 16);
    EXPECT_EQ(FEditor.ViewToTextPosition({ 1, 11 }).Line, 20);
}

TEST_F(ViewModel, CompareOffsetsFollowLineNumbersWhenLinesAreFolded)
{
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("x");
    FEditor.CodeFolding()->SetVisible(true);
    FEditor.Collapsed = { { 2, 8 } };
    FEditor.LeftMargin()->LineNumbers()->SetOption(lnoCompareMode, true);
    FEditor.Lines()->SetText(lines.join(u'\n'));
    FEditor.Lines()->IncludeFlag(4, sfEmptyLine); // line number 5, hidden by the fold
    FEditor.Lines()->IncludeFlag(14, sfEmptyLine); // line number 15
    FEditor.CreateLineNumbersCache(true);
    EXPECT_EQ(FEditor.GetCompareLineNumberOffsetCache(4), 0);
    EXPECT_EQ(FEditor.GetCompareLineNumberOffsetCache(5), 1);
    EXPECT_EQ(FEditor.GetCompareLineNumberOffsetCache(14), 1);
    EXPECT_EQ(FEditor.GetCompareLineNumberOffsetCache(15), 2);
    EXPECT_EQ(FEditor.GetCompareLineNumberOffsetCache(30), 2);
}

TEST_F(ViewModel, WrappedRowsHoldWholeTokensAndMapBothWays)
{
    const QString line = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
    SetText(line + QStringLiteral("\nshort"));
    WrapAt(20);
    const int rows = FEditor.LineNumbersCount();
    ASSERT_GT(rows, 3);
    EXPECT_EQ(FEditor.RowToLine(rows), 2);
    const TInkoryWordWrapLine& wrap = FEditor.WordWrapLine();
    const qreal limit = 20 * FEditor.CharWidth();
    int start = 0;
    for (int row = 1; row < rows; ++row) {
        const int length = wrap.Length[std::size_t(row)];
        EXPECT_LE(wrap.Width[std::size_t(row)], limit + 0.5) << "row " << row;
        // Breaks fall at token boundaries: the row ends before a blank or at a word end.
        const int end = start + length;
        if (end < line.size()) {
            EXPECT_TRUE(line.at(end) == u' ' || line.at(end - 1) == u' ') << "row " << row;
        }
        start = end;
    }
    EXPECT_EQ(start, line.size());
    // An edited line wraps again.
    FEditor.Lines()->SetStrings(1, QStringLiteral("now a long second line of many words to wrap"));
    EXPECT_EQ(FEditor.RowToLine(FEditor.LineNumbersCount()), 2);
    EXPECT_GT(FEditor.LineNumbersCount(), rows);
    for (int i = 1; i <= line.size() + 1; ++i) {
        const TInkoryViewPosition view = FEditor.TextToViewPosition({ i, 0 });
        EXPECT_EQ(FEditor.ViewToTextPosition(view), (TInkoryTextPosition { i, 0 })) << "char " << i;
        EXPECT_EQ(FEditor.RowToLine(view.Row), 1);
    }
}

TEST_F(ViewModel, TokenWiderThanTheRowIsCutStrictlyBelowTheLimit)
{
    SetText(QString(50, u'w'));
    WrapAt(12);
    const TInkoryWordWrapLine& wrap = FEditor.WordWrapLine();
    ASSERT_EQ(FEditor.LineNumbersCount(), 5);
    // A piece fills a row with the characters whose width stays strictly below 12 cells.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(wrap.Length[std::size_t(row)], 11) << "row " << row;
    EXPECT_EQ(wrap.Length[5], 6);
}

TEST_F(ViewModel, PixelsAndViewPositionsAgree)
{
    SetText(QStringLiteral("\tab cd\nxyz"));
    FEditor.Tabs()->SetWidth(4);
    FEditor.CreateLineNumbersCache(true);
    const qreal w = FEditor.CharWidth();
    const int left = FEditor.LeftMarginWidth();
    EXPECT_EQ(FEditor.ViewPositionToPixels({ 1, 1 }), QPoint(left, 0));
    EXPECT_NEAR(FEditor.ViewPositionToPixels({ 5, 1 }).x(), left + 4 * w, 1);
    EXPECT_NEAR(FEditor.ViewPositionToPixels({ 12, 1 }).x(), left + 11 * w, 1); // past the text
    EXPECT_EQ(FEditor.ViewPositionToPixels({ 1, 2 }).y(), FEditor.LineHeight());
    // A point in the right half of a cell belongs to the next column.
    EXPECT_EQ(FEditor.PixelsToTextPosition(left + int(4 * w + w / 4), 1), (TInkoryTextPosition { 2, 0 }));
    EXPECT_EQ(FEditor.PixelsToTextPosition(left + int(4 * w + 3 * w / 4), 1), (TInkoryTextPosition { 3, 0 }));
    EXPECT_EQ(FEditor.PixelsToTextPosition(left + 1, FEditor.LineHeight() + 2), (TInkoryTextPosition { 1, 1 }));
}

TEST_F(ViewModel, RightToLeftTokenIsMeasuredFromItsRightEnd)
{
    // Without a definition the view splits text at word breaks; a loaded definition
    // marks right-to-left runs. Check the mirror rule with a definition.
    const QByteArray definition = R"json({ "Highlighter": { "MainRules": {
        "Attributes": { "Element": "Editor" } } } })json";
    QBuffer buffer;
    buffer.setData(definition);
    buffer.open(QIODevice::ReadOnly);
    FEditor.Highlighter()->LoadFromStream(&buffer, QStringLiteral("Plain"));
    const QString hebrew = QStringLiteral("\u05e9\u05dc\u05d5\u05dd");
    SetText(hebrew);
    const int x2 = FEditor.ViewPositionToPixels({ 2, 1 }).x();
    const int x3 = FEditor.ViewPositionToPixels({ 3, 1 }).x();
    const int x5 = FEditor.ViewPositionToPixels({ 5, 1 }).x();
    EXPECT_GT(x2, x3) << "later characters lie further left";
    EXPECT_GT(x5, x2) << "the end of the run is its right edge";
}

TEST_F(ViewModel, WordsAroundAPosition)
{
    SetText(QStringLiteral("call obj.method(x); v = 1.5e3;"));
    EXPECT_EQ(FEditor.WordAtTextPosition({ 11, 0 }), QStringLiteral("method"));
    TInkoryCharSet dot { u'.' };
    EXPECT_EQ(FEditor.WordAtTextPosition({ 11, 0 }, false, dot), QStringLiteral("obj.method"));
    EXPECT_EQ(FEditor.WordAtTextPosition({ 16, 0 }), QString()) << "on a parenthesis";
    TInkorySelectionOptions options = FEditor.Selection()->Options();
    options.Include(soExpandRealNumbers);
    FEditor.Selection()->SetOptions(options);
    EXPECT_EQ(FEditor.WordAtTextPosition({ 29, 0 }), QStringLiteral("1.5e3"));
    FEditor.WordAtTextPosition({ 7, 0 }, true);
    EXPECT_EQ(FEditor.SelectedText(), QStringLiteral("obj"));
    EXPECT_EQ(FEditor.WordStart({ 12, 0 }).Char, 10);
    EXPECT_EQ(FEditor.WordEnd({ 12, 0 }).Char, 16);
}

} // namespace

// Switching word wrap either way leaves the caret on the character it stood before.
TEST_F(ViewModel, WordWrapSwitchesKeepTheCaretsCharacter)
{
    QString line;
    for (int i = 0; i < 30; ++i)
        line += QStringLiteral("word%1 ").arg(i % 10, 2, 10, QLatin1Char('0'));
    SetText(QStringLiteral("first\r\n") + line);
    WrapAt(40);
    FEditor.setFocus();
    PressKey(&FEditor, Qt::Key_Down);
    PressKey(&FEditor, Qt::Key_Home);
    for (int i = 1; i < 150; ++i)
        PressKey(&FEditor, Qt::Key_Right);
    ASSERT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 150, 1 }));
    ASSERT_GT(FEditor.ViewPosition().Row, 2); // on a continuation row

    FEditor.WordWrap()->SetActive(false);
    EXPECT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 150, 1 }));
    EXPECT_EQ(FEditor.ViewPosition(), (TInkoryViewPosition { 150, 2 }));
    FEditor.WordWrap()->SetActive(true);
    EXPECT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 150, 1 }));
    PressKey(&FEditor, Qt::Key_Right);
    EXPECT_EQ(FEditor.TextPosition(), (TInkoryTextPosition { 151, 1 }));
}

namespace {

// A text long enough that word wrap lays out its rows later, in idle slices.
QString ManyWrappingLines()
{
    static const char* const words[] = { "alpha", "be", "\tgamma", "delta-epsilon", "zeta", "x", "((eta))" };
    QString text;
    for (int line = 0; line < 30000; ++line) {
        const int count = (line * 7) % 23;
        for (int word = 0; word < count; ++word)
            text += QLatin1String(words[(line + word) % 7]) + u' ';
        text += QStringLiteral("\n");
    }
    return text;
}

void ShowWrapped(TInkory& AEditor, const QString& AText)
{
    AEditor.resize(640, 400);
    AEditor.LeftMargin()->SetVisible(false);
    AEditor.Fonts()->Text()->SetFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    AEditor.show();
    AEditor.SizeOrFontChanged(true);
    AEditor.Lines()->SetText(AText);
    AEditor.RightMargin()->SetPosition(40);
    AEditor.WordWrap()->SetWidth(wwwRightMargin);
    AEditor.WordWrap()->SetActive(true);
}

} // namespace

// While the rows of a big text are still being laid out, everything that names a row or a
// line answers as a complete layout does: the caret after a jump, moves and edits, the rows
// around it, and the count of rows once the idle slices are done.
TEST(ViewModelRowsLaidOutLater, AnswerAsACompleteLayout)
{
    const QString text = ManyWrappingLines();
    TInkory later, complete;
    ShowWrapped(later, text);
    ShowWrapped(complete, text);
    complete.ViewModel().LayOutRowsUpTo(std::numeric_limits<int>::max());
    ASSERT_TRUE(complete.ViewModel().RowsComplete());
    ASSERT_FALSE(later.ViewModel().RowsComplete());
    ASSERT_LT(later.LineNumbersCount(), complete.LineNumbersCount()); // lines ahead count one row each

    const auto sameRows = [&](const char* AStep) {
        SCOPED_TRACE(AStep);
        EXPECT_EQ(later.TextPosition(), complete.TextPosition());
        EXPECT_EQ(later.ViewPosition(), complete.ViewPosition());
        EXPECT_EQ(later.TopLine(), complete.TopLine());
        const int row = complete.ViewPosition().Row;
        for (int r = std::max(1, row - 40); r <= row + 40; ++r)
            EXPECT_EQ(later.RowToLine(r), complete.RowToLine(r)) << "row " << r;
        const int line = complete.TextPosition().Line + 1;
        for (int l = std::max(1, line - 40); l <= line + 40; ++l)
            EXPECT_EQ(later.LineToRow(l), complete.LineToRow(l)) << "line " << l;
    };
    const auto both = [&](const std::function<void(TInkory&)>& AStep) {
        AStep(later);
        AStep(complete);
    };
    both([](TInkory& AEditor) { AEditor.GoToLineAndSetPosition(20000, 7, rpMiddle); });
    sameRows("go to line");
    both([](TInkory& AEditor) {
        for (int i = 0; i < 12; ++i)
            AEditor.CommandProcessor(TKeyCommands::Down, QChar(), nullptr);
        AEditor.CommandProcessor(TKeyCommands::Right, QChar(), nullptr);
    });
    sameRows("caret moves");
    both([](TInkory& AEditor) {
        for (const QChar c : QStringLiteral("widen it "))
            AEditor.CommandProcessor(TKeyCommands::Char, c, nullptr);
        AEditor.CommandProcessor(TKeyCommands::LineBreak, QChar(), nullptr);
    });
    sameRows("edits");
    both([](TInkory& AEditor) { AEditor.GoToLineAndSetPosition(29990, 1, rpMiddle); });
    sameRows("go to a line near the end");

    for (int slice = 0; slice < 100000 && !later.ViewModel().RowsComplete(); ++slice)
        QCoreApplication::processEvents();
    ASSERT_TRUE(later.ViewModel().RowsComplete());
    complete.ViewModel().LayOutRowsUpTo(std::numeric_limits<int>::max());
    EXPECT_EQ(later.LineNumbersCount(), complete.LineNumbersCount());
    EXPECT_EQ(later.verticalScrollBar()->maximum(), complete.verticalScrollBar()->maximum());
    sameRows("all rows known");
}
