/*
 * These tests run the regex wrapper over UTF-16 text and, for the limit on a whole walk, its
 * counterpart over UTF-8 bytes. A pattern is compiled first and carries its error with it;
 * matching then reports a status and fills a match object or a list of them. Offsets and lengths
 * refer to the caller's own text in UTF-16 units, even where that text is malformed. Patterns that
 * backtrack without end have to stop with LimitExceeded, which is kept apart from NoMatch.
 */
#include "platform/regex/Regex.h"
#include "platform/regex/Utf8Regex.h"

#include <gtest/gtest.h>

namespace {

// Offset is where the search starts, but ExpectedOffset counts from the beginning of the subject:
// "c" in "abcabc" searched from 3 is found at 5.
struct FindCase {
    const char16_t* Pattern;
    TRegexOptions Options;
    const char16_t* Subject;
    int Offset;
    int ExpectedOffset; // -1: no match
    int ExpectedLength;
};

} // namespace

TEST(TRegexTest, OptionsChangeWhatMatches)
{
    using O = TRegexOption;
    // Rows in pairs show the same pattern without and with an option. Anchored ties the match to
    // the start offset and not to the start of the text: "b" in "ab" fails from 0 and matches from
    // 1. In the "\\w+" row the emoji is no word character, so the match at 2 ends after one unit.
    const FindCase cases[] = {
        { u"abc", {}, u"xxABCabc", 0, 5, 3 }, { u"abc", { O::IgnoreCase }, u"xxABCabc", 0, 2, 3 },
        { u"straße", { O::IgnoreCase }, u"STRASSE Straße", 0, 8, 6 }, // Unicode folding, no expansion
        { u"^b", {}, u"a\nb", 0, -1, 0 }, { u"^b", { O::MultiLine }, u"a\nb", 0, 2, 1 },
        { u"a$", { O::MultiLine }, u"a\r\nb", 0, 0, 1 }, // "$" stops before CRLF
        { u"a.b", {}, u"a\nb", 0, -1, 0 }, { u"a.b", { O::DotAll }, u"a\nb", 0, 0, 3 },
        { u"a b # comment", { O::Extended }, u"ab", 0, 0, 2 }, { u"a+", { O::Ungreedy }, u"aaa", 0, 0, 1 },
        { u"b", { O::Anchored }, u"ab", 0, -1, 0 }, { u"b", { O::Anchored }, u"ab", 1, 1, 1 },
        { u"x*", {}, u"abc", 0, 0, 0 }, { u"x*", { O::NotEmpty }, u"abc", 0, -1, 0 },
        { u"\\w+", {}, u"--é😀ü--", 0, 2, 1 }, // letters beyond ASCII are word characters
        { u"c", {}, u"abcabc", 3, 5, 1 }, // start offset
        { u"c", {}, u"abc", 99, -1, 0 }, // offset past the end is clamped
    };
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf16(c.Pattern);
        const TRegex regex(pattern, c.Options);
        ASSERT_TRUE(regex.IsValid()) << pattern.toStdString() << ": " << regex.ErrorText().toStdString();
        TRegexMatch match;
        const TRegexStatus status = regex.Match(QString::fromUtf16(c.Subject), c.Offset, match);
        if (c.ExpectedOffset < 0) {
            EXPECT_EQ(status, TRegexStatus::NoMatch) << pattern.toStdString();
            EXPECT_FALSE(match.HasMatch());
        } else {
            ASSERT_EQ(status, TRegexStatus::Matched) << pattern.toStdString();
            EXPECT_EQ(match.Offset(), c.ExpectedOffset) << pattern.toStdString();
            EXPECT_EQ(match.Length(), c.ExpectedLength) << pattern.toStdString();
        }
    }
}

TEST(TRegexTest, InvalidPatternReportsMessageAndOffset)
{
    const TRegex regex(QStringLiteral("ab(cd"));
    EXPECT_FALSE(regex.IsValid());
    // The error is noticed at the end of the pattern, after five characters, and not at the open
    // parenthesis at 2.
    EXPECT_EQ(regex.ErrorOffset(), 5);
    EXPECT_TRUE(regex.ErrorMessage().contains(QStringLiteral("parenthesis"))) << regex.ErrorMessage().toStdString();
    EXPECT_EQ(regex.ErrorText(), regex.ErrorMessage() + QStringLiteral(" at offset 5"));
    TRegexMatch match;
    EXPECT_EQ(regex.Match(u"ab(cd", 0, match), TRegexStatus::InvalidPattern);

    // A default-constructed regex has no pattern. It counts as invalid, has an error text, and
    // refuses to match like a faulty one.
    const TRegex empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.ErrorText().isEmpty());
    EXPECT_EQ(empty.Match(u"x", 0, match), TRegexStatus::InvalidPattern);
}

