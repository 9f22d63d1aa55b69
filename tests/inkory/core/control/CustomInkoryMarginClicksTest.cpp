#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/folding/InkoryCodeFoldingHintForm.h"
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkorySyncEdit.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// The text gives one fold range inside another: the function spans rows 1 to 5 and the "if" rows 2
// to 4, with "e();" outside both. The row counts and lines the tests expect depend on this text.
struct TMarginEditor : TInkoryLinesEditor {
    TMarginEditor()
        : TInkoryLinesEditor("void f() {|  if (a) {|    b();|  }|}|e();")
    {
        Parent.show(); // rows are laid out for a shown control only
        Control->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
        Control->CodeFolding()->SetVisible(true);
        // Follows the loading of the highlighter, whose C++ rules decide where a range opens and
        // closes.
        Control->InitCodeFolding();
    }
    // The middle of a row, clear of its neighbours: with a line height of 20, row 3 gives 2 * 20 +
    // 10 = 50. Row 1 is taken to start at 0, so this holds only while the view is not scrolled
    // down.
    int Y(int ARow) const { return (ARow - 1) * Control->LineHeight() + Control->LineHeight() / 2; }
    // Takes the fold column as the rightmost part of the margin: a margin of 80 with a column of
    // 14 gives 73, the column's middle.
    int FoldColumnX() const { return Control->LeftMarginWidth() - Control->CodeFolding()->Width() / 2; }
    void ClickMargin(int X, int ARow, TMouseButton AButton = mbLeft)
    {
        Control->MouseDown(AButton, { AButton == mbLeft ? ssLeft : ssRight }, X, Y(ARow));
        Control->MouseUp(AButton, {}, X, Y(ARow));
    }
    TInkoryCodeFoldingRange* Range(int ALine) const { return Control->GetCollapsableFoldRangeForLine(ALine); }
};

} // namespace

TEST(CustomInkoryMarginClicks, MarksPanelTogglesBookmarksOrMarksAndReportsTheLine)
{
    TMarginEditor editor;
    editor.ClickMargin(3, 3);
    ASSERT_EQ(editor->Bookmarks()->Count(), 1);
    EXPECT_EQ(editor->Bookmarks()->First()->Line, 2);
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 1, 2 }));
    editor.ClickMargin(3, 3);
    EXPECT_EQ(editor->Bookmarks()->Count(), 0);
    editor.ClickMargin(3, 40); // below the last row: nothing is toggled
    EXPECT_EQ(editor->Bookmarks()->Count(), 0);

    // Replaces the whole option set, so clicks stop toggling bookmarks from here on: the next one
    // must leave none and make a mark.
    editor->LeftMargin()->MarksPanel()->SetOptions({ bpoToggleMarkByClick });
    int reportedLine = -1;
    TInkoryMark* reportedMark = nullptr;
    editor->Events().OnLeftMarginClick = [&](QObject*, TMouseButton, int, int, int ALine, TInkoryMark* AMark) {
        reportedLine = ALine;
        reportedMark = AMark;
    };
    editor.ClickMargin(3, 2);
    EXPECT_EQ(editor->Bookmarks()->Count(), 0);
    ASSERT_EQ(editor->Marks()->Count(), 1);
    EXPECT_EQ(reportedLine, 1);
    // The list was empty before the click, so the handler can have received this mark only if it
    // runs after the mark is added.
    EXPECT_EQ(reportedMark, editor->Marks()->First());
}

TEST(CustomInkoryMarginClicks, ColourMenuReplacesTheLinesBookmark)
{
    TMarginEditor editor;
    editor->LeftMargin()->MarksPanel()->SetOptions({ bpoToggleBookmarkByClick, bpoShowBookmarkColorsPopup });
    editor->SetBookmark(4, { 1, 0 });
    editor.ClickMargin(3, 2); // a bookmark on line 1 as well
    editor.ClickMargin(3, 2, mbRight);
    QMenu* menu = editor->BookmarkColorsMenu();
    ASSERT_EQ(menu->actions().size(), 5);
    menu->actions().at(2)->trigger(); // green
    menu->close();
    // One bookmark on the line and two in all prove a replacement: a coloured bookmark added
    // beside the plain one would make two here and three in all.
    TInkoryMarks marks;
    editor->Bookmarks()->GetMarksForLine(1, marks);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks.front()->ImageIndex, 11);
    EXPECT_GE(marks.front()->Index, 10);
    EXPECT_EQ(editor->Bookmarks()->Count(), 2); // bookmark 4 on the first line stays
}

