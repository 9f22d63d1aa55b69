/*
 * Runs line-editing commands on small texts and compares the whole text afterwards, mostly
 * followed by an undo that must give the old text back. In the strings a '|' separates lines, both
 * in the text given to the editor and in what Lines() returns. Positions are { Char, Line } with
 * Char counted from 1 and Line from 0, so { 1, 4 } is the start of the fifth line. DoUndo takes
 * back one step and is used where a command must be a single undo record; UndoAll is used where
 * only the restored text matters. Tests that depend on comments or keywords set up the highlighter
 * first, since that is where the commands find them.
 */
#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryEditingRules.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;
using TLinesEditor = TInkoryLinesEditor;
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

} // namespace

TEST(CustomInkoryLineCommands, TabAndShiftTabFollowTheColumns)
{
    struct Case {
        TInkoryCommand Command;
        const char* Text;
        TPos Caret;
        const char* Expected;
        int CaretChar;
    };
    // Tab stops are four columns apart. At Char 3 two columns are used, so Tab adds two spaces and
    // the caret lands on 5; at Char 5 it adds four and lands on 9. Shift+Tab from Char 9 goes back
    // to 5, but does nothing at Char 7, which is not on a stop, or where text rather than blanks
    // stands before the caret.
    const Case cases[] = {
        { TKeyCommands::Tab, "abcdefghij", { 3, 0 }, "ab  cdefghij", 5 },
        { TKeyCommands::Tab, "abcdefghij", { 5, 0 }, "abcd    efghij", 9 },
        { TKeyCommands::ShiftTab, "        x", { 7, 0 }, "        x", 7 },
        { TKeyCommands::ShiftTab, "        x", { 9, 0 }, "    x", 5 },
        { TKeyCommands::ShiftTab, "ab  cdefx", { 9, 0 }, "ab  cdefx", 9 },
    };
    for (const Case& c : cases) {
        TLinesEditor editor(c.Text, c.Caret);
        editor.Run(c.Command);
        EXPECT_EQ(editor.Lines(), c.Expected) << c.Command << " at " << c.Caret.Char;
        EXPECT_EQ(editor->TextPosition().Char, c.CaretChar) << c.Command << " at " << c.Caret.Char;
        editor.UndoAll();
        EXPECT_EQ(editor.Lines(), c.Text);
    }
}

TEST(CustomInkoryLineCommands, BlockIndentAndUnindentUndoInOneStep)
{
    TLinesEditor editor("a|b|c|d|e|f");
    editor.Select({ 1, 1 }, { 1, 4 }); // ends at Char 1 of line 5: lines 2..4 only
    editor.Run(TKeyCommands::BlockIndent);
    EXPECT_EQ(editor.Lines(), "a|    b|    c|    d|e|f");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "a|b|c|d|e|f");

    // With toColumns as the only tab option, one unindent removes a whole tab from the first line
    // and the two spaces the second line has, though that is less than a full indent. The "z" has
    // nothing to remove and stays.
    editor->Tabs()->SetOptions({ toColumns });
    editor->SetText(QStringLiteral("\tx\r\n  y\r\nz"));
    editor.Select({ 1, 0 }, { 2, 2 });
    editor.Run(TKeyCommands::BlockUnindent);
    EXPECT_EQ(editor.Lines(), "x|y|z");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "\tx|  y|z");
}

TEST(CustomInkoryLineCommands, CaseCycleHasSixStepsAndStartsOver)
{
    TLinesEditor editor("hello wORLD");
    editor.Select({ 1, 0 }, { 12, 0 });
    // Seven entries for six steps: the last repeats the first to show the cycle starting over. For
    // this text the third step looks like the first and the sixth like the fifth, so the position
    // in the cycle cannot be read from the text alone.
    const char* steps[]
        = { "HELLO WORLD", "hello world", "HELLO WORLD", "Hello world", "Hello World", "Hello World", "HELLO WORLD" };
    for (const char* expected : steps) {
        editor->ToggleSelectedCase();
        EXPECT_EQ(editor.Lines(), expected);
        // The selection has to survive each change, because the next toggle works on it again.
        EXPECT_EQ(editor->SelectedText(), expected);
    }
    editor.Run(TKeyCommands::LowerCase);
    EXPECT_EQ(editor.Lines(), "hello world");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "HELLO WORLD");
}

TEST(CustomInkoryLineCommands, LineCommentCyclesThroughTheTokens)
{
    TLinesEditor editor("  x = 1;|y");
    // The order of adding is the order of the cycle: no comment, "//", "#", then no comment again.
    // The token goes to the start of the line, before the indentation.
    editor->Highlighter()->Comments().AddLineComment(QStringLiteral("//"));
    editor->Highlighter()->Comments().AddLineComment(QStringLiteral("#"));
    const char* steps[] = { "//  x = 1;|y", "#  x = 1;|y", "  x = 1;|y" };
    for (const char* expected : steps) {
        // The caret is put back on the first line before each run, so the result does not depend
        // on where the previous run left it.
        editor->SetTextPosition({ 1, 0 });
        editor.Run(TKeyCommands::LineComment);
        EXPECT_EQ(editor.Lines(), expected);
    }
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "#  x = 1;|y");
}

TEST(CustomInkoryLineCommands, BlockCommentWrapsTheSelectedLines)
{
    TLinesEditor editor("a|b");
    editor->Highlighter()->Comments().AddBlockComment(QStringLiteral("/*"), QStringLiteral("*/"));
    editor.Select({ 1, 0 }, { 2, 1 });
    editor.Run(TKeyCommands::BlockComment);
    EXPECT_EQ(editor.Lines(), "/*a|b*/");
    editor.Select({ 1, 0 }, { 4, 1 });
    editor.Run(TKeyCommands::BlockComment);
    EXPECT_EQ(editor.Lines(), "a|b");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "/*a|b*/");
}

