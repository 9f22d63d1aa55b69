/*
 * Checks the pages on which the user arranges the menu bar, tool bar and roll-out menu: how a
 * stored list becomes a tree, what edits do to it and when it is written back. A list consists of
 * strings such as "TabSheetFile:ActionFileNew", with the group left out for top-level items and
 * "-" for a divider, and Items() rebuilds these strings from the tree. The pages of a test share
 * one list of actions with Used marks, so an edit on one page affects what the others can offer.
 * Edits reach the ini file only through PostData, so a test writes its list before Open and reads
 * the file after PostData.
 */
#include "app/dialogs/options/OptionsBarItemsFrame.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/types/DefaultBarItems.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QAction>
#include <QDialog>
#include <QTreeWidget>

namespace {

// The actions known to the pages here. A name outside this list, such as ActionGoneInThisVersion
// below, is an unknown one to them.
const char* const CActionNames[] = { "ActionFileNew", "ActionFileOpen", "ActionFileSave", "ActionEditUndo",
    "ActionEditRedo", "ActionEditCut", "ActionViewWordWrap", "ActionHelpShortcuts", "ActionToolsOptions" };

class OptionsBarItems : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        QList<QAction*> sources;
        for (const char* name : CActionNames) {
            // mid(6) drops the word "Action", so "ActionFileNew" gets the caption "FileNew".
            auto* action = new QAction(QString::fromLatin1(name).mid(6), &FOwner);
            action->setObjectName(QLatin1String(name));
            sources.append(action);
        }
        FOwned = CreateActionUsedList(sources);
        for (const std::unique_ptr<TActionUsed>& used : FOwned)
            FActions.append(used.get());
    }
    static QString MainIni()
    {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        return filename;
    }
    static void WriteList(const char* ASection, const QStringList& AValues)
    {
        TIniFile ini(MainIni());
        // Erased first because the keys are the positions 0, 1, 2 and so on: after a list of
        // three, a list of two would leave the old key 2 behind.
        ini.EraseSection(QLatin1String(ASection));
        for (int i = 0; i < AValues.size(); ++i)
            ini.WriteString(QLatin1String(ASection), QString::number(i), AValues[i]);
        ini.UpdateFile();
    }
    static QStringList ReadList(const char* ASection)
    {
        TIniFile ini(MainIni());
        QStringList lines;
        ini.ReadSectionValues(QLatin1String(ASection), lines);
        QStringList values;
        // Lines arrive as key=value. Cutting after the first "=" turns
        // "0=TabSheetFile:ActionFileNew" into "TabSheetFile:ActionFileNew".
        for (const QString& line : std::as_const(lines))
            values.append(line.mid(line.indexOf(u'=') + 1));
        return values;
    }
    // A missing key reads as false, so a false result does not tell a flag that was never written
    // from one stored as false.
    static bool Flag(const char* ASection, const char* AKey)
    {
        TIniFile ini(MainIni());
        return ini.ReadBoolean(QLatin1String(ASection), QLatin1String(AKey), false);
    }
    template <class TPage> std::unique_ptr<TPage> Open()
    {
        auto page = std::make_unique<TPage>(&FOwner);
        // The actions are handed over before the page is shown, so that the names in its list can
        // be matched with them and marked as used.
        page->SetActionList(FActions, nullptr);
        page->ShowFrame(false);
        return page;
    }
    // An unknown name gives false just as an unused action does, so a misspelt name would make
    // EXPECT_FALSE pass.
    bool Used(const char* AName) const
    {
        for (const TActionUsed* used : FActions)
            if (used->Action()->objectName() == QLatin1String(AName))
                return used->Used;
        return false;
    }
    // Returns the copy held by the TActionUsed entry, not the source action of the same name. The
    // PickActions replacements return these copies; an unknown name gives nullptr.
    QAction* Action(const char* AName) const
    {
        for (const TActionUsed* used : FActions)
            if (used->Action()->objectName() == QLatin1String(AName))
                return used->Action();
        return nullptr;
    }
    static void Select(TOptionsBarItemsFrame& APage, QTreeWidgetItem* AItem) { APage.Tree()->setCurrentItem(AItem); }

    // Declared first and therefore destroyed last: it is the parent of the source actions and of
    // the pages.
    QDialog FOwner;
    // Owns the entries. FActions points to the same ones in the form SetActionList takes, so the
    // Used marks seen by Used() are those the pages set.
    std::vector<std::unique_ptr<TActionUsed>> FOwned;
    QList<TActionUsed*> FActions;
};

} // namespace

