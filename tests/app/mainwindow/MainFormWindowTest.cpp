// The window's own menus and surfaces, the action states read from real documents and
// the options that reach tabs already open.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/RollOutPanel.h"
#include "app/mainwindow/RunCommands.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TitleBar.h"

#include "app/dialogs/options/OptionsForm.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drives a real main form through its commands, actions and menus, then reads the outcome from
// widgets, option containers and the ini file. SetUp points HOME and IniName at this test's own
// files, so a test writes ini values or documents first and then calls Make, which builds, shows
// and settles a form. A and FindInMenu turn action names into actions, the first through the
// form's action list, the second by walking a menu. Options, SQL formatter settings and colour
// names are shared by the whole process, which is why they are reset between cases or in TearDown.
class MainFormWindowTest : public TMainFormSettingsTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines below rely on the test environment it
        // prepares.
        TMainFormSettingsTest::SetUp();
        // Language files go to this test's own home, apart from other test programs.
        SavedHome = qgetenv("HOME");
        // HOME has to change before the ini name is asked for and before a form exists, because
        // paths worked out from it earlier would still point at the old home.
        qputenv("HOME", Dir.path().toUtf8());
        // IniName receives the path here. The tests write start values to that file before Make
        // and read saved values from it after the form has gone.
        GetDataFilename(dfIni, QString(), IniName);
    }

    void TearDown() override
    {
        // HOME goes back before the base class cleans up. The formatter flag and the colour names
        // live outside the form, so without the two resets a later test in this program would
        // inherit them.
        qputenv("HOME", SavedHome);
        SQLFormatterOptionsContainer()->SetAlwaysVisible(false);
        TMyColorComboBox::SetColorNames({});
        TMainFormSettingsTest::TearDown();
    }

    // Builds a form with the given arguments, here paths of documents to open, and hands ownership
    // to the caller. The form is shown and pending events are run, so visibility and widths can be
    // read straight away.
    std::unique_ptr<TMainForm> Make(const QStringList& AArguments = {})
    {
        auto form = std::make_unique<TMainForm>(AArguments);
        // An error the form reports from here on fails the running test with its message, even
        // when no check looks for it. The handler can be set only once the form is constructed.
        form->ReportError = [](const QString& AMessage) { ADD_FAILURE() << AMessage.toStdString(); };
        form->show();
        QApplication::processEvents();
        return form;
    }

    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }

    // Looks an action up by name and records a failure naming it when there is none. EXPECT is
    // used because the ASSERT macros work only in functions that return void.
    static QAction* A(TMainForm& AForm, const char* AName)
    {
        QAction* action = AForm.Actions()->Action(QLatin1String(AName));
        EXPECT_NE(action, nullptr) << AName;
        return action;
    }

    // The action of AName anywhere in AMenu and its submenus.
    static QAction* FindInMenu(QMenu* AMenu, const QString& AName)
    {
        // The search goes depth first in menu order: an item is compared by object name before its
        // submenu is entered, so an outer match wins over one nested in it. Null means that no
        // level holds the name. No menu is opened on the way.
        for (QAction* item : AMenu->actions()) {
            if (item->objectName() == AName)
                return item;
            if (item->menu())
                if (QAction* found = FindInMenu(item->menu(), AName))
                    return found;
        }
        return nullptr;
    }

    QByteArray SavedHome;
    QString IniName;
};

// One state of the active document and what the pass must make of it.
struct StateCase {
    const char* Name;
    const char* FileName;
    QByteArray Text;
    std::function<void(TMainForm&)> Arrange;
    std::vector<std::pair<const char*, bool>> Visible;
    std::vector<std::pair<const char*, bool>> Enabled;
    std::vector<std::pair<const char*, bool>> Checked;
    // Terms whose actions have no other witness (copy waits for its own handler).
    std::function<bool(const TActionStateInputs&)> Inputs = {};
};

} // namespace

