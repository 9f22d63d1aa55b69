/*
 * Drives the editor manager's toggles and forwarded commands and checks what they do to the open
 * controls. View settings are read from the controls through ViewStateOf, while document flags are
 * read back from the manager, the tab page and the text. The cases differ in reach: the view
 * toggles act on all open editors and on a split editor, the others on the active tab. The order
 * in which files are opened matters, since the one opened last is active.
 */
#include "tests/app/documents/DocumentsFixture.h"
#include "tests/app/documents/EditorViewState.h"

#include "inkory/core/marks/InkoryMarkList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

using TEditorTogglesTest = TDocumentsTest;

TEST_F(TEditorTogglesTest, ViewTogglesFlipTheirOptionInEveryEditorAndSplitEditor)
{
    // Each row ties a toggle to the option it flips and to the control state that must follow that
    // option. An effect may need two settings at once: selection mode counts as on only with
    // column mode set and the Alt switch cleared.
    struct TCase {
        const char* Name;
        std::function<void(TEditor*)> Toggle;
        std::function<bool()> Option;
        std::function<bool(const TEditorViewState&)> Effect;
    };
    TOptionsContainer* o = OptionsContainer();
    const TCase cases[] = {
        { "word wrap", [](TEditor* E) { E->ToggleWordWrap(); }, [o] { return o->WordWrapActive(); },
            [](const TEditorViewState& S) { return S.WordWrap; } },
        { "special characters", [](TEditor* E) { E->ToggleSpecialChars(); }, [o] { return o->SpecialCharsVisible(); },
            [](const TEditorViewState& S) { return S.SpecialChars && S.LineBreaks; } },
        { "selection mode", [](TEditor* E) { E->ToggleSelectionMode(); }, [o] { return o->SelectionModeEnabled(); },
            [](const TEditorViewState& S) { return S.ColumnMode && !S.AltSetsColumnMode; } },
        { "line numbers", [](TEditor* E) { E->ToggleLineNumbers(); }, [o] { return o->LineNumbersEnabled(); },
            [](const TEditorViewState& S) { return S.LineNumbers; } },
    };
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        Editor->Open(File(name, "text"));
    // The split editor is attached to the second page by hand, so that the toggles must reach it
    // besides the main editor of each page.
    auto* split = new TInkory(Page(1)->PanelContent());
    Page(1)->FSplitEditor = split;
    for (const TCase& c : cases) {
        // Two rounds flip every option there and back, so both directions are checked whatever
        // value it started with.
        for (int round = 0; round < 2; ++round) {
            c.Toggle(Editor.get());
            const bool on = c.Option();
            for (TInkory* editor : { Text(0), Text(1), Text(2), split })
                EXPECT_EQ(c.Effect(ViewStateOf(editor)), on) << c.Name << " round " << round;
        }
    }
    // The return value has to be the state after the flip, not the one before it.
    const bool shown = Editor->ToggleSpecialChars();
    EXPECT_EQ(shown, o->SpecialCharsVisible());
    o->NoIni();
}

TEST_F(TEditorTogglesTest, MinimapAndRulerChangeOnlyTheActiveDocument)
{
    Editor->Open(File("a.txt", "a"));
    Editor->Open(File("b.txt", "b"));
    // The snapshot comes from the background document but also serves as the starting state of
    // b.txt, which works because both open with the same minimap and ruler settings.
    const TEditorViewState before = ViewStateOf(Text(0));
    Editor->ToggleMiniMap();
    Editor->ToggleRuler();
    EXPECT_NE(ViewStateOf(Text(1)).Minimap, before.Minimap);
    EXPECT_NE(ViewStateOf(Text(1)).Ruler, before.Ruler);
    EXPECT_EQ(ViewStateOf(Text(0)).Minimap, before.Minimap);
    EXPECT_EQ(ViewStateOf(Text(0)).Ruler, before.Ruler);
}

