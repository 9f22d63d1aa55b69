/*
 * Checks the action table, the menu trees and the path from a triggered action to the editor
 * command it sends. The fixture gives the dispatcher a recording handler for each command, so a
 * test triggers an action by name and then reads the command and its data from the log. The other
 * tests walk the action definitions and menu lists themselves, looking for duplicate names, shared
 * keys and entries that name no action. Handlers are registered before the actions are created,
 * except in the availability test, which builds its own pair to leave commands without a target.
 */
#include "app/mainwindow/MainActions.h"

#include "app/foundation/ShortcutText.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/CommandDispatcher.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MenuStructure.h"
#include "inkory/addons/codecs/InkoryCodecs.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QSet>
#include <QShortcutEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Sent {
    TEditorCommand Command;
    TCommandData Data;
};

// Actions over a dispatcher that records every command it is given.
class MainActionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        OptionsContainer()->NoIni();
        // Each command gets a handler, so no action in these tests lacks a target and a wrong
        // command shows up in the log instead of vanishing. The lambda copies the command, because
        // the loop variable is gone by the time the handler runs.
        for (int c = 0; c < EditorCommandCount; ++c) {
            const auto command = TEditorCommand(c);
            Dispatcher.SetHandler(command, [this, command](const TCommandData& AData) {
                Log.append({ command, AData });
            });
        }
        Actions = new TMainActions(&Window, Dispatcher);
    }
    // A fatal assertion in a helper leaves only the helper. On an unknown name the calling test
    // goes on with nothing logged, and its own size check on the log then stops it.
    void Trigger(const char* AName)
    {
        QAction* action = Actions->Action(QLatin1String(AName));
        ASSERT_NE(action, nullptr) << AName;
        action->trigger();
    }

    QWidget Window;
    TCommandDispatcher Dispatcher;
    TMainActions* Actions = nullptr;
    QList<Sent> Log;
};

// Gathers the names of the whole tree, depth first, for lookup as actions. Dividers and the
// @ToggleCase node are left out because they are not looked up by name, but the children of a
// skipped node are still visited.
void CollectNames(const QList<TMenuNode>& ANodes, QStringList& ANames)
{
    for (const TMenuNode& node : ANodes) {
        if (node.Action != u'-' && node.Action != u"@ToggleCase")
            ANames.append(node.Action);
        CollectNames(node.Children, ANames);
    }
}

// Unlike CollectNames this stays on one level and keeps dividers, so a test can compare the exact
// order of a single menu.
QStringList Names(const QList<TMenuNode>& ANodes)
{
    QStringList names;
    for (const TMenuNode& node : ANodes)
        names.append(node.Action);
    return names;
}

} // namespace

TEST_F(MainActionsTest, ForwardingActionsSendTheirCommandAndData)
{
    struct Case {
        const char* Action;
        TEditorCommand Command;
        TCommandData Data;
    };
    // The data is written with its exact type, qint64 or QString, since it is compared with what
    // the handler received as a TCommandData. Actions that differ only in their data, such as the
    // two toggle-case ones, are told apart here by that value alone.
    const Case cases[] = {
        { "ActionFileSave", ecFileSave, qint64(0) },
        { "ActionEditEncodeBase64", ecEncode, qint64(eBase64) },
        { "ActionEditDecodeBase64", ecDecode, qint64(eBase64WithLineBreaks) }, // no separate decode for the variant
        { "ActionEditInsertControlCharacterNEL", ecInsertControlCharacter, QString(QChar(0x0085)) },
        { "ActionEditInsertControlCharacterLS", ecInsertControlCharacter, QString(QChar(0x2028)) },
        { "ActionEditInsertControlCharacterPS", ecInsertControlCharacter, QString(QChar(0x2029)) },
        { "ActionToggleBookmarks3", ecToggleBookmark, qint64(3) },
        { "ActionToggleBookmarksN", ecToggleBookmark, qint64(100) },
        { "ActionGoToBookmarks9", ecGoToBookmark, qint64(9) },
        { "ActionEditToggleCase", ecToggleCase, qint64(-1) },
        { "ActionEditToggleCaseKeywordsTitle", ecToggleCase, qint64(8) },
        { "ActionEditFormatJSONIndent4", ecFormatFile, qint64(ftJSON4) },
        { "ActionToolbarMenuLayoutThreeColumns", ecToggleLayout, qint64(2) },
        { "ActionHelpCheckForUpdates", ecCheckForUpdates, qint64(1) },
        { "ActionOutputSelectAll", ecOutputSelection, qint64(2) },
        { "ActionViewNextPage", ecFileNext, qint64(0) },
    };
    for (const Case& c : cases) {
        // Without this the size check would fail from the second case on, as the log keeps
        // growing.
        Log.clear();
        Trigger(c.Action);
        ASSERT_EQ(Log.size(), 1) << c.Action;
        EXPECT_EQ(Log[0].Command, c.Command) << c.Action;
        EXPECT_TRUE(Log[0].Data == c.Data) << c.Action;
    }
    Log.clear();
    Trigger("ActionToolsMacroSelectReopenFile"); // the clicked item travels as the data
    ASSERT_EQ(Log.size(), 1);
    // Compares pointers: the data must hold the very action that was triggered, not just one of
    // the same name.
    EXPECT_EQ(CommandDataObject(Log[0].Data), Actions->Action(QStringLiteral("ActionToolsMacroSelectReopenFile")));
}

