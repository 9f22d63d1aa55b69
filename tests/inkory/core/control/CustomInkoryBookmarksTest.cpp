/*
 * Drives a whole editor through its bookmarks and marks, both by direct calls and by key commands,
 * and compares the two lists with short strings. Each test builds its own editor from a text whose
 * lines are divided by "|", and its steps build on each other, so a changed step shifts every
 * expectation after it. Lines in positions count from 0.
 */
#include "tests/support/InkoryLinesEditor.h"

#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryLeftMargin.h"

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;

// "index@line" for each bookmark in list order.
std::string Describe(const TInkoryMarkList* AList)
{
    std::string result;
    // The separator goes before each item but the first, so an empty list gives "", which the
    // tests use for "no bookmarks".
    for (int i = 0; i < AList->Count(); ++i)
        result += (i ? " " : "") + std::to_string(AList->Items(i)->Index) + "@" + std::to_string(AList->Items(i)->Line);
    return result;
}

} // namespace

TEST(CustomInkoryBookmarks, SettingANumberAgainMovesItWithItsEvents)
{
    TInkoryLinesEditor editor("a|b|c|d");
    std::vector<int> deleted, placed;
    editor->Events().OnAfterDeleteBookmark = [&](QObject*, TInkoryMark* AMark) { deleted.push_back(AMark->Line); };
    editor->Events().OnAfterBookmarkPlaced = [&](QObject*, int AIndex, int, const TPos&) { placed.push_back(AIndex); };
    editor->SetBookmark(3, { 1, 1 });
    editor->SetBookmark(3, { 1, 2 });
    editor->SetBookmark(4, { 1, 9 }); // beyond the last line: nothing
    EXPECT_EQ(Describe(editor->Bookmarks()), "3@2");
    EXPECT_EQ(deleted, std::vector<int> { 1 });
    EXPECT_EQ(placed, (std::vector<int> { 3, 3 }));
    EXPECT_EQ(editor->Bookmarks()->First()->ImageIndex, 3);
    TPos position;
    EXPECT_TRUE(editor->GetBookmark(3, position));
    EXPECT_EQ(position.Line, 2);
    EXPECT_FALSE(editor->GetBookmark(5, position));
}

// Toggling a number deletes every bookmark on the caret line and sets the number only when
// none of them had it.
TEST(CustomInkoryBookmarks, ToggleRule)
{
    TInkoryLinesEditor editor("a|b|c", { 1, 1 });
    editor->ToggleBookmark(3);
    EXPECT_EQ(Describe(editor->Bookmarks()), "3@1");
    editor->ToggleBookmark(3);
    EXPECT_EQ(Describe(editor->Bookmarks()), "");
    editor->SetBookmark(5, { 1, 1 });
    editor->ToggleBookmark(3);
    EXPECT_EQ(Describe(editor->Bookmarks()), "3@1"); // 5 removed, and 3 set since 5 was not 3

    editor.Run(TKeyCommands::ToggleBookmark); // removes the line's bookmark
    EXPECT_EQ(Describe(editor->Bookmarks()), "");
    editor.Run(TKeyCommands::ToggleBookmark);
    // With no bookmark left, the command without a number starts at 10, above the digits 0 to 9,
    // and takes image 9.
    EXPECT_EQ(Describe(editor->Bookmarks()), "10@1");
    EXPECT_EQ(editor->Bookmarks()->First()->ImageIndex, 9);
    editor->SetBookmark(0, { 1, 0 });
    editor->SetBookmark(12, { 1, 2 });
    editor->ToggleLineBookmark(4); // a colour replaces the line's bookmark with a fresh index
    // The fresh index is one above the highest in use: 12 gives 13, though 11 is free. The list is
    // ordered by line, not by index or by time of setting.
    EXPECT_EQ(Describe(editor->Bookmarks()), "0@0 13@1 12@2");
    EXPECT_EQ(editor->Bookmarks()->Items(1)->ImageIndex, 4);
}

