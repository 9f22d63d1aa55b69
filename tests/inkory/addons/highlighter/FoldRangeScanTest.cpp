/*
 * Runs small folding tables over short texts and compares the line ranges from ScanFoldRanges with
 * ranges worked out by hand. Scan wraps a range object in a minimal definition and loads it into a
 * new highlighter for each call, so no state passes between the tests.
 */
#include "FoldRangeScan.h"
#include "HighlighterTestSupport.h"

#include <gtest/gtest.h>

namespace {

QList<TFoldRange> Scan(const QByteArray& AFolding, const QStringList& ALines)
{
    TTestHost host;
    TInkoryHighlighter highlighter(&host);
    LoadDefinition(highlighter,
        "{ \"Highlighter\": { \"MainRules\": {} }, \"CodeFolding\": { \"Ranges\": [ " + AFolding + " ] } }");
    return ScanFoldRanges(highlighter, ALines, TFoldScanMode::Regions);
}

const QByteArray Braces
    = R"({ "SkipRegion": [ { "OpenToken": "\"", "CloseToken": "\"", "RegionType": "SingleLineString" },
    { "OpenToken": "/*", "CloseToken": "*/", "RegionType": "MultiLine" } ],
    "FoldRegion": [ { "OpenToken": "{", "CloseToken": "}", "Properties": { "BreakCharFollows": false } } ] })";

} // namespace

TEST(FoldRangeScan, BracesInStringsAndCommentsDoNotCount)
{
    const QList<TFoldRange> ranges = Scan(Braces, { "f() {", "  s = \"}\";", "  /* } {", "  */ if (x) {", "  }", "}" });
    EXPECT_EQ(ranges, (QList<TFoldRange> { { 1, 6 }, { 4, 5 } }));
}

TEST(FoldRangeScan, KeywordBlocksNeedWordBreaksAndCloseOnce)
{
    const QByteArray keywords = R"({ "FoldRegion": [
        { "OpenToken": "IF", "CloseToken": "END IF", "Properties": { "NoDuplicateClose": true } },
        { "OpenToken": "LOOP", "CloseToken": "END LOOP", "Properties": { "NoDuplicateClose": true } } ] })";
    // "elsif" and "endif_flag" hold IF but not as words; "end if" must not open another block.
    const QList<TFoldRange> ranges
        = Scan(keywords, { "loop", "  if a then", "  elsif endif_flag then", "  end if;", "end loop;", "x" });
    // The table is in upper case and the text in lower case, so these ranges also need matching
    // that ignores case.
    EXPECT_EQ(ranges, (QList<TFoldRange> { { 1, 5 }, { 2, 4 } }));
}

TEST(FoldRangeScan, TagsFoldUnlessVoidOrSelfClosing)
{
    const QByteArray tags = R"({ "Options": { "FoldTags": true }, "FoldRegion": [], "VoidElements": [ "br" ] })";
    const QList<TFoldRange> ranges
        = Scan(tags, { "<div class=\"a>b\">", "  <br>", "  <img/>", "  <p>", "  </p>", "</div>" });
    // The > inside the quoted attribute does not end the div tag.
    EXPECT_EQ(ranges, (QList<TFoldRange> { { 1, 6 }, { 4, 5 } }));
}