TEST_F(MainActionsTest, EveryActionIsNamedOnceAndReachesAValidCommand)
{
    QSet<QString> names;
    for (const TActionDef& def : ActionDefs()) {
        EXPECT_FALSE(names.contains(QLatin1String(def.Name))) << def.Name;
        names.insert(QLatin1String(def.Name));
        // A command of -1 means that the action has none. That is allowed here, but the next check
        // refuses it for forwarding actions, which would have nothing to send.
        EXPECT_TRUE(def.Command == -1 || (def.Command >= 0 && def.Command < EditorCommandCount)) << def.Name;
        if (def.Handler == ahForward) {
            EXPECT_GE(def.Command, 0) << def.Name;
        }
        // Several keys are separated by commas. Skipping empty parts makes an action without keys
        // yield no round at all, where otherwise an empty text would be parsed and fail.
        for (const QString& key : QString::fromLatin1(def.ShortCuts).split(u',', Qt::SkipEmptyParts))
            EXPECT_NE(TextToShortCut(key), 0) << def.Name << " " << key.toStdString();
    }
    QAction* parent = Actions->Action(QStringLiteral("ActionEditCopy"));
    EXPECT_EQ(parent->data().toInt(), 999);
    EXPECT_EQ(parent->property("Category").toString(), QStringLiteral("Edit"));
    EXPECT_EQ(Actions->Action(QStringLiteral("ActionViewZoomEditorIn"))->shortcuts().size(), 2);
}

TEST_F(MainActionsTest, NoTwoActionsShareAKeyButSaveAllRoutesToStopMacroWhileRecording)
{
    // Maps each key to the actions declaring it, in table order. The one permitted pair is
    // compared as an ordered list, so swapping Save All and Stop Macro in the definitions would
    // fail the test too.
    QMap<TShortCut, QStringList> declared;
    for (const TActionDef& def : ActionDefs())
        for (const QString& key : QString::fromLatin1(def.ShortCuts).split(u',', Qt::SkipEmptyParts))
            declared[TextToShortCut(key)].append(QLatin1String(def.Name));
    for (auto it = declared.cbegin(); it != declared.cend(); ++it)
        if (it->size() > 1) {
            EXPECT_EQ(*it, QStringList({ "ActionFileSaveAll", "ActionToolsMacroStop" }))
                << ShortCutToText(it.key()).toStdString();
        }
    QMap<QString, QString> bound; // what Qt sees: each sequence on one action only
    for (const QAction* action : Actions->List())
        for (const QKeySequence& key : action->shortcuts()) {
            // Qt reports a sequence held by two enabled actions in the same context as ambiguous
            // and triggers neither. The key declared twice may therefore be set on one QAction
            // only, which picks the command when it is pressed.
            EXPECT_FALSE(bound.contains(key.toString())) << key.toString().toStdString();
            bound.insert(key.toString(), action->objectName());
        }

    bool recording = true;
    // The flag is captured by reference, so the later assignments change the answer without
    // setting the callback again.
    Actions->IsMacroRecording = [&recording] { return recording; };
    QAction* saveAll = Actions->Action(QStringLiteral("ActionFileSaveAll"));
    // Sending the shortcut event straight to the action takes the key path without needing a
    // focused window. trigger() below skips that event, which is how a menu click is told from a
    // key press.
    QShortcutEvent key(saveAll->shortcut(), 0);
    QApplication::sendEvent(saveAll, &key);
    recording = false;
    QShortcutEvent again(saveAll->shortcut(), 0);
    QApplication::sendEvent(saveAll, &again);
    recording = true;
    saveAll->trigger(); // from a menu: saves also while recording
    // Three steps, three entries: key while recording stops the macro, key when not recording
    // saves, menu click while recording saves.
    ASSERT_EQ(Log.size(), 3);
    EXPECT_EQ(Log[0].Command, ecMacroStop);
    EXPECT_EQ(Log[1].Command, ecFileSaveAll);
    EXPECT_EQ(Log[2].Command, ecFileSaveAll);
}

