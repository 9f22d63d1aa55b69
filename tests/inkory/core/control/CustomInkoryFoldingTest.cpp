#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/options/InkoryCodeFolding.h"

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
