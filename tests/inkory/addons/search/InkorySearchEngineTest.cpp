/*
 * Runs the plain, extended, regular expression and wildcard engines through their common base and
 * checks which hits they report, in what order and with what status. The main table gives each
 * pattern to an engine twice, once over a string and once over the same text held as lines, and
 * expects identical answers. Smaller tests cover failed searches, case switching, walks that run
 * out of time or are cancelled, and regex replacement. The last test has no hand-written answers:
 * a case-sensitive search of the folded text is the reference for a caseless search of the
 * original.
 */
#include "inkory/addons/search/InkoryNormalSearch.h"
#include "inkory/addons/search/InkoryRegexSearch.h"
#include "inkory/core/buffer/InkoryLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// One hit as an engine reports it. Index counts UTF-16 units from 1, and a line break counts as
// the units it holds. The defaulted comparison lets whole vectors of hits be compared in one
// expectation.
struct THit {
    int Index;
    int Length;
    bool operator==(const THit&) const = default;
};

// Copies the engine's current results, so it must run after SearchAll and before the next search
// on the same engine.
std::vector<THit> Hits(const TInkorySearchBase& AEngine)
{
    std::vector<THit> result;
    for (int i = 0; i < AEngine.ResultCount(); ++i)
        result.push_back({ AEngine.Results(i), AEngine.Lengths(i) });
    return result;
}

// The flag turns on escapes such as \t, and the string is the line break that an escaped \n stands
// for. With CR LF given to the extended engine, the pattern a\nb passes over the LF pair at 1 in
// "a\nb a\r\nb" and finds only the hit at 5, of length 4.
std::unique_ptr<TInkorySearchBase> MakeEngine(TInkorySearchEngine AKind)
{
    switch (AKind) {
    case seNormal:
        return std::make_unique<TInkoryNormalSearch>(false, QStringLiteral("\n"));
    case seExtended:
        return std::make_unique<TInkoryNormalSearch>(true, QStringLiteral("\r\n"));
    case seRegularExpression:
        return std::make_unique<TInkoryRegexSearch>();
    case seWildcard:
        return std::make_unique<TInkoryWildcardSearch>();
    }
    return nullptr;
}

struct TEngineCase {
    const char* Name;
    TInkorySearchEngine Kind;
    // Pattern and text are read up to their terminating NUL, so a row cannot hold a real NUL. The
    // pattern spells it as an escape, and the text holds the placeholder U+001A.
    const char16_t* Pattern;
    const char16_t* Text;
    bool CaseSensitive;
    bool WholeWords;
    std::vector<THit> Expected;
};

} // namespace

TEST(TInkorySearchEngineTest, FindsAllHitsInTextOrder)
{
    const TEngineCase cases[] = {
        { "shorter text than pattern", seNormal, u"abcdef", u"abc", false, false, {} },
        { "hits never overlap", seNormal, u"aa", u"aaaa", false, false, { { 1, 2 }, { 3, 2 } } },
        { "first and last character", seNormal, u"ab", u"ab-xab", true, false, { { 1, 2 }, { 5, 2 } } },
        { "case-insensitive by default", seNormal, u"Foo", u"foo FOO fOo", false, false,
            { { 1, 3 }, { 5, 3 }, { 9, 3 } } },
        { "case-sensitive", seNormal, u"Foo", u"foo Foo", true, false, { { 5, 3 } } },
        // A lower-case mapping that grows (U+0130) must not shift later indexes.
        { "one-to-one case mapping", seNormal, u"x", u"\u0130\u0130x", false, false, { { 3, 1 } } },
        { "shared low byte in the shift table", seNormal, u"\u0161b", u"ab\u0161b", true, false, { { 3, 2 } } },
        { "whole words", seNormal, u"foo", u"foo ,foo foo_ foo1 (foo)", false, true,
            { { 1, 3 }, { 6, 3 }, { 21, 3 } } },
        { "whole words at line ends", seNormal, u"foo", u"foo\nxfoo\r\nfoo", false, true, { { 1, 3 }, { 11, 3 } } },
        { "caseless over lines", seNormal, u"\u00C9t\u00E9", u"\u00E9T\u00C9\n\u00C9t\u00E9", false, false,
            { { 1, 3 }, { 5, 3 } } },
        { "extended tab", seExtended, u"a\\tb", u"ab a\tb", false, false, { { 4, 3 } } },
        { "extended doubled backslash keeps a backslash", seExtended, u"a\\\\tb", u"a\\\tb", false, false,
            { { 1, 4 } } },
        { "extended line break is the buffer's", seExtended, u"a\\nb", u"a\nb a\r\nb", false, false, { { 5, 4 } } },
        { "extended NUL is the stored placeholder", seExtended, u"\\0", u"a\u001Ab", false, false, { { 2, 1 } } },
        { "regex multi-line anchors", seRegularExpression, u"^b+$", u"a\nbb\nb", false, false, { { 3, 2 }, { 6, 1 } } },
        { "regex never matches empty", seRegularExpression, u"x*", u"axxb", false, false, { { 2, 2 } } },
        { "regex ignores case until told otherwise", seRegularExpression, u"abc", u"ABC", false, false, { { 1, 3 } } },
        { "regex case-sensitive", seRegularExpression, u"abc", u"ABC abc", true, false, { { 5, 3 } } },
        { "wildcard question mark takes zero or one", seWildcard, u"a?c", u"ac abc", false, false,
            { { 1, 2 }, { 4, 3 } } },
        { "wildcard dot is literal", seWildcard, u"a.c", u"abc a.c", false, false, { { 5, 3 } } },
        { "wildcard hash is a digit", seWildcard, u"v#", u"va v7", false, false, { { 4, 2 } } },
        { "wildcard escapes pattern characters", seWildcard, u"(a|b)$", u"a (a|b)$", false, false, { { 3, 6 } } },
    };
    for (const TEngineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto engine = MakeEngine(c.Kind);
        engine->SetCaseSensitive(c.CaseSensitive);
        engine->SetWholeWordsOnly(c.WholeWords);
        engine->SetPattern(QString::fromUtf16(c.Pattern));
        EXPECT_EQ(engine->SearchAll(QString::fromUtf16(c.Text)), int(c.Expected.size()));
        EXPECT_EQ(Hits(*engine), c.Expected);
        // An empty status means the search had no problem. Finding nothing, as in the first row,
        // is not one.
        EXPECT_EQ(engine->Status(), QString());
        // The same text held as lines, which an engine may search line by line.
        TInkoryLines lines(nullptr);
        lines.SetText(QString::fromUtf16(c.Text));
        // The same engine searches again without a reset, so its earlier results must be replaced,
        // not added to.
        EXPECT_EQ(engine->SearchAll(&lines), int(c.Expected.size())) << "as lines";
        EXPECT_EQ(Hits(*engine), c.Expected) << "as lines";
    }
}

