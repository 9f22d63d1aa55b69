/*
 * Drives an editor control through typing, insertion, deletion, column, trim and line operations,
 * then checks that undo and redo bring back the exact text. A small wrapper owns the control and
 * turns its lines into one LF-joined string, so a whole document is compared with a literal. The
 * tests follow one pattern: build a text, edit it, step back through the history, and often step
 * forward again. The order of calls matters, because caret moves, undo options, undo blocks and
 * save points decide where one undo step ends and the next begins. Positions are written as column
 * counted from 1, then line counted from 0.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUndo.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using TPos = TInkoryTextPosition;

// The arrow operator reaches the control itself, while the dot reaches the helpers here, so
// editor->InsertText and editor.Type in one test act on the same document.
struct TEditor {
    QWidget Parent;
    // Created with Parent as its Qt parent, which deletes it; nothing here may delete it as well.
    TInkory* Control;

    explicit TEditor(const QString& AText)
    {
        Parent.resize(640, 400);
        Control = new TInkory(&Parent);
        Control->resize(640, 400);
        Control->SetText(AText);
        Control->SetTextPosition({ 1, 0 });
    }
    TInkory* operator->() const { return Control; }
    // Sends one Char command per UTF-16 unit straight to the command processor, without key
    // events. Focus and key mapping therefore play no part in these tests.
    void Type(const QString& AText)
    {
        for (const QChar c : AText)
            Control->CommandProcessor(TKeyCommands::Char, c, nullptr);
    }
    // The lines joined by LF, whatever break each line has.
    std::string Text() const
    {
        QStringList lines;
        for (int i = 0; i < Control->Lines()->Count(); ++i)
            lines.append(Control->Lines()->Strings(i));
        return lines.join(u'\n').toStdString();
    }
    // Needed before a test puts the caret or a block behind the last character of a line, such as
    // column 10 of "abc".
    void AllowPastEndOfLine() { Control->Scroll()->SetOption(soPastEndOfLine, true); }
};

} // namespace

TEST(CustomInkoryEditing, GroupedUndoRevertsOneOperationAtATime)
{
    TEditor editor("");
    editor.Type("ab");
    editor->InsertText("-");
    editor.Type("cd");
    EXPECT_EQ(editor.Text(), "ab-cd");
    // The text after each undo: first "cd" goes as one group, then the inserted "-", then "ab".
    // Typing on both sides of the insertion must not merge with it.
    const char* steps[] = { "ab-", "ab", "" };
    for (const char* expected : steps) {
        editor->DoUndo();
        EXPECT_EQ(editor.Text(), expected);
    }
    EXPECT_FALSE(editor->CanUndo());
    editor->DoRedo();
    editor->DoRedo();
    editor->DoRedo();
    EXPECT_EQ(editor.Text(), "ab-cd");
    // Five characters stand before the caret, so redoing all the steps must leave it in column 6.
    EXPECT_EQ(editor->TextPosition(), (TPos { 6, 0 }));
}

TEST(CustomInkoryEditing, UngroupedUndoTakesTheCaretRecordFirst)
{
    TEditor editor("");
    // With the options cleared, a typed character takes two undo steps: the first only moves the
    // caret from column 2 back to 1, the second removes the "a".
    editor->Undo()->SetOptions({});
    editor.Type("a");
    editor->DoUndo(); // the caret returns
    EXPECT_EQ(editor.Text(), "a");
    EXPECT_EQ(editor->TextPosition(), (TPos { 1, 0 }));
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "");
}

TEST(CustomInkoryEditing, NewChangeClearsRedoButACaretMoveDoesNot)
{
    TEditor editor("");
    editor.Type("ab");
    editor->DoUndo();
    // The rest of the test means nothing without a redo step, so it stops here if there is none.
    ASSERT_TRUE(editor->CanRedo());
    editor->CommandProcessor(TKeyCommands::EditorBottom, QChar(), nullptr);
    EXPECT_TRUE(editor->CanRedo());
    editor.Type("x");
    EXPECT_FALSE(editor->CanRedo());
}

TEST(CustomInkoryEditing, ModifiedAfterUndoingToTheStart)
{
    TEditor editor("abc");
    editor.Type("x");
    EXPECT_TRUE(editor->Modified());
    editor->DoUndo();
    EXPECT_FALSE(editor->Modified()); // never saved: back at the original text

    editor.Type("y");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    editor->SaveToStream(&buffer, nullptr, true);
    editor->Undo()->SetOption(uoUndoAfterSave, true);
    editor.Type("z");
    editor->DoUndo();
    // The same kind of undo cleared the flag before the first save; here it must stay set.
    EXPECT_TRUE(editor->Modified()); // after a save the undone text differs from the file
}

TEST(CustomInkoryEditing, AFailingUndoStepLeavesTextAndHistoryWhole)
{
    // A long line is kept from the changed place on only; it comes back whole too.
    for (const std::string& tail : { std::string(), std::string(70000, 'z') }) {
        TEditor editor(QString::fromStdString("abc" + tail));
        // The caret comes first, then the start and end of the selection. The end is exclusive:
        // columns 2 to 3 cover only the "b", so "abc" becomes "aQQc".
        editor->SetTextPositionAndSelection({ 3, 0 }, { 2, 0 }, { 3, 0 });
        editor->SetSelectedText("QQ");
        ASSERT_EQ(editor.Text(), "aQQc" + tail);
        const int records = editor->UndoList()->ItemCount();
        // Installed only after the edit has succeeded, so the exception strikes while undo is
        // taking "QQ" out again. The step must then be rolled back: same text, same number of undo
        // records, and nothing moved to the redo list.
        editor->Events().OnAfterDeleteSelection = [](QObject*) { throw std::runtime_error("host failure"); };
        EXPECT_THROW(editor->DoUndo(), std::runtime_error);
        EXPECT_EQ(editor.Text(), "aQQc" + tail);
        EXPECT_EQ(editor->UndoList()->ItemCount(), records);
        EXPECT_FALSE(editor->CanRedo());

        // The handler has to go before the retry. That the same two undos now work shows that the
        // failed attempt used up no record.
        editor->Events().OnAfterDeleteSelection = nullptr;
        editor->DoUndo(); // the insertion, then the deletion: two records outside a block
        editor->DoUndo();
        EXPECT_EQ(editor.Text(), "abc" + tail);

        // Counted after both undos, so it is the full redo history that the failing redo must
        // leave untouched.
        const int redoRecords = editor->RedoList()->ItemCount();
        editor->Events().OnAfterDeleteSelection = [](QObject*) { throw std::runtime_error("host failure"); };
        EXPECT_THROW(editor->DoRedo(), std::runtime_error); // redoing the deletion fails half-way
        EXPECT_EQ(editor.Text(), "abc" + tail);
        EXPECT_EQ(editor->RedoList()->ItemCount(), redoRecords);
        editor->Events().OnAfterDeleteSelection = nullptr;
        editor->DoRedo();
        editor->DoRedo();
        EXPECT_EQ(editor.Text(), "aQQc" + tail);
    }
}

TEST(CustomInkoryEditing, InsertionBeyondTheLineEndFillsTheGap)
{
    // The caret stands in column 10. "abc" ends at column 3, so columns 4 to 9 are filled with six
    // spaces, even with tabs allowed. An empty line has nine columns to fill: four tabs of width
    // two and one space, or nine spaces when tabs are converted.
    struct TCase {
        const char* Line;
        bool TabsToSpaces;
        const char* Expected;
    } cases[] = {
        { "abc", false, "abc      xy" },
        { "\nz", false, "\t\t\t\t xy\nz" },
        { "\nz", true, "         xy\nz" },
    };
    for (const TCase& c : cases) {
        TEditor editor(c.Line);
        editor.AllowPastEndOfLine();
        editor->Tabs()->SetOption(toTabsToSpaces, c.TabsToSpaces);
        editor->SetTextPosition({ 10, 0 });
        editor->InsertText("xy");
        EXPECT_EQ(editor.Text(), c.Expected) << c.Line;
        // A single undo must take out the filler together with the inserted text.
        editor->DoUndo();
        EXPECT_EQ(editor.Text(), c.Line);
    }
}

TEST(CustomInkoryEditing, NormalInsertionOfTwoLinesSelectsWhatItInserted)
{
    TEditor editor("1234");
    editor->SetTextPosition({ 3, 0 });
    editor->SetSelectedText("a\r\nb");
    EXPECT_EQ(editor.Text(), "12a\nb34");
    // The caret ends behind the "b" on the second line, which is also the end of the selection;
    // the selection starts where the insertion began, between "2" and "3".
    EXPECT_EQ(editor->TextPosition(), (TPos { 2, 1 }));
    EXPECT_EQ(editor->SelectionStartPosition(), (TPos { 3, 0 }));
    EXPECT_EQ(editor->SelectionEndPosition(), (TPos { 2, 1 }));
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "1234");
}

TEST(CustomInkoryEditing, NormalInsertionBreaksLinesAtEveryKindOfBreak)
{
    struct Case {
        const char* Inserted;
        const char* Middle; // inserted between "3" and "4" of the middle line
        const char* End; // inserted at the end of the last line
    };
    // CR, LF and CRLF each count as one break. So "\r\r\n" is a CR followed by a CRLF and leaves
    // one empty line, and "\n\r" is two breaks as well, not a reversed pair.
    const Case cases[] = {
        { "a\nb", "12\n3a\nb4\n56", "12\n34\n56a\nb" },
        { "a\r\nb\rc", "12\n3a\nb\nc4\n56", "12\n34\n56a\nb\nc" },
        { "\n", "12\n3\n4\n56", "12\n34\n56\n" },
        { "a\r\r\nb", "12\n3a\n\nb4\n56", "12\n34\n56a\n\nb" },
        { "a\n\r", "12\n3a\n\n4\n56", "12\n34\n56a\n\n" },
        { "\r\n\r\nz", "12\n3\n\nz4\n56", "12\n34\n56\n\nz" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Inserted);
        // The last line has no break after it, so inserting at its end is tried apart from
        // inserting inside a line that has another below.
        for (const bool atEnd : { false, true }) {
            TEditor editor("12\n34\n56");
            editor->SetTextPosition(atEnd ? TPos { 3, 2 } : TPos { 2, 1 });
            editor->SetSelectedText(QString::fromLatin1(c.Inserted));
            EXPECT_EQ(editor.Text(), atEnd ? c.End : c.Middle);
            editor->DoUndo();
            EXPECT_EQ(editor.Text(), "12\n34\n56");
        }
    }
}

TEST(CustomInkoryEditing, ColumnBlockAppendsLinesThatUndoRemoves)
{
    TEditor editor("abcdef");
    editor.AllowPastEndOfLine();
    editor->Tabs()->SetOption(toTabsToSpaces, true);
    editor->BeginUndoBlock(); // as the column paste does
    // The block goes in at column 5. "1" lands between "d" and "e"; "2" and "3" need lines that do
    // not exist yet, which are appended and padded with four spaces. The undo block makes one undo
    // remove all of it.
    editor->InsertBlock({ 5, 0 }, { 5, 0 }, "1\r\n2\r\n3", true);
    editor->EndUndoBlock();
    EXPECT_EQ(editor.Text(), "abcd1ef\n    2\n    3");
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "abcdef");

    TEditor columns("abcd\nefgh\nijkl");
    columns->Selection()->SetMode(smColumn);
    columns->SetTextPositionAndSelection({ 3, 2 }, { 2, 0 }, { 3, 2 });
    columns->SetSelectedText("");
    EXPECT_EQ(columns.Text(), "acd\negh\nikl");
    columns->DoUndo();
    EXPECT_EQ(columns.Text(), "abcd\nefgh\nijkl");
}

TEST(CustomInkoryEditing, TrimTrailingSpacesIsUndoneAndLaterStepsStillFit)
{
    TEditor editor("ab  \ncd \nef");
    // Column 5 is behind the two trailing spaces. The "x" typed there turns them into inner
    // spaces, so the trim only shortens "cd ".
    editor->SetTextPosition({ 5, 0 });
    editor.Type("x");
    editor->TrimTrailingSpaces();
    EXPECT_EQ(editor.Text(), "ab  x\ncd\nef");
    // Column 3 is the end of "cd" as trimmed. The undo steps must run in reverse, "y" before the
    // trim, because the "y" was placed in the shorter line.
    editor->SetTextPosition({ 3, 1 });
    editor.Type("y");
    editor->DoUndo();
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "ab  x\ncd \nef");
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "ab  \ncd \nef");
}

TEST(CustomInkoryEditing, DeleteLinesTakesTheRightBreaks)
{
    // First counts lines from 1, unlike the line in a text position. Deleting the last line has to
    // take the break before it, since none follows; otherwise "one\ntwo" would keep an empty third
    // line.
    struct TCase {
        int First;
        int Count;
        const char* Expected;
    } cases[] = {
        { 2, 1, "one\nthree" },
        { 3, 1, "one\ntwo" },
        { 1, 3, "" }, // every line: nothing before the first line to read
        { 1, 1, "two\nthree" },
    };
    for (const TCase& c : cases) {
        TEditor editor("one\ntwo\nthree");
        editor->DeleteLines(c.First, c.Count);
        EXPECT_EQ(editor.Text(), c.Expected) << c.First << "," << c.Count;
        editor->DoUndo();
        EXPECT_EQ(editor.Text(), "one\ntwo\nthree") << c.First << "," << c.Count;
    }
}

TEST(CustomInkoryEditing, LineMethodsAreUndoneInOneStep)
{
    TEditor editor("one\ntwo");
    editor->ReplaceLine(2, "TWO", {});
    EXPECT_EQ(editor.Text(), "one\nTWO");
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "one\ntwo");
    editor->InsertLine(2, "mid");
    editor->InsertLine(4, "end");
    EXPECT_EQ(editor.Text(), "one\nmid\ntwo\nend");
    editor->DoUndo();
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "one\ntwo");
    // Replaces from behind the "o" of the first line to behind the "t" of the second, break
    // included: "ne\nt" becomes "-" and the two lines join.
    editor->SetTextBetween({ 2, 0 }, { 2, 1 }, "-");
    EXPECT_EQ(editor.Text(), "o-wo");
    editor->DoUndo();
    EXPECT_EQ(editor.Text(), "one\ntwo");
}

TEST(CustomInkoryEditing, SavePointBreaksOnlyUnblockedGroups)
{
    TEditor typed("");
    typed.Type("ab");
    typed->SetModified(false); // the top record is in block 3: no break
    typed.Type("cd");
    typed->DoUndo();
    EXPECT_EQ(typed.Text(), "");

    TEditor host("");
    host->SetSelectedText("x"); // a record outside any block
    host->SetModified(false);
    // Puts an empty selection behind the "x", so that the "y" is added after it instead of
    // replacing it.
    host->SetTextPositionAndSelection({ 2, 0 }, { 2, 0 }, { 2, 0 });
    host->SetSelectedText("y");
    host->DoUndo();
    EXPECT_EQ(host.Text(), "x"); // the next undo stops at the save point
}

TEST(CustomInkoryEditing, LineBreaksAreRedoneAsTheyWereMade)
{
    // Columns 1, 3 and 5 are the start, middle and end of "abcd". In "  ab", column 3 lies between
    // the indent and the text, and in the empty text columns 3 and 5 lie beyond the end.
    const char* texts[] = { "abcd", "", "  ab" };
    for (const char* text : texts) {
        for (const int at : { 1, 3, 5 }) {
            TEditor editor(text);
            editor->SetTextPosition({ at, 0 });
            editor->CommandProcessor(TKeyCommands::LineBreak, QChar(), nullptr);
            editor.Type("x");
            // The text and caret are taken from the run itself, not written out: the test asks
            // only that redo rebuilds what was made, whatever indentation that was.
            const std::string made = editor.Text();
            const TPos caret = editor->TextPosition();
            // The number of steps is not fixed here, so the history is emptied in both directions.
            while (editor->CanUndo())
                editor->DoUndo();
            EXPECT_EQ(editor.Text(), text) << text << " at " << at;
            while (editor->CanRedo())
                editor->DoRedo();
            EXPECT_EQ(editor.Text(), made) << text << " at " << at;
            EXPECT_EQ(editor->TextPosition(), caret) << text << " at " << at;
        }
    }
}

TEST(CustomInkoryEditing, EveryEditIsUndoneAndRedoneWhole)
{
    struct TCase {
        const char* Name;
        std::function<void(TEditor&)> Edit;
    } cases[] = {
        { "backspace joins lines",
            [](TEditor& E) {
                E->SetTextPosition({ 1, 1 });
                E->CommandProcessor(TKeyCommands::Backspace, QChar(), nullptr);
            } },
        { "paste over a selection",
            [](TEditor& E) {
                E->SetTextPositionAndSelection({ 3, 1 }, { 2, 0 }, { 3, 1 });
                E->InsertText("1\r\n2\r\n3");
            } },
        { "overwrite",
            [](TEditor& E) {
                E->SetOvertypeMode(omOverwrite);
                E.Type("XYZW");
            } },
        { "delete lines", [](TEditor& E) { E->DeleteLines(2, 2); } },
        { "column replace",
            [](TEditor& E) {
                E->Selection()->SetMode(smColumn);
                E->SetTextPositionAndSelection({ 3, 2 }, { 2, 0 }, { 3, 2 });
                E->SetSelectedText("#");
            } },
        { "trim", [](TEditor& E) { E->TrimTrailingSpaces(); } },
    };
    for (const TCase& c : cases) {
        // The sample gives each edit something to change: two lines with trailing spaces for the
        // trim, a leading tab, and enough lines for deleting two and for a column over three.
        TEditor editor("abc \ndef\n\tghi  \njkl");
        const std::string original = editor.Text();
        // The block makes one step of edits that leave several records, so a single undo and a
        // single redo must do.
        editor->BeginUndoBlock();
        c.Edit(editor);
        editor->EndUndoBlock();
        const std::string made = editor.Text();
        // An edit that changed nothing would let the undo and redo checks below pass without
        // testing anything.
        EXPECT_NE(made, original) << c.Name;
        editor->DoUndo();
        EXPECT_EQ(editor.Text(), original) << c.Name;
        editor->DoRedo();
        EXPECT_EQ(editor.Text(), made) << c.Name;
    }
}
