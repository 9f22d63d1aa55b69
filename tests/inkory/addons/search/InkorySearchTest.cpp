/*
 * Checks the search settings object without an editor: which change events its setters send, what
 * Assign copies, and how a text position is turned into the index of the next or previous hit. The
 * hit list is filled by hand, so no engine runs for the navigation test.
 */
#include "inkory/addons/search/InkorySearch.h"

#include <gtest/gtest.h>

TEST(TInkorySearchTest, NotifiesAsItsSettersSayAndAssignSkipsResultPosition)
{
    TInkorySearch search;
    std::vector<TInkorySearchChanges> log;
    search.SetOnChange([&log](TInkorySearchChanges AEvent) { log.push_back(AEvent); });
    search.SetSearchText(QString());
    search.SetSearchText(QString()); // unchanged, still searches
    search.SetEngine(seNormal); // unchanged: nothing
    search.SetEngine(seWildcard);
    search.Map()->SetWidth(-3);
    search.InSelection()->SetActive(true);
    // The whole log is compared, so an extra event or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(log, (std::vector { scSearch, scSearch, scEngineUpdate, scSearch, scInSelectionActive }));
    // A negative width is stored as 0, not kept or refused.
    EXPECT_EQ(search.Map()->Width(), 0);
    EXPECT_EQ(search.Map()->GetWidth(), 0) << "hidden map takes no room";

    TInkorySearch source;
    source.SetResultPosition(rpTop);
    source.SetOptions({ soWrapAround });
    source.NearOperator()->MaxDistance = 7;
    log.clear();
    search.Assign(&source);
    // The source had rpTop, so the default rpMiddle shows that Assign left this setting alone
    // while it copied the options and the distance.
    EXPECT_EQ(search.ResultPosition(), rpMiddle);
    EXPECT_EQ(search.Options(), TInkorySearchOptions { soWrapAround });
    EXPECT_EQ(search.NearOperator()->MaxDistance, 7);
    EXPECT_EQ(log.back(), scRefresh);
}

TEST(TInkorySearchTest, NextAndPreviousHitIndexes)
{
    TInkorySearch search;
    const auto at = [](int AChar, int ALine) { return TInkoryTextPosition { AChar, ALine }; };
    // Without hits there is no index to give, so the answer is -1.
    EXPECT_EQ(search.GetNextSearchItemIndex(at(1, 0)), -1);
    // Hits: (2..4, line 0), (1..3, line 2), (5..7, line 2)
    search.Items = { { at(2, 0), at(4, 0) }, { at(1, 2), at(3, 2) }, { at(5, 2), at(7, 2) } };
    struct TCase {
        TInkoryTextPosition Position;
        bool Wrap;
        int Next;
        int Previous;
    };
    // Next is the first hit that starts at or after the position, and Previous the last that ends
    // at or before it. At (2, 2), inside the second hit, that gives 2 and 0, so the hit around the
    // position is skipped both ways. Only wrapping turns -1 into the other end of the list.
    const TCase cases[] = {
        { at(1, 0), false, 0, -1 },
        { at(1, 0), true, 0, 2 },
        { at(2, 0), false, 0, -1 },
        { at(4, 0), false, 1, 0 },
        { at(1, 2), false, 1, 0 },
        { at(2, 2), false, 2, 0 },
        { at(3, 2), false, 2, 1 },
        { at(7, 2), false, -1, 2 },
        { at(7, 2), true, 0, 2 },
        { at(1, 9), false, -1, 2 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Position.Char << "," << c.Position.Line << " wrap " << c.Wrap);
        search.SetOption(soWrapAround, c.Wrap);
        EXPECT_EQ(search.GetNextSearchItemIndex(c.Position), c.Next);
        EXPECT_EQ(search.GetPreviousSearchItemIndex(c.Position), c.Previous);
    }
}
