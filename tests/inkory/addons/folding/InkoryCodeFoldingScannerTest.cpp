/*
 * Checks which line ranges the folding scanner finds in short texts, with definitions loaded from
 * the data directory or with no definition at all. Each scan goes through the Scan helper, which
 * feeds the lines to the scanner by callback and returns the ranges as pairs of first and last
 * line, in the order of the flat list. Region scans depend on the fold regions of the definition;
 * text folding is switched on in the settings and works from indentation with a null highlighter.
 */
#include "inkory/addons/folding/InkoryCodeFoldingScanner.h"
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <utility>
#include <vector>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

using TSpans = std::vector<std::pair<int, int>>; // FromLine, ToLine in creation order

std::unique_ptr<TInkoryHighlighter> Definition(const QString& AName)
{
    auto highlighter = std::make_unique<TInkoryHighlighter>();
    highlighter->LoadFromFile(DataDir + "/Highlighters/" + AName + ".json");
    return highlighter;
}

std::vector<int> AllLines(int ACount)
{
    std::vector<int> lines;
    for (int i = 1; i <= ACount; ++i)
        lines.push_back(i);
    return lines;
}

// GetItem walks the flat list, so nested ranges appear beside their parents and a plain list of
// pairs can be compared without descending the tree.
TSpans Spans(const TInkoryAllCodeFoldingRanges& ARanges)
{
    TSpans result;
    for (int i = 0; i < ARanges.AllCount(); ++i)
        result.emplace_back(ARanges.GetItem(i)->FromLine, ARanges.GetItem(i)->ToLine);
    return result;
}

// Scans the lines twice: as wide text, and with the lines that fit one byte a character
// also given so, which the scan may pass over; both must find the same ranges.
TSpans Scan(TInkoryHighlighter* AHighlighter, const QStringList& ALines,
    const TInkoryCodeFoldingScanSettings& ASettings = {}, std::vector<int> ALineNumbers = {},
    TInkoryAllCodeFoldingRanges* AInto = nullptr)
{
    // A caller that needs the tree itself, not just the pairs, passes its own list in AInto;
    // otherwise the ranges die with this call.
    TInkoryAllCodeFoldingRanges own;
    TInkoryAllCodeFoldingRanges* ranges = AInto ? AInto : &own;
    if (ALineNumbers.empty())
        ALineNumbers = AllLines(int(ALines.size()));
    // The scanner counts lines from 1 and the list from 0. The text is returned by reference to
    // the caller's list, so the buffer parameter stays unused.
    const auto text = [&](int ALine, QString&) -> const QString& { return ALines.at(ALine - 1); };
    TInkoryCodeFoldingScanner scanner(AHighlighter, ASettings);
    scanner.Scan(ranges, ALineNumbers, int(ALines.size()), text);

    // These arrays must outlive the second scan, because the views handed to it point into them. A
    // line with a character above 255 gets an empty array.
    std::vector<QByteArray> bytes;
    for (const QString& line : ALines)
        bytes.push_back(std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 256; })
                ? line.toLatin1()
                : QByteArray());
    TInkoryAllCodeFoldingRanges byBytes;
    TInkoryCodeFoldingScanner(AHighlighter, ASettings)
        .Scan(&byBytes, ALineNumbers, int(ALines.size()), text, {}, {}, [&](int ALine) {
            // An empty view therefore stands both for a line that does not fit one byte a
            // character and for a line without text.
            const QByteArray& line = bytes[std::size_t(ALine - 1)];
            return line.isEmpty() ? QLatin1StringView() : QLatin1StringView(line);
        });
    EXPECT_EQ(Spans(byBytes), Spans(*ranges)) << "lines given one byte a character";
    return Spans(*ranges);
}

struct TCase {
    const char* Name;
    QStringList Lines;
    TSpans Expected;
};

} // namespace

