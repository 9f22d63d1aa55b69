/*
 * Drives editing commands such as line break, backspace, delete, quote completion and sync edit on
 * small throwaway editors, and compares the resulting lines and caret. Texts are written on one
 * line with `|` standing for a line break, and positions pair a character counted from 1 with a
 * line counted from 0. Commands go straight in through Run or CommandProcessor, while a few tests
 * send Qt key events so that the key mapping is covered as well. Many tests then undo and expect
 * the starting text back, which also pins down how much one undo step holds.
 */
#include "tests/support/InkoryLinesEditor.h"
#include "tests/support/InkoryUserInput.h"

#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;
using TLinesEditor = TInkoryLinesEditor;
// The macro has to expand to a string literal, because the path is put together by joining
// adjacent literals at compile time.
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

} // namespace

TEST(CustomInkoryTyping, LineBreakWithAutoIndentAndOneUndo)
{
    struct Case {
        const char* Text;
        TPos Caret;
        bool AutoIndent;
        const char* Expected;
        TPos ExpectedCaret;
    };
    // In the first row the caret stands after "    ab", so "c" moves down behind four copied
    // blanks and the caret lands on Char 5. At the end of the text the new line holds nothing but
    // the indentation.
    const Case cases[] = {
        { "    abc", { 7, 0 }, true, "    ab|    c", { 5, 1 } },
        { "    abc", { 8, 0 }, true, "    abc|    ", { 5, 1 } },
        { "    abc", { 7, 0 }, false, "    ab|c", { 1, 1 } },
        { "  ab", { 1, 0 }, true, "|  ab", { 1, 1 } }, // at column 1: an empty line above
        { "", { 1, 0 }, true, "|", { 1, 1 } },
    };
    for (const Case& c : cases) {
        TLinesEditor editor(c.Text, c.Caret);
        editor->SetOption(eoAutoIndent, c.AutoIndent);
        editor.Run(TKeyCommands::LineBreak);
        EXPECT_EQ(editor.Lines(), c.Expected) << c.Text;
        EXPECT_EQ(editor->TextPosition(), c.ExpectedCaret) << c.Text;
        // A single undo has to take back both the break and the copied indentation, and put the
        // caret where it was.
        editor->DoUndo();
        EXPECT_EQ(editor.Lines(), c.Text) << c.Text;
        EXPECT_EQ(editor->TextPosition(), c.Caret) << c.Text;
    }
}

TEST(CustomInkoryTyping, BackspaceUnindentsAgainstTheLineAbove)
{
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // The caret stands behind eight blanks. Above "  x" the indentation falls to 2, that line's
    // own; when the line above has no indentation or is empty, it falls to 4 and not to zero.
    const Case cases[] = {
        { "  x|        abc", "  x|  abc" },
        { "x|        abc", "x|    abc" },
        { "|        abc", "|    abc" },
    };
    for (const Case& c : cases) {
        TLinesEditor editor(c.Text, { 9, 1 });
        editor.Run(TKeyCommands::Backspace);
        EXPECT_EQ(editor.Lines(), c.Expected) << c.Text;
        editor->DoUndo();
        EXPECT_EQ(editor.Lines(), c.Text);
    }
}

TEST(CustomInkoryTyping, BackspaceJoinsLinesAndKeepsSurrogatesWhole)
{
    // At Char 1 there is nothing to delete in the line, so the break before it goes. The caret
    // ends at the seam, Char 3, just behind "ab".
    TLinesEditor editor("ab|cd", { 1, 1 });
    editor.Run(TKeyCommands::Backspace);
    EXPECT_EQ(editor.Lines(), "abcd");
    EXPECT_EQ(editor->TextPosition(), (TPos { 3, 0 }));
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "ab|cd");

    // At the very start of the text there is no break to remove, so the command must change
    // nothing.
    TLinesEditor start("ab", { 1, 0 });
    start.Run(TKeyCommands::Backspace);
    EXPECT_EQ(start.Lines(), "ab");

    // An unpaired low surrogate at Char 1: only it goes, nothing before the line.
    TLinesEditor lone(QString(QChar(0xDC00)) + u'x', { 2, 0 });
    lone.Run(TKeyCommands::Backspace);
    EXPECT_EQ(lone.Lines(), "x");
    EXPECT_EQ(lone->TextPosition(), (TPos { 1, 0 }));
}

TEST(CustomInkoryTyping, ShiftBackspaceLeavesTheCaretWherePlainBackspaceWould)
{
    TLinesEditor editor("abc", { 4, 0 });
    editor->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::ShiftModifier);
    // sendEvent delivers synchronously and does not take ownership, so the event can live on the
    // stack and the result can be checked right away.
    QApplication::sendEvent(editor.Control, &press);
    EXPECT_EQ(editor.Lines(), "ab");
    EXPECT_EQ(editor->TextPosition(), (TPos { 3, 0 }));
}

