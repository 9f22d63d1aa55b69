// Resuming the tokenizer inside a line from a saved state gives the tokens a walk from the
// line's start gives, also after other lines were tokenized in between.
#include "HighlighterTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Strings that hold a nested range, block comments and set matches (temporary tokens).
const QByteArray Definition = R"json({
  "Highlighter": {
    "MainRules": {
      "Attributes": { "Element": "Editor" },
      "SubRules": {
        "Range": [
          { "Type": "BlockComment", "Attributes": { "Element": "Comment" },
            "TokenRange": { "Open": "(*", "Close": "*)" } },
          { "Type": "String", "Attributes": { "Element": "String" }, "TokenRange": { "Open": "\"", "Close": "\"" },
            "SubRules": { "Range": [
              { "Attributes": { "Element": "Symbol" }, "TokenRange": { "Open": "${", "Close": "}" } } ] } },
          { "Type": "String", "Attributes": { "Element": "Character" }, "TokenRange": { "Open": "'", "Close": "'" },
            "SubRules": { "Range": [
              { "Attributes": { "Element": "Symbol" }, "TokenRange": { "Open": "${", "Close": "]" } } ] } }
        ],
        "KeyList": [ { "Type": "ReservedWord", "Words": [ "begin", "end" ], "Attributes": { "Element": "ReservedWord" } } ],
        "Set": [ { "Symbols": "0123456789", "Attributes": { "Element": "Number" } } ]
      }
    }
  }
})json";

using TToken = std::tuple<int, int, const TInkoryHighlighterAttribute*, const TInkoryRange*>;

std::vector<TToken> RestOfLine(TInkoryHighlighter& AHighlighter)
{
    std::vector<TToken> tokens;
    for (; !AHighlighter.EndOfLine() && tokens.size() < 1000; AHighlighter.Next())
        tokens.emplace_back(AHighlighter.TokenPosition(), AHighlighter.TokenLength(), AHighlighter.TokenAttribute(),
            AHighlighter.Range());
    return tokens;
}

} // namespace

TEST(HighlighterState, ResumedTokensEqualThoseOfAWalkFromTheLineStart)
{
    TInkoryHighlighter highlighter;
    LoadDefinition(highlighter, Definition);
    const QString line
        = QStringLiteral("begin \"a ${ 12 } b\" (* x \"y\" *) 345 'c ${ d ] e' end \"${ \"z\" } q\" 6 (* open");
    highlighter.ResetRange();
    highlighter.SetLine(line);
    const std::vector<TToken> all = RestOfLine(highlighter);
    ASSERT_GT(all.size(), 20u);
    ASSERT_LT(all.size(), 1000u);

    for (std::size_t k = 1; k < all.size(); ++k) {
        highlighter.ResetRange();
        highlighter.SetLine(line);
        for (std::size_t i = 0; i < k; ++i)
            highlighter.Next();
        TInkoryHighlighter::TState state;
        if (!highlighter.SaveState(state))
            continue; // a set match made for this place only
        // Another line enters the same ranges, with other closing tokens.
        highlighter.ResetRange();
        highlighter.SetLine(QStringLiteral("'${ x ] \"${ y }\" (* z"));
        highlighter.NextToEndOfLine();

        highlighter.ResetRange();
        highlighter.SetLine(line);
        highlighter.RestoreState(state);
        EXPECT_EQ(RestOfLine(highlighter), std::vector<TToken>(all.begin() + std::ptrdiff_t(k), all.end()))
            << "resumed at token " << k;
    }
}