TEST(CustomInkoryMarginClicks, FoldColumnCollapsesAndExpands)
{
    TMarginEditor editor;
    editor.ClickMargin(editor.FoldColumnX(), 2);
    EXPECT_TRUE(editor.Range(2)->Collapsed);
    // Folding the "if" hides rows 3 and 4 and keeps its first row in view, so 6 - 2 = 4 rows
    // remain.
    EXPECT_EQ(editor->LineNumbersCount(), 4);
    editor.ClickMargin(editor.FoldColumnX(), 2);
    EXPECT_FALSE(editor.Range(2)->Collapsed);
    editor.ClickMargin(editor.FoldColumnX(), 3); // no range starts there
    EXPECT_EQ(editor->LineNumbersCount(), 6);

    // With the mark at the end, a click on the last line folds the range and puts the caret on its first.
    editor->CodeFolding()->SetOptions(editor->CodeFolding()->Options() + cfoShowCollapseMarkAtTheEnd);
    // Row 4 holds the "}" that ends the inner range; the range that starts on row 2 must fold, not
    // the outer one.
    editor.ClickMargin(editor.FoldColumnX(), 4);
    EXPECT_TRUE(editor.Range(2)->Collapsed);
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 1, 1 }));
}

TEST(CustomInkoryMarginClicks, SyncEditActivatorOnTheSelectionEndRow)
{
    TMarginEditor editor;
    editor.Select({ 5, 2 }, { 6, 2 });
    editor->MouseDown(mbLeft, { ssLeft }, 3, editor.Y(2)); // another row
    EXPECT_FALSE(editor->SyncEdit()->Visible());
    editor.Select({ 5, 2 }, { 6, 2 });
    editor->MouseDown(mbLeft, { ssLeft }, 3, editor.Y(3));
    EXPECT_TRUE(editor->SyncEdit()->Visible());
}

// The painter stores where it drew a collapsed line's indicator; hovering it shows the
// hidden lines, clicking it opens the range.
TEST(CustomInkoryMarginClicks, CollapsedIndicatorHintAndClick)
{
    TMarginEditor editor;
    editor->CodeFolding()->Hint()->SetRowCount(1);
    TInkoryCodeFoldingRange* range = editor.Range(1);
    editor->CollapseCodeFoldingRange(range);
    const int left = editor->LeftMarginWidth() + 100;
    // Set by hand, so the test does not depend on a frame being painted. The rectangle lies one
    // margin width to the right of the mouse coordinates that must hit it: with a margin of 60,
    // left is 160 and the rectangle starts at 220, yet a pointer at 165 counts as over it.
    range->CollapseMarkRect = QRect(editor->LeftMarginWidth() + left, 1, 26, editor->LineHeight() - 2);

    editor->MouseMove({}, left + 5, editor.Y(1));
    ASSERT_TRUE(editor->CodeFoldingHintForm());
    EXPECT_TRUE(editor->CodeFolding()->MouseOverHint);
    // Three of the range's five lines are listed, the first being the one still in view, and "..."
    // stands for the rest.
    EXPECT_EQ(
        editor->CodeFoldingHintForm()->ItemList(), (QStringList { "void f() {", "  if (a) {", "    b();", "..." }));
    editor->MouseMove({}, left - 20, editor.Y(1));
    EXPECT_FALSE(editor->CodeFoldingHintForm());
    EXPECT_FALSE(editor->CodeFolding()->MouseOverHint);

    editor->MouseDown(mbLeft, { ssLeft }, left + 5, editor.Y(1));
    editor->MouseUp(mbLeft, {}, left + 5, editor.Y(1));
    EXPECT_FALSE(range->Collapsed);
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 1, 0 })); // the caret did not move
}

TEST(CodeFoldingHintForm, StaysOnTheScreenAndSizesToItsLines)
{
    TInkoryCodeFoldingHintForm form(nullptr);
    EXPECT_EQ(form.NeededSize().height(), 2 * form.Margin() + 2); // no lines
    form.SetItemList({ "one", "a longer line" });
    // The placements below are compared with the form's own width and height, so it takes its
    // needed size first.
    form.resize(form.NeededSize());
    const QRect screen(0, 0, 800, 600);
    EXPECT_EQ(form.Placement(100, 100, 20, screen), QPoint(100, 100));
    const QPoint nearRight = form.Placement(790, 100, 20, screen);
    // Moved left until 5 pixels stay free at the screen's right edge: a form 100 wide would start
    // at 695 instead of 790.
    EXPECT_EQ(nearRight.x() + form.width(), 800 - 5);
    const QPoint nearBottom = form.Placement(100, 590, 20, screen);
    EXPECT_EQ(nearBottom.y(), 590 - (form.height() + 20 + 2)); // opens above the line
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}
