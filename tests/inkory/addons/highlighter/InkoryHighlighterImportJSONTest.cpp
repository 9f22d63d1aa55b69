/*
 * Feeds highlighter definitions in JSON to the importer and pins what comes out: token elements,
 * error messages, folding tables and the settings passed on to the host. Definitions come from the
 * shipped data files or from inline strings, and a TTestHost stands in for the editor, supplying
 * included definitions and document lines and recording what the import sets on it. The helpers
 * turn an import exception into a comparable string and a text file into tokens tagged with line
 * numbers. Loading must come before tokenizing, and the range returned for one line must be passed
 * to the next.
 */
#include "HighlighterTestSupport.h"

#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/addons/highlighter/InkoryHighlighterImportJSON.h"
#include "inkory/core/options/InkoryColors.h"

#include <QDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// SCRIVELLE_FIXTURES has to be a string literal macro, because the path is built by joining
// adjacent literals at compile time.
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");
const QString FixtureDir = QStringLiteral(SCRIVELLE_FIXTURES "/highlighter");

// Turns the outcome of a load into a string, so that success and failure can both be checked with
// EXPECT_EQ. AName is the name the definition is loaded under, which matters for the check against
// a definition including itself.
QString ImportError(TInkoryHighlighter& AHighlighter, const QByteArray& AJSON, const QString& AName = "Test")
{
    try {
        LoadDefinition(AHighlighter, AJSON, AName);
    } catch (const EJSONImportException& e) {
        // Just EJSONImportException is caught; an exception outside that type leaves the helper
        // and fails the test instead of passing for an import error.
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

QStringList FileLines(const QString& APath)
{
    QString text = QString::fromUtf8(ReadFile(APath));
    // Carriage returns go first, so a file with CRLF line ends gives the same lines and token
    // texts as one with LF.
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final newline makes split() return one empty string too many: "a\n" gives "a" and "". One
    // such entry is dropped, so a blank line before the end of the file is kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Tokenizes a file line by line, carrying the range over; checks that the tokens cover
// each line exactly and returns every token with its line number.
QList<QPair<int, TTestToken>> TokenizeFile(
    TInkoryHighlighter& AHighlighter, const QStringList& ALines, TInkoryRange** AEnd)
{
    QList<QPair<int, TTestToken>> result;
    TInkoryRange* range = AHighlighter.MainRules();
    for (int i = 0; i < ALines.size(); ++i) {
        // The range is both input and output: the call starts in the range where the previous line
        // ended, which is how a block comment stays open across lines.
        const QList<TTestToken> tokens = Tokenize(AHighlighter, ALines[i], range, &range);
        // Joining the token texts must give the line back, so a gap, an overlap or a lost
        // character shows up here. Being an EXPECT, it reports the line and lets the remaining
        // ones run.
        EXPECT_EQ(Texts(tokens).join(QString()), ALines[i]) << "line " << i + 1;
        for (const TTestToken& token : tokens)
            result.append({ i + 1, token });
    }
    *AEnd = range;
    return result;
}

// Returns the element of the first token on the line whose whole text matches. When a text occurs
// twice on a line, the later one can't be reached this way. The "<missing>" result keeps an absent
// token apart from one whose element is empty.
QString ElementAt(const QList<QPair<int, TTestToken>>& ATokens, int ALine, const QString& AText)
{
    for (const auto& entry : ATokens)
        if (entry.first == ALine && entry.second.Text == AText)
            return entry.second.Element;
    return QStringLiteral("<missing>");
}

} // namespace

TEST(HighlighterDefinitions, ShippedDefinitionsTokenizeRealFiles)
{
    // One expected token. Line counts from 1, and Text must equal a whole token, not a part of
    // one.
    struct Expectation {
        int Line;
        const char* Text;
        const char* Element;
    };
    struct Case {
        const char* Definition;
        const char* File;
        QList<Expectation> Expectations;
    };
    const Case cases[] = {
        { "C++", "sample.cpp",
            { { 1, "#", "Directive" }, { 1, "include", "Directive" }, { 1, "io", "Comment" }, { 3, "/*", "Comment" },
                { 4, "comment", "Comment" }, { 4, "*/", "Comment" }, { 5, "int", "ReservedWord" },
                { 5, "main", "Editor" }, { 5, "(", "Symbol" }, { 7, "const", "ReservedWord" }, { 7, "\\\"", "String" },
                { 7, "\\\\", "String" }, { 7, ";", "Symbol" }, { 8, "\\\\", "Character" }, { 8, ";", "Symbol" },
                { 9, "0x1F", "HexNumber" }, { 9, "1.5e3", "Number" }, { 9, "return", "ReservedWord" } } },
        { "JSON", "sample.json",
            { { 2, "\"", "String" }, { 2, "\\\"", "Character" }, { 2, ":", "Symbol" }, { 3, "1", "Number" },
                { 3, "-2.5e3", "Number" }, { 3, "true", "ReservedWord" }, { 3, "null", "ReservedWord" },
                { 4, "false", "ReservedWord" } } },
        { "XML", "sample.xml",
            { { 1, "<?", "Directive" }, { 1, "xml", "Directive" }, { 1, "\"", "Value" }, { 2, "note", "Comment" },
                { 3, "root", "ReservedWord" }, { 3, "=", "Symbol" }, { 3, "2", "Value" }, { 4, "&amp;", "Character" },
                { 4, "text", "Editor" }, { 5, "<![CDATA[", "HighlightedBlock" }, { 5, "raw", "HighlightedBlock" },
                { 6, "/", "Symbol" }, { 7, "<", "ReservedWord" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Definition);
        TTestHost host;
        TInkoryHighlighter highlighter(&host);
        highlighter.LoadFromFile(DataDir + "/Highlighters/" + c.Definition + ".json");
        // The Definition string serves as both the file name without its extension and the name
        // expected after loading, so the two must stay equal.
        EXPECT_EQ(highlighter.Name(), c.Definition);
        EXPECT_TRUE(host.CodeFoldingVisible);
        EXPECT_GT(highlighter.CodeFoldingRangeCount(), 0);
        EXPECT_FALSE(highlighter.Sample.isEmpty());
        TInkoryRange* end = nullptr;
        const auto tokens = TokenizeFile(highlighter, FileLines(FixtureDir + "/" + c.File), &end);
        // Ending in the main rules means that no comment, string or other nested range is still
        // open after the last line.
        EXPECT_EQ(end, highlighter.MainRules());
        for (const Expectation& e : c.Expectations)
            EXPECT_EQ(ElementAt(tokens, e.Line, e.Text), e.Element) << e.Line << " " << e.Text;
    }

    // A larger real file: this project's own source.
    TInkoryHighlighter cpp;
    cpp.LoadFromFile(DataDir + "/Highlighters/C++.json");
    TInkoryRange* end = nullptr;
    const auto tokens = TokenizeFile(
        cpp, FileLines(QStringLiteral(SCRIVELLE_FIXTURES "/../../inkory/addons/json/JSONReader.cpp")), &end);
    EXPECT_EQ(end, cpp.MainRules());
    // With no lines at all, TokenizeFile would hand back the main rules unchanged and the check
    // above would pass; the token count rules out such an empty run.
    EXPECT_GT(tokens.size(), 1000);
}

TEST(HighlighterImport, ErrorsCarryTheirMessages)
{
    struct Case {
        const char* JSON;
        const char* Message;
    };
    // Parse errors carry a position counted from 1, and the column lies one past the offending
    // symbol: in the first case the digit 1 is at column 17 and 18 is reported. Cast and color
    // errors have no position. A JSON null is reported as an Object.
    const Case cases[] = {
        { R"({"Highlighter": 1})",
            "JSON parse error on line 1 column 18: Expected value but found invalid symbol (1, 18)" },
        { "{\n\"Highlighter\": {\n\"Sample\": [\"a\",]}}",
            "JSON parse error on line 3 column 17: Expected value but found \"]\" (3, 17)" },
        { R"({"Highlighter": {"Sample": "x"}})", "Error in highlighter import: Cannot cast String into Array" },
        { R"({"Highlighter": {"MainRules": "x"}})", "Error in highlighter import: Cannot cast String into Object" },
        { R"({"Highlighter": {"MainRules": {"Type": ["x"]}}})",
            "Error in highlighter import: Cannot cast Array into String" },
        { R"({"Highlighter": {"MultiHighlighter": null}})",
            "Error in highlighter import: Cannot cast Object into Bool" },
        { R"({"HighlightLine": {"Items": [{"BackgroundColor": "clNope"}]}})",
            "Error in highlighter import: 'clNope' is not a valid color value" },
    };
    for (const Case& c : cases) {
        TInkoryHighlighter highlighter;
        EXPECT_EQ(ImportError(highlighter, c.JSON), QString::fromUtf8(c.Message)) << c.JSON;
        // The loading flag must be cleared on the way out of a failed import too, not just after a
        // successful one.
        EXPECT_FALSE(highlighter.Loading());
    }
}

// A load is all or nothing: when it throws, the name, rules and highlight lines of the earlier
// definition must still be in force.
TEST(HighlighterImport, FailedLoadKeepsThePreviousDefinition)
{
    TTestHost host;
    TInkoryHighlighter highlighter(&host);
    LoadDefinition(highlighter,
        R"({"Highlighter": {"MainRules": {"SubRules": {"KeyList": [{"Words": ["kw"], "Attributes": {"Element": "ReservedWord"}}]}}},
            "HighlightLine": {"Items": [{"Pattern": "TODO"}]}})",
        "Good");
    ASSERT_EQ(host.HighlightLines.size(), 1);
    // The rules and the first highlight line are well formed here, and just the color of the
    // second line is bad. A load applied halfway would therefore show up as a changed rule set or
    // as the pattern "X" in the host.
    const QString error = ImportError(highlighter,
        R"({"Highlighter": {"MainRules": {"SubRules": {"KeyList": [{"Words": ["other"]}]}}},
            "HighlightLine": {"Items": [{"Pattern": "X"}, {"ForegroundColor": "bad"}]}})",
        "Bad");
    EXPECT_TRUE(error.startsWith("Error in highlighter import: ")) << error.toStdString();
    EXPECT_FALSE(highlighter.Loading());
    EXPECT_TRUE(highlighter.Loaded());
    EXPECT_EQ(highlighter.Name(), "Good");
    EXPECT_EQ(Tokenize(highlighter, "kw").first().Element, "ReservedWord");
    // The word from the rejected definition must fall through to the main rules, which have no
    // element of their own, hence the empty string.
    EXPECT_EQ(Tokenize(highlighter, "other").first().Element, "");
    ASSERT_EQ(host.HighlightLines.size(), 1);
    EXPECT_EQ(host.HighlightLines.first().Pattern, "TODO");
}

