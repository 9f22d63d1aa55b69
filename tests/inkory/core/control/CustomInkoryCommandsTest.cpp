/*
 * Drives a shown control with key, input method and mouse events, and checks the caret, selection,
 * text and notifications that follow. Keys go in as Qt events, so they pass through the bindings,
 * the command hooks and the read-only and length checks on their way to an edit; some tests call
 * commands directly. Two coordinate systems meet here: text positions count characters from 1 and
 * lines from 0, while view positions count columns and rows from 1 and take in tab widths and
 * wrapping. Tables of cases build a new editor for each entry, so no state carries over.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryWordWrap.h"

#include "tests/support/InkoryUserInput.h"
#include "tests/support/ShownInkory.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TPos = TInkoryTextPosition;

// Adds keyboard input to the shown editor. Control is the widget itself, to which the events are
// sent.
struct TEditor : TShownInkory {
    using TShownInkory::TShownInkory;

    // sendEvent delivers at once, so the effect of the key is in place when this returns and tests
    // can check it without running the event loop.
    void Key(int AKey, Qt::KeyboardModifiers AModifiers = {}, const QString& AText = {})
    {
        QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
        QApplication::sendEvent(Control, &press);
        QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
        QApplication::sendEvent(Control, &release);
    }
    // Qt's key codes for letters are those of the capitals, so the code is raised while the text
    // keeps the typed case. No Shift is reported for capitals, so the control has to take the
    // character from the text.
    void Type(const QString& AText)
    {
        for (const QChar c : AText)
            Key(c.isLetter() ? c.toUpper().unicode() : c.unicode(), {}, QString(c));
    }
    QString Line(int AIndex) const { return Control->Lines()->Strings(AIndex); }
};

// One key pressed repeatedly from a start position. The length of Expected sets the number of
// presses, so toggling keys are checked after each one.
struct TMoveCase {
    const char* Name;
    const char* Text;
    TPos Start;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    std::vector<TPos> Expected; // after each press
};

} // namespace

TEST(CustomInkoryCommands, CaretMovesFromKeys)
{
    const Qt::KeyboardModifiers none;
    // In "    abc" the first letter is character 5, so Home alternates between 5 and 1; End stops
    // behind the last letter at 4 before it goes past the blanks to 7. In the tab case "x" is
    // character 2 but stands on view column 3 with a tab width of 2, so Down lands on character 3.
    const TMoveCase cases[] = {
        { "Home toggles", "    abc", { 8, 0 }, Qt::Key_Home, none, { { 5, 0 }, { 1, 0 }, { 5, 0 } } },
        { "End toggles", "abc   ", { 1, 0 }, Qt::Key_End, none, { { 4, 0 }, { 7, 0 } } },
        { "Right at the end of the last line", "ab\ncd", { 3, 1 }, Qt::Key_Right, none, { { 3, 1 } } },
        { "Right at a line end", "ab\ncd", { 3, 0 }, Qt::Key_Right, none, { { 1, 1 } } },
        { "Left at a line start", "ab\ncd", { 1, 1 }, Qt::Key_Left, none, { { 3, 0 } } },
        { "Ctrl+Right wraps at the last word", "one two", { 8, 0 }, Qt::Key_Right, Qt::ControlModifier, { { 1, 0 } } },
        { "Ctrl+Right skips a word and blanks", "one two", { 1, 0 }, Qt::Key_Right, Qt::ControlModifier, { { 5, 0 } } },
        { "Ctrl+Left wraps at the text start", "ab\ncd ef", { 1, 0 }, Qt::Key_Left, Qt::ControlModifier, { { 6, 1 } } },
        { "Ctrl+Left on the second character", "x\nabc", { 2, 1 }, Qt::Key_Left, Qt::ControlModifier,
            { { 1, 1 }, { 2, 0 } } },
        { "Ctrl+Left to the word start", "one two", { 7, 0 }, Qt::Key_Left, Qt::ControlModifier, { { 5, 0 } } },
        { "Ctrl+End in one line", "abc", { 1, 0 }, Qt::Key_End, Qt::ControlModifier, { { 4, 0 } } },
        { "Down past the last row", "abc\nde", { 2, 0 }, Qt::Key_Down, none, { { 2, 1 }, { 3, 1 } } },
        { "Down keeps the view column over a tab", "\tx\nabcdefgh", { 2, 0 }, Qt::Key_Down, none, { { 3, 1 } } },
    };
    for (const TMoveCase& c : cases) {
        TEditor editor(QString::fromUtf8(c.Text));
        editor->SetTextPosition(c.Start);
        for (const TPos& expected : c.Expected) {
            editor.Key(c.Key, c.Modifiers);
            EXPECT_EQ(editor->TextPosition(), expected) << c.Name;
        }
    }
}

TEST(CustomInkoryCommands, PageDownAndUpMoveByTheVisibleRows)
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QString("line %1\n").arg(i);
    TEditor editor(text);
    // The number of rows depends on the window and the font, so the expected lines are derived
    // from it instead of being fixed.
    const int rows = editor->VisibleLineCount();
    ASSERT_GT(rows, 2);
    editor.Key(Qt::Key_PageDown);
    EXPECT_EQ(editor->TextPosition().Line, rows);
    // The selection is anchored where the first page ended, at { 1, rows }, and the caret moves on
    // another page.
    editor.Key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(editor->TextPosition().Line, 2 * rows);
    EXPECT_EQ(editor->SelectionStartPosition(), (TPos { 1, rows }));
    // Without Shift the key moves a full page up from the caret and drops the selection, rather
    // than just collapsing it.
    editor.Key(Qt::Key_PageUp);
    EXPECT_EQ(editor->TextPosition().Line, rows);
    EXPECT_FALSE(editor->SelectionAvailable());
}

TEST(CustomInkoryCommands, AltSelectsAColumnUntilAKeyWithoutAlt)
{
    TEditor editor("abcd\nefgh\nijkl");
    TInkorySelectionOptions options = editor->Selection()->Options();
    options.Include(soALTSetsColumnMode);
    editor->Selection()->SetOptions(options);
    editor->SetTextPosition({ 2, 0 });
    // From { 2, 0 } the keys lead down to { 2, 1 } and right to { 4, 1 }. As a block that is
    // characters 2 and 3 of both lines, "bc" and "fg"; as a stream it would have begun with "bcd".
    editor.Key(Qt::Key_Down, Qt::AltModifier);
    editor.Key(Qt::Key_Right, Qt::AltModifier);
    editor.Key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(editor->Selection()->ActiveMode(), smColumn);
    EXPECT_EQ(editor->SelectionStartPosition(), (TPos { 2, 0 }));
    EXPECT_EQ(editor->SelectionEndPosition(), (TPos { 4, 1 }));
    EXPECT_TRUE(editor->SelectedText().startsWith("bc\nfg"));
    // The Alt mode lets the caret go past line ends for as long as it lasts; the next key without
    // Alt has to take that option away again along with the mode.
    EXPECT_TRUE(editor->Scroll()->Options().Contains(soPastEndOfLine));
    editor.Key(Qt::Key_Right);
    EXPECT_EQ(editor->Selection()->Mode(), smNormal);
    EXPECT_FALSE(editor->Scroll()->Options().Contains(soPastEndOfLine));
}

// The key that ends the Alt mode acts on the block drawn, not on a stream from its first
// to its last character; the next change of the selection gives the chosen mode back.
TEST(CustomInkoryCommands, KeyAfterAnAltSelectionActsOnTheBlock)
{
    // Downs and Rights are the Alt+arrow presses that draw the block from the text start; Typed
    // follows without Alt, and Expected joins the lines with a bar.
    struct TCase {
        const char* Name;
        int Downs;
        int Rights;
        const char* Typed;
        const char* Expected;
    };
    // Three Downs and four Rights cover the first four characters of all lines: "alpha = 1" keeps
    // "a = 1", and "beta = 2" keeps " = 2". Deleting a stream instead would have merged the lines.
    // With no Rights the block is empty, so nothing goes and the "X" lands on the caret's line,
    // index 2.
    const TCase cases[] = {
        // The block goes; the character is typed at the caret, on the first line.
        { "a block", 3, 4, "X", "Xa = 1| = 2|a = 3|a = 4" },
        { "a block, then more", 3, 4, "XY", "XYa = 1| = 2|a = 3|a = 4" },
        { "one line", 0, 4, "X", "Xa = 1|beta = 2|gamma = 3|delta = 4" },
        { "no columns", 2, 0, "X", "alpha = 1|beta = 2|Xgamma = 3|delta = 4" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditor editor("alpha = 1\nbeta = 2\ngamma = 3\ndelta = 4");
        TInkorySelectionOptions options = editor->Selection()->Options();
        options.Include(soALTSetsColumnMode);
        editor->Selection()->SetOptions(options);
        for (int i = 0; i < c.Downs; ++i)
            editor.Key(Qt::Key_Down, Qt::AltModifier);
        for (int i = 0; i < c.Rights; ++i)
            editor.Key(Qt::Key_Right, Qt::AltModifier);
        editor.Type(QString::fromUtf8(c.Typed));
        QStringList lines;
        for (int i = 0; i < editor->Lines()->Count(); ++i)
            lines << editor.Line(i);
        EXPECT_EQ(lines.join(u'|').toStdString(), c.Expected);
        EXPECT_EQ(editor->Selection()->Mode(), smNormal);
    }

    // Once the selection changes, it is a stream again.
    TEditor editor("abcd\nefgh\nijkl");
    TInkorySelectionOptions options = editor->Selection()->Options();
    options.Include(soALTSetsColumnMode);
    editor->Selection()->SetOptions(options);
    editor.Key(Qt::Key_Down, Qt::AltModifier);
    editor.Key(Qt::Key_Right, Qt::AltModifier);
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor->Selection()->ActiveMode(), smColumn); // the key ran while Alt mode lasted
    // The caret moves from { 3, 1 } to { 4, 1 }, and the selection is now read as a stream from
    // the text start, so it takes in all of "abcd" and then "efg".
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor->Selection()->ActiveMode(), smNormal);
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("abcd\nefg"));
}

TEST(CustomInkoryCommands, PendingFirstKeyOfATwoKeyBinding)
{
    TEditor editor("abc");
    TInkoryCommand seen = 0;
    // Records the last command that was processed; 0 means that none has been reported since the
    // variable was reset.
    editor->Events().OnCommandProcessed = [&](QObject*, TInkoryCommand& ACommand, QChar, void*) { seen = ACommand; };
    const TShiftState ctrl { ssCtrl };
    editor->AddKeyCommand(TKeyCommands::EditorBottom, ctrl, 'K', ctrl, 'B');
    // The first half of the binding is held back without any command being reported, and the
    // second half then completes it.
    editor.Key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(seen, 0);
    editor.Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(seen, TKeyCommands::EditorBottom);
    EXPECT_EQ(editor->TextPosition(), (TPos { 4, 0 }));

    seen = 0;
    editor.Key(Qt::Key_K, Qt::ControlModifier);
    editor.Key(Qt::Key_Escape); // clears the pending key
    editor.Key(Qt::Key_B, Qt::ControlModifier);
    // Only the bound command is ruled out, since Ctrl+B alone may do something else or nothing.
    EXPECT_NE(seen, TKeyCommands::EditorBottom);
}

TEST(CustomInkoryCommands, ReadOnlySkipsEditingWithoutAChangeEvent)
{
    TEditor editor("abc");
    int changes = 0;
    editor->Events().OnChange = [&](QObject*) { ++changes; };
    editor->SetReadOnly(true);
    // Three ways to change the text, a character, a deletion and undo, which all have to stop
    // before the change event.
    editor.Type("x");
    editor.Key(Qt::Key_Backspace);
    editor.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.Line(0), "abc");
    EXPECT_EQ(changes, 0);
    editor.Key(Qt::Key_End); // caret commands still run
    EXPECT_EQ(editor->TextPosition(), (TPos { 4, 0 }));
    editor->SetReadOnly(false);
    editor.Type("x");
    EXPECT_EQ(editor.Line(0), "abcx");
    EXPECT_GE(changes, 1);
}

TEST(CustomInkoryCommands, HooksCancelAndReplaceCommands)
{
    TEditor editor("abc");
    int after = 0;
    // Starts at a value the test does not expect, so the 0 checked below must have come from the
    // event.
    TInkoryCommand processed = -1;
    editor->Events().OnCommandProcessed
        = [&](QObject*, TInkoryCommand& ACommand, QChar, void*) { processed = ACommand; };
    // Run is called twice per command, before it with AAfter false and after it with AAfter true.
    // Setting AHandled in the first call cancels the command; here that is done for typed
    // characters only.
    struct THandler {
        int* After;
        void Run(QObject*, bool AAfter, bool& AHandled, TInkoryCommand& ACommand, QChar&, void*)
        {
            if (AAfter)
                ++*After;
            else if (ACommand == TKeyCommands::Char)
                AHandled = true;
        }
    } handler { &after };
    editor->RegisterCommandHandler(TInkoryHookedCommandEvent(&handler, &THandler::Run), nullptr);
    editor.Type("x");
    EXPECT_EQ(editor.Line(0), "abc");
    EXPECT_EQ(after, 1); // the after-run still happens
    // A cancelled command is still reported as processed, but with its number set to 0.
    EXPECT_EQ(processed, 0);

    // This event object is built anew, so it has to be matched by its target and method and not by
    // identity.
    editor->UnregisterCommandHandler(TInkoryHookedCommandEvent(&handler, &THandler::Run));
    // The command comes by reference, so the handler can exchange it: the "y" is never typed, and
    // the caret goes to the end of the text instead.
    editor->Events().OnProcessCommand = [](QObject*, TInkoryCommand& ACommand, QChar, void*) {
        if (ACommand == TKeyCommands::Char)
            ACommand = TKeyCommands::EditorBottom;
    };
    editor.Type("y");
    EXPECT_EQ(editor.Line(0), "abc");
    EXPECT_EQ(editor->TextPosition(), (TPos { 4, 0 }));
}

TEST(CustomInkoryCommands, MaxLengthHoldsForEveryWayTextComesIn)
{
    TEditor editor("0123456789");
    editor->SetMaxLength(12);
    editor->SetTextPosition({ 11, 0 });
    // The limit of 12 leaves room for two characters, so "ab" goes in and "c" is dropped.
    editor.Type("abc"); // typing
    EXPECT_EQ(editor.Line(0), "0123456789ab");
    QInputMethodEvent ime;
    ime.setCommitString("xyz"); // input method
    QApplication::sendEvent(editor.Control, &ime);
    EXPECT_EQ(editor.Line(0), "0123456789ab");
    editor->InsertText("pasted"); // paste, drop and the host
    QString text = "dropped";
    // This command takes its text through the data pointer, which here is the address of a
    // QString.
    editor->CommandProcessor(TKeyCommands::ImeStr, QChar(), &text);
    editor->SetSelectedText("host");
    editor->InsertLine(1, "new line");
    // The length covers the whole text with its line breaks, so the refused InsertLine may not
    // leave so much as an empty line behind.
    EXPECT_EQ(editor->Lines()->GetTextLength(), 12);

    editor.Key(Qt::Key_Backspace); // deleting always works at the limit
    editor.Key(Qt::Key_Home);
    // The two deletions bring the length from 12 to 10. Home in between makes this one take the
    // first character, and the "Z" then fits in front.
    editor.Key(Qt::Key_Delete);
    editor.Type("Z");
    EXPECT_LE(editor->Lines()->GetTextLength(), 12);
    EXPECT_TRUE(editor.Line(0).startsWith("Z"));

    editor->SelectAll(); // a replacement may use the room the selection frees
    // With everything selected, the room is the full 12, so the first 12 of the 16 characters
    // replace the old text.
    editor->InsertText("0123456789abcdef");
    EXPECT_EQ(editor.Line(0), "0123456789ab");
}

TEST(CustomInkoryCommands, IgnoreNextCharAfterABoundKey)
{
    TEditor editor("abc");
    editor.Key(Qt::Key_End);
    // A bound key whose event also carries a character: the character is dropped once.
    editor.Key(Qt::Key_Tab, Qt::ControlModifier, "\t");
    // Must arrive: if the control went on ignoring characters after the bound key's own event,
    // this "d" would be lost.
    editor.Type("d");
    EXPECT_EQ(editor.Line(0), "abcd");
}

TEST(CustomInkoryCommands, MultiCaretTypingAndBackspace)
{
    TEditor editor("one\ntwo\nthree");
    // AddCaret takes a view position, column first and row second, both from 1, so these are the
    // starts of the three lines.
    editor->AddCaret({ 1, 1 });
    editor->AddCaret({ 1, 2 });
    editor->AddCaret({ 1, 3 });
    editor.Key(Qt::Key_Backspace); // column 1: nothing to delete on this line, carets stay
    editor.Type("a");
    EXPECT_EQ(editor.Line(0), "aone");
    EXPECT_EQ(editor.Line(1), "atwo");
    EXPECT_EQ(editor.Line(2), "athree");
    ASSERT_EQ(editor->MultiCarets().size(), 3u);
    // Typing moved each caret along with its own line, from column 1 to 2.
    for (const TInkoryMultiCaret& caret : editor->MultiCarets())
        EXPECT_EQ(caret.Column, 2);
    editor.Key(Qt::Key_Backspace);
    EXPECT_EQ(editor.Line(1), "two");
    editor->DoUndo(); // commands replayed on the carets share one block: one group
    EXPECT_EQ(editor->Lines()->Text(), "one\ntwo\nthree");
}

TEST(CustomInkoryCommands, SeveralCaretsOnOneRowAndTabsKeepTheirPlaces)
{
    TEditor editor("\tab cd");
    // The tab takes view columns 1 and 2 (tab width 2): "a" is column 3, "c" column 6.
    const TInkoryViewPosition a = editor->TextToViewPosition({ 2, 0 });
    const TInkoryViewPosition c = editor->TextToViewPosition({ 5, 0 });
    editor->AddCaret(a);
    editor->AddCaret(c);
    // The second caret starts at character 5 and ends at 9: two for its own "XY" and two for the
    // text typed before it on the same line. Backspace then removes one character at each caret,
    // which takes it from 9 to 7.
    editor.Type("XY");
    EXPECT_EQ(editor.Line(0), "\tXYab XYcd");
    ASSERT_EQ(editor->MultiCarets().size(), 2u);
    EXPECT_EQ(editor->ViewToTextPosition(editor->MultiCarets()[0]), (TPos { 4, 0 }));
    EXPECT_EQ(editor->ViewToTextPosition(editor->MultiCarets()[1]), (TPos { 9, 0 }));
    editor.Key(Qt::Key_Backspace);
    EXPECT_EQ(editor.Line(0), "\tXab Xcd");
    EXPECT_EQ(editor->ViewToTextPosition(editor->MultiCarets()[1]), (TPos { 7, 0 }));
}

TEST(CustomInkoryCommands, ShiftCtrlDownAddsCaretsAndEscapeRemovesThem)
{
    TEditor editor("abc\ndef\nghi");
    editor->SetTextPosition({ 2, 0 });
    // Each press adds a caret one row further down. The original caret counts too, so two presses
    // make three.
    editor.Key(Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    editor.Key(Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(editor->MultiCarets().size(), 3u);
    editor.Type("-");
    EXPECT_EQ(editor.Line(0), "a-bc");
    EXPECT_EQ(editor.Line(2), "g-hi");
    editor.Key(Qt::Key_Escape);
    EXPECT_TRUE(editor->MultiCarets().empty());
}

TEST(CustomInkoryCommands, DownPastTheLastRowOfAWrappedLineEndsThatLine)
{
    QString last;
    for (int i = 0; i < 200; ++i)
        last += "word ";
    TEditor editor("first\n" + last);
    editor->WordWrap()->SetActive(true);
    ASSERT_GT(editor->TextToViewPosition({ int(last.size()) + 1, 1 }).Row, 3); // the line takes several rows
    // More presses than the line has rows; the surplus has to leave the caret at the end of the
    // text, not in the same column of the last row.
    for (int i = 0; i < 40; ++i)
        editor.Key(Qt::Key_Down);
    EXPECT_EQ(editor->TextPosition(), (TPos { int(last.size()) + 1, 1 }));
}

TEST(CustomInkoryCommands, CaretsThatCarrySelectionsReplaceThemTogether)
{
    TEditor editor("ab cd\nef gh");
    // Added out of order on purpose, column 4 before column 1: the control is expected to keep its
    // carets sorted by position, as the checks by index below show.
    editor->AddCaret(editor->TextToViewPosition({ 4, 0 }));
    editor->AddCaret(editor->TextToViewPosition({ 1, 0 }));
    editor->AddCaret(editor->TextToViewPosition({ 4, 1 }));
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    // "ab" and "cd" share a line and each shrink to one character. The caret behind "cd" thus ends
    // at 4: one less for the earlier replacement, and one behind its own "X".
    editor.Type("X");
    EXPECT_EQ(editor.Line(0), "X X");
    EXPECT_EQ(editor.Line(1), "ef X");
    ASSERT_EQ(editor->MultiCarets().size(), 3u);
    EXPECT_EQ(editor->ViewToTextPosition(editor->MultiCarets()[0]), (TPos { 2, 0 }));
    EXPECT_EQ(editor->ViewToTextPosition(editor->MultiCarets()[1]), (TPos { 4, 0 }));
    EXPECT_EQ(editor->ViewToTextPosition(editor->MultiCarets()[2]), (TPos { 5, 1 }));
    editor->DoUndo();
    EXPECT_EQ(editor->Lines()->Text(), "ab cd\nef gh");
}

TEST(CustomInkoryCommands, SelectWordExpandsRealNumbersOnlyWhenAsked)
{
    for (const bool expand : { false, true }) {
        TEditor editor("x=12.5e3;");
        TInkorySelectionOptions options = editor->Selection()->Options();
        options.Set(soExpandRealNumbers, expand);
        editor->Selection()->SetOptions(options);
        // Character 4 is the "2" inside "12.5e3". As a plain word the selection stops at the
        // decimal point; with the option it takes the fraction and exponent as well, but not the
        // semicolon.
        editor->SetTextPosition({ 4, 0 });
        editor->CommandProcessor(TKeyCommands::SelectionWord, QChar(), nullptr);
        EXPECT_EQ(editor->SelectedText(), expand ? "12.5e3" : "12") << expand;
    }
}

TEST(CustomInkoryCommands, AddingCaretsSkipsDuplicatesAndFillsRows)
{
    TEditor editor("a\nb\nc\nd\ne\nf\ng\nh");
    // The same place three times must leave one caret, or typing there would be repeated.
    for (int i = 0; i < 3; ++i)
        editor->AddCaret({ 2, 2 });
    EXPECT_EQ(editor->MultiCarets().size(), 1u);
    // Only the row of this argument counts: the new carets stand in column 2, not in column 1.
    editor->AddMultipleCarets({ 1, 7 }); // rows 2..7 in the last caret's column
    ASSERT_EQ(editor->MultiCarets().size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(editor->MultiCarets()[std::size_t(i)], (TInkoryViewPosition { 2, 2 + i }));
    editor->AddCaret({ 1, 99 }); // beyond the last row
    EXPECT_EQ(editor->MultiCarets().size(), 6u);
    EXPECT_TRUE(editor->IsMultiEditCaretFound(4));
    editor->ClearCarets();
    EXPECT_FALSE(editor->IsMultiEditCaretFound(4));
}

TEST(CustomInkoryCommands, TabDoesNothingWhileCaretsCarrySelections)
{
    TEditor editor("abc\ndef");
    int changes = 0;
    editor->Events().OnChange = [&](QObject*) { ++changes; };
    editor->AddCaret({ 1, 1 });
    editor->AddCaret({ 1, 2 });
    // Gives each caret a selection of one character, the state in which Tab is to be ignored.
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    // Cleared so that only a change made by the Tab key would show.
    changes = 0;
    editor.Key(Qt::Key_Tab, {}, "\t");
    EXPECT_EQ(editor->Lines()->Text(), "abc\ndef");
    EXPECT_EQ(changes, 0);
}

// A surrogate pair is one character to the caret: keys, selections, clicks and typing
// never stop between its halves.
TEST(CustomInkoryCommands, SurrogatePairIsOneCharacterToTheCaret)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    TEditor editor(u'a' + face + u'b' + u'\n' + QStringLiteral("abcde"));
    // The pair takes characters 2 and 3 of the line, so "b" is character 4 and position 3 would
    // lie between the halves.
    editor->SetTextPosition({ 2, 0 });
    editor.Key(Qt::Key_Right);
    EXPECT_EQ(editor->TextPosition(), (TPos { 4, 0 }));
    editor.Key(Qt::Key_Left);
    EXPECT_EQ(editor->TextPosition(), (TPos { 2, 0 }));
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor->SelectedText(), face);
    editor.Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(editor->SelectionAvailable());

    editor->SetTextPosition({ 3, 1 }); // below the low half
    // Character 3 has no valid place in the line above, so the caret goes forward to the end of
    // the pair.
    editor.Key(Qt::Key_Up);
    EXPECT_EQ(editor->TextPosition(), (TPos { 4, 0 }));

    // View columns 2 and 4 are the left and right edges of the drawn pair, so points in between
    // fall inside the glyph.
    const QPoint left = editor->ViewPositionToPixels({ 2, 1 });
    const QPoint right = editor->ViewPositionToPixels({ 4, 1 });
    ASSERT_GT(right.x(), left.x());
    const int y = left.y() + editor->LineHeight() / 2;
    for (const double at : { 0.35, 0.5, 0.65 }) {
        ClickAt(editor.Control, { left.x() + int((right.x() - left.x()) * at), y });
        const TPos clicked = editor->TextPosition();
        // Either edge will do, as the point where a click rounds to the right is not fixed here;
        // only position 3 is ruled out.
        EXPECT_TRUE(clicked == (TPos { 2, 0 }) || clicked == (TPos { 4, 0 })) << at << ": " << clicked.Char;
    }
    ClickAt(editor.Control, { right.x() - 1, y });
    // One pixel inside the right edge has to round to the far side, so the "x" typed next goes
    // between the pair and "b".
    ASSERT_EQ(editor->TextPosition(), (TPos { 4, 0 }));
    editor.Type("x");
    EXPECT_EQ(editor.Line(0), u'a' + face + QStringLiteral("xb"));
}

// Enter and Ctrl+M bring a line break (and Enter its indentation) in through the length
// limit like any other text.
TEST(CustomInkoryCommands, LineBreaksStayWithinMaxLength)
{
    TEditor editor("  3456789");
    // Taken from the buffer because a line break may be one or two characters long, and the limits
    // below depend on it.
    const int breakLength = int(editor->Lines()->DefaultLineBreak().size());
    editor->SetMaxLength(9);
    // The text already fills the limit of 9, so both keys have to be refused whole, without a part
    // of a break getting in.
    editor.Key(Qt::Key_End);
    editor.Key(Qt::Key_Return);
    editor.Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(editor->Lines()->Count(), 1);
    EXPECT_EQ(editor->Lines()->GetTextLength(), 9);

    editor->SetMaxLength(9 + breakLength + 1); // room for the break and one blank
    // The line above is indented by two blanks, but after the break only one more character fits,
    // so the indentation is cut to a single blank.
    editor.Key(Qt::Key_Return);
    EXPECT_EQ(editor->Lines()->Count(), 2);
    EXPECT_EQ(editor.Line(1), QStringLiteral(" "));
    EXPECT_EQ(editor->Lines()->GetTextLength(), editor->MaxLength());
    // The text is at its limit again, so another break is refused.
    editor.Key(Qt::Key_Return);
    EXPECT_EQ(editor->Lines()->Count(), 2);
}

// A caret placed by the host is where undo of the next deletion brings it back, and
// moves made while read-only leave nothing to undo.
TEST(CustomInkoryCommands, UndoReturnsToTheCaretTheHostSetAndSkipsReadOnlyMoves)
{
    struct Case {
        const char* Name;
        TPos Caret;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Case cases[] = {
        { "Ctrl+Backspace", { 8, 0 }, Qt::Key_Backspace, Qt::ControlModifier },
        { "Shift+Ctrl+Y", { 4, 0 }, Qt::Key_Y, Qt::ShiftModifier | Qt::ControlModifier },
    };
    for (const Case& c : cases) {
        TEditor editor("abc def\nxyz");
        // Placed elsewhere first: undo must return to the caret set last, just before the
        // deletion, and not to this older place.
        editor->SetTextPosition({ 2, 1 });
        editor->SetTextPosition(c.Caret);
        editor.Key(c.Key, c.Modifiers);
        // Makes sure the key did change the line, since otherwise the undo checks below would mean
        // nothing.
        ASSERT_NE(editor.Line(0), QStringLiteral("abc def")) << c.Name;
        editor.Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.Line(0), QStringLiteral("abc def")) << c.Name;
        EXPECT_EQ(editor->TextPosition(), c.Caret) << c.Name;
        EXPECT_FALSE(editor->SelectionAvailable()) << c.Name;
    }

    TEditor editor("abc");
    editor.Key(Qt::Key_End);
    editor.Type("x");
    editor->SetReadOnly(true);
    // These keys move the caret and select while the text is locked. If one of them were recorded,
    // the undo below would take back that move and leave the "x" in place.
    editor.Key(Qt::Key_Home);
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    editor.Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    editor->SetReadOnly(false);
    editor.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.Line(0), QStringLiteral("abc")) << "the first undo takes back the typing";
}

// A caret the host places takes an empty selection along: what the host reads back as
// the selection is at the caret, and Shift+arrow extends from there. A real selection
// stays as it is.
TEST(CustomInkoryCommands, CaretSetByTheHostCarriesAnEmptySelection)
{
    TEditor editor("abc def\nxyz");
    editor->SetTextPosition({ 2, 1 });
    editor->SetTextPosition({ 5, 0 });
    EXPECT_EQ(editor->SelectionStartPosition(), TPos(5, 0));
    EXPECT_EQ(editor->SelectionEndPosition(), TPos(5, 0));
    // Unlike the character in a text position, this offset counts from 0, so character 5 of the
    // first line is 4.
    EXPECT_EQ(editor->SelectionStart(), 4);
    EXPECT_FALSE(editor->SelectionAvailable());

    editor->SetViewPosition({ 3, 2 });
    EXPECT_EQ(editor->SelectionStartPosition(), TPos(3, 1));
    editor->SetCaretLine(0);
    EXPECT_EQ(editor->SelectionStartPosition(), TPos(3, 0));
    editor.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("c"));

    // Past the end of a line the caret stops at the end, and so does the anchor.
    editor->SetTextPosition({ 9, 1 });
    EXPECT_EQ(editor->SelectionStartPosition(), TPos(3, 0)) << "a selection is kept";
    // Collapses the kept selection onto the caret, so that the next placement has an empty one to
    // carry along.
    editor->SetSelectionStartPosition(editor->TextPosition());
    // "abc def" has 7 characters, so a request for character 20 ends at 8, behind the last one.
    editor->SetTextPosition({ 20, 0 });
    EXPECT_EQ(editor->TextPosition(), TPos(8, 0));
    EXPECT_EQ(editor->SelectionStartPosition(), TPos(8, 0));
}