TEST(CustomInkoryBookmarks, NavigationWrapsAndShortcutsCanBeSwitchedOff)
{
    TInkoryLinesEditor editor("a|b|c|d|e", { 1, 2 });
    editor.Run(TKeyCommands::GoToNextBookmark); // none: nothing happens
    EXPECT_EQ(editor->TextPosition().Line, 2);
    editor->SetBookmark(1, { 1, 1 });
    editor->SetBookmark(2, { 1, 3 });
    editor.Run(TKeyCommands::GoToNextBookmark);
    EXPECT_EQ(editor->TextPosition().Line, 3);
    editor.Run(TKeyCommands::GoToNextBookmark);
    EXPECT_EQ(editor->TextPosition().Line, 1);
    editor.Run(TKeyCommands::GoToPreviousBookmark);
    EXPECT_EQ(editor->TextPosition().Line, 3);

    // The offset is the bookmark's number itself, despite the 1 in the constant's name: + 1
    // reaches bookmark 1.
    editor.Run(TKeyCommands::GoToBookmark1 + 1);
    EXPECT_EQ(editor->TextPosition().Line, 1);
    editor->LeftMargin()->Bookmarks()->SetShortCuts(false);
    editor.Run(TKeyCommands::GoToBookmark1 + 2);
    editor.Run(TKeyCommands::SetBookmark1 + 6);
    EXPECT_EQ(editor->TextPosition().Line, 1);
    EXPECT_EQ(Describe(editor->Bookmarks()), "1@1 2@3");
    editor->LeftMargin()->Bookmarks()->SetShortCuts(true);
    editor.Run(TKeyCommands::SetBookmark1 + 6);
    EXPECT_EQ(Describe(editor->Bookmarks()), "6@1 2@3"); // the line's bookmark 1 went, 6 came
}

TEST(CustomInkoryBookmarks, BookmarksAndMarksMoveWithEditedLines)
{
    TInkoryLinesEditor editor("a|b|c|d|e");
    editor->SetBookmark(1, { 1, 3 });
    editor->SetMark(1, { 1, 4 }, clNone, 0);
    editor->InsertLine(1, "new"); // before line 0
    EXPECT_EQ(Describe(editor->Bookmarks()), "1@4");
    EXPECT_EQ(Describe(editor->Marks()), "1@5");
    editor->DeleteLines(3, 3); // lines 2..4: the bookmark gathers on the first deleted line
    EXPECT_EQ(Describe(editor->Bookmarks()), "1@2");
    EXPECT_EQ(Describe(editor->Marks()), "1@2");
    editor.UndoAll();
    editor->SetText("x");
    EXPECT_EQ(editor->Bookmarks()->Count(), 0);
}

TEST(CustomInkoryBookmarks, MarksWithTheirEvents)
{
    TInkoryLinesEditor editor("a|b|c", { 1, 1 });
    int afterPlaced = 0, afterDeleted = 0;
    bool refuse = true;
    editor->Events().OnBeforeMarkPlaced = [&](QObject*, TInkoryMark*& AMark) {
        // The handler gets the pointer by reference, so clearing it cancels the placement.
        if (refuse)
            AMark = nullptr;
    };
    editor->Events().OnAfterMarkPlaced = [&](QObject*) { ++afterPlaced; };
    editor->Events().OnAfterDeleteMark = [&](QObject*) { ++afterDeleted; };
    editor->ToggleLineMark();
    EXPECT_EQ(editor->Marks()->Count(), 0); // the handler cleared it
    refuse = false;
    editor->ToggleLineMark();
    EXPECT_EQ(Describe(editor->Marks()), "1@1");
    editor->SetTextPosition({ 1, 2 });
    editor->ToggleLineMark();
    EXPECT_EQ(Describe(editor->Marks()), "1@1 2@2");
    editor->ToggleLineMark();
    EXPECT_EQ(Describe(editor->Marks()), "1@1");
    // Only two of the four toggles add a mark, so this event also comes once from a toggle that
    // adds none and cannot serve to count marks.
    EXPECT_EQ(afterPlaced, 3);
    EXPECT_EQ(afterDeleted, 1);
    editor->ClearMarks();
    EXPECT_EQ(editor->Marks()->Count(), 0);
}