TEST(InkoryCodeFoldingScannerTest, RegionScanOfCode)
{
    const std::unique_ptr<TInkoryHighlighter> cpp = Definition(QStringLiteral("C++"));
    // Without fold regions each scan would return nothing, and the cases below would fail for a
    // reason unrelated to the scanner.
    ASSERT_GT(cpp->CodeFoldingRangeCount(), 0);
    const std::vector<TCase> cases {
        { "a block", { "void f() {", "  int a;", "}" }, { { 1, 3 } } },
        { "nested blocks", { "{", "  if (a) {", "    b();", "  }", "}" }, { { 1, 5 }, { 2, 4 } } },
        { "close token in a string", { "{", "  s = \"}\";", "}" }, { { 1, 3 } } },
        { "close token in a line comment", { "{", "  // }", "}" }, { { 1, 3 } } },
        { "close token in a block comment", { "{", "  /* }", "  } */", "}" }, { { 1, 4 } } },
        { "an open token in a string opens nothing", { "s = \"{\";", "t = 1;" }, {} },
        { "an unclosed block stays one line", { "x", "{", "  y" }, { { 2, 2 } } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Scan(cpp.get(), c.Lines), c.Expected) << c.Name;
}

TEST(InkoryCodeFoldingScannerTest, StringEscapeCharacter)
{
    const std::unique_ptr<TInkoryHighlighter> cpp = Definition(QStringLiteral("C++"));
    ASSERT_GT(cpp->CodeFoldingRangeCount(), 0);
    cpp->CodeFoldingRegions(0)->StringEscapeChar = u'\\';
    EXPECT_EQ(Scan(cpp.get(), { "{", "  s = \"\\\"}\";", "}" }), (TSpans { { 1, 3 } })) << "escaped quote";
    EXPECT_EQ(Scan(cpp.get(), { "{", "  s = \"\\\\\"; }", "}" }), (TSpans { { 1, 2 } })) << "escaped escape";
}

TEST(InkoryCodeFoldingScannerTest, IfThenOneLinersOpenNoRange)
{
    const std::unique_ptr<TInkoryHighlighter> vb = Definition(QStringLiteral("Visual Basic"));
    ASSERT_GT(vb->CodeFoldingRangeCount(), 0);
    EXPECT_EQ(Scan(vb.get(), { "If a Then b = 1", "c = 2" }), TSpans {});
    EXPECT_EQ(Scan(vb.get(), { "If a Then", "  b = 1", "End If" }), (TSpans { { 1, 3 } }));
}

TEST(InkoryCodeFoldingScannerTest, MarkupElementsFoldButVoidSelfClosingCommentsAndDeclarationsDoNot)
{
    const std::unique_ptr<TInkoryHighlighter> xml = Definition(QStringLiteral("XML"));
    ASSERT_TRUE(xml->FoldTags);
    const QStringList lines { "<?xml version=\"1.0\"?>", "<root a=\"x/y\">", "  <!-- <c> -->", "  <self/>", "  <item>",
        "    text", "  </item>", "</root>" };
    EXPECT_EQ(Scan(xml.get(), lines), (TSpans { { 2, 8 }, { 5, 7 } }));

    const std::unique_ptr<TInkoryHighlighter> html = Definition(QStringLiteral("HTML with Scripts"));
    ASSERT_TRUE(html->FoldTags);
    const TSpans spans = Scan(html.get(), { "<div>", "  <br>", "  <p>", "  </p>", "</div>" });
    EXPECT_EQ(spans, (TSpans { { 1, 5 }, { 3, 4 } })); // <br> is void: it neither folds nor swallows a close
}

TEST(InkoryCodeFoldingScannerTest, TextFoldingByIndentation)
{
    TInkoryCodeFoldingScanSettings settings;
    settings.TextFolding = true;
    const std::vector<TCase> cases {
        { "a blank line ends every range", { "a", "  b", "  c", "", "d", "  e" },
            { { 1, 3 }, { 2, 3 }, { 5, 6 }, { 6, 6 } } },
        { "a lower level closes the deeper ranges", { "a", "  b", "    c", "  d", "e" },
            { { 1, 5 }, { 2, 4 }, { 3, 3 } } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Scan(nullptr, c.Lines, settings), c.Expected) << c.Name;

    settings.OutlinedBySpacesAndTabs = false;
    EXPECT_EQ(Scan(nullptr, { "x", ".a", "..b", ".c" }, settings), (TSpans { { 1, 4 }, { 2, 4 }, { 3, 3 } }));
}

// Ranges still open at the end close on the last line of text; when the scan does not see
// the lines after it, an inner range must still not end after its parent.
TEST(InkoryCodeFoldingScannerTest, RangesClosedAtTheEndStayNested)
{
    TInkoryCodeFoldingScanSettings settings;
    settings.TextFolding = true;
    TInkoryAllCodeFoldingRanges ranges;
    Scan(nullptr, { "a", "  b", "    c", "d", "e" }, settings, { 1, 2, 3 }, &ranges);
    ASSERT_EQ(ranges.AllCount(), 3);
    for (int i = 0; i < ranges.AllCount(); ++i) {
        const TInkoryCodeFoldingRange* range = ranges.GetItem(i);
        for (int k = 0; k < range->SubCodeFoldingRanges()->Count(); ++k)
            EXPECT_LE(range->SubCodeFoldingRanges()->Items(k)->ToLine, range->ToLine);
    }
}

TEST(InkoryCodeFoldingScannerTest, NoDefinitionOrNoRegionsGivesNoRanges)
{
    TInkoryHighlighter empty;
    EXPECT_EQ(Scan(&empty, { "{", "}" }), TSpans {});
    EXPECT_EQ(Scan(nullptr, { "{", "}" }), TSpans {});
}
