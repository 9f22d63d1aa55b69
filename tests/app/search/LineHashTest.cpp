/*
 * Checks the three stages that turn a line of text into a number that is quick to compare:
 * preparing it under the case and blank options, hashing it, and giving equal texts the same class
 * in a table. The hash may be equal for different texts, so the table has to compare the texts
 * themselves. Classes are numbered from 0 in order of first appearance, which the tests on large
 * tables use to predict them.
 */
#include "app/search/LineHash.h"
#include "app/search/LineClassTable.h"

#include <gtest/gtest.h>

TEST(LineHash, StringHashIsFnv1aOverLowBytes)
{
    // No byte is mixed in for an empty text, so the result is the 32-bit FNV-1a starting value.
    EXPECT_EQ(StringHash(u""), 2166136261u);
    EXPECT_EQ(StringHash(u"abc"), 0x1A47E90Bu);
    // U+0141 shares its low byte with "A": the hash alone cannot tell them apart.
    EXPECT_EQ(StringHash(u"A"), StringHash(u"\u0141"));
}

TEST(LineHash, PreparationOptions)
{
    // Blanks include the tab, U+00A0 and U+2028, and ignoring case also covers accented letters,
    // as the last two rows show.
    struct Case {
        const char16_t* A;
        const char16_t* B;
        bool IgnoreCase, IgnoreBlanks, Equal;
    } cases[] = {
        { u"a b", u"ab", false, true, true },
        { u"a b", u"ab", false, false, false },
        { u"ABC", u"abc", true, false, true },
        { u"ABC", u"abc", false, false, false },
        { u"\tA\u00A0B\u2028", u"ab", true, true, true },
        { u"\u00C4", u"\u00E4", true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.A).toStdString());
        EXPECT_EQ(PrepareLine(QString::fromUtf16(c.A), c.IgnoreCase, c.IgnoreBlanks)
                == PrepareLine(QString::fromUtf16(c.B), c.IgnoreCase, c.IgnoreBlanks),
            c.Equal);
        // Equal prepared lines must hash alike. Nothing is checked for unequal ones, since they
        // may share a hash.
        if (c.Equal) {
            EXPECT_EQ(HashLine(QString::fromUtf16(c.A), c.IgnoreCase, c.IgnoreBlanks),
                HashLine(QString::fromUtf16(c.B), c.IgnoreCase, c.IgnoreBlanks));
        }
    }
}

TEST(LineClassTable, EqualTextsShareAClassAndCollidingHashesDoNot)
{
    TLineClassTable table;
    const int a = table.Classify(u"A");
    const int l = table.Classify(u"\u0141");
    EXPECT_NE(a, l);
    EXPECT_EQ(table.Classify(u"A"), a);
    EXPECT_EQ(table.Classify(u"\u0141"), l);
    // A null view and an empty text are the same line.
    EXPECT_EQ(table.Classify(u""), table.Classify(QStringView()));
    EXPECT_EQ(table.Text(l), QStringView(u"\u0141"));
}

TEST(LineClassTable, ManyTextsSurviveGrowthAndBlockChanges)
{
    TLineClassTable table;
    const QString longLine(3 << 20, u'x'); // larger than one storage block
    const int longClass = table.Classify(longLine);
    // The long line took class 0, so the number i gets i + 1; this is also why class 123 holds
    // "122" below.
    for (int i = 0; i < 50000; ++i)
        ASSERT_EQ(table.Classify(QString::number(i)), i + 1);
    for (int i = 0; i < 50000; i += 997)
        EXPECT_EQ(table.Classify(QString::number(i)), i + 1);
    EXPECT_EQ(table.Classify(longLine), longClass);
    EXPECT_EQ(table.Text(123), QStringView(u"122"));
    table.Clear();
    // Clearing starts the numbering again at 0.
    EXPECT_EQ(table.Classify(u"122"), 0);
}

TEST(LineClassTable, ClassifyManyGivesTheNumbersOfClassifyInTurn)
{
    // Repeats, hash collisions, empty texts and a long text, over enough texts that the
    // table grows in the middle of a batch.
    QStringList texts { u"A"_qs, u"\u0141"_qs, QString(), u"A"_qs, QString(5000, u'y'), u""_qs };
    for (int i = 0; i < 20000; ++i)
        texts << QString::number(i % 7919) << QString::number(i);
    // The views point into the strings of the list, so the list must stay unchanged from here on.
    std::vector<QStringView> views(texts.begin(), texts.end());

    TLineClassTable single, many;
    std::vector<int> expected;
    for (const QStringView text : views)
        expected.push_back(single.Classify(text));
    std::vector<int> classes(views.size(), -1);
    // The first call ends with the first "0" and the second begins with another "0", so a class
    // given in one batch must be found again in the next.
    many.ClassifyMany(views.data(), 7, classes.data()); // a short call, then the rest
    many.ClassifyMany(views.data() + 7, views.size() - 7, classes.data() + 7);
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(many.Count(), single.Count());
}
