// What the first row of a collapsed fold range shows.
#include "inkory/core/paint/InkoryCollapsedRow.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "tests/support/PixelInkory.h"

#include <gtest/gtest.h>

namespace {

// One collapsed range: its text, the tokens of its fold region, and the row expected in its place.
struct TCollapsedCase {
    const char* Name;
    const char* Text; // the range spans all its lines
    const char* OpenToken;
    // If not empty, the open line is cut after this token instead of after OpenToken: "f(\")\", a)
    // x {" ends at "a)". If it is not found, the cut falls back to OpenToken.
    const char* OpenTokenEnd;
    const char* CloseToken;
    const char* Shown;
    // One-based character in Shown where the close token starts, or 0 if the last line does not
    // have it. In "void f() {..} // end" the "}" is character 13.
    int CloseChar;
};

class InkoryCollapsedRow : public ::testing::TestWithParam<TCollapsedCase> { };

TEST_P(InkoryCollapsedRow, ShowsTheOpenLineUpToItsKeywordAndTheTrimmedCloseLine)
{
    const TCollapsedCase& c = GetParam();
    TRenderableInkory editor;
    // The C++ rules are needed for the cases where a ")" inside a comment or a string must not end
    // the open line.
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor.SetText(QString::fromUtf8(c.Text));
    TInkoryCodeFoldingRegionItem item;
    item.OpenToken = QString::fromUtf8(c.OpenToken);
    item.OpenTokenEnd = QString::fromUtf8(c.OpenTokenEnd);
    item.CloseToken = QString::fromUtf8(c.CloseToken);
    TInkoryCodeFoldingRange range;
    range.FromLine = 1;
    range.ToLine = editor.Lines()->Count();
    // The range holds a pointer to the local item, so the item has to live until the row has been
    // built.
    range.RegionItem = &item;
    const TInkoryCollapsedRow row
        = InkoryCollapsedRowText(editor.Lines(), editor.Highlighter(), editor.CodeFolding(), range, 0);
    EXPECT_EQ(row.Text, QString::fromUtf8(c.Shown));
    EXPECT_EQ(row.CloseChar, c.CloseChar);
}

// In "Brace", the open line is cut after "{", which drops " a();", then ".." and the last line
// without its leading blanks follow. With no close token on the last line, neither the dots nor
// that line is added. The tag case matches "<DIV" to "<div", keeps the spelling of the text and
// puts ">" in place of the attributes.
INSTANTIATE_TEST_SUITE_P(Cases, InkoryCollapsedRow,
    ::testing::Values(
        TCollapsedCase { "Brace", "void f() { a();\n  b();\n  } // end", "{", "", "}", "void f() {..} // end", 13 },
        TCollapsedCase { "NoCloseTokenOnLastLine", "void f() {\n  b();", "{", "", "}", "void f() {", 0 },
        TCollapsedCase { "OpenTokenEndInCommentSkipped", "f(/* ) */ a) {\n}", "{", ")", "}", "f(/* ) */ a)..}", 15 },
        TCollapsedCase { "OpenTokenEndInStringSkipped", "f(\")\", a) x {\n}", "{", ")", "}", "f(\")\", a)..}", 12 },
        TCollapsedCase { "OpenTokenEndMissingFallsBackToOpenToken", "if x {\n}", "{", ")", "}", "if x {..}", 9 },
        TCollapsedCase { "TagClosedAfterItsName", "  <div class=\"x\">\n  <p/>\n\t </DIV>", "<DIV", "", "</DIV>",
            "  <div>..</DIV>", 10 }),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(InkoryCollapsedRowText, TextFoldingCutsLongLinesToTheSetCount)
{
    TRenderableInkory editor;
    // Text folding has to be active here, since this range has no region item whose tokens could
    // decide the cut.
    editor.CodeFolding()->TextFolding()->SetActive(true);
    editor.SetText(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123\n  more\nfifteen chars..\n  more"));
    TInkoryCodeFoldingRange range;
    range.FromLine = 1;
    range.ToLine = 2;
    // The first line has 30 characters; 20 are kept, "a" to "t", and "..." is added.
    EXPECT_EQ(InkoryCollapsedRowText(editor.Lines(), editor.Highlighter(), editor.CodeFolding(), range, 0).Text,
        QStringLiteral("abcdefghijklmnopqrst..."));
    // The last argument is a zero-based line index, so 2 picks the third line even though the
    // range still says 1 to 2. That line has 15 characters and stays whole; its two dots are its
    // own text.
    EXPECT_EQ(InkoryCollapsedRowText(editor.Lines(), editor.Highlighter(), editor.CodeFolding(), range, 2).Text,
        QStringLiteral("fifteen chars.."));
}

} // namespace