TEST_F(MainFormWindowTest, StatePassReadsEveryInputFromTheActiveDocument)
{
    const auto control = [](TMainForm& AForm) { return AForm.FEditor1->GetFocusedEditor(); };
    // After the arranging function, a row gives its expectations in the fixed order visible,
    // enabled, checked. The lists have the same type, so a pair put in the wrong braces still
    // compiles but tests another property.
    const std::vector<StateCase> cases = {
        { "JSON document", "a.json", "{\"a\": 1}\n", {},
            { { "ActionEditFormatJSON", true }, { "ActionEditFormatSQL", false }, { "ActionEditValidateXML", false },
                { "ActionViewXMLTree", false } },
            {}, {} },
        { "XML document", "a.xml", "<a><b/></a>\n", {},
            { { "ActionEditFormatXML", true }, { "ActionEditValidateXML", true }, { "ActionViewXMLTree", true },
                { "ActionEditFormatJSON", false } },
            {}, {} },
        { "SQL document", "a.sql", "select 1\n", {}, { { "ActionEditFormatSQL", true } }, {}, {} },
        { "SQL formatter always visible", "a.txt", "text\n",
            [](TMainForm&) { SQLFormatterOptionsContainer()->SetAlwaysVisible(true); },
            { { "ActionEditFormatSQL", true }, { "ActionEditFormatJSON", false } }, {}, {} },
        { "line numbers and special characters", "a.txt", "text\n",
            [](TMainForm& AForm) {
                // The option is set to a known value before the toggle, so the result does not
                // hang on a default: true toggled once leaves line numbers unchecked, false
                // toggled once leaves special characters checked.
                OptionsContainer()->SetLineNumbersEnabled(true);
                AForm.ProcessCommand(ecToggleLineNumbers); // off
                OptionsContainer()->SetSpecialCharsVisible(false);
                AForm.ProcessCommand(ecToggleSpecialChars); // on
            },
            {}, {}, { { "ActionViewLineNumbers", false }, { "ActionViewSpecialChars", true } } },
        { "search case and whole words", "a.txt", "text\n",
            [control](TMainForm& AForm) {
                // The flags are set on the search object of the focused editor, not through the
                // actions, so the check marks can be right only if the pass reads them back from
                // the document.
                control(AForm)->Search()->SetOption(soCaseSensitive, true);
                control(AForm)->Search()->SetOption(soWholeWordsOnly, true);
            },
            {}, {}, { { "ActionSearchMatchCase", true }, { "ActionSearchWholeWords", true } } },
        { "simple mode", "a.txt", "text\n", [control](TMainForm& AForm) { control(AForm)->SetSimpleMode(true); }, {},
            { { "ActionViewWordWrap", false } }, {} },
        { "bookmark list shown", "a.txt", "text\n",
            [](TMainForm& AForm) { AForm.ProcessCommand(ecToggleBookmarkList); }, {}, {},
            { { "ActionViewBookmarkList", true } } },
        { "minimap and ruler", "a.txt", "text\n",
            [](TMainForm& AForm) {
                // Both commands are toggles and run once, so the expected check marks also rely on
                // the minimap and the ruler being off after the reset at the top of the loop.
                AForm.ProcessCommand(ecToggleMinimap);
                AForm.ProcessCommand(ecToggleRuler);
            },
            {}, {}, { { "ActionViewMinimap", true }, { "ActionViewRuler", true } } },
        { "hex view with a selection", "a.txt", "text\n",
            [](TMainForm& AForm) {
                AForm.ProcessCommand(ecToggleHexEditor);
                // If the hex view did not open, no selection is made and the Inputs check of this
                // row reports it, where an unguarded call would crash the program.
                if (THexEditor* hex = AForm.FEditor1->GetFocusedHexEditor())
                    hex->SetSelectedCount(2);
            },
            {}, {}, { { "ActionViewHexEditor", true } },
            [](const TActionStateInputs& AInputs) { return AInputs.HexSelection && !AInputs.Shown; } },
        { "no chat key, speech idle", "a.txt", "text\n", {},
            { { "ActionToolsStartSpeaking", true }, { "ActionToolsPauseSpeaking", false } },
            { { "ActionToolsAIChat", false }, { "ActionToolsStopSpeaking", false },
                { "ActionToolsClipboardHistory", true } }, // the history is on by default
            {} },
    };
    // Rows run in order, each on a new form. A failed EXPECT lets the loop go on, while the ASSERT
    // below ends the whole test and skips the remaining rows. The trace adds the row's name to
    // failure messages.
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The shared options are reset before the form is made, since the row before may have
        // changed them, as the formatter row does with its flag.
        OptionsContainer()->NoIni();
        SQLFormatterOptionsContainer()->SetAlwaysVisible(false);
        auto form = Make({ File(QLatin1String(c.FileName), c.Text) });
        ASSERT_NE(control(*form), nullptr);
        // Calling an empty std::function throws, so rows without an arranging step are skipped
        // here, and those without an Inputs check further down.
        if (c.Arrange)
            c.Arrange(*form);
        QApplication::processEvents(); // a panel made beside the text shows its control again
        // The pass is called directly, so the checks below see its result at once and need not
        // wait for the form to run it by itself.
        form->UpdateActionStates();
        if (c.Inputs) {
            EXPECT_TRUE(c.Inputs(form->ReadActionStateInputs()));
        }
        for (const auto& [name, value] : c.Visible)
            EXPECT_EQ(A(*form, name)->isVisible(), value) << name;
        for (const auto& [name, value] : c.Enabled)
            EXPECT_EQ(A(*form, name)->isEnabled(), value) << name;
        for (const auto& [name, value] : c.Checked)
            EXPECT_EQ(A(*form, name)->isChecked(), value) << name;
        form->close();
    }
}

