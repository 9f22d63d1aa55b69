/*
 * Checks that highlighters loading the same definition text behave as if each had read it alone.
 * One highlighter is changed, or the text or an included definition is edited, and the tests then
 * look at what another highlighter gives for the same words. ElementOf and ForegroundOf do the
 * looking: both start from the reset range, so a string left open by an earlier line cannot affect
 * their answer.
 */
#include "HighlighterTestSupport.h"

#include "inkory/addons/highlighter/InkoryHighlighterColors.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Definition = R"({"Highlighter": {"Editor": {"URIOpener": true}, "MainRules": {
    "Attributes": {"Element": "Editor"},
    "SubRules": {
        "Range": [{"Type": "String", "TokenRange": {"Open": "\"", "Close": "\""},
                   "Attributes": {"Element": "String"}}],
        "KeyList": [{"Type": "ReservedWord", "Words": ["begin", "end"], "Attributes": {"Element": "ReservedWord"}}]}}},
    "CodeFolding": {"Ranges": [{"FoldRegion": [{"OpenToken": "BEGIN", "CloseToken": "END"}]}]},
    "HighlightLine": {"Items": [{"Pattern": "TODO", "Element": "Method"}]}})";

// Returns the element of the first token whose text is exactly AWord. The <missing> result keeps
// "no such token" apart from a token with a wrong element.
QString ElementOf(TInkoryHighlighter& AHighlighter, const QString& ALine, const QString& AWord)
{
    for (const TTestToken& token : Tokenize(AHighlighter, ALine))
        if (token.Text == AWord)
            return token.Element;
    return QStringLiteral("<missing>");
}

TColor ForegroundOf(TInkoryHighlighter& AHighlighter, const QString& AWord)
{
    AHighlighter.ResetRange();
    // The colour is read while the highlighter still stands on the token, since TokenAttribute
    // belongs to the current position. clNone means that the word was not found as a token.
    for (AHighlighter.SetLine(AWord); !AHighlighter.EndOfLine(); AHighlighter.Next())
        if (AHighlighter.TokenView() == AWord)
            return AHighlighter.TokenAttribute()->Foreground;
    return clNone;
}

} // namespace

// Documents of one language get their rules from the definition read once; what one of
// them changes in its rules must not reach the others.
TEST(HighlighterSharedDefinition, ChangesToOneHighlighterStayInIt)
{
    TTestHost firstHost, secondHost;
    TInkoryHighlighter first(&firstHost), second(&secondHost);
    LoadDefinition(first, Definition);
    LoadDefinition(second, Definition);
    // Taken before the first highlighter is changed, so it can serve as the unchanged value for
    // the second and third.
    const TColor reserved = ForegroundOf(second, "begin");

    // Extra keywords, theme colours applied into the rules, a string left open (its
    // closing token is set in the rules while tokenizing).
    first.AddReservedWords({ "extra" });
    first.Colors()->Elements()["ReservedWord"].Foreground = 0x123456;
    first.UpdateAttributes();
    Tokenize(first, "begin \"open");
    EXPECT_EQ(ElementOf(first, "extra begin", "extra"), "ReservedWord");
    EXPECT_EQ(ForegroundOf(first, "begin"), 0x123456);

    EXPECT_EQ(ElementOf(second, "extra begin", "extra"), "Editor");
    EXPECT_EQ(ForegroundOf(second, "begin"), reserved);
    // The first highlighter has just left a string open under the same rule. Here the string must
    // still end at its second quote, so that the space and "end" are read as code.
    EXPECT_EQ(Texts(Tokenize(second, "\"a\" end")), QStringList({ "\"", "a", "\"", " ", "end" }));

    // A third highlighter loading the text now gets the definition as written.
    TTestHost thirdHost;
    TInkoryHighlighter third(&thirdHost);
    LoadDefinition(third, Definition);
    EXPECT_EQ(ElementOf(third, "extra begin", "extra"), "Editor");
    EXPECT_EQ(ForegroundOf(third, "begin"), reserved);

    // Reloading one with another definition leaves the other as it was.
    LoadDefinition(first, R"({"Highlighter": {"MainRules": {}}})");
    EXPECT_EQ(ElementOf(second, "x begin", "begin"), "ReservedWord");
    EXPECT_EQ(second.CodeFoldingRangeCount(), 1);
}

// What a definition sets on its control is set on every control that loads it.
TEST(HighlighterSharedDefinition, EveryHostGetsTheDefinitionsSettings)
{
    // The second pass loads a text that the first pass has already loaded, into a new host whose
    // fields are back at their initial values.
    for (int i = 0; i < 2; ++i) {
        TTestHost host;
        TInkoryHighlighter highlighter(&host);
        LoadDefinition(highlighter, Definition);
        EXPECT_TRUE(host.URIOpener) << i;
        EXPECT_TRUE(host.CodeFoldingVisible) << i;
        // ASSERT stops the test here, because the next line indexes the list.
        ASSERT_EQ(host.HighlightLines.size(), 1) << i;
        EXPECT_EQ(host.HighlightLines[0].Pattern, "TODO") << i;
    }
}

TEST(HighlighterSharedDefinition, AnEditedDefinitionOrIncludeIsReadAnew)
{
    TTestHost host;
    TInkoryHighlighter highlighter(&host);
    LoadDefinition(highlighter, Definition);
    QByteArray edited = Definition;
    // Only the lower-case key word changes; the fold token BEGIN stays. Both texts are loaded
    // under the same default name, so the name alone cannot tell them apart.
    edited.replace("\"begin\"", "\"start\"");
    TInkoryHighlighter other(&host);
    LoadDefinition(other, edited);
    EXPECT_EQ(ElementOf(other, "start begin", "start"), "ReservedWord");
    EXPECT_EQ(ElementOf(other, "start begin", "begin"), "Editor");

    const QByteArray including = R"({"Highlighter": {"MultiHighlighter": true, "MainRules": {
        "Attributes": {"Element": "Editor"}, "SubRules": {"Range": [{"File": "Words", "IncludeRange": "Words"}]}}}})";
    const auto words = [](const char* AWord) {
        return QByteArray(R"({"Highlighter": {"MainRules": {"Name": "Words", "SubRules": {"KeyList": [
            {"Words": [")")
            + AWord + R"("], "Attributes": {"Element": "ReservedWord"}}]}}}})";
    };
    // The including text stays the same for the three loads below. Only what the host serves for
    // "Words" changes, so the including text alone cannot decide which rules are used.
    host.Definitions["Words"] = words("alpha");
    LoadDefinition(highlighter, including);
    EXPECT_EQ(ElementOf(highlighter, "alpha", "alpha"), "ReservedWord");
    host.Definitions["Words"] = words("beta");
    LoadDefinition(other, including);
    EXPECT_EQ(ElementOf(other, "alpha beta", "beta"), "ReservedWord");
    EXPECT_EQ(ElementOf(other, "alpha beta", "alpha"), "Editor");
    host.Definitions.remove("Words");
    TInkoryHighlighter third(&host);
    LoadDefinition(third, including);
    // The host now returns null for the include. The load still goes through, and "beta" falls
    // back to the element of the main rules.
    EXPECT_EQ(ElementOf(third, "alpha beta", "beta"), "Editor");
}