TEST(TRegexTest, CatastrophicBacktrackingHitsTheLimitInsteadOfFreezing)
{
    TRegexLimits limits;
    limits.MatchLimit = 100'000;
    const TRegex regex(QStringLiteral("(a+)+$"), {}, limits);
    // The final "b" makes "$" fail, and the 40 letters before it can be divided among the nested
    // repeats in 2^39 ways, far beyond the limit of 100,000.
    const QString subject = QString(40, u'a') + u'b';
    TRegexMatch match;
    EXPECT_EQ(regex.Match(subject, 0, match), TRegexStatus::LimitExceeded);
    EXPECT_FALSE(match.HasMatch());
    // Contains has only true or false to return, so a search that was given up looks like one
    // without a match. Use Match where the difference counts.
    EXPECT_FALSE(regex.Contains(subject));
    // A sane pattern with the same limit still matches.
    EXPECT_TRUE(TRegex(QStringLiteral("a+b"), {}, limits).Contains(subject));
}

TEST(TRegexTest, GroupsByNumberAndName)
{
    const TRegex regex(QStringLiteral("(?<key>\\w+)=(\\d+)?(x)?"));
    ASSERT_TRUE(regex.IsValid());
    EXPECT_EQ(regex.CaptureCount(), 3);
    EXPECT_EQ(regex.GroupNumber(QStringLiteral("key")), 1);
    EXPECT_EQ(regex.GroupNumber(QStringLiteral("none")), -1);
    const QString text = QStringLiteral("  size=12;");
    TRegexMatch match;
    ASSERT_EQ(regex.Match(text, 0, match), TRegexStatus::Matched);
    // The whole match counts as group 0, so there is one more than CaptureCount.
    EXPECT_EQ(match.GroupCount(), 4);
    EXPECT_EQ(match.Captured(0), QStringLiteral("size=12"));
    EXPECT_EQ(match.Captured(QStringLiteral("key")), QStringLiteral("size"));
    EXPECT_EQ(match.Captured(2), QStringLiteral("12"));
    EXPECT_EQ(match.Offset(3), -1); // unset group
    EXPECT_EQ(match.Captured(3), QString());
    EXPECT_EQ(match.Captured(7), QString()); // no such group
    // The end is exclusive: "12" takes up 7 and 8.
    EXPECT_EQ(match.End(2), 9);
}

TEST(TRegexTest, MatchAllWalksEmptyAndNonEmptyMatches)
{
    std::vector<TRegexMatch> matches;
    const QString text = QStringLiteral("a😀b");
    // Empty matches advance by whole characters, never inside a surrogate pair.
    ASSERT_EQ(TRegex(QStringLiteral("x*")).MatchAll(TRegexSubject(text), matches), TRegexStatus::Matched);
    std::vector<int> offsets;
    for (const auto& m : matches)
        offsets.push_back(m.Offset());
    // The emoji occupies 1 and 2, so the walk goes from 1 to 3. The last empty match is at the end
    // of the text.
    EXPECT_EQ(offsets, (std::vector<int> { 0, 1, 3, 4 }));

    const QString words = QStringLiteral("one two  three");
    EXPECT_EQ(TRegex(QStringLiteral("\\w+"), { TRegexOption::NotEmpty }).MatchAll(TRegexSubject(words), matches),
        TRegexStatus::Matched);
    // The list still held four matches from the walk before. Each call replaces the contents, and
    // a call without a match leaves the list empty.
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[2].Captured(), QStringLiteral("three"));
    EXPECT_EQ(TRegex(QStringLiteral("q")).MatchAll(TRegexSubject(words), matches), TRegexStatus::NoMatch);
    EXPECT_TRUE(matches.empty());

    // "a*" over "baa": the empty match at 0, then "aa", then the empty match at the end.
    TRegex(QStringLiteral("a*")).MatchAll(TRegexSubject(u"baa"), matches);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[1].Captured(), QStringLiteral("aa"));
    EXPECT_EQ(matches[2].Offset(), 3);
}

TEST(TRegexTest, LoneSurrogatesMatchAsReplacementCharacterWithOffsetsKept)
{
    QString text = QStringLiteral("ab_cd");
    text[2] = QChar(char16_t(0xD800)); // lone high surrogate
    const TRegexSubject subject(text);
    EXPECT_TRUE(subject.HadInvalidUtf16());
    std::vector<TRegexMatch> matches;
    ASSERT_EQ(TRegex(QStringLiteral("[a-d]")).MatchAll(subject, matches), TRegexStatus::Matched);
    ASSERT_EQ(matches.size(), 4u);
    // matches[2] is the "c". It stays at 3 because the replacement character takes one unit, just
    // as the surrogate did.
    EXPECT_EQ(matches[2].Offset(), 3);
    TRegexMatch match;
    ASSERT_EQ(TRegex(QStringLiteral("b.c")).Match(subject, 0, match), TRegexStatus::Matched);
    EXPECT_EQ(match.Captured(), text.mid(1, 3)); // captured text is the original
    EXPECT_FALSE(TRegexSubject(u"plain😀").HadInvalidUtf16());
}