TEST(HighlighterImport, Includes)
{
    TTestHost host;
    // The host serves these definitions by name. The range "Str" also holds a key list, which
    // shows whether an element prefix reaches nested rules.
    host.Definitions["Strings"] = R"({"Highlighter": {"MainRules": {"Name": "Main", "SubRules": {"Range": [
        {"Name": "Str", "Attributes": {"Element": "String"}, "TokenRange": {"Open": "'", "Close": "'"},
         "SubRules": {"KeyList": [{"Words": ["esc"], "Attributes": {"Element": "Symbol"}}]}}]}}}})";
    host.Definitions["Words"] = R"({"Highlighter": {"MainRules": {"Name": "Words", "SubRules": {"KeyList": [
        {"Words": ["shared"], "Attributes": {"Element": "ReservedWord"}}]}}}})";
    TInkoryHighlighter highlighter(&host);
    // IncludeRange can name a range inside the included definition, as with "Str", or its main
    // rules, as with "Words". The host has no definition called "Missing", and the load must still
    // succeed without it.
    LoadDefinition(highlighter, R"({"Highlighter": {"MultiHighlighter": true, "MainRules": {"SubRules": {"Range": [
        {"File": "Strings", "IncludeRange": "Str", "ElementPrefix": "Web"},
        {"File": "Words", "IncludeRange": "Words"},
        {"File": "Missing", "IncludeRange": "X"}]}}}})");
    const QList<TTestToken> tokens = Tokenize(highlighter, "shared 'esc'");
    EXPECT_EQ(tokens[0], (TTestToken { "shared", "ReservedWord" }));
    // The prefix is put in front of the included element, "Web" + "String", and the next check
    // shows the same for the nested key list. The token at index 1, between these and "shared", is
    // the space.
    EXPECT_EQ(tokens[2], (TTestToken { "'", "WebString" }));
    EXPECT_EQ(tokens[3], (TTestToken { "esc", "WebSymbol" }));

    // Without MultiHighlighter "File" is ignored and the range is read as written.
    const int requests = host.StreamRequests;
    LoadDefinition(highlighter, R"({"Highlighter": {"MainRules": {"SubRules": {"Range": [
        {"File": "Strings", "IncludeRange": "Str", "TokenRange": {"Open": "@"}, "Attributes": {"Element": "Number"}}]}}}})");
    // An unchanged request count shows that the host was not even asked for the included
    // definition.
    EXPECT_EQ(host.StreamRequests, requests);
    EXPECT_EQ(Tokenize(highlighter, "@x").first().Element, "Number");
}

