/*
 * Checks that undo and redo are exact opposites of each other, step by step as a user meets them.
 * A table-driven test sets up text, caret and selection, applies an edit, then undoes everything,
 * redoes everything and undoes everything again, comparing the states recorded on the way. A
 * second test replaces the whole text of a bare editor inside an undo block, with the trimming of
 * trailing spaces off and on. In the table's texts, "|" separates lines, which is also the form in
 * which the test editor hands its lines back.
 */
#include "tests/support/InkoryLinesEditor.h"
#include "tests/support/InkoryUserInput.h"

#include "inkory/core/options/InkorySelection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TPos = TInkoryTextPosition;

// The default modifier lets a table row name just a key, as in { Qt::Key_Return }.
struct TKey {
    int Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// What one undo step leaves: the text and the caret.
struct TState {
    QString Lines;
    TPos Caret;
    // Memberwise equality lets whole vectors of states be compared at once.
    bool operator==(const TState& AOther) const = default;
};

std::ostream& operator<<(std::ostream& AStream, const TState& AState)
{
    return AStream << AState.Lines.toStdString() << " @" << AState.Caret.Char << "," << AState.Caret.Line;
}

// Presses Ctrl+Z (or Shift+Ctrl+Z) until nothing is left to undo (redo), and answers
// the state after each step.
std::vector<TState> StepAll(TInkoryLinesEditor& AEditor, bool AUndo)
{
    std::vector<TState> states;
    while (AUndo ? AEditor->CanUndo() : AEditor->CanRedo()) {
        // Goes through the keyboard shortcut instead of calling undo directly, so the key binding
        // is exercised as well.
        PressKey(AEditor.Control, Qt::Key_Z, AUndo ? Ctrl : ShiftCtrl);
        // Recorded after the step, so the last entry of a full undo is the original text and the
        // state before the first undo is not included.
        states.push_back({ AEditor.Lines(), AEditor->TextPosition() });
        // Keeps the test from hanging if the editor always reports one more step; the loop then
        // ends with 51 states.
        if (states.size() > 50)
            break;
    }
    return states;
}

} // namespace

