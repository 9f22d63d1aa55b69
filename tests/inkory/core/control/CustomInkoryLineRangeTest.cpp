#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryCodeFolding.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TPos = TInkoryTextPosition;

// A text with every kind of line break, so that a lost or moved break shows.
const QString Mixed = QStringLiteral("a\r\nb\nc\rd\r\ne");

} // namespace

// One step for the change and one for its undo, whatever the number of lines; undo puts
// back every line with its own break and the caret, redo the change, and the undo after
// a redo retraces the first.
TEST(CustomInkoryLineRange, UndoAndRedoRoundTripWithEveryLineBreak)
{
    struct Case {
        const char* Name;
        int First;
        int Count;
        QStringList Lines;
        QString Changed;
    };
    const Case cases[] = {
        { "same number of lines", 1, 2, { "B", "C" }, "a\r\nB\nC\rd\r\ne" },
        { "fewer lines", 0, 4, { "x" }, "x\r\ne" },
        { "more lines", 2, 1, { "p", "q", "r" }, "a\r\nb\np\rq\r\nr\r\nd\r\ne" },
        { "lines removed with their break", 1, 2, {}, "a\r\nd\r\ne" },
        { "the last lines removed", 3, 2, {}, "a\r\nb\nc" },
        { "every line removed leaves one empty line", 0, 5, {}, "" },
        { "lines put in before a line", 1, 0, { "n" }, "a\r\nn\r\nb\nc\rd\r\ne" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TInkoryLinesEditor editor("");
        editor->SetText(Mixed);
        editor->SetTextPosition({ 2, 4 });
        editor->ReplaceLineRange(c.First, c.Count, c.Lines);
        EXPECT_EQ(editor->Text(), c.Changed);
        EXPECT_TRUE(editor->Modified());
        EXPECT_GE(editor->Lines()->Count(), 1);
        EXPECT_EQ(editor->UndoList()->ItemCount(), 1);
        EXPECT_FALSE(editor->SelectionAvailable());

        editor->DoUndo();
        EXPECT_EQ(editor->Text(), Mixed);
        EXPECT_EQ(editor->TextPosition(), (TPos { 2, 4 }));
        EXPECT_FALSE(editor->CanUndo());
        EXPECT_FALSE(editor->Modified());
        editor->DoRedo();
        EXPECT_EQ(editor->Text(), c.Changed);
        editor->DoUndo();
        EXPECT_EQ(editor->Text(), Mixed);
        EXPECT_TRUE(editor->CanRedo());
    }
}

// Inside an undo block the replacement undoes with the records around it, as the
// reshaping commands use it.
TEST(CustomInkoryLineRange, JoinsTheUndoBlockAroundIt)
{
    TInkoryLinesEditor editor("one|two|three", { 2, 1 });
    editor->BeginUndoBlock();
    editor->InsertText(QStringLiteral("X"));
    editor->ReplaceLineRange(0, 3, { QStringLiteral("1"), QStringLiteral("2") });
    editor->EndUndoBlock();
    EXPECT_EQ(editor.Lines(), QStringLiteral("1|2"));
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), QStringLiteral("one|two|three"));
    EXPECT_FALSE(editor->CanUndo());
}

TEST(CustomInkoryLineRange, BookmarksAndAChainedViewFollow)
{
    TInkoryLinesEditor editor("a|b|c|d|e");
    auto* view = new TInkory(&editor.Parent);
    view->ChainEditor(editor.Control);
    editor->SetBookmark(1, { 1, 4 });
    editor->ReplaceLineRange(1, 1, { QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3") });
    EXPECT_EQ(editor->Bookmarks()->Items(0)->Line, 6) << "a bookmark below the range moves with its line";
    EXPECT_EQ(view->Lines()->Count(), 7);
    EXPECT_EQ(view->Text(), editor->Text());
    view->DoUndo();
    EXPECT_EQ(editor.Lines(), QStringLiteral("a|b|c|d|e")) << "the chained view undoes the same record";
    EXPECT_EQ(editor->Bookmarks()->Items(0)->Line, 4);
}

// Folding ranges below the range move with their lines, a collapsed one stays collapsed,
// and undo brings the old ranges back.
TEST(CustomInkoryLineRange, FoldingFollows)
{
    TInkoryLinesEditor editor("void f() {|  if (a) {|    b();|  }|  while (c) {|    d();|  }|}|e();");
    editor->Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor->CodeFolding()->SetVisible(true);
    editor->InitCodeFolding();
    const auto ranges = [&editor] {
        std::string result;
        for (int line = 1; line <= editor->Lines()->Count(); ++line)
            if (const TInkoryCodeFoldingRange* range = editor->GetCollapsableFoldRangeForLine(line))
                result += (result.empty() ? "" : " ") + std::to_string(range->FromLine) + "-"
                    + std::to_string(range->ToLine) + (range->Collapsed ? "c" : "");
        return result;
    };
    ASSERT_EQ(ranges(), "1-8 2-4 5-7");
    editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(5));
    editor->ReplaceLineRange(0, 1, { QStringLiteral("// f"), QStringLiteral("void f() {") });
    EXPECT_EQ(ranges(), "2-9 3-5 6-8c");
    editor->DoUndo();
    EXPECT_EQ(ranges(), "1-8 2-4 5-7c");
}

// The whole-text character count is kept by difference through the change, its undo and
// its redo, whether it was counted before the change or only later (when the record
// does not know what it changes).
TEST(CustomInkoryLineRange, CharacterCountFollowsUndoAndRedo)
{
    const auto visible = [](const QString& AText) {
        return int(std::count_if(AText.begin(), AText.end(), [](QChar c) { return c.unicode() > u' '; }));
    };
    for (const bool countedFirst : { true, false }) {
        SCOPED_TRACE(countedFirst ? "counted before the change" : "counted after the change");
        TInkoryLinesEditor editor("");
        editor->SetText(QStringLiteral("a b\nsame\nx\ty z\nsame\ntail"));
        editor->ResetCharacterCount();
        if (countedFirst)
            editor->CharacterCount();
        editor->ReplaceLineRange(0, 4, { QStringLiteral("a  b c"), QStringLiteral("same"), QStringLiteral("new") });
        EXPECT_EQ(editor->CharacterCount(), visible(editor->Text()));
        editor->DoUndo();
        EXPECT_EQ(editor->CharacterCount(), visible(editor->Text()));
        editor->DoRedo();
        EXPECT_EQ(editor->CharacterCount(), visible(editor->Text()));
        editor->DoUndo();
        EXPECT_EQ(editor->CharacterCount(), visible(editor->Text()));
    }
}