TEST_F(MainActionsTest, ActionWithoutTargetIsDisabledWithAReason)
{
    // The fixture's dispatcher handles every command, so a fresh one is needed to have actions
    // without a target.
    TCommandDispatcher empty;
    QWidget window;
    TMainActions actions(&window, empty);
    // An action has a target either through its command in the dispatcher or through a handler of
    // its own. One of each is set before MarkUnavailable, which judges by what is registered at
    // that moment.
    empty.SetHandler(ecFileNew, [](const TCommandData&) {});
    actions.SetHandler(QStringLiteral("ActionSearchMatchCase"), [](QAction*) {});
    actions.MarkUnavailable();
    EXPECT_TRUE(actions.Action(QStringLiteral("ActionFileNew"))->isEnabled());
    EXPECT_TRUE(actions.Action(QStringLiteral("ActionSearchMatchCase"))->isEnabled());
    EXPECT_TRUE(actions.Action(QStringLiteral("ActionEditInsert"))->isEnabled()); // a submenu parent
    QAction* undo = actions.Action(QStringLiteral("ActionEditUndo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(undo->toolTip().contains(QStringLiteral("not available"))) << undo->toolTip().toStdString();
    undo->setEnabled(true); // a state pass that would enable it
    // Being unavailable has to outlast other code that enables actions by state, so
    // ApplyAvailability must run after such a pass.
    actions.ApplyAvailability();
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(MainActionsTest, MenusAndBarListsNameOnlyExistingActions)
{
    QStringList names;
    CollectNames(MainMenuTree(), names);
    for (const QString& popup : PopupMenuNames())
        CollectNames(PopupMenuItems(popup), names);
    for (const QStringList& list : { BuiltInMenuBarItems(), BuiltInRollOutMenuItems(), BuiltInToolbarItems() })
        for (const QString& item : list) {
            // Menu-bar and roll-out items read "Page:Action", toolbar items just "Action". Without
            // a colon indexOf gives -1, so mid(0) keeps the whole text; "TabSheetView:-" gives
            // "-", a divider.
            const QString action = item.mid(item.indexOf(u':') + 1);
            if (action != u'-')
                names.append(action);
        }
    for (const QString& name : std::as_const(names))
        EXPECT_NE(Actions->Action(name), nullptr) << name.toStdString();
    // These are sizes of the raw lists, dividers included, so adding or removing a built-in item
    // means changing the number here.
    EXPECT_EQ(BuiltInMenuBarItems().size(), 111);
    EXPECT_EQ(BuiltInRollOutMenuItems().size(), 106);
    EXPECT_EQ(BuiltInToolbarItems().size(), 43);
    EXPECT_EQ(PopupMenuNames().size(), 31);
}

TEST(MenuStructure, MenuTreesFollowTheirLists)
{
    EXPECT_EQ(Names(MainMenuTree()),
        QStringList({ "ActionFile", "ActionEdit", "ActionSearch", "ActionView", "ActionTools", "ActionHelp" }));
    EXPECT_EQ(Names(FindSubmenu(MainMenuTree(), QStringLiteral("ActionFileClose"))),
        QStringList({ "ActionFileCloseActive", "ActionFileCloseAll", "ActionFileCloseAllOther",
            "ActionFileCloseModified", "ActionFileCloseSelected", "ActionFileCloseUnmodified" }));
    // FindSubmenu reaches nested menus as well: this one sits below Edit and Insert, not at the
    // top level.
    EXPECT_EQ(FindSubmenu(MainMenuTree(), QStringLiteral("ActionEditInsertControlCharacter")).size(), 31);
    EXPECT_EQ(Names(FindSubmenu(MainMenuTree(), QStringLiteral("ActionEditTrim"))),
        QStringList({ "ActionEditTrimBoth", "ActionEditTrimLeft", "ActionEditTrimRight" }));
    // The toggle-case drop-down shows the main menu's entries; the Move drop-down lists
    // Decrease indent first, the main menu Increase indent.
    EXPECT_EQ(Names(PopupMenuItems(QStringLiteral("EditToggleCase"))),
        Names(FindSubmenu(MainMenuTree(), QStringLiteral("@ToggleCase"))));
    // Only the first two entries are compared, so the rest of the Move menus may change freely.
    EXPECT_EQ(Names(PopupMenuItems(QStringLiteral("EditMove"))).mid(0, 2),
        QStringList({ "ActionEditIndentDecrease", "ActionEditIndentIncrease" }));
    EXPECT_EQ(Names(FindSubmenu(MainMenuTree(), QStringLiteral("ActionEditMove"))).mid(0, 2),
        QStringList({ "ActionEditIndentIncrease", "ActionEditIndentDecrease" }));
    const QStringList encode = Names(PopupMenuItems(QStringLiteral("EditEncode")));
    EXPECT_EQ(encode.indexOf(QStringLiteral("ActionEditEncodeHTML")),
        encode.indexOf(QStringLiteral("ActionEditEncodeHexWithoutSpaces")) + 1);
    EXPECT_TRUE(FindSubmenu(MainMenuTree(), QStringLiteral("ActionFileReopen")).isEmpty()); // filled at run time
    // B is a child of A and its bracket closes that submenu. The second closing bracket has
    // nothing to close and is passed over, so C lands at the top level. The bracket after C is
    // never closed and D stays below C. Names shows the top level only, hence A and C.
    EXPECT_EQ(Names(ParseMenuText(QStringLiteral("A [ B ] ] C [ D"))), QStringList({ "A", "C" })); // stray brackets
}