TEST(CustomInkoryTyping, DeleteJoinsThePaddedLineAndStopsAtTheLastLine)
{
    // The caret stands past the end of "ab". Char 6 has five characters before it, so three blanks
    // fill the gap before "cd" is joined on.
    TLinesEditor editor("ab|cd", { 6, 0 });
    editor.Run(TKeyCommands::DeleteChar);
    EXPECT_EQ(editor.Lines(), "ab   cd");
    editor.UndoAll();
    EXPECT_EQ(editor.Lines(), "ab|cd");

    // Behind the last character of the last line there is no break left to delete, so the text
    // stays as it is.
    TLinesEditor last("ab|cd", { 3, 1 });
    last.Run(TKeyCommands::DeleteChar);
    EXPECT_EQ(last.Lines(), "ab|cd");

    TLinesEditor inside("abc", { 2, 0 });
    inside.Run(TKeyCommands::DeleteChar);
    EXPECT_EQ(inside.Lines(), "ac");
}

TEST(CustomInkoryTyping, DeleteTextRanges)
{
    struct Case {
        TInkoryCommand Command;
        const char* Text;
        TPos Caret;
        const char* Expected;
    };
    // DeleteWord started on separators runs up to the next word, across a line break if need be,
    // and started on a word it stops before the blank. For the two line commands, Char 4 lies
    // between "abc" and "def", so each removes one half.
    const Case cases[] = {
        { TKeyCommands::DeleteWord, "x;;; word", { 2, 0 }, "xword" },
        { TKeyCommands::DeleteWord, "x;;;|next", { 2, 0 }, "xnext" },
        { TKeyCommands::DeleteWord, "word next", { 1, 0 }, " next" },
        { TKeyCommands::DeleteBeginningOfLine, "abcdef", { 4, 0 }, "def" },
        { TKeyCommands::DeleteEndOfLine, "abcdef", { 4, 0 }, "abc" },
        { TKeyCommands::DeleteWhitespaceBackward, "ab   cd", { 6, 0 }, "abcd" },
        { TKeyCommands::DeleteWhitespaceForward, "ab   cd", { 3, 0 }, "abcd" },
    };
    for (const Case& c : cases) {
        TLinesEditor editor(c.Text, c.Caret);
        editor.Run(c.Command);
        EXPECT_EQ(editor.Lines(), c.Expected) << c.Command << " " << c.Text;
        editor->DoUndo();
        EXPECT_EQ(editor.Lines(), c.Text) << c.Command;
    }
}

TEST(CustomInkoryTyping, DeleteLineAndInsertLine)
{
    TLinesEditor editor("a|b|c", { 1, 1 });
    editor.Run(TKeyCommands::DeleteLine);
    EXPECT_EQ(editor.Lines(), "a|c");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "a|b|c");
    // The last line has no break after it, so the one before it must go too: the result is "a|b",
    // without an empty line at the end.
    editor->SetTextPosition({ 1, 2 });
    editor.Run(TKeyCommands::DeleteLine);
    EXPECT_EQ(editor.Lines(), "a|b");
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "a|b|c");

    // Unlike a line break, InsertLine does not split the text at the caret: the empty line goes
    // below "ab" and the caret stays at Char 2.
    TLinesEditor insert("ab|cd", { 2, 0 });
    insert.Run(TKeyCommands::InsertLine);
    EXPECT_EQ(insert.Lines(), "ab||cd");
    EXPECT_EQ(insert->TextPosition(), (TPos { 2, 0 }));
    insert->DoUndo();
    EXPECT_EQ(insert.Lines(), "ab|cd");
}

TEST(CustomInkoryTyping, QuotesCompleteOnlyAfterAnEvenNumber)
{
    struct Case {
        const char* Text;
        TPos Caret;
        QChar Typed;
        const char* Expected;
    };
    const Case cases[] = {
        { "x = ", { 5, 0 }, u'"', "x = \"\"" }, // even (none): a pair, the caret between
        { "x = \"abc", { 9, 0 }, u'"', "x = \"abc\"" }, // odd: only the closing quote
        { "f", { 2, 0 }, u'(', "f()" },
        { "ab", { 3, 0 }, u'x', "abx" },
    };
    for (const Case& c : cases) {
        TLinesEditor editor(c.Text, c.Caret);
        editor->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
        editor->MatchingPairs()->SetAutoComplete(true);
        // Assigned after the definition is loaded, so the expected results rest on these two pairs
        // and not on those the file may bring.
        editor->Highlighter()->MatchingPairs()
            = { { QStringLiteral("\""), QStringLiteral("\"") }, { QStringLiteral("("), QStringLiteral(")") } };
        editor->CommandProcessor(TKeyCommands::Char, c.Typed, nullptr);
        EXPECT_EQ(editor.Lines(), c.Expected) << c.Text;
        // Whether one character or a pair went in, the caret moves by one. After `x = ` it goes
        // from 5 to 6, between the two quotes.
        EXPECT_EQ(editor->TextPosition(), (TPos { c.Caret.Char + 1, 0 })) << c.Text;
        // A completed pair is one undo step: the typed character and its partner vanish together.
        editor->DoUndo();
        EXPECT_EQ(editor.Lines(), c.Text);
    }
}