TEST(TInkorySearchEngineTest, ReportsProblemsInStatus)
{
    TInkoryNormalSearch normal(false, QStringLiteral("\n"));
    normal.SetPattern(QString());
    EXPECT_EQ(normal.SearchAll(QStringLiteral("abc")), 0);
    EXPECT_EQ(normal.Status(), QStringLiteral("Pattern is empty"));
    EXPECT_EQ(normal.SearchAll(QStringLiteral("abc")), 0);
    EXPECT_EQ(normal.Status(), QStringLiteral("Pattern is empty")) << "also on a repeated search";
    // An index outside the results gives 0, which no hit can have because hits count from 1.
    // GetLength of the regex engine throws for such an index instead.
    EXPECT_EQ(normal.GetResult(0), 0);
    EXPECT_EQ(normal.GetResult(-1), 0);

    TInkoryRegexSearch regex;
    // The group is never closed, so the pattern cannot be compiled. Even a text equal to it gives
    // no hits, and the reason is left in the status.
    regex.SetPattern(QStringLiteral("(a"));
    EXPECT_EQ(regex.SearchAll(QStringLiteral("(a")), 0);
    EXPECT_FALSE(regex.Status().isEmpty());
    EXPECT_THROW(regex.GetLength(0), EListError);
}

TEST(TInkorySearchEngineTest, CaseFlagFollowsThePropertyBothWays)
{
    TInkoryRegexSearch regex;
    EXPECT_FALSE(regex.CaseSensitive());
    EXPECT_TRUE(regex.Options().Contains(TRegexOption::IgnoreCase));
    regex.SetCaseSensitive(true);
    EXPECT_FALSE(regex.Options().Contains(TRegexOption::IgnoreCase));

    TInkoryNormalSearch normal(false, QStringLiteral("\n"));
    normal.SetPattern(QStringLiteral("Ab"));
    normal.SetCaseSensitive(true);
    EXPECT_EQ(normal.SearchAll(QStringLiteral("ab Ab")), 1);
    // The flag changes after SetPattern and the pattern is not set again, so the switch must reach
    // the pattern already held: "ab" at 1 now counts beside "Ab" at 4.
    normal.SetCaseSensitive(false);
    EXPECT_EQ(normal.SearchAll(QStringLiteral("ab Ab")), 2);
}

TEST(TInkorySearchEngineTest, SearchesABufferWithEveryLineBreak)
{
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("ab\r\ncab\nab"));
    TInkoryNormalSearch normal(false, QStringLiteral("\n"));
    normal.SetPattern(QStringLiteral("ab"));
    // The indexes 6 and 9 come out only if the CR LF counts as two units and the lone LF as one,
    // whatever line break the engine was built with.
    EXPECT_EQ(normal.SearchAll(&lines), 3);
    EXPECT_EQ(Hits(normal), (std::vector<THit> { { 1, 2 }, { 6, 2 }, { 9, 2 } }));
}

