/*
 * Checks the options window from its page tree down to single pages: what they load, how they
 * react to edits and what OK or Cancel leaves in the options and the settings file. Tests that
 * need a button go through RunWindow, which writes the current options to the file, opens the
 * window, runs a callback on it and clicks the button. The others build a TOptionsForm and switch
 * pages directly, so nothing is stored. The options objects and the settings file are shared by
 * all steps of a test, so values have to be set before the window opens. Pages are addressed by
 * fixed numbers that follow the order of the tree.
 */
#include "app/dialogs/options/OptionsEditorAdditionalKeywordsFrame.h"
#include "app/dialogs/options/OptionsEditorCompletionProposalSnippetsFrame.h"
#include "app/dialogs/options/OptionsEditorHighlightLineFrame.h"
#include "app/dialogs/options/OptionsForm.h"
#include "app/dialogs/options/OptionsPrintFrame.h"
#include "app/dialogs/options/OptionsRowPage.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/MySpinEdit.h"
#include "app/foundation/utils/OptionalLibraries.h"
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

class OptionsWindow : public DialogsFixture {
protected:
    static QString MainIni()
    {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        return filename;
    }
    // The description is derived from the keyword, so the second column of a row can be foretold:
    // "free" gives "free|free text". An empty group name makes an ungrouped snippet.
    static TSnippetRecord Snippet(const QString& AGroup, const QString& AKeyword)
    {
        TSnippetRecord r;
        r.GroupName = AGroup;
        r.Keyword = AKeyword;
        r.Description = AKeyword + QStringLiteral(" text");
        return r;
    }
    // An empty highlighter name stands for a rule that the list shows under "All highlighters".
    static THighlightLineRecord Rule(const QString& AHighlighter, const QString& APattern)
    {
        THighlightLineRecord r;
        r.HighlighterName = AHighlighter;
        r.Pattern = APattern;
        return r;
    }
    // Flattens a tree into one string per row, parents before their children, as "first
    // column|second column". A row with a parent gets two spaces whatever its depth, so Snippets
    // is indented no further than Completion proposal above it.
    static QStringList Rows(const QTreeWidget* ATree)
    {
        QStringList rows;
        // The iterator takes a non-const tree, hence the cast; the loop just reads from it.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(ATree)); *it; ++it)
            rows << QString((*it)->parent() ? "  " : "") + (*it)->text(0) + QStringLiteral("|") + (*it)->text(1);
        return rows;
    }
    // Runs the window and, once it is up, AWork on it before closing with AButton.
    static bool RunWindow(int APage, const QString& AButton, std::function<void(TOptionsForm*)> AWork)
    {
        {
            // The block ends this object's life before WriteIniFile below writes to the same file.
            TIniFile ini(MainIni());
            ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), APage);
            ini.UpdateFile();
        }
        // The caller writes the options before it opens the window; Cancel reads them back.
        OptionsContainer()->WriteIniFile();
        // Highlight rules and snippets have write calls of their own. Without them, lists set by a
        // test would not be in the file when Cancel reads it back.
        OptionsContainer()->WriteHighlightLine();
        OptionsContainer()->WriteSnippets();
        TOptionsForm form;
        // Queued first because Execute blocks until the window closes. The callback runs while
        // RunWindow waits there, so its references to the arguments stay valid.
        AnswerLater([&](QWidget* ADialog) {
            auto* window = qobject_cast<TOptionsForm*>(ADialog);
            ASSERT_NE(window, nullptr);
            // A failing ASSERT inside AWork leaves just that callback. The click below still
            // follows, so the window closes and the test does not hang.
            AWork(window);
            window->findChild<QPushButton*>(AButton)->click();
        });
        return form.Execute({}, nullptr);
    }
};

} // namespace

