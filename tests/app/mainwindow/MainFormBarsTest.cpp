// The main window's button bars as a user meets them: buttons that come and go with the
// document kind, the bars' popup menu, the external tools in the bars and the bars' looks.
#include "app/mainwindow/ExternalTools.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/TitleBar.h"

#include "app/dialogs/ExecuteDialog.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/ShortcutText.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the real main window against settings in a temporary folder. HOME points to that folder for
// the length of a test, so whatever is looked up through it stays away from the user's own files.
class MainFormBarsTest : public TMainFormSettingsTest {
protected:
    void SetUp() override
    {
        TMainFormSettingsTest::SetUp();
        // Kept so that TearDown can put it back; the environment belongs to the whole process and
        // would carry over into later tests.
        SavedHome = qgetenv("HOME");
        qputenv("HOME", Dir.path().toUtf8());
    }

    void TearDown() override
    {
        // The options container outlives the window, so tools loaded by one test would otherwise
        // appear in the next.
        OptionsContainer()->ExecuteFileStrings.clear();
        qputenv("HOME", SavedHome);
        TMainFormSettingsTest::TearDown();
    }

    // Shows the window and lets pending events run, so that layout and visibility are settled when
    // a test asks for them. From show() on, an error the form reports through ReportError fails
    // the test.
    std::unique_ptr<TMainForm> Make(const QStringList& AArguments = {})
    {
        auto form = std::make_unique<TMainForm>(AArguments);
        form->ReportError = [](const QString& AMessage) { ADD_FAILURE() << AMessage.toStdString(); };
        form->show();
        QApplication::processEvents();
        return form;
    }

    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }

    QByteArray SavedHome;
};

// Runs the event loop until the condition holds, for results that arrive from outside such as a
// started program. The condition is tested before the deadline, so one that is already true
// succeeds even with a time of 0.
template <typename Predicate> bool WaitUntil(Predicate APredicate, int AMilliseconds = 5000)
{
    QDeadlineTimer deadline(AMilliseconds);
    while (!APredicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The shown buttons of a bar in item order, each with its place.
struct ShownButton {
    QString Name;
    QRect Place;
};

QList<ShownButton> ShownButtons(TClickrow* ABar)
{
    QList<ShownButton> shown;
    for (int i = 0; i < ABar->Items().Count(); ++i) {
        TClickrowCollectionItem* item = ABar->GetItem(i);
        // Items without a button are passed over. isVisibleTo asks whether the button would show
        // if the bar did, so the result is right even when the bar's page is not the current tab.
        if (item->Button() && item->Button()->isVisibleTo(ABar))
            shown.append({ item->Name(), item->Button()->geometry() });
    }
    return shown;
}

} // namespace

TEST_F(MainFormBarsTest, DocumentKindButtonsTakeTheirOwnPlaceInTheEditRow)
{
    // Each kind shows its own formatting buttons, hidden when the bar was built.
    const struct {
        const char* FileName;
        QByteArray Text;
        // Buttons that must be shown for this kind. Others may be shown as well; an empty list
        // leaves only the placement check.
        std::vector<const char*> Shown;
    } cases[] = {
        { "a.json", "{\"a\": 1}\n", { "EditFormatJSON" } },
        { "b.html", "<html><body><p>x</p></body></html>\n", {} },
        { "c.xml", "<?xml version=\"1.0\"?>\n<a><b/></a>\n", { "EditFormatXML" } },
        { "d.txt", "plain\n", {} },
    };
    // One window serves all cases, so buttons shown for one document have to make room properly
    // when the next kind is opened.
    auto form = Make();
    TClickrow* edit = form->Bars()->MenuBarPage(QStringLiteral("TabSheetEdit"));
    ASSERT_NE(edit, nullptr);
    for (const auto& c : cases) {
        form->FEditor1->Open(File(QLatin1String(c.FileName), c.Text));
        // Visibility follows the action states, and the bar places its buttons in the events after
        // that. Reading the geometry earlier could give the places of the previous document.
        form->UpdateActionStates();
        QApplication::processEvents();
        // The places are compared pairwise in item order: a button at x 10 with width 30 needs the
        // next one to start at 40 or later. A button appearing late at the wrong spot would
        // overlap its neighbour.
        const QList<ShownButton> shown = ShownButtons(edit);
        QStringList names;
        for (const ShownButton& button : shown)
            names.append(button.Name);
        for (const char* name : c.Shown)
            EXPECT_TRUE(names.contains(QLatin1String(name))) << c.FileName << ": " << name;
        // Every shown button, the ones of the kind too, stands right of the one before it.
        for (int i = 1; i < shown.size(); ++i)
            EXPECT_GE(shown[i].Place.left(), shown[i - 1].Place.x() + shown[i - 1].Place.width())
                << c.FileName << ": " << shown[i].Name.toStdString() << " over " << shown[i - 1].Name.toStdString();
    }
}

TEST_F(MainFormBarsTest, BarPopupTellsTheBarsAsTheyAreAndOpensFromEveryBar)
{
    auto form = Make(); // a first start: no settings yet
    QMenu* popup = form->PopupMenuToolbar();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(form->Bars()->PageControlMenuBar()->isVisible());
    // The popup is opened before the check mark is read, as its marks have to match the bars at
    // that moment. popup() returns at once, where exec() would block the test.
    popup->popup(QPoint(0, 0));
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionViewMenuBar"))->isChecked());
    popup->close();

    // Ticking the skin selector shows it at once, and unticking hides it.
    QAction* skinSelector = form->Actions()->Action(QStringLiteral("ActionViewSkinSelector"));
    // The test compares with the state found here, so it holds whether the selector starts shown
    // or hidden.
    const bool shown = form->TitleBar()->SkinSelector->isVisible();
    skinSelector->trigger();
    EXPECT_NE(form->TitleBar()->SkinSelector->isVisible(), shown);
    skinSelector->trigger();
    EXPECT_EQ(form->TitleBar()->SkinSelector->isVisible(), shown);

    // Sends a context menu event to the widget and tells whether the bars' popup came up. Qt
    // passes an event the widget ignores on to its parents, so a button need not handle it itself.
    // The popup is closed each time, or the next call would see it still open.
    const auto rightClick = [popup](QWidget* AWidget, const QPoint& APos) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, APos, AWidget->mapToGlobal(APos));
        QApplication::sendEvent(AWidget, &event);
        const bool opened = popup->isVisible();
        popup->close();
        return opened;
    };
    TClickrow* file = form->Bars()->MenuBarPage(QStringLiteral("TabSheetFile"));
    ASSERT_NE(file, nullptr);
    TClickrowControl* button = file->GetControlByName(QStringLiteral("FileNew"));
    EXPECT_TRUE(rightClick(button, QPoint(4, 4))) << "a menu-bar button";
    QWidget* page = file->parentWidget();
    // Two pixels in from the bottom right corner, where no button is expected to lie.
    EXPECT_TRUE(rightClick(page, QPoint(page->width() - 2, page->height() - 2))) << "the empty menu-bar strip";
    EXPECT_TRUE(rightClick(form->Bars()->PageControlMenuBar()->tabBar(), QPoint(4, 4))) << "a page tab";

    // The tool bar is hidden on a first start, so the command is a toggle that shows it. The
    // assertion below would catch a changed default.
    form->ProcessCommand(ecToggleToolbar);
    QToolBar* toolbar = form->Bars()->PanelToolbar();
    ASSERT_TRUE(toolbar->isVisible());
    QWidget* tool = toolbar->widgetForAction(form->Actions()->Action(QStringLiteral("ActionFileNew")));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(rightClick(tool, QPoint(4, 4))) << "a tool-bar button";
    EXPECT_TRUE(rightClick(toolbar, QPoint(toolbar->width() - 2, 4))) << "the tool bar's far end";

    // Elsewhere the window's own menus stay.
    EXPECT_FALSE(rightClick(form->statusBar(), QPoint(4, 4)));
}