TEST(HighlighterImport, IncludeNamesDepthAndCycles)
{
    // Builds a definition whose range "R" is taken from range "R" of AFile, so that such
    // definitions can be chained to a chosen depth or closed into a loop.
    auto including = [](const QString& AFile) {
        return QStringLiteral(R"({"Highlighter": {"MultiHighlighter": true, "MainRules": {"SubRules": {"Range": [
            {"Name": "R", "File": "%1", "IncludeRange": "R"}]}}}})")
            .arg(AFile)
            .toUtf8();
    };
    TTestHost host;
    for (int i = 0; i < 20; ++i)
        host.Definitions[QStringLiteral("Level%1").arg(i)] = including(QStringLiteral("Level%1").arg(i + 1));
    // The chain ends here, as this "R" includes nothing.
    host.Definitions["Level20"] = R"({"Highlighter": {"MainRules": {"SubRules": {"Range": [{"Name": "R"}]}}}})";
    host.Definitions["Loop"] = including("Loop2");
    host.Definitions["Loop2"] = including("Loop");

    TInkoryHighlighter highlighter(&host);
    const struct {
        QByteArray JSON;
        const char* Message;
    } cases[] = {
        { including("Level0"), "Error in highlighter import: Includes are nested deeper than 16 levels" },
        { including("Loop"), "Error in highlighter import: Definition \"Loop\" includes itself" },
        { including("Self"), "Error in highlighter import: Definition \"Self\" includes itself" },
        { including("../secret"), "Error in highlighter import: Invalid include name \"../secret\"" },
        { including("sub/name"), "Error in highlighter import: Invalid include name \"sub/name\"" },
    };
    // The definition is loaded under the name "Self", so including("Self") is a cycle at the first
    // step, although the host has no definition of that name. "Loop" is reached through "Loop2",
    // and the error names the definition met for the second time.
    for (const auto& c : cases)
        EXPECT_EQ(ImportError(highlighter, c.JSON, "Self"), QString::fromUtf8(c.Message)) << c.JSON.constData();
    // Sixteen levels are fine, seventeen are not.
    EXPECT_EQ(ImportError(highlighter, including("Level5"), "Self"), "<no error>");
    // Starting at Level5, the chain runs through Level20, which is 16 includes; starting at Level4
    // makes it 17.
    EXPECT_EQ(ImportError(highlighter, including("Level4"), "Self"),
        "Error in highlighter import: Includes are nested deeper than 16 levels");
}

