/*
 * Runs a mark list through adding, searching, removing, line edits and placing, and reads the
 * result back as line numbers in list order. Mark builds an owned marker from an index and a line,
 * and LinesOf turns a list into a plain vector, so one comparison covers both order and content.
 * The order follows the line, while searches go by index.
 */
#include "inkory/core/marks/InkoryMarkList.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TInkoryMark> Mark(int AIndex, int ALine)
{
    auto mark = std::make_unique<TInkoryMark>(nullptr);
    mark->Index = AIndex;
    mark->Line = ALine;
    return mark;
}

std::vector<int> LinesOf(const TInkoryMarkList& AList)
{
    std::vector<int> result;
    for (int i = 0; i < AList.Count(); ++i)
        result.push_back(AList.Items(i)->Line);
    return result;
}

} // namespace

TEST(InkoryMarkListTest, StaysSortedByLineAndFindsTheLastWithAnIndex)
{
    TInkoryMarkList list(nullptr);
    int changes = 0;
    list.OnChange = [&](TInkoryMarkList*) { ++changes; };
    list.Add(Mark(1, 9));
    list.Add(Mark(2, 3));
    list.Add(Mark(1, 5));
    EXPECT_EQ(LinesOf(list), (std::vector<int> { 3, 5, 9 }));
    EXPECT_EQ(list.Find(1)->Line, 9); // the later of two entries with index 1 in list order
    EXPECT_EQ(list.Find(7), nullptr);
    // Extract hands ownership back to the caller, and the marker leaves the list.
    std::unique_ptr<TInkoryMark> taken = list.Extract(list.First());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Line, 3);
    list.ClearLine(9);
    EXPECT_EQ(LinesOf(list), (std::vector<int> { 5 }));
    EXPECT_EQ(list.Find(1)->Line, 5);
    // Three adds, one Extract and one ClearLine make five notifications.
    EXPECT_EQ(changes, 5);
}

TEST(InkoryMarkListTest, MarkersFollowInsertedAndDeletedLines)
{
    struct Case {
        const char* Name;
        bool Insert;
        int Index, Count, LastLine;
        std::vector<int> Expected; // from the lines 1, 4, 6, 8
    };
    const Case cases[] = {
        { "insert pushes markers at and after the line down", true, 4, 2, 20, { 1, 6, 8, 10 } },
        { "insert is limited to the last line", true, 0, 5, 9, { 6, 9, 9, 9 } },
        { "markers on deleted lines gather on the first", false, 3, 4, 20, { 1, 3, 3, 4 } },
        { "delete at the end clamps to the new last line", false, 7, 2, 6, { 1, 4, 6, 6 } },
    };
    for (const Case& c : cases) {
        TInkoryMarkList list(nullptr);
        for (const int line : { 1, 4, 6, 8 })
            list.Add(Mark(0, line));
        if (c.Insert)
            list.LinesInserted(c.Index, c.Count, c.LastLine);
        else
            list.LinesDeleted(c.Index, c.Count, c.LastLine);
        EXPECT_EQ(LinesOf(list), c.Expected) << c.Name;
    }
}

TEST(InkoryMarkListTest, PlaceLetsTheHandlerReplaceOrDropTheMarker)
{
    TInkoryMarkList list(nullptr);
    int after = 0;
    list.AfterPlace = [&] { ++after; };
    // Setting the pointer to null drops the marker, so the count stays 0.
    list.BeforePlace = [](TInkoryMark*& AMark) { AMark = nullptr; };
    list.Place(Mark(1, 2));
    EXPECT_EQ(list.Count(), 0);
    list.BeforePlace = [](TInkoryMark*& AMark) {
        auto replacement = std::make_unique<TInkoryMark>(nullptr);
        replacement->Line = AMark->Line + 1;
        AMark = replacement.release(); // the list takes it over
    };
    list.Place(Mark(1, 2));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->Line, 3);
    // AfterPlace ran for the dropped marker as well as for the replaced one.
    EXPECT_EQ(after, 2);
}