// Every edit, undone, redone and undone again, goes back through the same states in the
// same number of steps, and redo gives the edited text back.
TEST(CustomInkoryRedo, UndoAfterRedoRetracesTheFirstUndo)
{
    struct Case {
        const char* Name;
        const char* Text; // lines joined by "|"
        // Characters count from 1 and lines from 0, and the caret is also the end of the
        // selection.
        TPos Caret;
        TPos SelectionStart; // equal to Caret: no selection
        std::function<void(TInkoryLinesEditor&)> Edit;
    };
    const auto keys = [](std::vector<TKey> AKeys) {
        // Captured by value, because the returned function is called long after the parameter is
        // gone.
        return [AKeys](TInkoryLinesEditor& AEditor) {
            for (const TKey& key : AKeys)
                PressKey(AEditor.Control, key.Key, key.Modifiers);
        };
    };
    const auto type = [](const char* AText) {
        // Copies the pointer, not the characters, so the argument must outlive the table, as
        // string literals do.
        return [AText](TInkoryLinesEditor& AEditor) { TypeText(AEditor.Control, QString::fromUtf8(AText)); };
    };
    // A row with a selection start that differs from the caret edits a selection: in "typing over
    // a selection", columns 2 to 4 of "abcdef" are replaced, giving "aQef". The start may lie on
    // an earlier line, as in the block indent rows.
    const Case cases[] = {
        { "Enter with auto-indent at the end", "    abc", { 8, 0 }, { 8, 0 }, keys({ { Qt::Key_Return } }) },
        { "Enter with auto-indent inside", "    abc", { 6, 0 }, { 6, 0 }, keys({ { Qt::Key_Return } }) },
        { "Enter at the line start", "ab|cd", { 1, 1 }, { 1, 1 }, keys({ { Qt::Key_Return } }) },
        { "Enter on an empty line", "ab||cd", { 1, 1 }, { 1, 1 }, keys({ { Qt::Key_Return } }) },
        { "Enter twice", "  x", { 4, 0 }, { 4, 0 }, keys({ { Qt::Key_Return }, { Qt::Key_Return } }) },
        { "typing", "ab", { 2, 0 }, { 2, 0 }, type("xyz") },
        { "typing over a selection", "abcdef", { 5, 0 }, { 2, 0 }, type("Q") },
        { "Tab on a block", "a|b|c", { 2, 2 }, { 1, 0 }, keys({ { Qt::Key_Tab } }) },
        { "Shift+Tab on a block", "    a|    b|c", { 2, 2 }, { 1, 0 },
            keys({ { Qt::Key_Backtab, Qt::ShiftModifier } }) },
        { "Tab at the caret", "ab", { 2, 0 }, { 2, 0 }, keys({ { Qt::Key_Tab } }) },
        { "Shift+Tab at the caret", "\t\tab", { 3, 0 }, { 3, 0 }, keys({ { Qt::Key_Backtab, Qt::ShiftModifier } }) },
        { "Shift+Ctrl+I", "a|b", { 2, 1 }, { 1, 0 }, keys({ { Qt::Key_I, ShiftCtrl } }) },
        { "Shift+Ctrl+U", "    a|  b", { 2, 1 }, { 1, 0 }, keys({ { Qt::Key_U, ShiftCtrl } }) },
        { "Backspace", "abc", { 3, 0 }, { 3, 0 }, keys({ { Qt::Key_Backspace }, { Qt::Key_Backspace } }) },
        { "Backspace joining lines", "ab|cd", { 1, 1 }, { 1, 1 }, keys({ { Qt::Key_Backspace } }) },
        { "Backspace unindenting", "a|        b", { 9, 1 }, { 9, 1 }, keys({ { Qt::Key_Backspace } }) },
        { "Delete", "abc", { 1, 0 }, { 1, 0 }, keys({ { Qt::Key_Delete }, { Qt::Key_Delete } }) },
        { "Delete joining lines", "ab|cd", { 3, 0 }, { 3, 0 }, keys({ { Qt::Key_Delete } }) },
        { "Delete beyond the line end", "ab|cd", { 5, 0 }, { 5, 0 }, keys({ { Qt::Key_Delete } }) },
        { "delete word", "ab cd ef", { 4, 0 }, { 4, 0 }, keys({ { Qt::Key_W, Ctrl } }) },
        { "delete word backward", "ab cd ef", { 6, 0 }, { 6, 0 }, keys({ { Qt::Key_Backspace, Ctrl } }) },
        { "delete word forward", "ab cd ef", { 4, 0 }, { 4, 0 }, keys({ { Qt::Key_Delete, Ctrl } }) },
        { "delete to the line end", "ab cd|x", { 3, 0 }, { 3, 0 }, keys({ { Qt::Key_Y, ShiftCtrl } }) },
        { "delete line", "a|b|c", { 1, 1 }, { 1, 1 }, keys({ { Qt::Key_Y, Ctrl } }) },
        { "delete the last line", "a|b", { 1, 1 }, { 1, 1 }, keys({ { Qt::Key_Y, Ctrl } }) },
        { "insert line", "a|b", { 2, 0 }, { 2, 0 }, keys({ { Qt::Key_M, Ctrl } }) },
        { "move line down", "a|b|c", { 1, 0 }, { 1, 0 },
            keys({ { Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier } }) },
        { "column typing", "abc|def|ghi", { 3, 2 }, { 2, 0 }, type("xy") },
        { "column Delete", "abc|def|ghi", { 3, 2 }, { 2, 0 }, keys({ { Qt::Key_Delete } }) },
        { "paste over a selection", "abc|def", { 2, 1 }, { 2, 0 },
            [](TInkoryLinesEditor& AEditor) { AEditor->SetSelectedText(QStringLiteral("1\r\n2\r\n3")); } },
        { "column paste", "abc|def|ghi", { 2, 2 }, { 2, 0 },
            [](TInkoryLinesEditor& AEditor) { AEditor->SetSelectedText(QStringLiteral("12\r\n34\r\n56")); } },
        { "overwrite", "abcd", { 2, 0 }, { 2, 0 },
            [](TInkoryLinesEditor& AEditor) {
                // Switches to overwriting first. Three characters follow the caret, so the fourth
                // typed one goes past the old line end and one run both replaces and appends.
                PressKey(AEditor.Control, Qt::Key_Insert);
                TypeText(AEditor.Control, u"XYZW");
            } },
        { "typing then Enter then typing", "", { 1, 0 }, { 1, 0 },
            [](TInkoryLinesEditor& AEditor) {
                // Two runs of typing with a line break between them, the first beginning with
                // blanks for auto-indent to copy.
                TypeText(AEditor.Control, u"  ab");
                PressKey(AEditor.Control, Qt::Key_Return);
                TypeText(AEditor.Control, u"cd");
            } },
    };
    // A failed assertion ends one case, not the table.
    const auto check = [](const Case& c) {
        TInkoryLinesEditor editor(QString::fromUtf8(c.Text));
        editor->Scroll()->SetOption(soPastEndOfLine, false);
        // Fixed here because the indenting and unindenting rows, with their tabs and runs of
        // blanks, depend on the tab width and on the block option.
        editor->Tabs()->SetOptions({ toColumns, toSelectedBlockIndent });
        editor->Tabs()->SetWidth(4);
        // The name chooses the mode, so a new row for column selection must start with "column".
        // In that mode the positions { 2, 0 } and { 3, 2 } enclose just the second character of
        // three lines. The mode is set before the selection so that the selection is made in it.
        const bool column = std::string(c.Name).starts_with("column");
        editor->Selection()->SetMode(column ? smColumn : smNormal);
        editor->Selection()->SetActiveMode(column ? smColumn : smNormal);
        editor->SetTextPositionAndSelection(c.Caret, c.SelectionStart, c.Caret);
        c.Edit(editor);
        const TState edited { editor.Lines(), editor->TextPosition() };
        // An edit that changed nothing would let the comparisons below pass without testing
        // anything.
        ASSERT_NE(edited.Lines, QString::fromUtf8(c.Text));

        const std::vector<TState> firstUndo = StepAll(editor, true);
        // Besides requiring a step, this protects the back() call below.
        ASSERT_FALSE(firstUndo.empty());
        EXPECT_EQ(firstUndo.back().Lines, QString::fromUtf8(c.Text));

        const std::vector<TState> redo = StepAll(editor, false);
        // The steps must be cut in the same places in both directions, not merely reach the same
        // text.
        EXPECT_EQ(redo.size(), firstUndo.size());
        ASSERT_FALSE(redo.empty());
        // Just the text is compared here; the caret is covered by comparing the two undo runs
        // below.
        EXPECT_EQ(redo.back().Lines, edited.Lines);

        const std::vector<TState> secondUndo = StepAll(editor, true);
        EXPECT_EQ(secondUndo, firstUndo);
    };
    for (const Case& c : cases) {
        // Adds the row's name to failure messages, including those from inside the lambda.
        SCOPED_TRACE(c.Name);
        check(c);
    }
}