TEST(TRegexTest, ReplaceExpandsGroupReferences)
{
    struct Case {
        const char16_t* Pattern;
        const char16_t* Text;
        const char16_t* Replacement;
        int MaxCount;
        const char16_t* Expected;
    };
    // A MaxCount of -1 replaces all matches and 0 none. In the third row "${k}" and "${1}" are the
    // same group and "$&" is the whole match, so "a=" becomes "aa[a=]" and the "1" after it is
    // kept. In the fourth row "$$" gives "$", the escaped backslash gives one backslash, and the
    // "$" at the end refers to nothing and stays.
    const Case cases[] = {
        { u"(\\w+)=(\\w+)", u"a=1, b=2", u"$2=$1", -1, u"1=a, 2=b" },
        { u"(\\w+)=(\\w+)", u"a=1, b=2", u"\\2:\\1", 1, u"1:a, b=2" },
        { u"(?<k>\\w+)=", u"a=1", u"${k}${1}[$&]", -1, u"aa[a=]1" },
        { u"x", u"axb", u"$$\\\\$", -1, u"a$\\$b" },
        { u"(x)", u"x", u"[$5]", -1, u"[]" }, // missing group inserts nothing
        { u"", u"ab", u"-", -1, u"-a-b-" },
        { u"b", u"abc", u"X", 0, u"abc" },
    };
    for (const auto& c : cases) {
        TRegexStatus status = TRegexStatus::Failed;
        const QString result
            = TRegex(QString::fromUtf16(c.Pattern))
                  .Replace(QString::fromUtf16(c.Text), QString::fromUtf16(c.Replacement), c.MaxCount, &status);
        EXPECT_EQ(result, QString::fromUtf16(c.Expected)) << QString::fromUtf16(c.Replacement).toStdString();
    }
}

TEST(TRegexTest, EscapedTextMatchesItselfLiterally)
{
    const QString literal = QStringLiteral("a.b*c(d)[e]{1}\\f$^|+?# -/");
    // Extended ignores bare spaces and takes "#" as the start of a comment, so the match succeeds
    // only if Escape protects these two as well.
    const TRegex regex(TRegex::Escape(literal), { TRegexOption::Extended });
    ASSERT_TRUE(regex.IsValid()) << regex.ErrorText().toStdString();
    TRegexMatch match;
    ASSERT_EQ(regex.Match(QStringLiteral("xx") + literal, 0, match), TRegexStatus::Matched);
    EXPECT_EQ(match.Offset(), 2);
    EXPECT_EQ(match.Length(), literal.size());
}

// A walk as a whole has a budget of processor time besides the limits of each match: a
// pattern that backtracks for long at every one of many places gives up within about
// 100 ms, keeping what it visited, while an ordinary walk over a long text runs to its end.
TEST(TRegexTest, AWalkGivesUpWhenItsWholeBudgetIsSpent)
{
    // Every place in a run of 22 "a" costs millions of steps, each below the match limit;
    // unbounded, the walk takes seconds.
    QString runs;
    // Each round adds 23 characters, so the loop ends after 174 rounds with 4002.
    while (runs.size() < 4000)
        runs += QString(22, u'a') + u' ';
    // The text has no "b", so the first alternative always fails after its backtracking and "."
    // then takes a single character. A complete walk would therefore visit every character, which
    // is what the counts below are compared with.
    const QString pattern = QStringLiteral("(?:a+)+b|.");
    const TRegex regex(pattern);
    int visited = 0;
    EXPECT_EQ(regex.ForEachMatch(TRegexSubject(runs), 0,
                  [&visited](const TRegexMatch&) {
                      ++visited;
                      // Returning true asks for the next match, so only the budget ends this walk.
                      return true;
                  }),
        TRegexStatus::LimitExceeded);
    EXPECT_GT(visited, 0);
    EXPECT_LT(visited, runs.size());

    // The byte version must keep to the same kind of budget. The text is pure ASCII, so it has as
    // many bytes as characters.
    TUtf8Regex bytes;
    ASSERT_TRUE(bytes.Compile(pattern, {}));
    const QByteArray utf8 = runs.toUtf8();
    visited = 0;
    EXPECT_EQ(bytes.ForEachMatch(utf8,
                  [&visited](qsizetype, qsizetype) {
                      ++visited;
                      return true;
                  }),
        TRegexStatus::LimitExceeded);
    EXPECT_LT(visited, utf8.size());

    // A text of 4 million characters gets time for its length.
    const QString text = QStringLiteral("int value = 0; ").repeated(270'000);
    std::vector<TRegexMatch> matches;
    EXPECT_EQ(TRegex(QStringLiteral("\\bvalue\\b")).MatchAll(TRegexSubject(text), matches), TRegexStatus::Matched);
    EXPECT_EQ(matches.size(), 270'000u);
}