TEST_F(OptionsWindow, TreeHoldsTheBuiltPagesUnderTheirNodes)
{
    // The Tidy pages show only with the library; the tree is checked with it there.
    const auto tidyFound = OptionalLibraries().TidyFound;
    OptionalLibraries().TidyFound = [] { return true; };
    // The guard puts the probe back however the test ends; the probes are shared with the tests
    // that follow.
    const auto restore = qScopeGuard([tidyFound] { OptionalLibraries().TidyFound = tidyFound; });
    TOptionsForm form;
    // Counted from 0, the rows match the page numbers up to Sort at 30. Page 31 has no row here,
    // so Sync edit is 32 and the list ends with XML formatter at 82.
    EXPECT_EQ(Rows(form.Tree()),
        QStringList({ "Application|", "  Clipboard history|", "  Modified files|", "  Scaling|", "  Updates|",
            "AI Chat|", "Directory|", "  Tabs|", "Editor|", "  Additional keywords|", "  Backup|", "  Bookmark list|",
            "  Caret|", "  Completion proposal|", "  Snippets|", "  Defaults|", "  File|", "  Folding|",
            "  Highlight line|", "  Left margin|", "  Bookmarks|", "  Line numbers|", "  Matching pair|", "  Minimap|",
            "  Right Margin|", "  Ruler|", "  Scroll|", "  Search|", "  Selection|", "  Special chars|", "  Sort|",
            "  Sync edit|", "  Tabs|", "  Tabulator|", "  Theme|", "  Font|", "  Word wrap|", "  XML tree|",
            "File Types|", "Hex editor|", "Image view|", "HTML export|", "JSON formatter|", "Main Menu|",
            "Markdown preview|", "Menu bar|", "  Buttons|", "  Tabs|", "Output|", "  Tabs|", "PDF view|", "Print|",
            "RTF preview|", "Roll out menu|", "  Options|", "Sidebar menu|", "Skin|", "  Buttons|", "  Effects|",
            "  Font|", "  Hints|", "  Page controls|", "  Scroll bars|", "  Styles|", "Status bar|", "SQL Formatter|",
            "  Capitalization|", "  Formatting|", "  Indentation|", "SVG Preview|", "Tidy|", "  Cleanup|",
            "  Diagnostics|", "  Display|", "  Entities|", "  Pretty print|", "  Repair|", "  Transformation|",
            "Title bar|", "Toolbar|", "  Options|", "XML formatter|" }));
    // The title has to name the whole path to the page, parents included, and not just the page
    // itself.
    form.ChangeFrame(14, false);
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("  >  Editor  >  Completion proposal  >  Snippets")))
        << form.windowTitle().toStdString();
    ASSERT_NE(form.ExistingPage(14), nullptr);
    QCoreApplication::sendPostedEvents(); // a page appears when the event loop turns
    EXPECT_TRUE(form.ExistingPage(14)->isVisibleTo(&form));
    // No events are processed before the next check, so the old page has to be hidden at once,
    // while a new page may wait for the event loop.
    form.ChangeFrame(18, false);
    EXPECT_FALSE(form.ExistingPage(14)->isVisibleTo(&form));
    EXPECT_EQ(form.Page(83), nullptr); // no page has that index
}

TEST_F(OptionsWindow, SQLFormatterSettingsAreWrittenOnOKOnly)
{
    TSQLFormatterOptionsContainer* sql = SQLFormatterOptionsContainer();
    // Kept so that the last line of the test can put the shared SQL formatter settings back.
    const int before = sql->IndentLength();
    // Changes the settings object directly, not through a page. Cancel must still leave the file
    // without the section.
    RunWindow(9, QStringLiteral("ButtonCancel"), [sql](TOptionsForm*) { sql->SetIndentLength(7); });
    TIniFile ini(MainIni());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("SQLFormatter")));
    // The page stores into the SQL formatter's settings; a text that is no number stores 2.
    RunWindow(69, QStringLiteral("ButtonOK"), [](TOptionsForm* AForm) {
        auto* page = dynamic_cast<TOptionsRowPage*>(AForm->ExistingPage(69));
        ASSERT_NE(page, nullptr);
        // An empty text is no number, so OK has to store 2 here whatever the length was before.
        page->Control<TMySpinEdit>(QStringLiteral("SpinEditIndentLength"))->SetText(QString());
        page->Control<QCheckBox>(QStringLiteral("CheckBoxIndentUseTab"))->setChecked(true);
    });
    EXPECT_EQ(sql->IndentLength(), 2);
    EXPECT_TRUE(sql->IndentUseTab());
    // Takes back the flag that the run above has set in the shared object.
    sql->SetIndentUseTab(false);
    RunWindow(69, QStringLiteral("ButtonOK"), [](TOptionsForm* AForm) {
        auto* page = dynamic_cast<TOptionsRowPage*>(AForm->ExistingPage(69));
        ASSERT_NE(page, nullptr);
        page->Control<TMySpinEdit>(QStringLiteral("SpinEditIndentLength"))->SetText(QStringLiteral("5"));
    });
    TIniFile after(MainIni());
    // Reads the file rather than the object, which shows that OK has also written the section. The
    // default of 0 cannot be taken for 5.
    EXPECT_EQ(after.ReadInteger(QStringLiteral("SQLFormatter"), QStringLiteral("IndentLength"), 0), 5);
    sql->SetIndentLength(before);
}

