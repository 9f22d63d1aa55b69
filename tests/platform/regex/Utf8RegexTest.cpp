/*
 * Runs patterns given as Unicode text over raw UTF-8 bytes and checks the reported offsets and
 * lengths, which count bytes. Matches gathers what ForEachMatch hands to its callback, so a test
 * can compare a whole walk with a literal list. The remaining tests cover patterns that Compile
 * turns down and a search that ends with a status when its budget is spent.
 */
#include "platform/regex/Utf8Regex.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<qsizetype, qsizetype>> Matches(const TUtf8Regex& ARegex, const QByteArray& ABytes)
{
    std::vector<std::pair<qsizetype, qsizetype>> found;
    ARegex.ForEachMatch(QByteArrayView(ABytes), [&](qsizetype AOffset, qsizetype ALength) {
        found.emplace_back(AOffset, ALength);
        return true;
    });
    return found;
}

} // namespace

TEST(TUtf8RegexTest, WalksMatchesAtByteOffsets)
{
    TUtf8Regex regex;
    ASSERT_TRUE(regex.Compile(QStringLiteral("\u00e9.|x*"), {}));
    // "é" is two bytes; "." takes the four bytes of a character beyond the 16-bit range;
    // the empty match of "x*" does not repeat at one place.
    const std::vector<std::pair<qsizetype, qsizetype>> expected { { 0, 0 }, { 1, 6 }, { 7, 2 }, { 9, 0 } };
    // By bytes, "a" is 0, "é" 1 to 2, the four-byte character 3 to 6 and "xx" 7 to 8, so the last
    // empty match sits at 9, the end of the subject.
    EXPECT_EQ(Matches(regex, "a\xc3\xa9\xf0\x9d\x84\x9exx"), expected);

    ASSERT_TRUE(regex.Compile(QStringLiteral("\u00e9"), { TRegexOption::IgnoreCase, TRegexOption::NotEmpty }));
    const std::vector<std::pair<qsizetype, qsizetype>> cased { { 0, 2 }, { 3, 2 } };
    EXPECT_EQ(Matches(regex, "\xc3\x89 \xc3\xa9"), cased);
}

TEST(TUtf8RegexTest, RefusesWhatCannotRunOnBytesAlike)
{
    TUtf8Regex regex;
    EXPECT_FALSE(regex.Compile(QStringLiteral("(unclosed"), {}));
    // \C takes one code unit, which in UTF-8 could be part of a character.
    EXPECT_FALSE(regex.Compile(QStringLiteral("a\\Cb"), {}));
    // A lone surrogate has no UTF-8 form.
    EXPECT_FALSE(regex.Compile(QString(QChar(0xD800)), {}));
    EXPECT_FALSE(regex.IsValid());
    EXPECT_EQ(regex.ForEachMatch(QByteArrayView("a"), [](qsizetype, qsizetype) { return true; }),
        TRegexStatus::InvalidPattern);
}

TEST(TUtf8RegexTest, CatastrophicBacktrackingHitsTheLimitInsteadOfFreezing)
{
    TRegexLimits limits;
    limits.MatchLimit = 100'000;
    TUtf8Regex regex;
    ASSERT_TRUE(regex.Compile(QStringLiteral("(a+)+$"), {}, limits));
    // The final "b" makes "$" fail, so the nested repeats try the many ways to split 40 letters,
    // far more than 100,000 steps.
    const QByteArray subject = QByteArray(40, 'a') + 'b';
    EXPECT_EQ(regex.ForEachMatch(QByteArrayView(subject), [](qsizetype, qsizetype) { return true; }),
        TRegexStatus::LimitExceeded);
}