TEST(CustomInkoryRedo, ReplacingTextWithBlankLinesUndoesWhileTrimmingTrailingSpaces)
{
    // Trimming shortens the inserted blank lines; undo must take out what is there, not
    // what was asked for.
    const QString cases[][2] = {
        { "\t\n\n\t", "    \n\n    " },
        { "a\tb\n\t\n", "a    b\n    \n" },
        { "x", "  \n  y  \n  " },
    };
    // The run without trimming shows that the replacement itself undoes properly; the other adds
    // the shortened lines.
    for (const bool trim : { false, true }) {
        for (const auto& c : cases) {
            TInkory editor;
            TInkoryOptions options = editor.Options();
            if (trim)
                options.Include(eoTrimTrailingSpaces);
            else
                options.Exclude(eoTrimTrailingSpaces);
            editor.SetOptions(options);
            editor.SetText(c[0]);
            // Read back from the editor instead of taken from the table, since the editor may hold
            // the text in another form, such as with other line breaks.
            const QString before = editor.Text();
            editor.SelectAll();
            editor.BeginUpdate();
            // Joins the removal of the selected text and the insertion into one step, so the
            // single DoUndo below has to restore everything. The block is closed before the
            // update, in reverse order of opening.
            editor.BeginUndoBlock();
            editor.SetSelectedText(c[1]);
            editor.EndUndoBlock();
            editor.EndUpdate();
            editor.DoUndo();
            EXPECT_EQ(editor.Text(), before) << "trim " << trim << ": " << c[1].toStdString();
            // Undoing a redone edit must work as well as undoing the original one, so the same
            // text is expected a second time.
            editor.DoRedo();
            editor.DoUndo();
            EXPECT_EQ(editor.Text(), before) << "after redo, trim " << trim << ": " << c[1].toStdString();
        }
    }
}