// Follows the page's own copy of the snippets through sorting, deleting, editing and a cancelled
// add. No button is clicked, so the stored list must stay as it was.
TEST_F(OptionsWindow, SnippetsGroupSortEditAndDelete)
{
    // Deliberately out of order, with "b" and "B" as two different groups and "alpha" ahead of
    // "after", so both the groups and the rows within them need sorting.
    OptionsContainer()->SnippetList() = { Snippet("b", "zeta"), Snippet("", "free"), Snippet("a", "alpha"),
        Snippet("B", "beta"), Snippet("a", "after") };
    TOptionsForm form;
    form.ChangeFrame(14, false);
    auto* page = dynamic_cast<TOptionsEditorCompletionProposalSnippetsFrame*>(form.ExistingPage(14));
    ASSERT_NE(page, nullptr);
    // Ungrouped first, then groups by character code ("B" before "a").
    EXPECT_EQ(Rows(page->Tree()),
        QStringList({ "free|free text", "B|", "  beta|beta text", "a|", "  after|after text", "  alpha|alpha text",
            "b|", "  zeta|zeta text" }));
    EXPECT_EQ(page->GetGroupNames(), QStringList({ "B", "a", "b" }));

    page->Tree()->setCurrentItem(page->Tree()->topLevelItem(1)); // a group
    // A group row has no record behind it, so there is nothing to edit or clone.
    EXPECT_FALSE(page->ActionEdit()->isEnabled());
    EXPECT_FALSE(page->ActionClone()->isEnabled());

    // Deleting the only snippet of "B" removes the group; the rest still edit their own records.
    page->Tree()->setCurrentItem(page->Tree()->topLevelItem(1)->child(0));
    page->ActionDelete()->trigger();
    EXPECT_EQ(page->GetGroupNames(), QStringList({ "a", "b" }));
    QString edited;
    // Takes the place of the edit dialog: it changes the record it is given, and true means the
    // change is accepted.
    page->EditRecord = [&](TSnippetRecord& ARecord, const QStringList&) {
        edited = ARecord.Keyword;
        ARecord.Keyword = QStringLiteral("aardvark");
        return true;
    };
    // With "B" gone the top rows are "free", "a" and "b", so index 2 is now group "b". The row
    // must still lead to the record of "zeta" although the rows have moved.
    page->Tree()->setCurrentItem(page->Tree()->topLevelItem(2)->child(0)); // "zeta"
    page->ActionEdit()->trigger();
    EXPECT_EQ(edited, QStringLiteral("zeta"));
    // The edited row has to stay current and show the new keyword.
    EXPECT_EQ(page->Tree()->currentItem()->text(0), QStringLiteral("aardvark"));

    // Add starts from an empty record offered in the list only; Cancel adds nothing.
    TSnippetRecord offered;
    page->EditRecord = [&](TSnippetRecord& ARecord, const QStringList& AGroups) {
        offered = ARecord;
        EXPECT_EQ(AGroups, QStringList({ "a", "b" }));
        return false;
    };
    // The hook returns false this time, so the offered record must be dropped.
    page->ActionAdd()->trigger();
    EXPECT_EQ(offered.ExecuteWith, -1);
    EXPECT_TRUE(offered.Keyword.isEmpty());
    // Five snippets less the deleted "beta" make four on the page, while the stored list still has
    // all five.
    EXPECT_EQ(page->Records().size(), 4u);
    EXPECT_EQ(OptionsContainer()->SnippetList().size(), 5u); // nothing stored before OK
}