TEST(HighlighterImport, CodeFoldingAndTables)
{
    TTestHost host;
    TInkoryHighlighter highlighter(&host);
    // The raw string needs the json delimiter because the text contains a closing parenthesis
    // followed by a quote, as in "*)", which would end a plain raw string.
    const QByteArray definition = R"json({"Highlighter": {"MainRules": {"SubRules": {"Range": [
        {"Type": "LineComment", "TokenRange": {"Open": "//"}},
        {"Type": "BlockComment", "TokenRange": {"Open": "(*", "Close": "*)"}},
        {"Type": "BlockComment", "TokenRange": {"Open": "(*", "Close": "*)"}}]}}},
      "CodeFolding": {"Ranges": [
        {"Options": {"EscapeChar": "a", "HideGuideLineAtFirstColumn": true},
         "SkipRegion": [{"OpenToken": "{", "CloseToken": "}", "RegionType": "MultiLine"},
                        {"OpenToken": "'", "CloseToken": "", "RegionType": "SingleLineString", "NextCharIsNot": "x"}],
         "FoldRegion": [{"OpenToken": "begin", "CloseToken": "end", "Properties": {"SharedClose": true, "ShowGuideLine": "0"}},
                        {"OpenToken": "BEGIN", "CloseToken": "END"}, {"OpenToken": "case", "CloseToken": "end",
                         "Properties": {"BreakIfNotFoundBeforeNextRegion": "of", "SkipIfFoundAfterOpenToken": ["x", "y"]}}],
         "VoidElements": ["br", "BR", "hr"]},
        {"Options": {"EscapeChar": "\\"}},
        {"Options": {"OpenToken": "<?", "CloseToken": "?>"}, "SkipRegion": []}]},
      "MatchingPair": {"Pairs": [{"OpenToken": "(", "CloseToken": ")"}, {"OpenToken": "(", "CloseToken": ")"}]},
      "CompletionProposal": {"SkipRegion": [{"OpenToken": "'", "CloseToken": "'", "RegionType": "SingleLineString"}]}})json";
    LoadDefinition(highlighter, definition);
    EXPECT_TRUE(host.CodeFoldingVisible);
    EXPECT_TRUE(host.HideGuideLine);
    // Three entries give two ranges: the second holds nothing but Options and adds no range,
    // though its escape character still takes effect. The third entry is thus found at index 1.
    ASSERT_EQ(highlighter.CodeFoldingRangeCount(), 2);
    TInkoryCodeFoldingRegion* region = highlighter.CodeFoldingRegions(0);
    EXPECT_EQ(region->EscapeChar, QLatin1Char('\\')); // the last one applies to all
    EXPECT_EQ(region->OpenToken, "");
    EXPECT_EQ(highlighter.CodeFoldingRegions(1)->OpenToken, "<?");
    EXPECT_EQ(highlighter.CodeFoldingRegions(1)->CloseToken, "?>");
    ASSERT_EQ(region->SkipRegions.Count(), 2);
    EXPECT_EQ(region->SkipRegions.SkipRegionItems(0)->RegionType, ritMultiLineComment);
    EXPECT_EQ(region->SkipRegions.SkipRegionItems(1)->CloseToken, "");
    EXPECT_EQ(region->SkipRegions.SkipRegionItems(1)->SkipIfNextCharIsNot, QLatin1Char('x'));
    ASSERT_EQ(region->Count(), 3);
    EXPECT_EQ(region->Items(0)->OpenToken, "begin"); // equal ignoring case: in insertion order
    EXPECT_EQ(region->Items(1)->OpenToken, "BEGIN");
    // The string "0" counts as false, and a region that doesn't set the property shows its guide
    // line.
    EXPECT_FALSE(region->Items(0)->ShowGuideLine);
    EXPECT_TRUE(region->Items(1)->ShowGuideLine);
    EXPECT_EQ(region->Items(2)->SkipIfFoundAfterOpenTokenArray, (QStringList { "x", "y" }));
    // The lookup ignores case, as the region was written "case".
    EXPECT_TRUE(region->Contains("Case"));
    EXPECT_TRUE(highlighter.IsSharedCloseFound);
    // None of the fold regions' open tokens contains an "o"; it comes from "of", the break token
    // of the "case" region, so such tokens must be registered as well.
    EXPECT_TRUE(highlighter.FoldOpenKeyChars.Contains(QLatin1Char('o')));
    EXPECT_TRUE(highlighter.SkipOpenKeyChars.Contains(QLatin1Char('{')));
    EXPECT_TRUE(highlighter.InCodeFoldingVoidElements("Br"));
    // "br" and "BR" are one entry, as void elements are compared without regard to case. Matching
    // pairs, checked next, keep their duplicates.
    EXPECT_EQ(highlighter.CodeFoldingVoidElements()->size(), 2);
    EXPECT_EQ(highlighter.MatchingPairs().size(), 2u);
    EXPECT_EQ(highlighter.CompletionProposalSkipRegions().Count(), 1);

    TInkoryHighlighterComments& comments = highlighter.Comments();
    // Opening and closing tokens sit next to each other in one flat list, and the block comment
    // defined twice appears once.
    EXPECT_EQ(comments.BlockComments, (QStringList { "(*", "*)" }));
    EXPECT_EQ(comments.LineComments, (QStringList { "//" }));
    EXPECT_EQ(comments.Chars, (TInkoryCharSet { '/', '(', '*', ')' }));

    // With multi-line comments folded, a multi-line skip region becomes a fold region.
    host.FoldComments = true;
    LoadDefinition(highlighter, definition);
    // Of the two skip regions, "{" has moved to the fold regions and the single-line string is
    // left.
    EXPECT_EQ(highlighter.CodeFoldingRegions(0)->SkipRegions.Count(), 1);
    EXPECT_TRUE(highlighter.CodeFoldingRegions(0)->Contains("{"));

    LoadDefinition(highlighter,
        R"json({"CodeFolding": {"Ranges": [{"Options": {"BythonPreprocessor": false}, "FoldRegion": []}]}})json");
    EXPECT_FALSE(host.CodeFoldingVisible);
    // A definition with no sections must clear what earlier loads left in the host and the
    // highlighter, such as the hidden guide line and the folding ranges.
    LoadDefinition(highlighter, "{}");
    EXPECT_FALSE(host.CodeFoldingVisible);
    EXPECT_FALSE(host.HideGuideLine);
    EXPECT_EQ(highlighter.CodeFoldingRangeCount(), 0);
}