TEST_F(MainFormBarsTest, ExternalToolsAreReadyFromTheStartInEveryExecuteMenu)
{
    // Makes an entry that runs touch in the test folder. The file it creates proves that the
    // program really ran with its parameters and working directory.
    const auto tool = [this](const char* ACaption, const char* AMade, const char* AKey) {
        TExecuteFileEntry entry;
        entry.Text = QLatin1String(ACaption);
        entry.Item.Filename = QStringLiteral("touch");
        entry.Item.Parameters = QLatin1String(AMade);
        entry.Item.WorkingDirectory = Dir.path();
        entry.Item.Shortcut = QLatin1String(AKey);
        return entry;
    };
    QString iniName;
    GetDataFilename(dfIni, QString(), iniName);
    {
        // The tool has to be in the settings before the window is made, because they are read at
        // the start. The block ends the life of this TIniFile before that.
        TIniFile ini(iniName);
        ini.WriteString(QStringLiteral("ExecuteFileItems"), QStringLiteral("0"),
            ExecuteFileItemText(tool("Touch one", "one", "Shift+Ctrl+F9")));
    }
    auto form = Make();
    ASSERT_FALSE(form->menuBar()->isVisible()); // the main menu is hidden by default

    // The tool's key runs it before any menu was opened.
    const QKeySequence key = TextToKeySequence(QStringLiteral("Shift+Ctrl+F9"));
    QAction* action = nullptr;
    // Looks through the actions attached to the window itself. That is what lets the key work
    // while the main menu is hidden and none of its menus has been opened.
    for (QAction* candidate : form->actions())
        if (candidate->shortcut() == key)
            action = candidate;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    QShortcutEvent press(key, 0);
    QApplication::sendEvent(action, &press);
    // The tool runs as a separate process, so its file appears some time after the key press.
    EXPECT_TRUE(WaitUntil([this] { return QFile::exists(Dir.filePath(QStringLiteral("one"))); }));

    // The bars' Execute drop-down lists the tools and "Configure...", as the main menu does.
    const auto entries = [](QMenu* AMenu) {
        QStringList texts;
        for (QAction* entry : AMenu->actions())
            texts.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
        return texts;
    };
    QMenu* dropDown = form->Bars()->PopupMenus.value(QStringLiteral("ToolsExecute"));
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(entries(dropDown), QStringList({ "Touch one", "-", "Configure..." }));
    // Both menus are filled from the same tools, so they are compared with each other as well as
    // with the expected list.
    EXPECT_EQ(entries(form->MainMenu(QStringLiteral("ActionToolsExecute"))), entries(dropDown));
    TClickrow* tools = form->Bars()->MenuBarPage(QStringLiteral("TabSheetTools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetControlByName(QStringLiteral("ToolsExecute"))->menu(), dropDown);

    // OK in the tools dialog brings its list into both menus and the keys.
    QTimer::singleShot(0, form.get(), [&] {
        // Runs inside the dialog's own event loop. It is queued beforehand because the trigger
        // below does not return until the dialog is closed. If no dialog is found, the assertion
        // leaves only this lambda.
        auto* dialog = qobject_cast<TExecuteDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Replaces the whole list, so "Touch one" must disappear from the menus along with its
        // key.
        dialog->LoadWorkingList({ tool("Touch two", "two", "Shift+Ctrl+F10") });
        dialog->accept();
    });
    form->Actions()->Action(QStringLiteral("ActionToolsExecuteConfigure"))->trigger();
    EXPECT_EQ(entries(dropDown), QStringList({ "Touch two", "-", "Configure..." }));
    EXPECT_EQ(entries(form->MainMenu(QStringLiteral("ActionToolsExecute"))), entries(dropDown));
    // Exactly one action may remain: a leftover from the first tool would keep its old key alive.
    // The check also guards the call to first().
    ASSERT_EQ(form->ExecuteActions().size(), 1);
    EXPECT_EQ(form->ExecuteActions().first()->shortcut(), TextToKeySequence(QStringLiteral("Shift+Ctrl+F10")));
    // Triggers the rebuilt menu entry, where the first tool was run by its key, so both ways of
    // starting a tool are covered.
    dropDown->actions().first()->trigger();
    EXPECT_TRUE(WaitUntil([this] { return QFile::exists(Dir.filePath(QStringLiteral("two"))); }));

    // The list is kept for the next start.
    form->close();
    // The window is closed and destroyed before the file is read again, so what is found is what
    // the next start would find.
    form.reset();
    TIniFile ini(iniName);
    // The default is empty, so a missing entry fails the comparison.
    EXPECT_EQ(ini.ReadString(QStringLiteral("ExecuteFileItems"), QStringLiteral("0"), QString()),
        ExecuteFileItemText(tool("Touch two", "two", "Shift+Ctrl+F10")));
}

TEST_F(MainFormBarsTest, MenuBarImageSizeFollowsItsOption)
{
    auto form = Make();
    // Measures every page of the menu bar in a fixed order, so that two calls can be compared
    // index by index.
    const auto look = [&form] {
        QList<QPair<int, int>> sizes; // image side and bar height per page
        for (const char* page :
            { "TabSheetFile", "TabSheetEdit", "TabSheetSearch", "TabSheetView", "TabSheetTools", "TabSheetHelp" }) {
            TClickrow* bar = form->Bars()->MenuBarPage(QLatin1String(page));
            // The lambda returns a value, which rules out a fatal assertion here. A missing page
            // is reported and skipped, and the size check of 6 then stops the test before any
            // index is used.
            EXPECT_NE(bar, nullptr) << page;
            if (!bar)
                continue;
            TClickrowControl* button = bar->GetItem(0)->Button();
            // A page whose first item has no button records an image size of 0, which matches
            // neither expected size and so fails.
            sizes.append({ button ? button->iconSize().width() : 0, bar->height() });
        }
        return sizes;
    };
    const QList<QPair<int, int>> large = look();
    ASSERT_EQ(large.size(), 6);
    for (const auto& [image, height] : large)
        EXPECT_EQ(image, 32);

    // Changing the option alone is not enough; ApplyOptions carries it over to bars that already
    // exist, without a new window.
    OptionsContainer()->SetMenuBarIconSizeSmall(true);
    form->ApplyOptions();
    const QList<QPair<int, int>> small = look();
    ASSERT_EQ(small.size(), 6);
    for (int i = 0; i < small.size(); ++i) {
        EXPECT_EQ(small[i].first, 16);
        EXPECT_LT(small[i].second, large[i].second); // the bar stands lower
    }
    // The options are shared by the whole process, so the default is put back for the tests that
    // follow.
    OptionsContainer()->SetMenuBarIconSizeSmall(false);
}
