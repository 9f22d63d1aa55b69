/*
 * Checks how a highlighter driven by a JSON definition cuts lines into tokens and which element
 * each token gets. The fixture tests share one definition of ranges, keywords and a symbol set,
 * while the later tests build small rule sets of their own. Tests either drive the scan by hand,
 * in the order ResetRange, SetLine, then Next, or let Tokenize walk a whole line and compare its
 * texts and elements. The range still open at a line's end is the state handed to the next line,
 * and rule changes that touch case are followed by PrepareRules before scanning goes on.
 */
#include "HighlighterTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A small language that exercises each kind of rule.
const QByteArray Definition = R"json({
  "Highlighter": {
    "MainRules": {
      "Attributes": { "Element": "Editor" },
      "SubRules": {
        "Range": [
          { "Type": "LineComment", "Attributes": { "Element": "Comment" },
            "Properties": { "CloseOnEndOfLine": true }, "TokenRange": { "Open": "//" } },
          { "Type": "BlockComment", "Attributes": { "Element": "Comment" },
            "TokenRange": { "Open": "(*", "Close": "*)" } },
          { "Type": "String", "Attributes": { "Element": "String", "EscapeChar": "\\" },
            "Properties": { "CloseOnEndOfLine": true }, "TokenRange": { "Open": "\"", "Close": "\"" },
            "SubRules": { "Range": [
              { "Attributes": { "Element": "Symbol" }, "TokenRange": { "Open": "${", "Close": "}" } } ] } },
          { "Attributes": { "Element": "Directive" }, "Properties": { "OpenBeginningOfLine": true, "CloseOnEndOfLine": true },
            "TokenRange": { "Open": "#" } },
          { "Attributes": { "Element": "Number" }, "AllowedCharacters": "0123456789abcdefABCDEF",
            "TokenRange": { "Open": "0x", "OpenBreakType": "Any" } }
        ],
        "KeyList": [
          { "Type": "ReservedWord", "Words": [ "end", "endif", "ab", "ab.c", "begin", "d\u00e9f", "while" ],
            "Attributes": { "Element": "ReservedWord" } },
          { "Type": "Symbol", "Words": [ "<=", "label:" ], "Attributes": { "Element": "Symbol" } }
        ],
        "Set": [ { "Symbols": "0123456789", "Attributes": { "Element": "Number" } } ]
      }
    }
  }
})json";

// The definition is loaded anew for each test, because several tests change the main rules (case
// sensitivity, closing flags, charset breaks) and those changes must not reach the next test.
class HighlighterTokenizer : public ::testing::Test {
protected:
    void SetUp() override { LoadDefinition(FHighlighter, Definition); }
    TInkoryHighlighter FHighlighter;
};

} // namespace