TEST_F(MainFormWindowTest, SpellCheckFollowsTheLibraryAndSaysWhatIsMissing)
{
    auto form = Make({ File(QStringLiteral("a.txt"), "text\n") });
    form->UpdateActionStates();
    const TActionStateInputs inputs = form->ReadActionStateInputs();
    QAction* spell = A(*form, "ActionSearchSpellCheck");
    // The test holds with and without the spelling library: the action must be enabled exactly
    // when the inputs say the library was found. When it was not, the tooltip has to name what is
    // missing.
    EXPECT_EQ(spell->isEnabled(), inputs.SpellCheckLibraryFound);
    if (!inputs.SpellCheckLibraryFound) {
        EXPECT_TRUE(spell->toolTip().contains(QStringLiteral("libhunspell")));
    }
}

TEST_F(MainFormWindowTest, ToolbarPopupSwitchesLanguageBarsAndColumns)
{
    // The folder may not exist in the fresh home, and QFile does not create folders. The inner
    // block closes the file, which flushes it, before the form looks for languages.
    QDir().mkpath(UserLanguagesFolder());
    {
        QFile file(UserLanguagesFolder() + QStringLiteral("/Deutsch.lng"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString text
            = QStringLiteral("[MainForm]\r\nActionFileNew=Neue Datei\r\n[ColorConstant]\r\nSNameRed=Rot\r\n");
        // FF FE is the byte order mark of little-endian UTF-16. The text follows as the string's
        // own 16-bit units, so the byte count is twice its size: ten characters make 20 bytes.
        file.write("\xff\xfe");
        file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    auto form = Make();
    // The menu is filled on request here, after the language file has been written, so that the
    // new file can be listed.
    form->FillLanguageMenu();
    QMenu* popup = form->PopupMenuToolbar();
    ASSERT_NE(popup, nullptr);
    // The title bar's menu button opens it.
    EXPECT_EQ(form->TitleBar()->FTitleBarItemMenu->menu(), popup);

    // The entry is found by its data, which equals the file name without its extension, so
    // Deutsch.lng gives Deutsch. The pointer stays null when the file was not picked up, and the
    // ASSERT below stops the test before it is used.
    QAction* deutsch = nullptr;
    for (QAction* item : form->LanguageMenu()->actions())
        if (item->data().toString() == u"Deutsch")
            deutsch = item;
    ASSERT_NE(deutsch, nullptr);
    ASSERT_NE(FindInMenu(popup, QStringLiteral("ActionToolbarMenuLanguage")), nullptr);
    // One trigger has to reach three places: the stored option, the captions of existing actions
    // from the MainForm section, and the colour names from the ColorConstant section.
    deutsch->trigger();
    EXPECT_EQ(OptionsContainer()->Language(), QStringLiteral("Deutsch"));
    EXPECT_EQ(A(*form, "ActionFileNew")->text(), QStringLiteral("Neue Datei"));
    EXPECT_EQ(TMyColorComboBox::ColorName(clRed), QStringLiteral("Rot")); // the colour lists follow

    // Every bar and panel has its toggle in the View submenu.
    for (const char* name : { "ActionViewMainMenu", "ActionViewMenuBar", "ActionViewRollOutMenu", "ActionViewToolbar",
             "ActionViewSidebarMenu", "ActionViewStatusBar", "ActionViewOutput", "ActionViewDirectoryVisibility",
             "ActionViewTitleBarFileList" })
        EXPECT_NE(FindInMenu(popup, QLatin1String(name)), nullptr) << name;
    // These actions are toggles, so the two checks also fix the starting state: the toolbar begins
    // hidden and one trigger shows it, the status bar begins visible and one trigger hides it.
    FindInMenu(popup, QStringLiteral("ActionViewToolbar"))->trigger();
    EXPECT_TRUE(form->Bars()->PanelToolbar()->isVisible());
    FindInMenu(popup, QStringLiteral("ActionViewStatusBar"))->trigger();
    EXPECT_FALSE(form->statusBar()->isVisible());

    // Single comes last on purpose of coverage: it is reached from two columns, so its check
    // cannot pass merely because the form was left untouched.
    const struct {
        const char* Action;
        int Columns;
    } layouts[] = { { "ActionToolbarMenuLayoutThreeColumns", 3 }, { "ActionToolbarMenuLayoutTwoColumns", 2 },
        { "ActionToolbarMenuLayoutSingle", 1 } };
    for (const auto& layout : layouts) {
        QAction* item = FindInMenu(popup, QLatin1String(layout.Action));
        ASSERT_NE(item, nullptr) << layout.Action;
        item->trigger();
        EXPECT_EQ(form->ColumnCount(), layout.Columns) << layout.Action;
        // The stored layout counts from zero while the form counts columns from one, so three
        // columns are stored as 2 and a single column as 0.
        EXPECT_EQ(OptionsContainer()->Layout(), layout.Columns - 1);
        // Emitting the signal stands for opening the popup without putting it on the screen. The
        // check mark is read after it, because that is the moment when a user would see it.
        emit popup->aboutToShow();
        EXPECT_TRUE(item->isChecked()) << layout.Action;
    }
}

TEST_F(MainFormWindowTest, TitleBarFileListOptionDecidesWhetherTheNameOpensTheList)
{
    auto form = Make({ File(QStringLiteral("a.txt"), "text\n") });
    // A single toggle must leave the option false, so it has to be true at the start. The click on
    // the file name then must not leave a popup open, which activePopupWidget would return.
    form->ProcessCommand(ecToggleTitleBarFileList);
    EXPECT_FALSE(OptionsContainer()->TitlebarFileListVisible());
    form->TitleBar()->FTitleBarItemFilename->click();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MainFormWindowTest, MenuPageCommandActivatesThePageOfTheVisibleSurface)
{
    auto form = Make();
    ASSERT_TRUE(form->Bars()->PageControlMenuBar()->isVisible());
    QTabWidget* pages = form->Bars()->PageControlMenuBar();
    // The word in brackets is matched against the page name after its TabSheet prefix: Edit
    // selects TabSheetEdit. The second call uses a small h and still expects TabSheetHelp, so the
    // match has to ignore case.
    form->RunCommands().ExecuteRunCommand(QStringLiteral("SelectActiveMenuPage(Edit)"));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TabSheetEdit"));
    form->RunCommands().ExecuteRunCommand(QStringLiteral("SelectActiveMenuPage(help)"));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("TabSheetHelp"));

    // With the roll-out menu switched on, the same command must act on its panels: the Search
    // panel ends up expanded and all the others collapsed.
    form->ProcessCommand(ecToggleRollOutMenu);
    form->RunCommands().ExecuteRunCommand(QStringLiteral("SelectActiveMenuPage(Search)"));
    for (TRollOutPanel* panel : form->Bars()->RollOutPanels())
        EXPECT_EQ(panel->Expanded(), panel->objectName() == u"RollOutPanelSearch") << panel->objectName().toStdString();
}

TEST_F(MainFormWindowTest, RollOutMenuKeepsItsSideWidthAndOneOpenGroup)
{
    {
        // The values are written before the form is made, so that it starts with the roll-out menu
        // shown, the menu bar hidden, alignment 0 and a width of 220.
        TIniFile ini(IniName);
        ini.WriteString(QStringLiteral("Options"), QStringLiteral("RollOutMenuVisible"), QStringLiteral("True"));
        ini.WriteString(QStringLiteral("Options"), QStringLiteral("MenuBarVisible"), QStringLiteral("False"));
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("RollOutMenuAlign"), 0);
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("RollOutPanelWidth"), 220);
    }
    {
        // This inner block destroys the form before the ini file is opened again, so the last
        // check reads what was saved and not a value still held by a living window.
        auto form = Make();
        QWidget* panel = form->Bars()->PanelRollOutMenu();
        QSplitter* splitter = form->SplitterRollOutMenu();
        ASSERT_TRUE(panel->isVisible());
        EXPECT_EQ(splitter->indexOf(panel), 0); // left of the documents
        // The ini keeps the width for 96 dpi. At 96 dpi the panel is 220 pixels wide, at 144 dpi
        // it is 220 * 144 / 96 = 330, with two pixels allowed for rounding.
        EXPECT_NEAR(panel->width(), 220 * form->logicalDpiX() / 96, 2);

        // Changing the option alone is not what is tested: ApplyOptions has to move the living
        // panel from place 0 to place 1 of the splitter, to the right of the documents.
        OptionsContainer()->SetRollOutMenuAlign(1);
        form->ApplyOptions();
        EXPECT_EQ(splitter->indexOf(panel), 1);

        // Opening one group closes the others.
        TRollOutPanel* edit = form->Bars()->RollOutPanel(QStringLiteral("RollOutPanelEdit"));
        ASSERT_NE(edit, nullptr);
        // The group has to start closed, otherwise the click would close it and the loop below
        // would look for an open group in vain.
        ASSERT_FALSE(edit->Expanded());
        // Limiting the search to direct children picks the panel's own button and leaves out tool
        // buttons nested deeper inside the group.
        edit->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)->click();
        for (TRollOutPanel* group : form->Bars()->RollOutPanels())
            EXPECT_EQ(group->Expanded(), group == edit) << group->objectName().toStdString();

        // QSplitter emits splitterMoved for a drag but not for setSizes, so the signal is sent by
        // hand. The panel is at index 1 by now and gets the 300.
        splitter->setSizes({ 600, 300 }); // the user drags the splitter
        emit splitter->splitterMoved(600, 1);
        form->close();
    }
    TIniFile ini(IniName);
    // The wide tolerance is needed because setSizes spreads the sizes over the real width of the
    // splitter. Values from 260 to 340 pass. Neither the 220 written at the start nor the fallback
    // 0 is in that range, so a width that was not saved fails.
    EXPECT_NEAR(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("RollOutPanelWidth"), 0), 300 * 96 / 96, 40);
}

