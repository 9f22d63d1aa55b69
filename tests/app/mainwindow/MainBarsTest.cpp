/*
 * Builds the toolbar, the menu-bar pages and the roll-out panels, and checks which buttons each
 * one ends up with. Every test starts without a settings file in a temporary folder; a test that
 * needs one writes it before calling a Create method, which reads the items then. The boolean
 * argument forces a build; without it a build happens only when the settings carry a change or
 * reset flag, and the return value tells whether it did. ToolbarNames and BarNames turn the result
 * into name lists that can be compared with the expected items.
 */
#include "app/mainwindow/MainBars.h"

#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/CommandDispatcher.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/RollOutPanel.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class MainBarsTest : public testing::Test {
protected:
    void SetUp() override
    {
        OptionsContainer()->NoIni();
        Actions = new TMainActions(&Window, Dispatcher);
        Bars = new TMainBars(&Window, *Actions);
        Ini = Dir.filePath(QStringLiteral("main.ini"));
        // Must be set before the first Create call. The file itself does not exist until a test
        // calls WriteIni.
        Bars->IniFileName = Ini;
    }
    void WriteIni(const QByteArray& AText) { WriteTestFile(Dir, QStringLiteral("main.ini"), AText); }
    QByteArray IniBytes() const { return ReadTestFile(Ini); }
    // Writes separators as "-", the form the item lists use, so the result compares directly with
    // BuiltInToolbarItems.
    QStringList ToolbarNames() const
    {
        QStringList names;
        for (QAction* action : Bars->PanelToolbar()->actions())
            names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names;
    }
    QStringList BarNames(TClickrow* ABar) const
    {
        QStringList names;
        for (int i = 0; i < ABar->Items().Count(); ++i) {
            TClickrowCollectionItem* item = ABar->GetItem(i);
            // An item that is neither a divider nor tied to an action shows as "?", so it fails a
            // comparison instead of being dropped unseen.
            names.append(item->Style() == TClickrowItemStyle::stDivider ? QStringLiteral("-")
                    : item->Action()                                    ? item->Action()->objectName()
                                                                        : QStringLiteral("?"));
        }
        return names;
    }

    QTemporaryDir Dir;
    QString Ini;
    QWidget Window;
    TCommandDispatcher Dispatcher;
    TMainActions* Actions = nullptr;
    TMainBars* Bars = nullptr;
};

} // namespace

TEST_F(MainBarsTest, ToolbarFromBuiltInListOrSettingsWithTheOldCompareName)
{
    EXPECT_TRUE(Bars->CreateToolbar(true));
    EXPECT_EQ(ToolbarNames(), BuiltInToolbarItems());
    EXPECT_FALSE(QFile::exists(Ini)); // the built-in list is not written

    WriteIni("[ToolbarItems]\r\n0=ActionFileSave\r\n1=-\r\n2=ActionToolsCompareFiles\r\n3=ActionNoSuchThing\r\n");
    EXPECT_TRUE(Bars->CreateToolbar(true));
    const QList<QAction*> items = Bars->PanelToolbar()->actions();
    // Four and not more: a rebuild replaces the earlier buttons, and the unknown fourth name still
    // takes its place.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("ActionFileSave"));
    EXPECT_TRUE(items[1]->isSeparator());
    // The settings name ActionToolsCompareFiles, which is mapped to the present name so that older
    // lists keep their button.
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("ActionToolsSelectForTextCompare"));
    EXPECT_FALSE(Bars->PanelToolbar()
                     ->widgetForAction(items[3])
                     ->isEnabled()); // an unknown name gives an empty button, not an error
}

TEST_F(MainBarsTest, FlagsTriggerOneRebuildAndAreErased)
{
    // Both flags are set at once, and one unforced build must answer both. The unrelated section
    // shows that only the flag sections are erased.
    WriteIni("[MenuBarItemsChanged]\r\nChanged=True\r\n[MenuBarItemsReset]\r\nReset=True\r\n"
             "[Other]\r\nKeep=1\r\n");
    EXPECT_TRUE(Bars->CreateMenuBar(false));
    const QByteArray text = IniBytes();
    EXPECT_FALSE(text.contains("MenuBarItemsChanged")) << text.toStdString();
    EXPECT_FALSE(text.contains("MenuBarItemsReset"));
    EXPECT_TRUE(text.contains("Keep=1"));
    // With the flags gone nothing asks for a rebuild. If they stayed in the file, each unforced
    // call would build again.
    EXPECT_FALSE(Bars->CreateMenuBar(false));
}