TEST(CustomInkoryLineCommands, MoveLinesUpAndDown)
{
    TLinesEditor editor("a|b|c", { 1, 1 });
    editor.Run(TKeyCommands::MoveLineDown);
    EXPECT_EQ(editor.Lines(), "a|c|b");
    EXPECT_EQ(editor->TextPosition().Line, 2);
    editor.Run(TKeyCommands::MoveLineDown); // already last: nothing
    EXPECT_EQ(editor.Lines(), "a|c|b");
    editor.Run(TKeyCommands::MoveLineUp);
    editor.Run(TKeyCommands::MoveLineUp);
    EXPECT_EQ(editor.Lines(), "b|a|c");
    EXPECT_EQ(editor->TextPosition().Line, 0);
    // The last move turned "a|b|c" into "b|a|c", so taking back that one move already gives the
    // starting text.
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "a|b|c");
}

TEST(CustomInkoryLineCommands, SortsOnlyTheSelectedLines)
{
    TLinesEditor editor("z|c|a|b|0");
    // The end at Char 1 of the fifth line leaves that line out. Were it included, "0" would sort
    // to the front of the block.
    editor.Select({ 1, 1 }, { 1, 4 });
    editor->Sort({ soAsc });
    EXPECT_EQ(editor.Lines(), "z|a|b|c|0");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "z|c|a|b|0");
}

TEST(CustomInkoryLineCommands, TrimmingBlankLinesIsOneUndoableChange)
{
    TLinesEditor editor("  |\t|a|b| ");
    editor->TrimBeginning();
    EXPECT_EQ(editor.Lines(), "a|b| ");
    // Each trim is an undo record of its own, so the two undos below return first the trailing
    // blank line and then the leading ones.
    editor->TrimEnd();
    EXPECT_EQ(editor.Lines(), "a|b");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "a|b| ");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "  |\t|a|b| ");

    // The only blank line is at the end, so trimming the beginning finds nothing and must not
    // leave an empty undo step.
    TLinesEditor unchanged("a| ");
    unchanged->TrimBeginning();
    EXPECT_EQ(unchanged.Lines(), "a| ");
    EXPECT_FALSE(unchanged->CanUndo());
}

TEST(CustomInkoryLineCommands, DeleteEmptyLinesUndoGivesTheBlanksBack)
{
    // Lines holding only spaces or a tab count as empty too, and undo has to restore their exact
    // characters.
    TLinesEditor editor("a|  |b|\t|c| ");
    editor->DeleteEmptyLines();
    EXPECT_EQ(editor.Lines(), "a|b|c");
    editor.UndoAll();
    EXPECT_EQ(editor.Lines(), "a|  |b|\t|c| ");
}

TEST(CustomInkoryLineCommands, DeleteCommentsKeepsTheCodeAfterAComment)
{
    TLinesEditor editor("/*c*/x=1;|int y; // note|z");
    // The highlighter must be loaded before the deletion, since it defines what a comment is. Only
    // the comment goes: the space before "//" stays in "int y; ".
    editor->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    editor->DeleteComments();
    EXPECT_EQ(editor.Lines(), "x=1;|int y; |z");
    editor.UndoAll();
    EXPECT_EQ(editor.Lines(), "/*c*/x=1;|int y; // note|z");
}

TEST(CustomInkoryLineCommands, DeleteWhitespaceOfTheSelection)
{
    TLinesEditor editor("a b|c d");
    // The selection covers just the first line, so the space in "c d" must stay.
    editor.Select({ 1, 0 }, { 4, 0 });
    editor->DeleteWhitespace();
    EXPECT_EQ(editor.Lines(), "ab|c d");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "a b|c d");
}

TEST(CustomInkoryLineCommands, MoveSelectionShiftsAColumnBlock)
{
    TLinesEditor editor("abcde|fghij|klmno");
    editor->Selection()->SetMode(smColumn);
    // The block is Char 2 and 3 of three lines. Moving it right overwrites the next character and
    // leaves a space behind: in "abcde" the "bc" replaces "cd", giving "a bce". The selection
    // moves along by one.
    editor.Select({ 2, 0 }, { 4, 2 });
    editor->MoveSelection(mdRight);
    EXPECT_EQ(editor.Lines(), "a bce|f ghj|k lmo");
    EXPECT_EQ(editor->SelectionStartPosition(), (TPos { 3, 0 }));
    EXPECT_EQ(editor->SelectionEndPosition(), (TPos { 5, 2 }));
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "abcde|fghij|klmno");

    // Here the block spans the last two lines, "gh" over "lm". Moving up replaces "bc" in the
    // first line, and the row it leaves at the bottom is filled with spaces.
    editor.Select({ 2, 1 }, { 4, 2 });
    editor->MoveSelection(mdUp);
    EXPECT_EQ(editor.Lines(), "aghde|flmij|k  no");
    editor->MoveSelection(mdUp); // line 0 cannot go further up
    EXPECT_EQ(editor.Lines(), "aghde|flmij|k  no");
}

TEST(CustomInkoryLineCommands, KeywordCaseChangesWholeWordsOnlyInOneStep)
{
    // "interval" begins with a keyword but is not one, so it must stay as it is. Nothing is
    // selected, and the change covers both lines.
    TLinesEditor editor("Int interval = 0;|RETURN int;");
    editor->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    editor->ToggleSelectedCase(caKeywordsLower);
    EXPECT_EQ(editor.Lines(), "int interval = 0;|return int;");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "Int interval = 0;|RETURN int;");
}