TEST_F(MainFormWindowTest, OptionsConfirmedReachTheTabsAlreadyOpen)
{
    const QString markdown = File(QStringLiteral("a.md"), "# Title\n");
    const QString xml = File(QStringLiteral("b.xml"), "<a><b/></a>\n");
    {
        // The preview is switched off before the start so that the null checks below hold. They
        // prove that the panels found at the end came with the options window.
        TIniFile ini(IniName);
        ini.WriteString(QStringLiteral("Options"), QStringLiteral("MarkdownPreviewVisible"), QStringLiteral("False"));
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), 0);
    }
    auto form = Make({ markdown, xml });
    TEditor* editor = form->FEditor1.get();
    ASSERT_EQ(editor->DocumentCount(), 2);
    TsTabSheet* md = editor->Document(0);
    TsTabSheet* tree = editor->Document(1);
    ASSERT_EQ(md->FMarkdownPreviewPanel, nullptr);
    ASSERT_EQ(tree->FXMLTree, nullptr);

    // The timer is armed before the action is triggered, because the options window is modal and
    // trigger does not return until it closes. The callback runs inside the window's own event
    // loop, where it is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // What the pages would set; OK applies them.
        TOptionsContainer* o = OptionsContainer();
        o->SetMarkdownPreviewVisible(true);
        o->SetBookmarkListVisible(true);
        o->SetXMLTreeVisible(true);
        o->SetSearchVisible(true);
        // Clicking OK closes the window and lets the trigger below return, so the checks after it
        // see the options already applied.
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    A(*form, "ActionToolsOptions")->trigger();
    // The bookmark list and the search panel are expected in both tabs whatever the file type. The
    // Markdown preview and the XML tree are looked for below in the tab of the matching type.
    for (TsTabSheet* page : { md, tree }) {
        EXPECT_NE(page->FBookmarkListPanel, nullptr);
        ASSERT_NE(page->FPanelSearch, nullptr);
        // One of the two tabs is in the background, where isVisible is false for everything on the
        // page. isHidden tells whether the panel itself was hidden, so it works for both.
        EXPECT_FALSE(page->FPanelSearch->isHidden());
    }
    EXPECT_NE(md->FMarkdownPreviewPanel, nullptr);
    EXPECT_NE(tree->FXMLTree, nullptr);
}