TEST_F(TEditorTogglesTest, TheBookmarkToggleTakesTheLowestFreeNumber)
{
    Editor->Open(File("a.txt", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n"));
    for (int i : { 0, 1, 3 })
        Text(0)->SetBookmark(i, { 1, i }, -1);
    Text(0)->SetTextPosition({ 1, 5 });
    Editor->ToggleBookmark(99);
    TInkoryTextPosition position;
    ASSERT_TRUE(Text(0)->GetBookmark(2, position));
    EXPECT_EQ(position.Line, 5);

    for (int i = 0; i <= 8; ++i)
        Text(0)->SetBookmark(i, { 1, i }, -1);
    Text(0)->SetTextPosition({ 1, 9 });
    Editor->ToggleBookmark(99);
    EXPECT_EQ(Text(0)->Bookmarks()->Count(), 9);
}

TEST_F(TEditorTogglesTest, DocumentFlagsToggleOnTheActiveTab)
{
    // Without a document the getters still answer: not read-only, no trimming, and closing
    // allowed.
    EXPECT_FALSE(Editor->ReadOnly());
    EXPECT_FALSE(Editor->TrimTrailingSpaces());
    EXPECT_TRUE(Editor->CanCloseActivePage());
    Editor->Open(File("a.txt", "a  \nb \n"));
    // A known starting value makes the first toggle below a switch-on, whatever the default is.
    Page(0)->FTrimTrailingSpaces = false;

    // Switching on trims the text already there at once, so "a  " and "b " lose their blanks
    // without a save.
    Editor->ToggleTrimTrailingSpaces();
    EXPECT_TRUE(Editor->TrimTrailingSpaces());
    EXPECT_EQ(Text(0)->Text(), "a\nb\n");
    Text(0)->SetText("c  ");
    Editor->ToggleTrimTrailingSpaces();
    EXPECT_EQ(Text(0)->Text(), "c  "); // switching off removes nothing

    Editor->ToggleReadOnly();
    EXPECT_TRUE(Editor->ReadOnly());
    EXPECT_EQ(Page(0)->DimPage(), OptionsContainer()->DocDimReadOnlyWhenNotActive());
    Editor->ToggleCanClose();
    EXPECT_FALSE(Editor->CanCloseActivePage());
    // The refused close also keeps the tab open, which the toggles below still need.
    EXPECT_EQ(Editor->Close(), mrCancel);
    for (int round = 0; round < 2; ++round) {
        const bool reload = Editor->ReloadAutomatically(), toEnd = Editor->MoveCaretAtTheEndAfterReload();
        Editor->ToggleReloadAutomatically();
        Editor->ToggleMoveCaretAtTheEndAfterReload();
        EXPECT_NE(Editor->ReloadAutomatically(), reload);
        EXPECT_NE(Editor->MoveCaretAtTheEndAfterReload(), toEnd);
    }
}

TEST_F(TEditorTogglesTest, SelectAllTakesTheFocusedBoxOfTheTabBeforeTheEditor)
{
    Editor->Open(File("a.txt", "text"));
    auto* box = new QLineEdit("search", Page(0)->PanelContent());
    Page(0)->PanelContent()->layout()->addWidget(box);
    Window.show();
    Window.activateWindow();
    box->setFocus();
    // Focus arrives through the event loop, so it is polled for up to a second. A platform that
    // grants none skips the test instead of failing it.
    QElapsedTimer wait;
    wait.start();
    while (QApplication::focusWidget() != box && wait.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (QApplication::focusWidget() != box)
        GTEST_SKIP() << "no keyboard focus on this platform";
    Editor->SelectAll();
    EXPECT_EQ(box->selectedText(), "search");
    EXPECT_TRUE(Text(0)->SelectedText().isEmpty());
    Text(0)->setFocus();
    Editor->SelectAll();
    EXPECT_EQ(Text(0)->SelectedText(), "text");
}

TEST_F(TEditorTogglesTest, ForwardsRunTheirEditorCommand)
{
    Editor->Open(File("a.txt", "one\ntwo\n"));
    Text(0)->SetTextPosition({ 1, 0 });
    Editor->MoveLineDown();
    EXPECT_EQ(Text(0)->Text(), "two\none\n");
    Editor->InsertChar(u'x');
    Editor->IncreaseIndent();
    EXPECT_TRUE(Text(0)->Text().contains("xone")) << Text(0)->Text().toStdString();
    // The right side is the start of the second line. Finding "xone" elsewhere means that
    // something was put in front of it.
    EXPECT_NE(Text(0)->Text().indexOf("xone"), Text(0)->Text().indexOf('\n') + 1); // indented
    Text(0)->SetTextPosition({ 1, 1 });
    Text(0)->SetText("two\nxone\n");
    // The caret stands just behind the x, so the backspace removes it before the line moves up.
    Text(0)->SetTextPosition({ 2, 1 });
    Editor->InsertBackspace();
    Editor->MoveLineUp();
    EXPECT_EQ(Text(0)->Text(), "one\ntwo");
}