TEST(CustomInkoryTyping, TypingPastTheRightMarginBreaksTheLineFirst)
{
    // The six characters already exceed the margin of 5, yet the word is not cut; just the typed
    // "g" goes to a new line, with the caret behind it.
    TLinesEditor editor("abcdef", { 7, 0 });
    editor->RightMargin()->SetPosition(5);
    editor->RightMargin()->SetOptions({ rmoAutoLineBreak });
    editor->CommandProcessor(TKeyCommands::Char, u'g', nullptr);
    EXPECT_EQ(editor.Lines(), "abcdef|g");
    EXPECT_EQ(editor->TextPosition(), (TPos { 2, 1 }));
}

TEST(CustomInkoryTyping, SyncEditCopiesTheEditedWordAndKeepsChangeEventsFlowing)
{
    TLinesEditor editor("foo = foo + bar;|foo();");
    int changes = 0;
    editor->Events().OnChange = [&changes](QObject*) { ++changes; };
    // Sync edit takes its word from the selection, so "foo" must be selected before the session
    // starts. The two sync items are the other occurrences, without the selected one.
    editor->SetTextPositionAndSelection({ 4, 0 }, { 1, 0 }, { 4, 0 });
    editor->SyncEdit()->SetVisible(true);
    ASSERT_EQ(editor->SyncEdit()->SyncItems().size(), 2u);
    // The selection is collapsed to the end of the word; otherwise the typed "d" would replace
    // "foo" instead of extending it.
    editor->SetTextPositionAndSelection({ 4, 0 }, { 4, 0 }, { 4, 0 });
    editor->CommandProcessor(TKeyCommands::Char, u'd', nullptr);
    EXPECT_EQ(editor.Lines(), "food = food + bar;|food();");
    editor.Run(TKeyCommands::Backspace);
    editor.Run(TKeyCommands::Backspace);
    EXPECT_EQ(editor.Lines(), "fo = fo + bar;|fo();");
    // The session's open undo block does not hold back the end-of-update work
    // (rescans, change event) of an update bracket.
    changes = 0;
    // Nothing is edited inside this bracket, and the counter was just reset, so the one event
    // expected comes from closing the update.
    editor->BeginUpdate();
    editor->EndUpdate();
    EXPECT_EQ(changes, 1);
    editor->SyncEdit()->SetVisible(false);
    // Once the session has ended, one undo takes back the typed character and both backspaces in
    // the edited word and its copies.
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "foo = foo + bar;|foo();");
}

TEST(CustomInkoryTyping, KeysReachTheEditingCommands)
{
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Expected;
    };
    // Qt reports Shift+Tab as Key_Backtab. The line has no indentation to take away, so that row
    // expects the text unchanged.
    const Case cases[] = {
        { Qt::Key_Return, Qt::NoModifier, "ab|cd" },
        { Qt::Key_Delete, Qt::NoModifier, "abd" },
        { Qt::Key_Tab, Qt::NoModifier, "ab  cd" },
        { Qt::Key_Backtab, Qt::ShiftModifier, "abcd" },
    };
    for (const Case& c : cases) {
        TLinesEditor editor("abcd", { 3, 0 });
        QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers);
        QApplication::sendEvent(editor.Control, &press);
        EXPECT_EQ(editor.Lines(), c.Expected) << c.Key;
    }
}

// The new line takes the indentation of the line it breaks from as it stands; only the
// tabs-to-spaces option turns it into spaces.
TEST(CustomInkoryTyping, EnterCopiesTheIndentationAsItIs)
{
    struct Case {
        const char* Text;
        bool TabsToSpaces;
        const char* Expected;
    };
    const Case cases[] = {
        { "        foo();", false, "        foo();|        " },
        { "\t\tfoo();", false, "\t\tfoo();|\t\t" },
        { " \t foo();", false, " \t foo();| \t " },
        { "\tfoo();", true, "\tfoo();|  " },
    };
    for (const Case& c : cases) {
        TLinesEditor editor(c.Text);
        // With a width of 2, the tab in the last case becomes two blanks on the new line, while
        // the first line keeps its tab.
        editor->Tabs()->SetWidth(2);
        editor->Tabs()->SetOption(toTabsToSpaces, c.TabsToSpaces);
        PressKey(editor.Control, Qt::Key_End);
        PressKey(editor.Control, Qt::Key_Return);
        EXPECT_EQ(editor.Lines(), c.Expected) << c.Text;
        // Enter was pressed at the line's end, so the new line holds just its indentation and the
        // caret must stand right behind it: Char 9 after eight blanks, Char 3 after two tabs.
        EXPECT_EQ(editor->TextPosition().Char, editor->Lines()->StringLength(1) + 1) << c.Text;
    }
}