// Rules keep the order in which they were entered, unlike snippets, so a row and its record must
// stay in step when an earlier one is deleted.
TEST_F(OptionsWindow, HighlightLineRulesKeepTheirOrder)
{
    OptionsContainer()->HighlightLineList() = { Rule("", "TODO"), Rule("C++", "FIXME"), Rule("Text", "NOTE") };
    TOptionsForm form;
    form.ChangeFrame(18, false);
    auto* page = dynamic_cast<TOptionsEditorHighlightLineFrame*>(form.ExistingPage(18));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(page->Tree()), QStringList({ "All highlighters|TODO", "C++|FIXME", "Text|NOTE" }));
    page->Tree()->setCurrentItem(page->Tree()->topLevelItem(0));
    page->ActionDelete()->trigger();
    QString opened;
    page->EditRecord = [&](THighlightLineRecord& ARecord) {
        opened = ARecord.Pattern;
        ARecord.Pattern = QStringLiteral("NOTE:");
        return true;
    };
    page->Tree()->setCurrentItem(page->Tree()->topLevelItem(1));
    page->ActionEdit()->trigger();
    EXPECT_EQ(opened, QStringLiteral("NOTE"));
    EXPECT_EQ(Rows(page->Tree()), QStringList({ "C++|FIXME", "Text|NOTE:" }));
}

// Adds the same rule twice, once per button, and compares the stored list after each run.
TEST_F(OptionsWindow, OkStoresTheEditedListsAndCancelRestoresTheFile)
{
    OptionsContainer()->HighlightLineList() = { Rule("", "TODO") };
    const auto addRule = [](TOptionsForm* AWindow) {
        auto* page = dynamic_cast<TOptionsEditorHighlightLineFrame*>(AWindow->ExistingPage(18));
        ASSERT_NE(page, nullptr);
        // Fills in the pattern and accepts; the highlighter name stays as the page offered it.
        page->EditRecord = [](THighlightLineRecord& ARecord) {
            ARecord.Pattern = QStringLiteral("HACK");
            return true;
        };
        page->ActionAdd()->trigger();
    };
    EXPECT_FALSE(RunWindow(18, QStringLiteral("ButtonCancel"), addRule));
    // Has to stop the test if it fails, because the count of 2 after OK relies on starting from a
    // single rule again.
    ASSERT_EQ(OptionsContainer()->HighlightLineList().size(), 1u);

    EXPECT_TRUE(RunWindow(18, QStringLiteral("ButtonOK"), addRule));
    // Guards the access to element 1 below.
    ASSERT_EQ(OptionsContainer()->HighlightLineList().size(), 2u);
    EXPECT_EQ(OptionsContainer()->HighlightLineList()[1].Pattern, QStringLiteral("HACK"));
    TIniFile ini(MainIni());
    // The page on view when the window closed is the one stored for the next opening.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), -1), 18);
}

// Each value holds a highlighter and a keyword with "@#/%&" between them, under a number as its
// key. Saving numbers the rows afresh from 0 in the order shown.
TEST_F(OptionsWindow, AdditionalKeywordsReadAndWriteTheSettingsFile)
{
    {
        TIniFile ini(MainIni());
        // The keys 7 and 9 leave gaps on purpose: they must load as two adjacent rows and come
        // back as 0 and 2, with the added row at 1.
        ini.WriteString(QStringLiteral("AdditionalKeywords"), QStringLiteral("7"), QStringLiteral("C++@#/%&override"));
        ini.WriteString(
            QStringLiteral("AdditionalKeywords"), QStringLiteral("9"), QStringLiteral("All highlighters@#/%&TODO"));
        ini.UpdateFile();
    }
    EXPECT_TRUE(RunWindow(9, QStringLiteral("ButtonOK"), [](TOptionsForm* AWindow) {
        auto* page = dynamic_cast<TOptionsEditorAdditionalKeywordsFrame*>(AWindow->ExistingPage(9));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(page->Tree()), QStringList({ "C++|override", "All highlighters|TODO" }));
        page->Tree()->setCurrentItem(page->Tree()->topLevelItem(1));
        page->ActionAdd()->trigger(); // goes between the two
        page->Tree()->topLevelItem(1)->setText(1, QStringLiteral("FIXME"));
    }));
    TIniFile ini(MainIni());
    const QString section = QStringLiteral("AdditionalKeywords");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("0"), {}), QStringLiteral("C++@#/%&override"));
    // The test has set just the keyword, so "All highlighters" is what a new row starts with.
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("1"), {}), QStringLiteral("All highlighters@#/%&FIXME"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("2"), {}), QStringLiteral("All highlighters@#/%&TODO"));
    // The section must be cleared before it is written, or the old key 7 would load as an
    // additional row next time.
    EXPECT_FALSE(ini.ValueExists(section, QStringLiteral("7")));
    // Besides the rows, OK leaves a mark in the file that the keywords have changed.
    EXPECT_TRUE(ini.ReadBoolean(QStringLiteral("AdditionalKeywordsChanged"), QStringLiteral("Changed"), false));
}