TEST_F(OptionsBarItems, StoredListsLoadInFileOrderAndStoreBackUnchanged)
{
    struct TCase {
        const char* Name;
        QStringList Values;
        int TopLevel; // group nodes and top-level items
    };
    // In the second row the Edit item stands between two File runs, which gives three nodes: File,
    // Edit, File. Merging the runs would change the order on storing.
    const TCase cases[] = {
        { "group order is the file's", { "TabSheetEdit:ActionEditUndo", "TabSheetFile:ActionFileNew" }, 2 },
        { "two runs of one group stay two",
            { "TabSheetFile:ActionFileNew", "TabSheetEdit:ActionEditUndo", "TabSheetFile:ActionFileSave" }, 3 },
        { "unknown names and dividers are kept",
            { "TabSheetView:ActionViewWordWrap", "TabSheetView:ActionGoneInThisVersion", "TabSheetView:-" }, 1 },
        { "a value without a group stands at the top", { "ActionFileOpen", "TabSheetHelp:ActionHelpShortcuts" }, 2 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteList("MenuBarItems", c.Values);
        auto page = Open<TOptionsMenuBarFrame>();
        EXPECT_EQ(page->Tree()->topLevelItemCount(), c.TopLevel);
        EXPECT_EQ(page->Items(), c.Values);
        // A move down and back up marks the list changed without changing it.
        Select(*page,
            page->Tree()->topLevelItem(0)->childCount() ? page->Tree()->topLevelItem(0)->child(0)
                                                        : page->Tree()->topLevelItem(0));
        page->MoveSelectedDown();
        page->MoveSelectedUp();
        page->PostData();
        EXPECT_EQ(ReadList("MenuBarItems"), c.Values);
    }
    // The unknown name is shown, not drawn as a divider.
    WriteList("MenuBarItems", { "TabSheetView:ActionGoneInThisVersion" });
    auto page = Open<TOptionsMenuBarFrame>();
    EXPECT_EQ(page->Tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("ActionGoneInThisVersion"));
}

TEST_F(OptionsBarItems, EmptySectionShowsDefaultsAndNothingIsWrittenWithoutAChange)
{
    // No list has been written, so both pages fall back to the defaults. Storing an untouched page
    // must leave the section empty, because an empty section is what stands for the defaults.
    auto menu = Open<TOptionsMenuBarFrame>();
    auto toolbar = Open<TOptionsToolbarFrame>();
    EXPECT_EQ(menu->Items(), DefaultMenuBarItems());
    EXPECT_EQ(toolbar->Items(), DefaultToolbarItems());
    // Default items mark their actions as used in the same way as stored ones.
    EXPECT_TRUE(Used("ActionFileNew"));
    menu->PostData();
    toolbar->PostData();
    EXPECT_TRUE(ReadList("MenuBarItems").isEmpty());
    EXPECT_FALSE(Flag("MenubarItemsChanged", "Changed"));
    EXPECT_FALSE(Flag("ToolbarItemsChanged", "Changed"));
}

TEST_F(OptionsBarItems, AddButtonOrderAndSharedUsedFlags)
{
    WriteList("ToolbarItems", { "ActionFileNew", "ActionFileOpen", "ActionFileSave" });
    WriteList("MenuBarItems", { "TabSheetEdit:ActionEditUndo", "TabSheetEdit:ActionEditCut" });
    auto toolbar = Open<TOptionsToolbarFrame>();
    auto menu = Open<TOptionsMenuBarFrame>();
    EXPECT_TRUE(Used("ActionFileSave"));
    EXPECT_TRUE(Used("ActionEditCut"));
    EXPECT_FALSE(Used("ActionEditRedo"));

    // Tool bar: each lands before the selection of the moment, so in reverse.
    Select(*toolbar, toolbar->Tree()->topLevelItem(2));
    // PickActions takes the place of the picker dialog; what it returns counts as the user's
    // choice, and an empty list as a cancel.
    toolbar->PickActions = [this] {
        return QList<QAction*> { Action("ActionEditRedo"), Action("ActionHelpShortcuts") };
    };
    // ActionEditRedo goes in before ActionFileSave and becomes the selection, so
    // ActionHelpShortcuts then goes in before ActionEditRedo.
    toolbar->AddButton();
    EXPECT_EQ(toolbar->Items(),
        QStringList({ "ActionFileNew", "ActionFileOpen", "ActionHelpShortcuts", "ActionEditRedo", "ActionFileSave" }));
    EXPECT_TRUE(Used("ActionEditRedo"));

    // Menu bar: before the anchor in the picker's order; a group's anchor is its first item.
    Select(*menu, menu->Tree()->topLevelItem(0));
    menu->PickActions = [this] {
        return QList<QAction*> { Action("ActionToolsOptions"), Action("ActionViewWordWrap") };
    };
    // The anchor stays ActionEditUndo for both, so the second action ends up between the first and
    // the anchor. Both take the anchor's group, TabSheetEdit, whatever their own names suggest.
    menu->AddButton();
    EXPECT_EQ(menu->Items(),
        QStringList({ "TabSheetEdit:ActionToolsOptions", "TabSheetEdit:ActionViewWordWrap",
            "TabSheetEdit:ActionEditUndo", "TabSheetEdit:ActionEditCut" }));
    EXPECT_TRUE(menu->IsChanged());

    // Deleting frees the action for the pickers of every page.
    Select(*menu, menu->Tree()->topLevelItem(0)->child(0));
    menu->DeleteSelected();
    EXPECT_FALSE(Used("ActionToolsOptions"));
    menu->PickActions = [] { return QList<QAction*> {}; };
    menu->AddButton(); // picker cancelled: nothing changes
    // Four items less the one deleted; the cancelled picker neither adds nor removes any.
    EXPECT_EQ(menu->Items().size(), 3);
}

TEST_F(OptionsBarItems, DividersMovesDropsAndAnEmptyList)
{
    WriteList(
        "MenuBarItems", { "TabSheetFile:ActionFileNew", "TabSheetFile:ActionFileOpen", "TabSheetEdit:ActionEditUndo" });
    auto page = Open<TOptionsMenuBarFrame>();
    QTreeWidget* tree = page->Tree();
    // A divider added on a group node goes after its first item.
    Select(*page, tree->topLevelItem(0));
    page->AddDivider();
    EXPECT_EQ(page->Items(),
        QStringList({ "TabSheetFile:ActionFileNew", "TabSheetFile:-", "TabSheetFile:ActionFileOpen",
            "TabSheetEdit:ActionEditUndo" }));
    // Moves stay inside the group: the first item cannot pass its group node.
    Select(*page, tree->topLevelItem(0)->child(0));
    page->MoveSelectedUp();
    EXPECT_EQ(page->Items().first(), QStringLiteral("TabSheetFile:ActionFileNew"));
    // The new divider has pushed ActionFileOpen from place 1 to place 2, the last in its group.
    Select(*page, tree->topLevelItem(0)->child(2));
    page->MoveSelectedDown(); // the next node is the Edit group
    EXPECT_EQ(page->Items()[2], QStringLiteral("TabSheetFile:ActionFileOpen"));

    // An item dropped into another group joins it.
    QTreeWidgetItem* open = tree->topLevelItem(0)->takeChild(2);
    tree->topLevelItem(1)->addChild(open);
    EXPECT_EQ(page->Items().last(), QStringLiteral("TabSheetEdit:ActionFileOpen"));

    // With every item and group deleted, Add divider and Add button start a first group.
    while (tree->topLevelItemCount() > 0) {
        QTreeWidgetItem* group = tree->topLevelItem(0);
        // A group without items is selected itself, so the loop reaches an empty tree whether or
        // not a group goes with its last item.
        Select(*page, group->childCount() ? group->child(0) : group);
        page->DeleteSelected();
    }
    // Leaves no selection that could serve as an anchor for the additions that follow.
    tree->clearSelection();
    page->AddDivider();
    page->PickActions = [this] { return QList<QAction*> { Action("ActionFileSave") }; };
    // The divider has already created the TabSheetFile group and stands in it; the button lands
    // before it, hence the order checked below.
    page->AddButton();
    EXPECT_EQ(page->Items(), QStringList({ "TabSheetFile:ActionFileSave", "TabSheetFile:-" }));
    page->PostData();
    EXPECT_EQ(ReadList("MenuBarItems"), page->Items());
    EXPECT_TRUE(Flag("MenubarItemsChanged", "Changed"));
}

TEST_F(OptionsBarItems, ResetActsOnOKAndCancelKeepsTheStoredList)
{
    const QStringList stored = { "ActionEditUndo", "-", "ActionEditRedo" };
    WriteList("ToolbarItems", stored);
    // The roll-out menu has its own group names, but its items mark the same shared actions.
    WriteList("RollOutMenuItems", { "RollOutPanelHelp:ActionHelpShortcuts" });
    {
        auto rollOut = Open<TOptionsRollOutMenuFrame>();
        auto toolbar = Open<TOptionsToolbarFrame>();
        EXPECT_TRUE(Used("ActionHelpShortcuts"));
        // Reset changes the tree and the marks at once, but the file only when PostData runs. The
        // first half of the test leaves without it, the second half calls it.
        toolbar->Reset();
        EXPECT_EQ(toolbar->Items(), DefaultToolbarItems());
        // Every page's marks go: the picker offers what the roll-out menu holds again.
        EXPECT_FALSE(Used("ActionHelpShortcuts"));
        // Cancel: the pages are dropped without storing.
    }
    EXPECT_EQ(ReadList("ToolbarItems"), stored);
    EXPECT_FALSE(Flag("ToolbarItemsReset", "Reset"));

    auto toolbar = Open<TOptionsToolbarFrame>();
    toolbar->Reset();
    toolbar->PostData();
    // A stored reset is an empty section together with the Reset flag, and an empty section loads
    // as the defaults.
    EXPECT_TRUE(ReadList("ToolbarItems").isEmpty());
    EXPECT_TRUE(Flag("ToolbarItemsReset", "Reset"));
}

TEST_F(OptionsBarItems, EditsSurvivePageSwitches)
{
    WriteList("ToolbarItems", { "ActionFileNew", "ActionFileOpen" });
    auto page = Open<TOptionsToolbarFrame>();
    Select(*page, page->Tree()->topLevelItem(0));
    page->DeleteSelected();
    page->HideFrame();
    // Showing the page again must not reload the stored list, or the deleted ActionFileNew would
    // be back.
    page->ShowFrame(false);
    EXPECT_EQ(page->Items(), QStringList({ "ActionFileOpen" }));
}

TEST(ActionUsedList, CopiesNameCaptionHintAndTag)
{
    // The "&" marks the shortcut letter in a menu and is missing from the copy's text.
    QAction source(QStringLiteral("&Save all"));
    source.setObjectName(QStringLiteral("ActionFileSaveAll"));
    source.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // The shortcut is added in the platform's own notation, so the test does not depend on how it
    // is spelt there. The copy's tool tip ends before the bracket.
    source.setToolTip(QStringLiteral("Save all files (") + source.shortcut().toString(QKeySequence::NativeText)
        + QStringLiteral(")"));
    // The source's data comes back as the copy's "Tag" property.
    source.setData(999);
    const std::vector<std::unique_ptr<TActionUsed>> list = CreateActionUsedList({ &source });
    ASSERT_EQ(list.size(), 1u);
    const QAction* copy = list[0]->Action();
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->objectName(), QStringLiteral("ActionFileSaveAll"));
    EXPECT_EQ(copy->text(), QStringLiteral("Save all"));
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Save all files"));
    EXPECT_EQ(copy->property("Tag").toInt(), 999);
    // A new entry starts unused, since the marks are set by the pages that hold the action.
    EXPECT_FALSE(list[0]->Used);
}