TEST_F(MainBarsTest, WithoutSettingsFileForcedBuildsUseTheBuiltInItems)
{
    // Without a settings file the surfaces must still offer the commands a first run shows.
    Bars->IniFileName.clear();
    // Without a file there is no flag to find, so the unforced call does nothing and leaves the
    // toolbar empty.
    EXPECT_FALSE(Bars->CreateToolbar(false));
    EXPECT_TRUE(Bars->PanelToolbar()->actions().isEmpty());
    EXPECT_TRUE(Bars->CreateToolbar(true));
    EXPECT_EQ(ToolbarNames(), BuiltInToolbarItems());
    ASSERT_TRUE(Bars->CreateMenuBar(true));
    EXPECT_TRUE(
        BarNames(Bars->MenuBarPage(QStringLiteral("TabSheetTools"))).contains(QStringLiteral("ActionToolsOptions")));
    ASSERT_TRUE(Bars->CreateRollOutMenu(true));
    EXPECT_FALSE(BarNames(Bars->RollOutPanel(QStringLiteral("RollOutPanelFile"))->Bar()).isEmpty());
    // Ini still holds the path although the bars' own file name was cleared, so this shows that
    // nothing was written there.
    EXPECT_FALSE(QFile::exists(Ini));
}

TEST_F(MainBarsTest, MenuBarPagesDividersAndDropDowns)
{
    // The window is the menu's parent and deletes it.
    auto* copyMenu = new QMenu(&Window);
    // The key is the action's name without its "Action" prefix. The menu has to be registered
    // before the build, which links it to the button.
    Bars->PopupMenus.insert(QStringLiteral("EditCopy"), copyMenu);
    // The items of two pages are mixed on purpose: each page keeps its own in file order, so View
    // gets 0, 1 and 5. Item 4 names a page that does not exist and is left out without failing the
    // build.
    WriteIni("[MenuBarItems]\r\n0=TabSheetView:ActionViewWordWrap\r\n1=TabSheetView:-\r\n"
             "2=TabSheetEdit:ActionEditCopy\r\n3=TabSheetEdit:ActionFileNew\r\n4=NoSuchPage:ActionFileOpen\r\n"
             "5=TabSheetView:ActionViewRuler\r\n");
    ASSERT_TRUE(Bars->CreateMenuBar(true));
    EXPECT_EQ(BarNames(Bars->MenuBarPage(QStringLiteral("TabSheetView"))),
        QStringList({ "ActionViewWordWrap", "-", "ActionViewRuler" }));
    TClickrow* edit = Bars->MenuBarPage(QStringLiteral("TabSheetEdit"));
    EXPECT_EQ(BarNames(edit), QStringList({ "ActionEditCopy", "ActionFileNew" }));
    EXPECT_EQ(edit->GetItem(0)->DropdownMenu(), copyMenu);
    EXPECT_TRUE(edit->GetItem(0)->Dropdown().Visible());
    // No menu is registered under "FileNew", so the button gets neither a menu nor a drop-down
    // arrow.
    EXPECT_EQ(edit->GetItem(1)->DropdownMenu(), nullptr);
    EXPECT_FALSE(edit->GetItem(1)->Dropdown().Visible());
    // The settings list nothing for this page. It still exists, but empty, and is not filled from
    // the built-in list.
    EXPECT_EQ(BarNames(Bars->MenuBarPage(QStringLiteral("TabSheetFile"))), QStringList());
}

TEST_F(MainBarsTest, RollOutLeavesOutActionsHiddenAtBuildTime)
{
    // Has to come before the build, since the roll-out menu looks at visibility while it is being
    // filled.
    Actions->Action(QStringLiteral("ActionEditRedo"))->setVisible(false);
    ASSERT_TRUE(Bars->CreateRollOutMenu(true));
    const QStringList edit = BarNames(Bars->RollOutPanel(QStringLiteral("RollOutPanelEdit"))->Bar());
    EXPECT_TRUE(edit.contains(QStringLiteral("ActionEditUndo")));
    EXPECT_FALSE(edit.contains(QStringLiteral("ActionEditRedo")));
    EXPECT_EQ(edit.last(), QStringLiteral("ActionEditSort"));
    // After a build the File panel stands open and the Help panel closed.
    EXPECT_TRUE(Bars->RollOutPanel(QStringLiteral("RollOutPanelFile"))->Expanded());
    EXPECT_FALSE(Bars->RollOutPanel(QStringLiteral("RollOutPanelHelp"))->Expanded());
}