TEST_F(OptionsWindow, AdditionalKeywordsKeepUnsavedRowsAcrossPageSwitches)
{
    {
        TIniFile ini(MainIni());
        // Holds just the first two characters of the separator, which must not count as one.
        ini.WriteString(QStringLiteral("AdditionalKeywords"), QStringLiteral("0"), QStringLiteral("TODO@#"));
        ini.UpdateFile();
    }
    EXPECT_TRUE(RunWindow(9, QStringLiteral("ButtonOK"), [](TOptionsForm* AWindow) {
        auto* page = dynamic_cast<TOptionsEditorAdditionalKeywordsFrame*>(AWindow->ExistingPage(9));
        ASSERT_NE(page, nullptr);
        // A value without the separator is all keyword.
        EXPECT_EQ(Rows(page->Tree()), QStringList({ "|TODO@#" }));
        // With no row selected, Add puts the new row at the end, here at index 1.
        page->Tree()->clearSelection();
        page->ActionAdd()->trigger();
        page->Tree()->topLevelItem(1)->setText(1, QStringLiteral("NOTE"));
        // Goes to another page and back before anything is saved. Reading the file again at that
        // point would lose the "NOTE" row.
        AWindow->ChangeFrame(18, false);
        AWindow->ChangeFrame(9, false);
        EXPECT_EQ(Rows(page->Tree()), QStringList({ "|TODO@#", "All highlighters|NOTE" }));
    }));
    TIniFile ini(MainIni());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("AdditionalKeywords"), QStringLiteral("0"), {}), QStringLiteral("@#/%&TODO@#"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("AdditionalKeywords"), QStringLiteral("1"), {}),
        QStringLiteral("All highlighters@#/%&NOTE"));
}

// Walks through the keys of the in-place editors. Cancel closes the window, as the edits matter
// just while it is open.
TEST_F(OptionsWindow, KeywordGridKeys)
{
    {
        TIniFile ini(MainIni());
        ini.WriteString(QStringLiteral("AdditionalKeywords"), QStringLiteral("0"), QStringLiteral("C@#/%&one"));
        ini.WriteString(QStringLiteral("AdditionalKeywords"), QStringLiteral("1"), QStringLiteral("C@#/%&two"));
        ini.UpdateFile();
    }
    EXPECT_FALSE(RunWindow(9, QStringLiteral("ButtonCancel"), [](TOptionsForm* AWindow) {
        auto* page = dynamic_cast<TOptionsEditorAdditionalKeywordsFrame*>(AWindow->ExistingPage(9));
        ASSERT_NE(page, nullptr);
        QTreeWidget* tree = page->Tree();
        // Gives the editor lying over a cell, or null when the cell is not being edited.
        const auto editorOf
            = [tree](int ARow, int AColumn) { return tree->indexWidget(tree->model()->index(ARow, AColumn)); };
        // Sends the key straight to the given widget and handles it before returning, so it does
        // not depend on which window has the focus.
        const auto press = [](QWidget* AReceiver, int AKey) {
            QKeyEvent down(QEvent::KeyPress, AKey, Qt::NoModifier);
            QApplication::sendEvent(AReceiver, &down);
        };
        tree->setCurrentItem(tree->topLevelItem(0), 1);
        tree->editItem(tree->topLevelItem(0), 1);
        auto* edit = qobject_cast<QLineEdit*>(editorOf(0, 1));
        ASSERT_TRUE(edit);
        edit->setText(QStringLiteral("ONE"));
        press(edit, Qt::Key_Down); // stores and edits the keyword of the next row
        EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("ONE"));
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
        // Fetched again because the Down key has closed the first editor and opened another in the
        // next row.
        edit = qobject_cast<QLineEdit*>(editorOf(1, 1));
        ASSERT_TRUE(edit);
        edit->setText(QStringLiteral("TWO"));
        press(edit, Qt::Key_Return);
        EXPECT_EQ(tree->topLevelItem(1)->text(1), QStringLiteral("TWO"));
        // Closing an editor may need pending events, so they run before the cell is checked for
        // having none.
        QApplication::processEvents();
        EXPECT_FALSE(editorOf(1, 1));

        // Enter in the highlighter cell keeps editing.
        tree->setCurrentItem(tree->topLevelItem(1), 0);
        tree->editItem(tree->topLevelItem(1), 0);
        // The highlighter cell is edited in a combo box that also accepts typed text.
        auto* combo = qobject_cast<QComboBox*>(editorOf(1, 0));
        ASSERT_TRUE(combo);
        combo->setEditText(QStringLiteral("XML"));
        press(combo, Qt::Key_Return);
        EXPECT_EQ(editorOf(1, 0), combo);
    }));
}