// Each line is tokenized on its own, so no case depends on the range left open by the one before
// it. The expected lists include the blanks and plain tokens, so a wrong split shows up even where
// the element stays the same.
TEST_F(HighlighterTokenizer, Lines)
{
    struct Case {
        QString Line;
        QList<TTestToken> Tokens;
    };
    // Some cases turn on what follows a match. In "34a" the digits are followed by a letter, so
    // the set does not apply and the whole word stays plain. In "0xFFz" the range opened by "0x"
    // takes F and F from its allowed characters, then ends at z, which falls back to the main
    // rules. In the escaped string the backslash keeps the next quote from closing, so that quote
    // joins b and only the last one closes. Leading blanks still count as the beginning of a line
    // for "#", but an x before it does not.
    const Case cases[] = {
        { "", { { "", "Editor" } } },
        { "begin x", { { "begin", "ReservedWord" }, { " ", "Editor" }, { "x", "Editor" } } },
        { "BEGIN", { { "BEGIN", "ReservedWord" } } }, // case-insensitive main rules
        { "endi", { { "endi", "Editor" } } }, // end followed by a letter, endif incomplete
        { "endif;", { { "endif", "ReservedWord" }, { ";", "Editor" } } },
        { "ab.cd", { { "ab", "Editor" }, { ".", "Editor" }, { "cd", "Editor" } } }, // no fallback to "ab"
        { "ab.", { { "ab", "ReservedWord" }, { ".", "Editor" } } },
        { "x<=y", { { "x", "Editor" }, { "<=", "Symbol" }, { "y", "Editor" } } },
        { "label:x", { { "label:", "Symbol" }, { "x", "Editor" } } },
        { "12 34a", { { "12", "Number" }, { " ", "Editor" }, { "34a", "Editor" } } },
        { "0xFFz", { { "0xFF", "Number" }, { "z", "Editor" } } },
        { QString("\x01"
                  "ab"),
            { { "\x01", "Editor" }, { "ab", "ReservedWord" } } },
        { "a // note",
            { { "a", "Editor" }, { " ", "Editor" }, { "//", "Comment" }, { " ", "Comment" }, { "note", "Comment" } } },
        { "\"a\\\"b\"c",
            { { "\"", "String" }, { "a", "String" }, { "\\", "String" }, { "\"b", "String" }, { "\"", "String" },
                { "c", "Editor" } } },
        { "\"${x}\"",
            { { "\"", "String" }, { "${", "Symbol" }, { "x", "Symbol" }, { "}", "Symbol" }, { "\"", "String" } } },
        { "  #if", { { " ", "Editor" }, { " ", "Editor" }, { "#", "Directive" }, { "if", "Directive" } } },
        { "x #if", { { "x", "Editor" }, { " ", "Editor" }, { "#", "Editor" }, { "if", "Editor" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokenize(FHighlighter, c.Line), c.Tokens) << c.Line.toStdString();
}

TEST_F(HighlighterTokenizer, EmptyLineTakesOneStep)
{
    // ResetRange comes before SetLine so that the line is scanned from the main rules.
    FHighlighter.ResetRange();
    FHighlighter.SetLine(QString());
    // An empty line still offers one token of length zero. A loop that tests EndOfLine before Next
    // therefore runs once for it, as the first table case with its single empty token also
    // expects.
    EXPECT_FALSE(FHighlighter.EndOfLine());
    EXPECT_EQ(FHighlighter.TokenLength(), 0);
    FHighlighter.Next();
    EXPECT_TRUE(FHighlighter.EndOfLine());
}

TEST_F(HighlighterTokenizer, LongWordsAreSplit)
{
    // A word is cut after 501 characters: 1200 = 501 + 501 + 198. No character may be lost at a
    // cut.
    const QList<TTestToken> tokens = Tokenize(FHighlighter, QString(1200, QLatin1Char('w')));
    ASSERT_EQ(tokens.size(), 3);
    EXPECT_EQ(tokens[0].Text.size(), 501);
    EXPECT_EQ(tokens[1].Text.size(), 501);
    EXPECT_EQ(tokens[2].Text.size(), 198);
}

TEST_F(HighlighterTokenizer, CharsetBreaksAndRightToLeftRuns)
{
    // Three Latin letters followed by three Greek ones: a break falls between the scripts while
    // the option is on, and with it off the six characters form one token.
    const QString mixed = QStringLiteral("abc\u03b1\u03b2\u03b3");
    EXPECT_EQ(Texts(Tokenize(FHighlighter, mixed)), (QStringList { "abc", "\u03b1\u03b2\u03b3" }));
    FHighlighter.BreakTokenOnCharsetChange = false;
    EXPECT_EQ(Texts(Tokenize(FHighlighter, mixed)), (QStringList { mixed }));

    // Two Arabic words with two blanks between them and two after. The first token is expected to
    // hold both words and the inner blanks, but not the trailing ones, which is what trimmed()
    // leaves here.
    const QString arabic = QStringLiteral("\u0645\u0631\u062d\u0628\u0627  \u0639\u0627\u0644\u0645  ");
    FHighlighter.ResetRange();
    FHighlighter.SetLine(arabic);
    EXPECT_TRUE(FHighlighter.RightToLeftToken());
    EXPECT_EQ(FHighlighter.TokenView().toString(), arabic.trimmed());
}

TEST_F(HighlighterTokenizer, RangeStateAtLineEnd)
{
    // Tokenize takes the range to start in and writes back the range reached at the end, so
    // passing the same variable for both carries the state from one line to the next.
    TInkoryRange* end = nullptr;
    Tokenize(FHighlighter, "x (* open", nullptr, &end);
    // Fatal on failure, since the checks below read through this pointer and depend on the comment
    // still being open.
    ASSERT_NE(end, FHighlighter.MainRules());
    EXPECT_EQ(end->TokenType, ttBlockComment);
    const QList<TTestToken> next = Tokenize(FHighlighter, "still *) y", end, &end);
    EXPECT_EQ(next.first(), (TTestToken { "still", "Comment" }));
    EXPECT_EQ(next.last(), (TTestToken { "y", "Editor" }));
    EXPECT_EQ(end, FHighlighter.MainRules());

    Tokenize(FHighlighter, "a // comment", nullptr, &end);
    EXPECT_EQ(end, FHighlighter.MainRules()); // closed at the end of its line
    // The innermost open range is the "${" one, which has no close-at-end-of-line rule. It stays
    // open and keeps its parent string open too, although the string has that rule, hence the look
    // at Parent.
    Tokenize(FHighlighter, "\"unterminated ${x", nullptr, &end);
    EXPECT_EQ(end->Parent->TokenType, ttString); // only ranges with a close-at-end-of-line rule close

    // The main rules never close, whatever the definition says.
    FHighlighter.MainRules()->CloseOnEndOfLine = true;
    // Both flags would end an ordinary range within or after this line. The main rules have no
    // outer range to return to, so the state must still be the main rules.
    FHighlighter.MainRules()->CloseOnTerm = true;
    Tokenize(FHighlighter, "a + b", nullptr, &end);
    EXPECT_EQ(end, FHighlighter.MainRules());
}

// The element follows the case rule of the range, but the token type does not: once the range is
// case-sensitive, "WHILE" is drawn as plain text and yet still reported as a reserved word.
TEST_F(HighlighterTokenizer, TokenTypeIgnoresCase)
{
    FHighlighter.ResetRange();
    FHighlighter.SetLine(QStringLiteral("WHILE x"));
    EXPECT_EQ(FHighlighter.TokenType(), ttReservedWord);
    // Two steps: one from "WHILE" to the blank, one from the blank to x.
    FHighlighter.Next();
    FHighlighter.Next();
    EXPECT_EQ(FHighlighter.TokenType(), ttUnspecified);
    FHighlighter.MainRules()->SetCaseSensitive(true);
    // Preparing again after the change makes the next scan use the new case rule; the line is then
    // set afresh, because the old one was scanned under the old rule.
    FHighlighter.PrepareRules();
    FHighlighter.ResetRange();
    FHighlighter.SetLine(QStringLiteral("WHILE"));
    EXPECT_EQ(FHighlighter.TokenAttribute()->Element, "Editor");
    EXPECT_EQ(FHighlighter.TokenType(), ttReservedWord);
}

// Digits matched by the set belong to no fixed word list, so their token is marked temporary. The
// first token is read only before the scan moves on; after two steps, over "1" and the blank, the
// current token is fetched again instead of reusing the pointer.
TEST_F(HighlighterTokenizer, SetMatchesAreFreshTemporaryTokens)
{
    FHighlighter.ResetRange();
    FHighlighter.SetLine(QStringLiteral("1 2"));
    TInkoryToken* first = FHighlighter.Token();
    ASSERT_TRUE(first->Temporary);
    EXPECT_EQ(first->Attribute->Element, "Number");
    FHighlighter.Next();
    FHighlighter.Next();
    EXPECT_TRUE(FHighlighter.Token()->Temporary);
    EXPECT_EQ(FHighlighter.TokenView(), u"2");
}

// A character above 255 never borrows another character's entry; a case-insensitive
// range folds both its stored symbols and the text with the same function.
TEST_F(HighlighterTokenizer, CharactersAbove255AndNonAsciiKeywords)
{
    // Both U+0430 and U+0130 have the low byte 0x30, the code of the digit 0, which the set
    // contains. A lookup that dropped the high byte would mistake them for that digit, so both
    // must come out as plain text.
    const struct {
        QString Line;
        QString Element;
    } cases[] = {
        { QStringLiteral("\u0430nd"), "Editor" }, // Cyrillic a: no keyword starting with a
        { QStringLiteral("\u0430b"), "Editor" },
        { QStringLiteral("d\u00e9f"), "ReservedWord" },
        { QStringLiteral("D\u00c9F"), "ReservedWord" },
        { QStringLiteral("D\u00e9f"), "ReservedWord" },
        { QStringLiteral("\u0130f"), "Editor" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokenize(FHighlighter, c.Line).first().Element, c.Element) << c.Line.toStdString();

    // With case folding off, the lower-case keyword still matches as stored, while its upper-case
    // spelling becomes plain text.
    FHighlighter.MainRules()->SetCaseSensitive(true);
    FHighlighter.PrepareRules();
    EXPECT_EQ(Tokenize(FHighlighter, QStringLiteral("\u0430b")).first().Element, "Editor");
    EXPECT_EQ(Tokenize(FHighlighter, QStringLiteral("d\u00e9f")).first().Element, "ReservedWord");
    EXPECT_EQ(Tokenize(FHighlighter, QStringLiteral("D\u00c9F")).first().Element, "Editor");
}

TEST(HighlighterRules, SymbolListPreparation)
{
    // In a case-insensitive range the parser of A is made for "Ab" (ordinal order puts it
    // first) with the plain-text token at its head, so a lone "a" is not a keyword.
    TInkoryHighlighter highlighter;
    TInkoryRange* main = highlighter.MainRules();
    // The list is owned here only until it is moved into the main rules. Its words, element and
    // the KeyList check must come before that move, which leaves the pointer null.
    auto keys = std::make_unique<TInkoryKeyList>();
    keys->AddWord("Ab");
    keys->AddWord("a");
    keys->AddWord("AB"); // a repeat ignoring case
    keys->Attribute->Element = "ReservedWord";
    // "AB" equals "Ab" when case is ignored and is dropped, so the first spelling stays. The list
    // itself is sorted without regard to case, which puts the shorter "a" first.
    EXPECT_EQ(keys->KeyList, (QStringList { "a", "Ab" }));
    main->AddKeyList(std::move(keys));
    auto range = std::make_unique<TInkoryRange>("", "");
    range->Attribute->Element = "Comment";
    main->AddRange(std::move(range)); // empty symbols are harmless and never open
    highlighter.PrepareRules();
    // The main rules have no element name here, so a plain token reports an empty one.
    EXPECT_EQ(Tokenize(highlighter, "a ").first().Element, QString());
    EXPECT_EQ(Tokenize(highlighter, "ab ").first().Text, "ab");
    EXPECT_EQ(Tokenize(highlighter, "ab ").first().Element, "ReservedWord");
    // One attribute each for the main rules, the key list and the range with empty symbols.
    EXPECT_EQ(highlighter.AttributeCount(), 3);

    // Clear keeps delimiters and allowed characters.
    main->AllowedCharacters = TInkoryCharSet { 'x' };
    main->SetDelimiters(TInkoryCharSet { ';' });
    // Clear removes the key list, so the count falls to zero, while the two character sets
    // assigned just before survive.
    main->Clear();
    EXPECT_TRUE(main->Delimiters.Contains(QLatin1Char(';')));
    EXPECT_TRUE(main->AllowedCharacters.Contains(QLatin1Char('x')));
    EXPECT_EQ(main->GetKeyListCount(), 0);
}

// A QString keeps a NUL after its last character, so a keyword or set that contains NUL could
// match at the end of the text. Joining the tokens must give back exactly the line, with nothing
// added from beyond its end, the empty line included.
TEST(HighlighterRules, NulInSymbolsNeverRunsPastTheLineEnd)
{
    TInkoryHighlighter highlighter;
    LoadDefinition(highlighter, R"json({"Highlighter": {"MainRules": {"SubRules": {
        "KeyList": [{"Words": ["\u0000x", "ab"], "Attributes": {"Element": "ReservedWord"}}],
        "Set": [{"Symbols": "\u0000ab", "Attributes": {"Element": "Number"}}]}}}})json");
    for (const QString& line : { QString(), QStringLiteral("ab"), QStringLiteral("x ab") })
        EXPECT_EQ(Texts(Tokenize(highlighter, line)).join(QString()), line);
}

