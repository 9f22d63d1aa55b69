/*
 * Exercises completion in a live editor control: simulated keys, clicks and wheel turns go in, and
 * the popup's rows, the text, the caret and the fired events are checked afterwards. In the text
 * strings a bar stands for a line break, and positions are written as character then line, with
 * characters counted from 1 and lines from 0. Closing the popup and freeing it are separate
 * stages, so some tests check for a hidden popup and others for a null pointer. Words come from
 * the text, from snippets or from the highlighter, depending on how a test sets up the editor.
 */
#include "tests/support/InkoryLinesEditor.h"
#include "tests/support/InkoryUserInput.h"

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;

// Reads the rows through the index array, because filtering is seen there while Items() is
// addressed by the stored index. A missing popup gives an empty list, just as a popup without rows
// does, and a hidden popup is still read; tests that care about the difference check the pointer
// or isVisible() themselves.
QStringList ShownKeywords(TCustomInkory* AEditor)
{
    QStringList result;
    TInkoryCompletionProposalPopupWindow* popup = AEditor->CompletionProposalPopupWindow();
    if (!popup)
        return result;
    for (const int row : popup->ItemIndexArray())
        result.append(popup->Items()[std::size_t(row)].Keyword);
    return result;
}

// Runs the event loop until APredicate holds or AMilliseconds pass; answers APredicate.
bool ProcessEventsUntil(const std::function<bool()>& APredicate, int AMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any events run, so one that already holds returns at once.
    // Each pass handles events for about 10 ms at most, and the final call to the predicate lets a
    // change made in the last pass still count.
    while (!APredicate() && clock.elapsed() < AMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return APredicate();
}

void OpenList(TCustomInkory* AEditor)
{
    // The key carries the text of a space as well as Ctrl, so a shortcut that failed to consume it
    // could show up as a typed space.
    PressKey(AEditor, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
}

// Hands the item back so that a test can go on to set its caret position or selection range.
TInkoryCompletionProposalSnippetItem* AddSnippet(
    TCustomInkory* AEditor, const QString& AKeyword, const QStringList& ALines, std::uint8_t AExecuteWith)
{
    TInkoryCompletionProposalSnippetItem* item = AEditor->CompletionProposal()->Snippets()->Items().Add();
    item->SetKeyword(AKeyword);
    item->SetSnippet(ALines);
    item->SetExecuteWith(AExecuteWith);
    return item;
}

} // namespace

// "beta" and "gamma" fall in the string region and "delta" in the comment region, so they are left
// out. The repeated "alpha" appears once, the single letter "x" not at all, and "al2" sorts before
// "alpha".
TEST(CustomInkoryCompletion, ShortcutOpensTheListOfTextWordsOutsideStringsAndComments)
{
    TInkoryLinesEditor editor("alpha \"beta gamma\" // delta|al2 epsilon x alpha||", { 1, 2 });
    TInkorySkipRegions& regions = editor->Highlighter()->CompletionProposalSkipRegions();
    regions.Add("\"", "\"")->RegionType = ritSingleLineString;
    regions.Add("//", "")->RegionType = ritSingleLineComment;
    OpenList(editor.Control);
    ASSERT_NE(editor->CompletionProposalPopupWindow(), nullptr);
    EXPECT_TRUE(editor->CompletionProposalPopupWindow()->isVisible());
    EXPECT_TRUE(editor->CompletionProposal()->Visible);
    EXPECT_EQ(ShownKeywords(editor.Control), QStringList({ "al2", "alpha", "epsilon" }));
    EXPECT_EQ(editor.Lines(), "alpha \"beta gamma\" // delta|al2 epsilon x alpha|"); // the space is not typed
}

TEST(CustomInkoryCompletion, TypingFiltersAndEnterInsertsTheChosenWord)
{
    TInkoryLinesEditor editor("apple apricot banana||", { 1, 1 });
    TypeText(editor.Control, u"a");
    OpenList(editor.Control);
    EXPECT_EQ(editor->CompletionProposalPopupWindow()->CurrentString(), "a");
    // "banana" stays although it only contains the typed "a" further in; the following "p" drops
    // it, since "ap" occurs nowhere in it.
    EXPECT_EQ(ShownKeywords(editor.Control), QStringList({ "apple", "apricot", "banana" }));
    TypeText(editor.Control, u"p");
    EXPECT_EQ(ShownKeywords(editor.Control), QStringList({ "apple", "apricot" }));
    PressKey(editor.Control, Qt::Key_Down);
    PressKey(editor.Control, Qt::Key_Return);
    EXPECT_EQ(editor.Lines(), "apple apricot banana|apricot");
    // The chosen word replaces the typed "ap" instead of following it, so seven letters from
    // character 1 leave the caret at 8.
    EXPECT_EQ(editor->TextPosition(), (TPos { 8, 1 }));
    EXPECT_FALSE(editor->CompletionProposalPopupWindow()->isVisible());
    // The next key frees the hidden list.
    PressKey(editor.Control, Qt::Key_End);
    EXPECT_EQ(editor->CompletionProposalPopupWindow(), nullptr);
    EXPECT_FALSE(editor->CompletionProposal()->Visible);
}

TEST(CustomInkoryCompletion, EscapeCancelsAndSaysSo)
{
    TInkoryLinesEditor editor("word||", { 1, 1 });
    int cancelled = 0;
    editor->Events().OnCompletionProposalCanceled = [&](QObject*) { ++cancelled; };
    OpenList(editor.Control);
    PressKey(editor.Control, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(editor->CompletionProposalPopupWindow()->isVisible());
    EXPECT_EQ(editor.Lines(), "word|");
    // A list freed while it still shows was cancelled too.
    OpenList(editor.Control);
    ClickAt(editor.Control, QPoint(5, 5));
    EXPECT_EQ(editor->CompletionProposalPopupWindow(), nullptr);
    // One count comes from Escape and one from the click. The list hidden by Escape had already
    // been reported, so getting rid of it adds nothing.
    EXPECT_EQ(cancelled, 2);
}

// The caret starts right behind "ab", with a space as the next character, so moving right leaves
// the word being completed.
TEST(CustomInkoryCompletion, RightArrowAtAWordBreakClosesTheListAndMovesTheCaret)
{
    TInkoryLinesEditor editor("abc de|ab x", { 3, 1 });
    OpenList(editor.Control);
    ASSERT_TRUE(editor->CompletionProposalPopupWindow()->isVisible());
    PressKey(editor.Control, Qt::Key_Right);
    EXPECT_FALSE(editor->CompletionProposalPopupWindow()->isVisible());
    EXPECT_EQ(editor->TextPosition(), (TPos { 4, 1 }));
}

TEST(CustomInkoryCompletion, TriggerCharacterOpensTheListAfterTheInterval)
{
    TInkoryLinesEditor editor("object member|", { 1, 1 });
    editor->CompletionProposal()->Trigger()->Active = true;
    editor->CompletionProposal()->Trigger()->Interval = 20;
    bool triggered = false;
    // Records how the list was opened, which tells a trigger character apart from the shortcut.
    editor->Events().OnCompletionProposalExecute
        = [&](QObject*, TCompletionProposalParams& AParams) { triggered = AParams.Options.Triggered; };
    TypeText(editor.Control, u"object.");
    EXPECT_EQ(editor->CompletionProposalPopupWindow(), nullptr);
    // The two seconds are only a ceiling; the wait ends as soon as the popup exists.
    EXPECT_TRUE(ProcessEventsUntil([&] { return editor->CompletionProposalPopupWindow() != nullptr; }, 2000));
    EXPECT_TRUE(triggered);

    // Another character before the interval ends cancels the trigger.
    TInkoryLinesEditor other("object member|", { 1, 1 });
    other->CompletionProposal()->Trigger()->Active = true;
    other->CompletionProposal()->Trigger()->Interval = 20;
    TypeText(other.Control, u"x.m");
    // The predicate never holds, so this simply runs events for 100 ms, five times the interval,
    // giving a trigger that was not cancelled ample time to fire.
    ProcessEventsUntil([] { return false; }, 100);
    EXPECT_EQ(other->CompletionProposalPopupWindow(), nullptr);
}

TEST(CustomInkoryCompletion, SnippetsExpandByTheirExecuteWithKey)
{
    struct Case {
        std::uint8_t ExecuteWith;
        Qt::Key Key;
        const char* Expected;
        TPos Caret;
    };
    // The two spaces before "for" are repeated on the following snippet lines, so the four-space
    // middle line becomes six spaces. In the last two rows the key does not match the snippet's
    // setting and the space is inserted as ordinary text.
    const Case cases[] = {
        { seSpace, Qt::Key_Space, "  for (;;) {|      |  }", { 7, 1 } },
        { seEnter, Qt::Key_Return, "  for (;;) {|      |  }", { 7, 1 } },
        { seNone, Qt::Key_Space, "  for ", { 7, 0 } }, // only from the list: the space is typed
        { seEnter, Qt::Key_Space, "  for ", { 7, 0 } },
    };
    for (const Case& c : cases) {
        TInkoryLinesEditor editor("  for", { 6, 0 });
        TInkoryCompletionProposalSnippetItem* item
            = AddSnippet(editor.Control, "for", { "for (;;) {", "    ", "}" }, c.ExecuteWith);
        item->Position()->Active = true;
        item->Position()->Row = 2;
        item->Position()->Column = 5;
        PressKey(editor.Control, c.Key, Qt::NoModifier, c.Key == Qt::Key_Space ? " " : "\r");
        EXPECT_EQ(editor.Lines(), c.Expected) << int(c.ExecuteWith);
        EXPECT_EQ(editor->TextPosition(), c.Caret) << int(c.ExecuteWith);
    }
    // One undo step brings the keyword back.
    TInkoryLinesEditor editor("for", { 4, 0 });
    AddSnippet(editor.Control, "for", { "for (;;) {", "}" }, seSpace);
    TypeText(editor.Control, u" ");
    EXPECT_EQ(editor.Lines(), "for (;;) {|}");
    // The space that triggered the expansion is not in the restored text either, so a single undo
    // has to cover everything the key did.
    editor->DoUndo();
    EXPECT_EQ(editor.Lines(), "for");
}

// The typed "fo" is replaced by the snippet and also fills {SelectedText}, giving "foreach (item
// in fo)". The leading tab is kept and repeated before "end".
TEST(CustomInkoryCompletion, ChosenSnippetReplacesTheTypedWordAndSelectsItsRange)
{
    TInkoryLinesEditor editor("x|\tfo", { 4, 1 });
    editor->Tabs()->SetOptions({ toColumns });
    TInkoryCompletionProposalSnippetItem* item
        = AddSnippet(editor.Control, "foreach", { "foreach (item in {SelectedText})", "end" }, seNone);
    item->Selection()->Active = true;
    // "foreach (" takes nine characters, so "item" covers columns 10 to 13 and the end column 14
    // is exclusive. The range is relative to the snippet, as the line's leading tab is not
    // counted.
    item->Selection()->FromRow = 1;
    item->Selection()->FromColumn = 10;
    item->Selection()->ToRow = 1;
    item->Selection()->ToColumn = 14;
    // With words from the text turned off, the snippet is the only row, so Tab is certain to
    // choose it.
    editor->CompletionProposal()->Options.Exclude(cpoParseItemsFromText);
    OpenList(editor.Control);
    ASSERT_EQ(ShownKeywords(editor.Control), QStringList({ "foreach" }));
    PressKey(editor.Control, Qt::Key_Tab);
    EXPECT_EQ(editor.Lines(), "x|\tforeach (item in fo)|\tend");
    EXPECT_EQ(editor->SelectedText(), "item");
}

TEST(CustomInkoryCompletion, WheelAndScrollBarBoundsFollowTheFilteredRows)
{
    // Builds twelve pairs, from "aaa zzn" to "aal zzy". None of the second words contains an "a",
    // so typing one halves the 24 rows to 12.
    QString words;
    for (int i = 0; i < 12; ++i)
        words += QStringLiteral("aa%1 zz%2 ").arg(QChar(u'a' + i), QChar(u'n' + i));
    TInkoryLinesEditor editor(words + "||", { 1, 1 });
    OpenList(editor.Control);
    TInkoryCompletionProposalPopupWindow* popup = editor->CompletionProposalPopupWindow();
    ASSERT_EQ(popup->ItemIndexArray().size(), 24u);
    TypeText(editor.Control, u"a");
    ASSERT_EQ(popup->ItemIndexArray().size(), 12u);
    // Ten notches are more than the list can scroll. With eight rows in view the top row stops at
    // 12 - 8 = 4, and the scroll bar has to agree.
    for (int i = 0; i < 10; ++i)
        editor->DoMouseWheel({}, -120);
    EXPECT_EQ(popup->TopLine(), 12 - 8);
    EXPECT_EQ(popup->ScrollBar()->maximum(), 12 - 8);
    PressKey(editor.Control, Qt::Key_PageDown);
    PressKey(editor.Control, Qt::Key_PageDown);
    // Rows count from 0, so 11 is the last of the twelve matches; paging stops there instead of
    // running up to the unfiltered 24.
    EXPECT_EQ(popup->SelectedLine(), 11);
    // Added to the "a" already typed this makes "aac", which matches a single word.
    TypeText(editor.Control, u"ac");
    EXPECT_EQ(popup->ItemIndexArray().size(), 1u);
    EXPECT_FALSE(popup->ScrollBar()->isVisible());
    // The earlier scroll offset must not outlast the rows it belonged to: with one match left, the
    // top row is 0 even after another notch.
    editor->DoMouseWheel({}, -120);
    EXPECT_EQ(popup->TopLine(), 0);
}

TEST(CustomInkoryCompletion, ListNearTheScreenBottomOpensAboveTheCaretLine)
{
    TInkoryLinesEditor editor("one two three||", { 1, 1 });
    const QRect screen = editor.Parent.screen()->availableGeometry();
    // Leaves about 60 pixels between the top of the window and the bottom of the usable screen,
    // too little for the list to open downwards.
    editor.Parent.move(screen.x(), screen.bottom() - 60);
    editor.Parent.show();
    OpenList(editor.Control);
    TInkoryCompletionProposalPopupWindow* popup = editor->CompletionProposalPopupWindow();
    ASSERT_NE(popup, nullptr);
    const int caretTop = editor->viewport()->mapToGlobal(editor->ViewPositionToPixels(editor->ViewPosition())).y();
    // The popup's lower edge may touch the top of the caret line but not cover it, and the next
    // check keeps its upper edge on the screen.
    EXPECT_LE(popup->y() + popup->height(), caretTop);
    EXPECT_GE(popup->y(), screen.y());
}

TEST(CustomInkoryCompletion, HighlighterKeywordsAreListedInTheKeywordCase)
{
    const std::pair<TInkoryCompletionProposalKeywordCase, const char*> cases[]
        = { { kcUpperCase, "WHILE" }, { kcLowerCase, "while" }, { kcSentenceCase, "While" } };
    // A new editor for each case keeps a list built with one keyword case from affecting the next.
    // Only membership is checked, since the highlighter may supply other matches for "whi".
    for (const auto& [keywordCase, expected] : cases) {
        TInkoryLinesEditor editor("whi", { 4, 0 });
        editor->Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
        editor->CompletionProposal()->KeywordCase = keywordCase;
        OpenList(editor.Control);
        EXPECT_TRUE(ShownKeywords(editor.Control).contains(expected)) << expected;
    }
}
