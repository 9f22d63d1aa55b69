#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/options/InkoryCodeFolding.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// Line 1 opens a function that holds two blocks (lines 2-4 and 5-7).
const char* const CCode = "void f() {|  if (a) {|    b();|  }|  while (c) {|    d();|  }|}|e();";

struct TFoldingEditor : TInkoryLinesEditor {
    explicit TFoldingEditor(const char* ALines)
        : TInkoryLinesEditor(ALines)
    {
        Control->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
        Control->CodeFolding()->SetVisible(true);
        Control->InitCodeFolding();
    }
    // FromLine-ToLine of every range in the line tables, by start line.
    std::string Ranges() const
    {
        std::string result;
        for (int line = 1; line <= Control->Lines()->Count(); ++line)
            if (const TInkoryCodeFoldingRange* range = Control->GetCollapsableFoldRangeForLine(line))
                result += (result.empty() ? "" : " ") + std::to_string(range->FromLine) + "-"
                    + std::to_string(range->ToLine) + (range->Collapsed ? "c" : "");
        return result;
    }
};

} // namespace

TEST(CustomInkoryFolding, ScanCollapseAndExpandHideAndShowRows)
{
    TFoldingEditor editor(CCode);
    EXPECT_EQ(editor.Ranges(), "1-8 2-4 5-7");
    editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(2));
    EXPECT_EQ(editor->LineNumbersCount(), 7);
    EXPECT_EQ(editor->RowToLine(3), 5); // lines 3 and 4 are hidden
    editor->CollapseAll();
    EXPECT_EQ(editor->LineNumbersCount(), 2); // the function's first line and the line after it
    editor->ExpandAll();
    EXPECT_EQ(editor->LineNumbersCount(), 9);
    EXPECT_EQ(editor.Ranges(), "1-8 2-4 5-7");

    editor->CollapseAll();
    editor->GoToLineAndSetPosition(5, 1); // line index 5 (number 6) lies inside collapsed ranges
    EXPECT_EQ(editor->RowToLine(editor->TextToViewPosition(editor->TextPosition()).Row), 6);
}

TEST(CustomInkoryFolding, CollapsedRangesSurviveAnUpdateBracket)
{
    TFoldingEditor editor(CCode);
    editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(5));
    editor->BeginUpdate();
    editor->Lines()->Insert(0, "// top");
    editor->EndUpdate();
    EXPECT_EQ(editor.Ranges(), "2-9 3-5 6-8c");
}

// Deleted lines never leave the tables pointing at freed ranges; a range whose end falls
// inside the deletion is clamped, and a range starting on a deleted line does not survive.
TEST(CustomInkoryFolding, DeletingLinesAcrossCollapsedRanges)
{
    TFoldingEditor editor(CCode);
    editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(5));
    // Straight on the buffer, so that no update bracket rescans afterwards.
    editor->Lines()->DeleteLines(3, 3); // numbers 4-6: the end of 2-4 and the start of 5-7
    EXPECT_EQ(editor.Ranges(), "1-5 2-3");
    for (int i = 0; i < editor->AllCodeFoldingRanges()->AllCount(); ++i) {
        const TInkoryCodeFoldingRange* range = editor->AllCodeFoldingRanges()->GetItem(i);
        EXPECT_LE(range->FromLine, range->ToLine);
        EXPECT_LE(range->ToLine, editor->Lines()->Count());
    }
    editor->Lines()->Insert(0, "// top");
    EXPECT_EQ(editor.Ranges(), "2-6 3-4");
    editor->RescanCodeFoldingRanges(); // the "  }" left of the second block now closes the first
    EXPECT_EQ(editor.Ranges(), "2-6 3-5");
}