TEST(HighlighterRules, RangeOpenAndCloseRules)
{
    TInkoryHighlighter highlighter;
    LoadDefinition(
        highlighter, R"json({"Highlighter": {"MainRules": {"Attributes": {"Element": "Editor"}, "SubRules": {"Range": [
        {"Attributes": {"Element": "Value"}, "Properties": {"CloseOnTerm": true}, "TokenRange": {"Open": "$", "OpenBreakType": "Any"}},
        {"Attributes": {"Element": "Value"}, "Properties": {"CloseOnTerm": true, "SkipWhitespace": true},
         "TokenRange": {"Open": "@", "OpenBreakType": "Any"}},
        {"Attributes": {"Element": "String"}, "Properties": {"AlternativeClose": [";"]}, "TokenRange": {"Open": "'", "Close": "'"}},
        {"Attributes": {"Element": "Symbol"}, "Properties": {"CloseOnAnyTerm": true}, "TokenRange": {"Open": "%", "OpenBreakType": "Any"}},
        {"Attributes": {"Element": "Attribute"}, "Properties": {"OpenEndOfLine": true}, "TokenRange": {"Open": "&&"}}]}}}})json");
    struct Case {
        QString Line;
        QList<TTestToken> Tokens;
    };
    // After "$" one term is taken and the blank is already plain. With SkipWhitespace the "@"
    // range carries on over the blank, takes cd and stops at the semicolon. An alternative close
    // ends the string without belonging to it, so the semicolon is plain. "%" covers just its own
    // symbol, since the next term is already outside. "&&" opens only as the last thing on its
    // line.
    const Case cases[] = {
        { "$ab cd", { { "$", "Value" }, { "ab", "Value" }, { " ", "Editor" }, { "cd", "Editor" } } },
        { "@ab cd;e",
            { { "@", "Value" }, { "ab", "Value" }, { " ", "Value" }, { "cd", "Value" }, { ";", "Editor" },
                { "e", "Editor" } } },
        { "'ab;c", { { "'", "String" }, { "ab", "String" }, { ";", "Editor" }, { "c", "Editor" } } },
        { "%x", { { "%", "Symbol" }, { "x", "Editor" } } },
        { "a &&", { { "a", "Editor" }, { " ", "Editor" }, { "&&", "Attribute" } } },
        { "a && b",
            { { "a", "Editor" }, { " ", "Editor" }, { "&&", "Editor" }, { " ", "Editor" }, { "b", "Editor" } } },
    };
    // The line is printed on failure, as the loop itself does not tell which case went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(Tokenize(highlighter, c.Line), c.Tokens) << c.Line.toStdString();
}
