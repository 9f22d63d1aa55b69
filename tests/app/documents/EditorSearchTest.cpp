/*
 * Checks searching and replacing across document tabs, from the text in the search box to the
 * match selected in the editor. A test opens documents, puts text into the box of the active tab,
 * and commits it with Enter or lets the typing delay run out, then reads the counter label and the
 * selection. The tabs have their own boxes and search settings but share a history kept in an ini
 * file and, without file-specific search, the last committed text. Replacing runs through a fake
 * dialog whose callbacks the manager fills in, with the confirmation prompt answered by the test.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/MessageFill.h"
#include "app/documents/ReplaceDialogView.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/ConfirmReplaceDialog.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "platform/encoding/Encoding.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>

namespace {

// The replace dialog as the manager sees it, answered by the test.
class TFakeReplaceDialog : public TReplaceDialogView {
public:
    QString SearchText() const override { return Search; }
    void SetSearchText(const QString& AValue) override { Search = AValue; }
    QString ReplaceText() const override { return Replacement; }
    bool Forward() const override { return true; }
    bool ReplaceInActiveFile() const override { return ActiveFileOnly; }
    void ApplySearchOptions(TInkory*) override { }
    // roPrompt makes the editor ask before replacing, which is what brings ConfirmReplace into
    // play. roEntireScope makes the run cover the document wherever its caret is.
    void ApplyReplaceOptions(TInkory* AEditor) override
    {
        AEditor->Replace()->SetOptions({ roPrompt, roEntireScope, roReplaceAll });
    }
    void SetStatusText(const QString& AValue) override { Status = AValue; }
    void ShowModeless() override { ++Shown; }
    void FocusSearchText() override { }

    QString Search;
    QString Replacement;
    bool ActiveFileOnly = true;
    QString Status;
    int Shown = 0;
};

class TEditorSearchTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        // The tests count on empty boxes at the start. A remembered text, or the word at the
        // caret, would fill them.
        OptionsContainer()->FileSpecificSearchText.clear();
        OptionsContainer()->SetFindWordAtCursor(false);
        Window.show();
    }
    TInkory* OpenText(const QString& AText)
    {
        Editor->Open(File(QStringLiteral("s%1.txt").arg(++Files), AText.toUtf8()));
        Editor->GetActiveEditor()->setFocus();
        return Editor->GetActiveEditor();
    }
    // Works on a tab whose search bar was never toggled on; the history test reads the box
    // straight after opening a file.
    QComboBox* Box() const { return Editor->GetActiveComboBoxSearchText(); }
    QString Label() const { return Editor->GetActivePage()->FLabelSearchResult->text(); }
    // The text typed into the active search box and committed with Enter.
    void Commit(const QString& AText)
    {
        Box()->setEditText(AText);
        // 13 is the carriage return that Enter sends. True means that the search box took the key.
        EXPECT_TRUE(Editor->SearchTextKeyPress(QChar(13)));
    }
    // Keeps the event loop running while it waits. A plain sleep would hold up the timer behind
    // search on typing, and the delay would never fire.
    static void Wait(int AMilliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < AMilliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    static QString UniIni()
    {
        QString path;
        GetDataFilename(dfUniIni, QString(), path);
        return path;
    }
    int Files = 0;
};

TEST(MessageFillTest, FillsThePlaceHoldersInOrderAndLeavesArgumentsAsTyped)
{
    // The arguments are put in as they are and not scanned again. Chained QString::arg calls would
    // take a "%1" typed by the user for a place-holder, and "%2x" likewise. A doubled percent sign
    // in the template gives a single one.
    struct {
        QString Template;
        QStringList Args;
        QString Expected;
    } cases[] = {
        { "%d of %d matches found", { "2", "3" }, "2 of 3 matches found" },
        { "Replace this occurence of ''%s'' to \"%s\"?", { "%1", "%2x" },
            "Replace this occurence of ''%1'' to \"%2x\"?" },
        { "100%% sure: %s", { "yes" }, "100% sure: yes" },
        { "no place-holder", {}, "no place-holder" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillMessage(c.Template, c.Args), c.Expected);
}

TEST_F(TEditorSearchTest, TheCounterTellsHowManyMatchesAndWhichIsCurrent)
{
    TInkory* editor = OpenText("ab cd ab ef ab");
    ASSERT_TRUE(Editor->ToggleSearch(true));
    Commit("ab");
    EXPECT_EQ(Label(), "1 of 3 matches found");
    // The matches start at columns 1, 7 and 13. Commit selected the first, so this moves on to
    // column 7.
    Editor->FindNext();
    EXPECT_EQ(Label(), "2 of 3 matches found");
    EXPECT_EQ(editor->SelectionStartPosition(), (TInkoryTextPosition { 7, 0 }));
    Commit("cd");
    // A single match gets a wording of its own, without a position.
    EXPECT_EQ(Label(), "1 match found");
    Commit("zz");
    EXPECT_EQ(Label(), "Phrase not found");
    Box()->setEditText(""); // emptied: the search ends and so does the counter
    // Called directly, so the test does not have to wait for the typing delay.
    Editor->SearchOnTyping();
    EXPECT_EQ(editor->Search()->SearchText(), "");
    EXPECT_EQ(Label(), "");
}

TEST_F(TEditorSearchTest, TypingSearchesAfterTheDelayOnlyWhileSearchOnTypingIsOn)
{
    OptionsContainer()->SetSearchSearchOnTypingDelayInterval(150);
    TInkory* editor = OpenText("one two one");
    Editor->ToggleSearch(true);
    Box()->setEditText("one");
    EXPECT_EQ(editor->Search()->SearchText(), "");
    Wait(60);
    Box()->setEditText("two"); // restarts the delay
    // By now 160 ms have passed since "one" was typed but only 100 since "two". A delay that was
    // not restarted would have fired at 150 and searched for "one".
    Wait(100);
    EXPECT_EQ(editor->Search()->SearchText(), "");
    Wait(150);
    EXPECT_EQ(editor->Search()->SearchText(), "two");
    EXPECT_EQ(Label(), "1 match found");

    editor->Search()->SetOption(soSearchOnTyping, false);
    Box()->setEditText("one");
    // Longer than the 150 ms delay, so the unchanged search text is due to the option and not to a
    // timer still running.
    Wait(250);
    EXPECT_EQ(editor->Search()->SearchText(), "two");
    Box()->setEditText(""); // an empty box clears the search whatever the option
    Wait(250);
    EXPECT_EQ(editor->Search()->SearchText(), "");
}

TEST_F(TEditorSearchTest, EnterTwiceOnTheSameTextFindsTheNextMatch)
{
    // Keeps the focus in the box after Enter, so that a second Enter goes to the search again.
    OptionsContainer()->SetSearchSetFocusIntoEditorWithEnter(false);
    TInkory* editor = OpenText("x y x y x");
    Editor->ToggleSearch(true);
    Commit("y");
    EXPECT_EQ(editor->SelectionStartPosition(), (TInkoryTextPosition { 3, 0 }));
    // The text is the same as the current search, so Enter moves on from column 3 to column 7. A
    // restarted search would have selected column 3 again.
    Commit("y");
    EXPECT_EQ(editor->SelectionStartPosition(), (TInkoryTextPosition { 7, 0 }));
}

TEST_F(TEditorSearchTest, ACommittedTextJoinsEveryHistoryOnceUnderANewKey)
{
    {
        // The block ends this ini object before the documents are opened. UpdateFile has put the
        // entries on disk by then, where the manager can read them.
        TIniFile ini(UniIni(), TEncoding::Unicode());
        ini.WriteString("SearchItems", "0", "old");
        ini.WriteString("SearchItems", "5", "older");
        ini.WriteString("SearchItems", "7", "old");
        ini.UpdateFile();
    }
    OpenText("first");
    EXPECT_EQ(Box()->count(), 2); // a repeated value is listed once
    OpenText("second");
    Commit("new");
    // The second commit must not add a second entry.
    Commit("new");
    Editor->SetActivePage(Page(0));
    EXPECT_GE(Box()->findText("new"), 0);
    EXPECT_EQ(Box()->currentText(), ""); // the other tab's own text stays
    TIniFile ini(UniIni(), TEncoding::Unicode());
    QStringList keys;
    ini.ReadSection("SearchItems", keys);
    // The new key is one above the highest, 7 + 1 = 8. Neither the gap from 1 to 4 nor the number
    // of entries, 3, is used, so an existing entry cannot be overwritten.
    EXPECT_EQ(keys, QStringList({ "0", "5", "7", "8" }));
    EXPECT_EQ(ini.ReadString("SearchItems", "8", ""), "new");
    QFile file(UniIni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xFE", 2)); // UTF-16 with its byte-order mark
}

TEST_F(TEditorSearchTest, WithoutFileSpecificSearchAnEmptyBoxTakesTheSharedText)
{
    // The first commit makes "shared" the common text. The second tab's box is emptied by hand, so
    // Enter there has to fetch it.
    TInkory* first = OpenText("shared text");
    Editor->ToggleSearch(true);
    Commit("shared");
    TInkory* second = OpenText("also shared");
    Editor->ToggleSearch(true);
    Box()->setEditText("");
    Editor->SearchTextKeyPress(QChar(13));
    EXPECT_EQ(Box()->currentText(), "shared");
    EXPECT_EQ(second->Search()->SearchText(), "shared");
    // A tab whose box went its own way is reset when another tab commits, keeping its caret.
    Page(0)->FComboBoxSearchText->setEditText("text");
    // A caret away from the start shows that the reset clears box and search text without moving
    // the tab's position.
    first->SetTextPosition({ 3, 0 });
    Commit("also");
    EXPECT_EQ(Page(0)->FComboBoxSearchText->currentText(), "");
    EXPECT_EQ(first->Search()->SearchText(), "");
    EXPECT_EQ(first->TextPosition(), (TInkoryTextPosition { 3, 0 }));
}

// A tab's search bar is made on first use. Until then the tab searches as with an empty
// box; once made it lists the history committed meanwhile and the tab's own toggles.
TEST_F(TEditorSearchTest, ASearchBarMadeLateSearchesAsAnEmptyOneUntilThenAndKeepsUp)
{
    TInkory* first = OpenText("one two");
    OpenText("two one");
    EXPECT_EQ(Page(0)->FPanelSearch, nullptr);
    EXPECT_EQ(Page(1)->FPanelSearch, nullptr);
    Editor->ToggleSearch(true);
    Commit("two");
    first->Search()->SetOption(soCaseSensitive, true);
    // The search is set past the box, which does not exist yet. What decides the reset below is
    // the box, taken as empty, against the shared "two", so this "one" is cleared although "one"
    // is also the text being committed.
    first->Search()->SetSearchText("one");
    Commit("one"); // the unmade box differs from the shared "two": reset as an empty one
    EXPECT_EQ(first->Search()->SearchText(), "");
    EXPECT_EQ(Page(0)->FPanelSearch, nullptr);

    Editor->SetActivePage(Page(0));
    ASSERT_NE(Box(), nullptr);
    // Making the bar does not open it: it was toggled on in the other tab, not in this one.
    EXPECT_TRUE(Page(0)->FPanelSearch->isHidden());
    EXPECT_GE(Box()->findText("two"), 0);
    EXPECT_GE(Box()->findText("one"), 0);
    // The toggle set on the search before the buttons existed must be copied to them when the bar
    // is made.
    EXPECT_TRUE(Page(0)->FSpeedButtonMatchCase->isChecked());
    EXPECT_FALSE(Page(0)->FSpeedButtonWholeWords->isChecked());
    Editor->SearchTextKeyPress(QChar(13)); // the empty box takes the shared text
    EXPECT_EQ(Box()->currentText(), "one");
    EXPECT_EQ(first->Search()->SearchText(), "one");
}

// With the bar on, the tab shown gets it; tabs opened together wait until they show.
TEST_F(TEditorSearchTest, WithTheBarOnEachTabMakesItWhenShown)
{
    OptionsContainer()->SetSearchVisible(true);
    OpenNames = { File("a.txt", "a"), File("b.txt", "b"), File("c.txt", "c") };
    // An empty name makes the manager ask, and the fixture answers with the three OpenNames. The
    // last one opened is the tab shown.
    Editor->Open(QString());
    ASSERT_EQ(Editor->DocumentCount(), 3);
    EXPECT_EQ(Page(0)->FPanelSearch, nullptr);
    EXPECT_EQ(Page(1)->FPanelSearch, nullptr);
    ASSERT_NE(Page(2)->FPanelSearch, nullptr);
    EXPECT_TRUE(Page(2)->FPanelSearch->isVisible());
    Editor->SetActivePage(Page(0));
    ASSERT_NE(Page(0)->FPanelSearch, nullptr);
    EXPECT_TRUE(Page(0)->FPanelSearch->isVisible());
    Editor->SearchClose();
    Editor->SetActivePage(Page(1));
    ASSERT_NE(Page(1)->FPanelSearch, nullptr);
    // SearchClose closed the bar of the first tab alone. The option is still on, so this tab gets
    // a visible one on its first showing.
    EXPECT_TRUE(Page(1)->FPanelSearch->isVisible());
    Editor->SetActivePage(Page(0));
    EXPECT_TRUE(Page(0)->FPanelSearch->isHidden()); // a closed bar stays closed
    OptionsContainer()->SetSearchVisible(false);
}

TEST_F(TEditorSearchTest, ToggleSearchTakesAOneLineSelectionOrTheWordAtTheCaret)
{
    TInkory* editor = OpenText("alpha beta\ngamma");
    editor->SetSelectionStartPosition({ 1, 0 });
    // This selection runs over two lines and is not taken. With the word option off there is
    // nothing else to offer, and the box stays empty.
    editor->SetSelectionEndPosition({ 3, 1 });
    OptionsContainer()->SetFindWordAtCursor(false);
    Editor->ToggleSearch(true);
    EXPECT_EQ(Box()->currentText(), "");
    OptionsContainer()->SetFindWordAtCursor(true);
    // Column 8 lies inside "beta", which starts at column 7; the word is taken from anywhere
    // within it.
    editor->SetTextPosition({ 8, 0 });
    Editor->ToggleSearch(true);
    EXPECT_EQ(Box()->currentText(), "beta");
    EXPECT_EQ(editor->Search()->SearchText(), "beta");
    editor->SetSelectionStartPosition({ 1, 1 });
    editor->SetSelectionEndPosition({ 4, 1 });
    // Both sources are available now, and the selection "gam" wins over the word "gamma".
    Editor->ToggleSearch(true);
    EXPECT_EQ(Box()->currentText(), "gam");
    // Without an argument the call flips the bar and returns its new state.
    EXPECT_FALSE(Editor->ToggleSearch());
    EXPECT_TRUE(Editor->GetActivePage()->FPanelSearch->isHidden());
}

TEST_F(TEditorSearchTest, FindNextWithAJustTypedTextStartsTheNewSearch)
{
    TInkory* editor = OpenText("k m k m");
    Editor->ToggleSearch(true);
    Box()->setEditText("m");
    // The typing delay has not run out, so the search still has its old text. FindNext must take
    // over "m" first, and it must stop at the first match, column 3, not step past it to column 7.
    Editor->FindNext();
    EXPECT_EQ(editor->SelectionStartPosition(), (TInkoryTextPosition { 3, 0 }));
    Editor->FindNext();
    EXPECT_EQ(editor->SelectionStartPosition(), (TInkoryTextPosition { 7, 0 }));
}

TEST_F(TEditorSearchTest, TheReplaceQuestionSkipsOnlyAMatchThatAlreadyReadsAsTheReplacement)
{
    TInkory* editor = OpenText("ABC abc");
    QStringList questions;
    int answer = TConfirmReplaceDialog::mrYes;
    Editor->Prompts().ConfirmReplace = [&](const QString& AQuestion) {
        questions.append(AQuestion);
        return answer;
    };
    // The matches ignore case, so "abc" also finds "ABC". At column 5 the text already reads "abc"
    // and is skipped without asking; at column 1 replacing it would change the case, so the
    // question comes. The row with "%1" shows that the user's text goes into the message
    // unaltered.
    struct {
        QString Search;
        QString Replacement;
        TInkoryTextPosition Matched; // start of a three-letter match
        bool DeleteLine;
        int Answer;
        TInkoryReplaceAction Action;
        QString Question; // empty: none asked
    } cases[] = {
        { "abc", "abc", { 5, 0 }, false, TConfirmReplaceDialog::mrYes, raSkip, "" },
        { "abc", "abc", { 1, 0 }, false, TConfirmReplaceDialog::mrYes, raReplace,
            "Replace this occurence of ''abc'' to \"abc\"?" },
        { "a.c", "%1", { 1, 0 }, false, TConfirmReplaceDialog::mrNo, raSkip,
            "Replace this occurence of ''a.c'' to \"%1\"?" },
        { "abc", "x", { 1, 0 }, false, TConfirmReplaceDialog::mrYesToAll, raReplaceAll,
            "Replace this occurence of ''abc'' to \"x\"?" },
        { "abc", "", { 1, 0 }, true, TConfirmReplaceDialog::mrCancel, raCancel, "Delete line, are you sure?" },
    };
    for (const auto& c : cases) {
        questions.clear();
        answer = c.Answer;
        editor->SetSelectionStartPosition(c.Matched);
        // The three selected letters play the part of the match, as the selection is what tells
        // the two places apart.
        editor->SetSelectionEndPosition({ c.Matched.Char + 3, 0 });
        TInkoryReplaceTextParams params;
        params.SearchText = c.Search;
        params.ReplaceText = c.Replacement;
        params.DeleteLine = c.DeleteLine;
        // The first four rows expect another action than this one, so the call has to set it.
        TInkoryReplaceAction action = raCancel;
        Editor->EditorReplaceText(editor, params, action);
        EXPECT_EQ(action, c.Action) << c.Search.toStdString();
        EXPECT_EQ(questions, c.Question.isEmpty() ? QStringList() : QStringList(c.Question));
    }
}

TEST_F(TEditorSearchTest, ReplaceAllOverOpenDocumentsStopsWhereTheUserCancels)
{
    for (int i = 0; i < 5; ++i)
        OpenText("x and x");
    // Each of the five documents holds two matches, but Yes to all settles a whole document with
    // one answer. It does not carry over to the next document, which asks again. The third answer
    // cancels, and that ends the run for the remaining documents too.
    TFakeReplaceDialog dialog;
    dialog.Search = "x";
    dialog.Replacement = "y";
    dialog.ActiveFileOnly = false;
    Editor->GetReplaceDialog = [&dialog] { return &dialog; };
    Editor->Replace();
    EXPECT_EQ(dialog.Shown, 1);
    QList<int> answers
        = { TConfirmReplaceDialog::mrYesToAll, TConfirmReplaceDialog::mrYesToAll, TConfirmReplaceDialog::mrCancel };
    Editor->Prompts().ConfirmReplace = [&answers](const QString&) {
        return answers.isEmpty() ? int(TConfirmReplaceDialog::mrCancel) : answers.takeFirst();
    };
    // Replace() has filled in this callback. Calling it does what the dialog's button would do.
    dialog.OnReplaceAll();
    EXPECT_EQ(Text(0)->Text(), "y and y");
    EXPECT_EQ(Text(1)->Text(), "y and y");
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(Text(i)->Text(), "x and x") << i;
    EXPECT_EQ(Captions().mid(0, 3), QStringList({ "s1.txt~", "s2.txt~", "s3.txt" }));
    // The three prepared answers were all used, so the question did come up in the third document
    // before the run stopped.
    EXPECT_TRUE(answers.isEmpty());
    // The busy state must also end when the run is cancelled partway.
    EXPECT_FALSE(Editor->Processing());
    // The dialog is a local and is gone before the fixture takes itself down. The manager has to
    // let go of it while it still exists.
    EXPECT_TRUE(Editor->ModifiedEditors());    Editor.reset(); // it unhooks the dialog, which, as in the program, outlives it
}

TEST_F(TEditorSearchTest, TheReplaceDialogStartsWithAOneLineSelection)
{
    TInkory* editor = OpenText("first line\nsecond");
    TFakeReplaceDialog dialog;
    dialog.Search = "before";
    Editor->GetReplaceDialog = [&dialog] { return &dialog; };
    editor->SetSelectionStartPosition({ 1, 0 });
    // The selection reaches into the second line, so the dialog keeps "before". The later one
    // covers just "line", columns 7 to 10, and replaces it.
    editor->SetSelectionEndPosition({ 3, 1 });
    Editor->Replace();
    EXPECT_EQ(dialog.Search, "before");
    editor->SetSelectionStartPosition({ 7, 0 });
    editor->SetSelectionEndPosition({ 11, 0 });
    Editor->Replace();
    EXPECT_EQ(dialog.Search, "line");
    dialog.OnSearch();
    EXPECT_EQ(editor->Search()->SearchText(), "line");
    EXPECT_EQ(dialog.Status, "1 match found");
    dialog.Replacement = "row";
    // The order matters: the match is found first, and OnReplace then acts on it, turning "line"
    // into "row".
    dialog.OnFindNext();
    dialog.OnReplace();
    EXPECT_EQ(editor->Text(), "first row\nsecond");
    EXPECT_EQ(Captions().first(), "s1.txt~");    Editor.reset(); // it unhooks the dialog, which, as in the program, outlives it
}

} // namespace