namespace {

// Ranges 1-7 (level 0) > 2-6 (level 1) > 3-5 (level 2), and 8-10 (level 0).
const char* const CNested = "void f() {|  if (a) {|    if (b) {|      x();|    }|  }|}|void g() {|  y();|}";

// Runs the posted events until the delayed rescan has run (or a generous time passed).
bool WaitForRescan(TFoldingEditor& AEditor)
{
    QElapsedTimer timer;
    timer.start();
    while (AEditor->FoldRescanPending() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !AEditor->FoldRescanPending();
}

} // namespace

TEST(CustomInkoryFolding, CollapseAndExpandByLevel)
{
    TFoldingEditor editor(CNested);
    editor->CollapseAllByLevel(1, 1); // one level below the first range in the text
    EXPECT_TRUE(editor->GetCollapsableFoldRangeForLine(2)->Collapsed);
    EXPECT_FALSE(editor->GetCollapsableFoldRangeForLine(1)->Collapsed);
    EXPECT_FALSE(editor->GetCollapsableFoldRangeForLine(8)->Collapsed);
    EXPECT_EQ(editor->LineNumbersCount(), 6);
    editor->ExpandAllByLevel(0, 0);
    EXPECT_EQ(editor->LineNumbersCount(), 6);
    editor->ExpandAllByLevel(1, 2);
    EXPECT_EQ(editor->LineNumbersCount(), 10);

    // With a selection only its lines count, and levels start at its first range.
    editor.Select({ 1, 7 }, { 1, 9 });
    editor->CollapseAllByLevel(0, 0);
    EXPECT_EQ(editor.Ranges(), "1-7 2-6 3-5 8-10c");

    // An inner range collapsed before its parent stays collapsed under it and opens with ExpandAll.
    editor->ExpandAll();
    editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(3));
    editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(1));
    editor->RescanCodeFoldingRanges();
    editor->ExpandCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(1));
    EXPECT_EQ(editor.Ranges(), "1-7 2-6 3-5c 8-10");
    editor->ExpandAll();
    EXPECT_EQ(editor->LineNumbersCount(), 10);
}

TEST(CustomInkoryFolding, CommandsFoldAtTheCaretAndGoFromFoldToFold)
{
    TFoldingEditor editor(CNested);
    editor->SetTextPosition({ 3, 3 });
    editor.Run(TKeyCommands::FoldingGoToNext);
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 3, 7 }));
    editor.Run(TKeyCommands::FoldingGoToNext); // no range after line 8: the last line
    EXPECT_EQ(editor->TextPosition().Line, 9);
    editor.Run(TKeyCommands::FoldingGoToPrevious);
    EXPECT_EQ(editor->TextPosition().Line, 7);
    editor->SetTextPosition({ 1, 1 });
    editor.Run(TKeyCommands::FoldingCollapseLine);
    EXPECT_EQ(editor.Ranges(), "1-7 2-6c 3-5 8-10");
    editor.Run(TKeyCommands::FoldingExpandLine);
    EXPECT_EQ(editor.Ranges(), "1-7 2-6 3-5 8-10");
    editor.Run(TKeyCommands::FoldingGoToPrevious);
    editor.Run(TKeyCommands::FoldingGoToPrevious); // stays on the first line
    EXPECT_EQ(editor->TextPosition().Line, 0);

    // A scanned text without a single range has no line that starts one: the last line.
    TFoldingEditor flat("int a;|int b;|int c;|int d;");
    ASSERT_EQ(flat.Ranges(), "");
    flat->SetTextPosition({ 1, 0 });
    flat.Run(TKeyCommands::FoldingGoToNext);
    EXPECT_EQ(flat->TextPosition().Line, 3);
}

// Typing away from fold keywords moves the ranges with the lines and asks for no rescan;
// a typed brace asks for one, which runs once the delay has passed, keeping collapsed ranges.
TEST(CustomInkoryFolding, EditsRescanOnlyAfterTheDelayAndOnlyNearKeywords)
{
    TFoldingEditor editor(CNested);
    editor->CodeFolding()->SetDelayInterval(1);
    editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(3));
    editor->SetTextPosition({ 7, 8 }); // after "  y();"
    editor.Run(TKeyCommands::LineBreak);
    editor->CommandProcessor(TKeyCommands::Char, u'z', nullptr);
    EXPECT_FALSE(editor->FoldRescanPending());
    EXPECT_EQ(editor.Ranges(), "1-7 2-6 3-5c 8-11");

    editor->SetTextPosition({ 4, 9 }); // after "  z"
    editor->CommandProcessor(TKeyCommands::Char, u' ', nullptr);
    EXPECT_FALSE(editor->FoldRescanPending());
    editor->CommandProcessor(TKeyCommands::Char, u'{', nullptr);
    EXPECT_TRUE(editor->FoldRescanPending());
    editor.Run(TKeyCommands::LineBreak);
    editor->CommandProcessor(TKeyCommands::Char, u'}', nullptr);
    EXPECT_EQ(editor.Lines().section(u'|', 7), "void g() {|  y();|  z {|  }|}");
    EXPECT_EQ(editor.Ranges(), "1-7 2-6 3-5c 8-12");
    ASSERT_TRUE(WaitForRescan(editor));
    EXPECT_EQ(editor.Ranges(), "1-7 2-6 3-5c 8-12 10-11");
}