TEST(TInkorySearchEngineTest, CatastrophicPatternEndsTheWalkInsteadOfFreezing)
{
    // Each call stays under the per-call limit; the walk as a whole must still stop.
    TInkoryRegexSearch regex;
    // With no b in the text, the first branch tries a rapidly growing number of ways to split the
    // run of a's before it fails, and then the second branch matches a single a. A full walk would
    // therefore give 218 hits, one for each character.
    regex.SetPattern(QStringLiteral("(a|aa)+b|a"));
    const QString text(218, u'a');
    // The walk stopped by its time limit keeps the hits found so far and returns their count. The
    // status tells such a partial result from a complete one.
    EXPECT_EQ(regex.SearchAll(text, TInkorySearchWalk(nullptr, std::chrono::milliseconds(1))), regex.ResultCount());
    EXPECT_LT(regex.ResultCount(), 218);
    EXPECT_FALSE(regex.Status().isEmpty());

    std::atomic<bool> cancel { true };
    regex.SetPattern(QStringLiteral("a"));
    regex.SearchAll(text, TInkorySearchWalk(&cancel));
    // The flag was set before the search began; one hit is allowed because it may be found before
    // the flag is looked at.
    EXPECT_LE(regex.ResultCount(), 1);
    EXPECT_FALSE(regex.Status().isEmpty());
}

TEST(TInkorySearchEngineTest, RegexReplacementSeesTheMatchInItsContext)
{
    TInkoryRegexSearch regex;
    regex.SetCaseSensitive(true);
    regex.SetPattern(QStringLiteral("(?<=x)(\\w)\\b"));
    const QString text = QStringLiteral("xa ya xb");
    ASSERT_EQ(regex.SearchAll(text), 2);
    QString replaced;
    // Results count from 1 but ReplacementAt takes an offset from 0, hence the minus one: the
    // second hit is at 8 and its offset is 7. The lookbehind needs the x at offset 6, so the match
    // must be repeated in the whole text, not on "b" alone.
    EXPECT_TRUE(regex.ReplacementAt(text, regex.Results(1) - 1, regex.Lengths(1), QStringLiteral("[$1]"), replaced));
    EXPECT_EQ(replaced, QStringLiteral("[b]"));
    EXPECT_FALSE(regex.ReplacementAt(text, 4, 1, QStringLiteral("z"), replaced)) << "no match starts at 'a' of ya";
}

// A text far longer than one folding window, dense with hits that straddle every window
// edge, surrogate pairs that fold to pairs, and word breaks: the caseless search must
// answer exactly what a case-sensitive search of the folded text answers.
TEST(TInkorySearchEngineTest, CaselessSearchOfALongTextFindsWhatTheFoldedTextHolds)
{
    const QString pieces[] = { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("B"),
        QStringLiteral(" "), QString::fromUtf16(u"\U00010400"), QString::fromUtf16(u"\U00010428") };
    QString text;
    std::uint32_t seed = 7;
    while (text.size() < 600000) {
        // The fixed seed and the wrapping 32-bit arithmetic give the same text on every run. The
        // upper bits choose the piece because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1103515245u + 12345u;
        text += pieces[(seed >> 16) % 7];
    }
    // Hits in the folded text can be compared with hits in the original only because simple
    // folding keeps the length, so each index means the same place in both.
    const QString folded = SimpleCaseFold(text);
    for (const char16_t* pattern : { u"a", u"aB", u"Ab\U00010400", u"b a", u"\U00010428A" })
        for (const bool wholeWords : { false, true }) {
            SCOPED_TRACE(QString::fromUtf16(pattern).toStdString() + (wholeWords ? " whole words" : ""));
            TInkoryNormalSearch caseless(false, QStringLiteral("\n"));
            caseless.SetWholeWordsOnly(wholeWords);
            caseless.SetPattern(QString::fromUtf16(pattern));
            TInkoryNormalSearch oracle(false, QStringLiteral("\n"));
            oracle.SetCaseSensitive(true);
            oracle.SetWholeWordsOnly(wholeWords);
            oracle.SetPattern(SimpleCaseFold(QString::fromUtf16(pattern)));
            // This also runs the reference search, whose results are read below. The lower bound
            // keeps the comparison from passing on two nearly empty lists.
            ASSERT_GT(oracle.SearchAll(folded), 100);
            EXPECT_EQ(caseless.SearchAll(text), oracle.ResultCount());
            EXPECT_EQ(Hits(caseless), Hits(oracle));
        }
}