TEST_F(OptionsWindow, ToolbarOptionsKeepTheIconSizeAndRaiseTheRebuildFlag)
{
    // Starts from small icons, so the page must load with "Large" off and the click is a real
    // change.
    OptionsContainer()->SetToolbarIconSizeSmall(true);
    OptionsContainer()->SetToolbarBackground(7); // no such choice: stored back as transparent
    RunWindow(81, QStringLiteral("ButtonOK"), [](TOptionsForm* AForm) {
        TMyOptionsBaseFrame* page = AForm->ExistingPage(81);
        ASSERT_NE(page, nullptr);
        // The page is held through its base class, so the button is looked up by its object name.
        auto* large = page->findChild<QRadioButton*>(QStringLiteral("RadioButtonLarge"));
        ASSERT_NE(large, nullptr);
        EXPECT_FALSE(large->isChecked());
        large->click();
    });
    EXPECT_FALSE(OptionsContainer()->ToolbarIconSizeSmall());
    EXPECT_EQ(OptionsContainer()->ToolbarBackground(), 2);
    TIniFile ini(MainIni());
    // Changing the options here must leave a mark in the file that the toolbar needs building
    // again.
    EXPECT_TRUE(ini.ReadBoolean(QStringLiteral("ToolbarItemsChanged"), QStringLiteral("Changed"), false));
}

// The codes 0 and 1 lie in the footer, 2 and 3 in the header; even ones are left and odd ones
// right. Code 4 means not printed and has no place at all.
TEST_F(OptionsWindow, PrintPlaceCodesLoadAndStore)
{
    struct TCase {
        int Code;
        bool Visible, Header, Footer, Left, Right;
    };
    const TCase cases[] = {
        { 0, true, false, true, true, false },
        { 1, true, false, true, false, true },
        { 2, true, true, false, true, false },
        { 3, true, true, false, false, true },
        { 4, false, false, false, false, false },
    };
    for (const TCase& c : cases) {
        const TPrintPlace place = PrintPlaceFromCode(c.Code);
        EXPECT_EQ(place.Visible, c.Visible) << c.Code;
        EXPECT_EQ(place.Header, c.Header) << c.Code;
        EXPECT_EQ(place.Footer, c.Footer) << c.Code;
        EXPECT_EQ(place.Left, c.Left) << c.Code;
        EXPECT_EQ(place.Right, c.Right) << c.Code;
        // Code 4 is left out because it has no place to turn back into a code.
        if (c.Visible)
            EXPECT_EQ(PrintPlaceCode(true, c.Footer, c.Left), c.Code);
    }
    // When hidden, the place is ignored: footer and left would give 0 if visible, but the result
    // is 4.
    EXPECT_EQ(PrintPlaceCode(false, true, true), 4);

    // Not printed: ticking "Visible" without choosing a place stores header, right.
    OptionsContainer()->SetPrintPageNumber(4);
    OptionsContainer()->SetPrintFilename(0);
    RunWindow(52, QStringLiteral("ButtonOK"), [](TOptionsForm* AForm) {
        TMyOptionsBaseFrame* page = AForm->ExistingPage(52);
        ASSERT_NE(page, nullptr);
        auto* visible = page->findChild<QCheckBox*>(QStringLiteral("CheckBoxPageNumberVisible"));
        ASSERT_NE(visible, nullptr);
        EXPECT_FALSE(visible->isChecked());
        EXPECT_FALSE(page->findChild<QRadioButton*>(QStringLiteral("RadioButtonPageNumberHeader"))->isChecked());
        // Roman numerals apply to the page number, so their box is enabled just while the number
        // is printed.
        EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("CheckBoxPrintUseRomanNumbers"))->isEnabled());
        visible->click();
        EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("CheckBoxPrintUseRomanNumbers"))->isEnabled());
        // The file name was stored as 0, which is footer, left. It is not touched here and must
        // come back as 0 after OK.
        EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("RadioButtonFilenameLeft"))->isChecked());
        // Two tabs; the options search brings the tab of the control it lands on forward.
        auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("Options"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Header and footer"));
        EXPECT_TRUE(tabs->widget(1)->isAncestorOf(visible));
        EXPECT_TRUE(
            tabs->widget(0)->isAncestorOf(page->findChild<QWidget*>(QStringLiteral("CheckBoxPrintWordWrapLine"))));
        // Starts from the first tab, so that ending on the second can be due to SetControlFocus
        // alone.
        tabs->setCurrentIndex(0);
        page->SetControlFocus(QStringLiteral("CheckBoxPrintShowHeaderLine"));
        EXPECT_EQ(tabs->currentIndex(), 1);
    });
    EXPECT_EQ(OptionsContainer()->PrintPageNumber(), 3);
    EXPECT_EQ(OptionsContainer()->PrintFilename(), 0);
}