TEST_F(MainFormWindowTest, HighlighterChosenForAnOpenTabBringsItsPreview)
{
    // The third row picks the XML highlighter but expects the SVG preview, because its text is an
    // svg element.
    const struct {
        const char* Highlighter;
        QByteArray Text;
        std::function<bool(const TsTabSheet*)> HasPreview;
    } cases[] = {
        { "Markdown", "# Title\n", [](const TsTabSheet* APage) { return APage->FMarkdownPreviewPanel != nullptr; } },
        { "Rich Text Format", "{\\rtf1 Hello}\n",
            [](const TsTabSheet* APage) { return APage->FRTFPreviewPanel != nullptr; } },
        { "XML", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>\n",
            [](const TsTabSheet* APage) { return APage->FSVGPreviewPanel != nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Highlighter);
        // The same .txt name serves all rows, so the extension cannot bring a preview. The ASSERT
        // confirms that none is there before the highlighter is chosen.
        auto form = Make({ File(QStringLiteral("plain.txt"), c.Text) });
        TsTabSheet* page = form->FEditor1->GetActivePage();
        ASSERT_FALSE(c.HasPreview(page));
        form->SelectedHighlighterClick(QLatin1String(c.Highlighter));
        EXPECT_TRUE(c.HasPreview(page));
        form->close();
    }
}

TEST_F(MainFormWindowTest, BookmarkListActsOnTheSplitViewUsedLast)
{
    auto form = Make();
    // A widget gets the keyboard focus only while its window is active, and the focus changes
    // below are what this test depends on.
    QApplication::setActiveWindow(form.get());
    TEditor* editor = form->FEditor1.get();
    TsTabSheet* page = editor->GetActivePage();
    page->FEditor->SetText(QStringLiteral("one\ntwo\nthree\nfour\n"));
    form->ProcessCommand(ecToggleBookmarkList);
    ASSERT_NE(page->FBookmarkListBox, nullptr);
    // Lines count from zero here, so 3 is the fourth line, "four". The bookmark is set in the
    // first view before the split exists, and the list is still expected to have one row later on.
    page->FEditor->SetBookmark(0, { 1, 3 }, 0); // line 4
    form->ProcessCommand(ecToggleSplit, qint64(2));
    ASSERT_NE(page->FSplitEditor, nullptr);

    // Events are run after each change of focus so that the page sees them in order: first the
    // split view, then the list. FFocusedEditor must keep the split view, as the list is no
    // editor.
    page->FSplitEditor->setFocus();
    QApplication::processEvents();
    page->FBookmarkListBox->setFocus(); // the list takes the focus from the split view
    QApplication::processEvents();
    EXPECT_EQ(page->FFocusedEditor, page->FSplitEditor);
    ASSERT_EQ(page->FBookmarkListBox->model()->rowCount(), 1);
    page->FBookmarkListBox->setCurrentIndex(page->FBookmarkListBox->model()->index(0, 0));
    // The click handler is called directly and works on the row made current just above. The split
    // view's caret must move to line index 3 while the first view's stays at 0, which shows that
    // the jump reached one view.
    editor->BookmarkListBoxClick();
    EXPECT_EQ(page->FSplitEditor->TextPosition().Line, 3);
    EXPECT_EQ(page->FEditor->TextPosition().Line, 0);
}

TEST_F(MainFormWindowTest, WindowMenusAndStatusBarPartsAreReachable)
{
    auto form = Make({ File(QStringLiteral("a.xml"), "<a/>\n") });
    ASSERT_NE(form->TrayIcon()->contextMenu(), nullptr);
    // This looks at the top level of the tray menu only, unlike FindInMenu, so Exit may not be
    // moved into a submenu.
    EXPECT_TRUE(form->TrayIcon()->contextMenu()->actions().contains(A(*form, "ActionFileExit")));

    // Options button and skin selector follow their options.
    OptionsContainer()->SetTitlebarOptionsVisible(true);
    OptionsContainer()->SetSkinSelectorVisible(true);
    // The title bar is brought into line with the two options set above by this call. The later
    // checks need the button and the selector to be visible already.
    form->SetTitleBarMenuCaptions();
    EXPECT_TRUE(form->TitleBar()->FTitleBarItemOptions->isVisible());
    EXPECT_TRUE(form->TitleBar()->SkinSelector->isVisible());
    EXPECT_GT(form->TitleBar()->SkinSelector->count(), 0);

    // Macro panel and dividers follow theirs.
    OptionsContainer()->SetStatusBarShowMacro(true);
    OptionsContainer()->SetStatusBarShowDividers(true);
    // The status bar options take effect here, so the panel and the dividers are read after it.
    form->ApplyStatusBarOptions(true);
    TStatusBarPanels* panels = form->StatusBarPanels();
    EXPECT_TRUE(panels->PanelStatusBarMacro->isVisible());
    EXPECT_EQ(panels->Dividers.size(), 10);
    EXPECT_TRUE(panels->Dividers.first()->isVisible());
    // Sharing the action of the main menus as the button's default action keeps caption, icon and
    // state the same in both places.
    EXPECT_EQ(panels->SpeedButtonMacroRecordPause->defaultAction(), A(*form, "ActionToolsMacroRecord"));

    // The editor popup carries the case, translation and view entries.
    QMenu* popup = form->PopupMenuEditor();
    for (const char* name :
        { "ActionEditToggleCaseUpper", "ActionEditTranslateFromTo", "ActionViewWordWrap", "ActionViewXMLTree" })
        EXPECT_NE(FindInMenu(popup, QLatin1String(name)), nullptr) << name;
}

TEST_F(MainFormWindowTest, ChatShowsInAPageOfTheFirstColumnWhenAsked)
{
    auto form = Make();
    QTabWidget* pages = form->FEditor1->PageControl();
    // The counts are compared with this starting value, so the test does not depend on how many
    // documents the form opens by itself.
    const int before = pages->count();
    OptionsContainer()->SetAIChatShowInTab(true);
    form->ShowAIChat();
    QWidget* page = form->TabSheetAIChat();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pages->count(), before + 1);
    // The last index is count - 1 and belongs to the new-document tab, so the chat sits one before
    // it: with three tabs the chat is at index 1.
    EXPECT_EQ(pages->indexOf(page), pages->count() - 2); // before the new-document tab
    EXPECT_EQ(pages->currentWidget(), page);
    form->ShowAIChat(); // a second call shows the same page
    EXPECT_EQ(pages->count(), before + 1);

    // Without the option the chat leaves the page for its own window.
    OptionsContainer()->SetAIChatShowInTab(false);
    // Applying the options has to move a chat that is already open. The page pointer must be null
    // afterwards, so later code can tell that the page is gone.
    form->ApplyOptions();
    EXPECT_EQ(form->TabSheetAIChat(), nullptr);
    EXPECT_EQ(pages->count(), before);
    bool chatWindow = false;
    // The window is searched by object name among all top-level widgets, and it must be visible: a
    // hidden chat form left over would not count.
    for (QWidget* top : QApplication::topLevelWidgets())
        chatWindow = chatWindow || (top->objectName() == u"AIChatForm" && top->isVisible());
    EXPECT_TRUE(chatWindow);

    // The tab's close button closes the chat with its page.
    OptionsContainer()->SetAIChatShowInTab(true);
    form->ShowAIChat();
    // The signal is what the tab's close button sends, so emitting it with the chat's index runs
    // the same path without a mouse click. The option is still on, yet the page must go away.
    emit pages->tabCloseRequested(pages->indexOf(form->TabSheetAIChat()));
    EXPECT_EQ(form->TabSheetAIChat(), nullptr);
    EXPECT_EQ(pages->count(), before);
}
