/*
 * Checks the option that picks out lines of text by regular expression. Items live in a collection
 * owned by the option, are added first and configured through setters afterwards, and MatchingItem
 * returns the winning item or nullptr once the option is active. The tests then cover the length
 * limit, patterns that are invalid, empty or too costly, and editing, copying and purging the
 * collection.
 */
#include "inkory/core/options/InkoryHighlightLine.h"

#include "OptionTestSupport.h"

namespace {

// Add() returns an item that is already in the collection, so the setters work on the live item.
// The default AOptions holds only hlIgnoreCase, whereas a bare item also carries
// hlDeleteOnHighlighterLoad, so an item made here outlasts DeleteHighlighterItems unless the test
// passes that flag.
TInkoryHighlightLineItem* AddItem(TInkoryHighlightLine& ALine, const QString& APattern, TColor ABackground,
    TInkoryHighlightLineItemOptions AOptions = { hlIgnoreCase })
{
    auto* item = ALine.Items()->Add();
    item->SetPattern(APattern);
    item->SetBackground(ABackground);
    item->SetOptions(AOptions);
    return item;
}

} // namespace

TEST(TInkoryHighlightLineTest, Defaults)
{
    QObject control;
    TInkoryHighlightLine line(&control);
    TInkoryHighlightLineItem item;
    ExpectSettings({
        { "Active", line.Active(), 0 },
        { "Items", line.Items()->Count(), 0 },
        { "Items stored", line.IsItemsStored(), 0 },
        { "MaxLineLength", line.MaxLineLength(), 200 },
        { "Owner", line.Owner() == &control, 1 },
        { "Item.Background", item.Background(), clNone },
        { "Item.Foreground", item.Foreground(), clNone },
        { "Item.Options", qint64(item.Options().ToBits()), (1 << hlIgnoreCase) | (1 << hlDeleteOnHighlighterLoad) },
        { "Item.Imported", item.Imported, 0 },
    });
    EXPECT_EQ(item.DisplayName(), QStringLiteral("(unnamed)"));
    item.SetPattern(QStringLiteral("TODO"));
    EXPECT_EQ(item.DisplayName(), QStringLiteral("TODO"));
}

TEST(TInkoryHighlightLineTest, TheLastMatchingItemWins)
{
    TInkoryHighlightLine line;
    AddItem(line, QStringLiteral("todo"), clRed);
    AddItem(line, QStringLiteral("^\\s*//"), clBlue, {}); // case-sensitive, no options
    AddItem(line, QStringLiteral("FIXME"), clLime, {});
    // clNone can stand for "no item" because none of the three items has it as its background.
    struct Case {
        const char* Text;
        TColor Expected; // clNone: no item
    };
    const Case cases[] = {
        { "  // TODO later", clBlue }, // both match: the later one wins
        { "x = 1; // Todo", clRed }, // ignore case
        { "x = 1; // fixme", clNone }, // case-sensitive item
        { "FIXME // todo", clLime }, { "", clNone }, // empty lines are never tested
    };
    EXPECT_EQ(line.MatchingItem(u"todo"), nullptr); // not active
    line.SetActive(true);
    for (const auto& c : cases) {
        const auto* item = line.MatchingItem(QString::fromLatin1(c.Text));
        EXPECT_EQ(item ? item->Background() : clNone, c.Expected) << c.Text;
    }
}

TEST(TInkoryHighlightLineTest, OnlyTheFirstMaxLineLengthCharactersAreTested)
{
    TInkoryHighlightLine line;
    line.SetActive(true);
    line.SetMaxLineLength(10);
    AddItem(line, QStringLiteral("needle"), clRed);
    // Four digits and six letters make exactly 10 characters, so the word just fits; with a fifth
    // digit only "needl" is left within the limit.
    EXPECT_EQ(line.MatchingItem(u"0123needle"), line.GetItem(0));
    EXPECT_EQ(line.MatchingItem(u"01234needle"), nullptr);
    line.GetItem(0)->SetPattern(QStringLiteral("^b"));
    // Without hlMultiline, ^ matches at the start of the text but not after a line feed.
    EXPECT_EQ(line.MatchingItem(u"a\nb"), nullptr);
    line.GetItem(0)->SetOption(hlMultiline, true); // pattern recompiled with the new options
    EXPECT_EQ(line.MatchingItem(u"a\nb"), line.GetItem(0));
}

TEST(TInkoryHighlightLineTest, BrokenEmptyOrRunawayPatternsHighlightNothing)
{
    TInkoryHighlightLine line;
    line.SetActive(true);
    line.SetMaxLineLength(10'000);
    auto* invalid = AddItem(line, QStringLiteral("(unclosed"), clRed);
    auto* empty = AddItem(line, QString(), clRed);
    auto* runaway = AddItem(line, QStringLiteral("^(\\w+\\s?)*$"), clRed);
    // MaxLineLength has to exceed these 5001 characters: cut at the default 200, the text would be
    // all "a" and the runaway pattern would match it. The final "!" rules a match out, but the
    // nested repetition can split the run in a huge number of ways before that is settled.
    const QString text = QString(5000, u'a') + u'!';
    EXPECT_EQ(line.MatchingItem(text), nullptr);
    EXPECT_FALSE(invalid->PatternError().isEmpty());
    EXPECT_TRUE(empty->PatternError().isEmpty());
    EXPECT_FALSE(runaway->Matches(text));
    EXPECT_TRUE(runaway->Matches(u"two words"));
}

TEST(TInkoryHighlightLineTest, CollectionEditingAssignAndHighlighterItems)
{
    TInkoryHighlightLine line;
    AddItem(line, QStringLiteral("a"), clRed, { hlDeleteOnHighlighterLoad });
    AddItem(line, QStringLiteral("b"), clRed, {});
    // Inserting at 0 moves "a" and "b" on to indexes 1 and 2.
    auto* first = line.Items()->Insert(0);
    first->SetPattern(QStringLiteral("first"));
    first->Imported = true;
    ASSERT_EQ(line.Items()->Count(), 3);
    EXPECT_EQ(line.GetItem(0)->Pattern(), QStringLiteral("first"));
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(first->Collection(), line.Items());
    EXPECT_EQ(line.GetItem(3), nullptr);

    line.SetActive(true);
    line.SetMaxLineLength(50);
    TInkoryHighlightLine target;
    target.Assign(&line);
    ASSERT_EQ(target.Items()->Count(), 3);
    EXPECT_TRUE(target.Active());
    EXPECT_EQ(target.MaxLineLength(), 50);
    EXPECT_EQ(target.GetItem(2)->Pattern(), QStringLiteral("b"));
    EXPECT_FALSE(target.GetItem(0)->Imported); // not copied
    // The copy holds item objects of its own, so replacing one in target leaves the items of line
    // as they were for the purge below.
    EXPECT_NE(target.GetItem(0), line.GetItem(0));

    TInkoryHighlightLineItem replacement;
    replacement.SetPattern(QStringLiteral("c"));
    target.Items()->SetItems(1, &replacement);
    EXPECT_EQ(target.GetItem(1)->Pattern(), QStringLiteral("c"));

    line.DeleteHighlighterItems(); // "first" (default options) and "a"
    ASSERT_EQ(line.Items()->Count(), 1);
    EXPECT_EQ(line.GetItem(0)->Pattern(), QStringLiteral("b"));
}