TEST(HighlighterImport, HighlightLineAndEditorSettings)
{
    TTestHost host;
    TInkoryHighlighter highlighter(&host);
    // Booleans may be given as strings in either case, here "TRUE" and "true".
    LoadDefinition(highlighter, R"({"Highlighter": {"Editor": {"URIOpener": "TRUE"}},
        "HighlightLine": {"Items": [
          {"Element": "Method", "BackgroundColor": "clRed", "Pattern": "^proc", "IgnoreCase": true},
          {"BackgroundColor": "$00102030", "ForegroundColor": "", "Pattern": "x", "Multiline": "true"}]}})");
    EXPECT_TRUE(host.URIOpener);
    ASSERT_EQ(host.HighlightLines.size(), 2);
    const TInkoryColors* colors = highlighter.Colors()->TargetColors();
    // An Element takes precedence over an explicit color: the item also asks for clRed, but gets
    // the method colors of the current color set.
    EXPECT_EQ(host.HighlightLines[0].Background, colors->EditorMethodBackground());
    EXPECT_EQ(host.HighlightLines[0].Foreground, colors->EditorMethodForeground());
    EXPECT_TRUE(host.HighlightLines[0].IgnoreCase);
    // A leading "$" marks a hexadecimal color, and an empty color string, checked next, becomes
    // clDefault.
    EXPECT_EQ(host.HighlightLines[1].Background, 0x00102030);
    EXPECT_EQ(host.HighlightLines[1].Foreground, clDefault);
    EXPECT_TRUE(host.HighlightLines[1].Multiline);
}

TEST(HighlighterImport, YamlKeysBecomeReservedWords)
{
    TTestHost host;
    // The keys are taken from the host's text, not from the definition, whose main rules are
    // empty.
    host.Lines = QStringList { "name: value", "  nested key : \"a: b\"", "list:", "- item" };
    TInkoryHighlighter highlighter(&host);
    LoadDefinition(highlighter, R"({"Highlighter": {"YAML": true, "MainRules": {}}})");
    EXPECT_EQ(Tokenize(highlighter, "name: value").first(), (TTestToken { "name:", "ReservedWord" }));
    QStringList keywords;
    highlighter.GetKeywords(keywords);
    // The keywords come out sorted, not in line order. A key keeps its colon and the space before
    // it, and of "nested key :" just the last word is used. The "a:" inside the quoted value and
    // the list item add nothing.
    EXPECT_EQ(keywords, (QStringList { "key :", "list:", "name:" }));
    EXPECT_FALSE(highlighter.Options().Contains(hoExecuteBeforePrepare));
}