TEST_F(OptionsWindow, ComboBoxesFitItemsAddedAfterTheyAreShown)
{
    // Boxes measure their items once shown; a list that grows later must widen them.
    TOptionsForm form;
    // The form has to be really shown, as hidden boxes have not measured their items yet.
    form.show();
    form.ChangeFrame(40, false);
    QCoreApplication::sendPostedEvents();
    auto* box = form.findChild<QComboBox*>(QStringLiteral("ComboBoxHexEditorCaretStyle"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    // Measured before the long item is added, so the comparison does not depend on the font or
    // style.
    const int before = box->sizeHint().width();
    box->addItem(QString(60, u'W'));
    // The new item is 60 letters wide, yet 30 are enough to pass. This leaves room for the width
    // the box already had.
    EXPECT_GT(box->sizeHint().width(), before + box->fontMetrics().horizontalAdvance(QString(30, u'W')));
}

// Pages passed over within one turn of the event loop should cost no styling or layout, while the
// last one must be complete even if a paint comes before the loop turns.
TEST_F(OptionsWindow, PagesReplacedWithinOneTurnAreNeverLaidOutWhileTheLastIsReadyForThePaint)
{
    TOptionsForm form;
    form.show();
    QCoreApplication::sendPostedEvents();
    // No events are processed between these three calls, so the first two pages are replaced
    // before they can appear.
    form.ChangeFrame(40, false); // hex editor: fits its content
    form.ChangeFrame(39, false); // file types: a list that fills the host
    form.ChangeFrame(52, false); // print: fits its content
    // Made and loaded, yet never shown, so never polished or laid out.
    for (const int index : { 40, 39 }) {
        ASSERT_NE(form.ExistingPage(index), nullptr);
        EXPECT_TRUE(form.ExistingPage(index)->Initialized()) << index;
        // Qt sets this attribute when it polishes a widget, at the latest when it is first shown,
        // so it tells whether a page has been styled.
        EXPECT_FALSE(form.ExistingPage(index)->testAttribute(Qt::WA_WState_Polished)) << index;
    }
    // A paint due at once still finds the selected page in place, at the size it keeps.
    form.repaint();
    TMyOptionsBaseFrame* page = form.ExistingPage(52);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->height(), page->sizeHint().height());
    // Kept for comparison after the events have run. A different size then would mean that the
    // page visibly jumps after its first paint.
    const QSize atFirstPaint = page->size();
    QApplication::processEvents();
    EXPECT_EQ(atFirstPaint, page->size());
    // The pages passed over stay unstyled after the turn too; the shown one is styled
    // throughout, and so is a passed-over page once it is shown.
    const auto polished = [](QWidget* APage) {
        int count = 0;
        for (QWidget* control : APage->findChildren<QWidget*>())
            count += control->testAttribute(Qt::WA_WState_Polished);
        return count;
    };
    EXPECT_EQ(polished(form.ExistingPage(40)), 0);
    EXPECT_EQ(polished(page), page->findChildren<QWidget*>().size());
    // Page 39 was passed over above. Showing it now has to make up for the styling it skipped.
    form.ChangeFrame(39, false);
    QApplication::processEvents();
    EXPECT_EQ(polished(form.ExistingPage(39)), form.ExistingPage(39)->findChildren<QWidget*>().size());
    form.ChangeFrame(52, false);
    // A page shown again after a switch within the turn stays shown.
    form.ChangeFrame(40, false);
    // Page 40 is still waiting to appear when 52 is chosen again. Its delayed showing must be
    // dropped, or it would come up in place of 52 when the loop turns.
    form.ChangeFrame(52, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(form.ExistingPage(40)->isVisibleTo(&form));
}
