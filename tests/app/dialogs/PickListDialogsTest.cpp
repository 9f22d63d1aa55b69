/*
 * Drives the dialogs that let the user tick or edit rows: the file and tab selection, the editable
 * item list, and the pickers for menu bar and toolbar items. Modal dialogs are answered by a
 * function queued before they run, while the input box and the file chooser opened by the item
 * list are replaced through static runners. The tests then compare the rows, the returned result
 * and the stored settings.
 */
#include "app/dialogs/FilesSelectDialog.h"
#include "app/dialogs/ItemListDialog.h"
#include "app/dialogs/OptionsBarItemsDialog.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

class PickListDialogs : public DialogsFixture {
protected:
    void TearDown() override
    {
        // The runners are static and outlive a test, so they are emptied here; a leftover one
        // would answer another test's dialog.
        TInputQueryDialog::Runner() = {};
        TItemListDialog::OpenFilesRunner() = {};
        DialogsFixture::TearDown();
    }
};

// Returns the numbers the entries were given, not their rows, walking from the last row to the
// first.
QList<int> Ticked(const TFilesSelectDialog& ADialog)
{
    QList<int> indexes;
    for (int row = ADialog.RowCount() - 1; row >= 0; --row)
        if (ADialog.RowChecked(row))
            indexes.append(ADialog.RowIndex(row));
    return indexes;
}

} // namespace

TEST_F(PickListDialogs, FilesSelectTicks)
{
    // The numbers 1, 3 and 4 differ from the rows 0, 1 and 2 on purpose, so a mix-up of row and
    // number shows.
    const TListEntries files { { QStringLiteral("/a/one.txt"), 1 }, { QStringLiteral("/b/two.txt"), 3 },
        { QStringLiteral("Untitled"), 4 } };
    const struct {
        const char* Name;
        std::function<void(QWidget*)> Answer;
        bool Result;
        QList<int> Ticked; // last row first, as the caller walks them
    } cases[] = {
        { "OK, nothing ticked", [](QWidget* D) { D->findChild<QPushButton*>("ButtonOK")->click(); }, true, {} },
        { "select all then OK",
            [](QWidget* D) {
                auto* action = D->findChild<QAction*>("ActionSelectAll");
                EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
                action->trigger();
                D->findChild<QPushButton*>("ButtonOK")->click();
            },
            true, { 4, 3, 1 } },
        { "select all, unselect all, tick one",
            [](QWidget* D) {
                D->findChild<QAction*>("ActionSelectAll")->trigger();
                D->findChild<QAction*>("ActionUnselectAll")->trigger();
                // Row 1 is "/b/two.txt", whose number is 3, hence the expected { 3 }.
                D->findChild<QTreeWidget*>()->topLevelItem(1)->setCheckState(0, Qt::Checked);
                D->findChild<QPushButton*>("ButtonOK")->click();
            },
            true, { 3 } },
        { "cancel", [](QWidget* D) { PressEscape(D); }, false, {} },
    };
    for (const auto& c : cases) {
        TFilesSelectDialog dialog;
        // Queued before Execute, which does not return until the dialog is closed. The ticks are
        // read afterwards, so the rows must survive the closing.
        AnswerLater(c.Answer);
        EXPECT_EQ(dialog.Execute(files), c.Result) << c.Name;
        EXPECT_EQ(Ticked(dialog), c.Ticked) << c.Name;
    }
    TTabsSelectDialog tabs;
    ClickLater(QStringLiteral("ButtonOK"));
    // The slashes must not be taken for a path: the text stays whole in the single column.
    EXPECT_TRUE(tabs.Execute({ { QStringLiteral("needle/with/slashes"), 2 } }));
    EXPECT_EQ(tabs.Tree()->columnCount(), 1);
    EXPECT_EQ(tabs.Tree()->topLevelItem(0)->text(0), QStringLiteral("needle/with/slashes"));
    EXPECT_EQ(tabs.RowIndex(0), 2);
}

TEST_F(PickListDialogs, ItemListEditing)
{
    // Each case acts on the list {b, A, c} with the given row selected.
    const struct {
        const char* Name;
        int Selected;
        std::function<void(TItemListDialog&)> Act;
        QStringList Expected;
        // The value -2 means the selection is not checked. It cannot be -1, because that is what
        // currentRow gives when no row is selected.
        int SelectedAfter;
    } cases[] = {
        { "move up first", 0, [](TItemListDialog& D) { D.ActionMoveUp()->trigger(); }, { "b", "A", "c" }, 0 },
        { "move down last", 2, [](TItemListDialog& D) { D.ActionMoveDown()->trigger(); }, { "b", "A", "c" }, 2 },
        { "move down", 0, [](TItemListDialog& D) { D.ActionMoveDown()->trigger(); }, { "A", "b", "c" }, 1 },
        { "sort ignores case", 0, [](TItemListDialog& D) { D.ActionSort()->trigger(); }, { "A", "b", "c" }, -2 },
        { "delete", 1, [](TItemListDialog& D) { D.ActionDelete()->trigger(); }, { "b", "c" }, -2 },
        { "clear all", 1, [](TItemListDialog& D) { D.ActionClearAll()->trigger(); }, {}, -2 },
        { "insert before selection", 1,
            [](TItemListDialog& D) {
                // Stands in for the modal input box: it fills in the value and returns the result
                // the user's OK would give.
                TInputQueryDialog::Runner() = [](TInputQueryDialog* Q) {
                    Q->EditValue()->setText(QStringLiteral("new"));
                    return int(TInputQueryDialog::mrOk);
                };
                D.ActionInsert()->trigger();
            },
            { "b", "new", "A", "c" }, 1 },
        { "edit", 2,
            [](TItemListDialog& D) {
                TInputQueryDialog::Runner() = [](TInputQueryDialog* Q) {
                    // The box must open with the selected item's text, here "c" from row 2, before
                    // the new text replaces it.
                    EXPECT_EQ(Q->EditValue()->text(), QStringLiteral("c"));
                    Q->EditValue()->setText(QStringLiteral("C2"));
                    return int(TInputQueryDialog::mrOk);
                };
                D.ActionEdit()->trigger();
            },
            { "b", "A", "C2" }, 2 },
        { "files inserted in the dialog's order", 1,
            [](TItemListDialog& D) {
                // Turns the same insert action from asking for a text to asking for files, so the
                // other runner is used.
                D.SetInsertFile(true);
                // Three files go in before "A" at row 1 and keep their order. The selection ends
                // on the first of them, at row 1 again.
                TItemListDialog::OpenFilesRunner() = [](QWidget*, const QString&, const QString&, const QString&) {
                    return QStringList { "/f/1", "/f/2", "/f/3" };
                };
                D.ActionInsert()->trigger();
            },
            { "b", "/f/1", "/f/2", "/f/3", "A", "c" }, 1 },
    };
    for (const auto& c : cases) {
        TItemListDialog dialog;
        // Items come first: a current row can only be set once that row exists.
        dialog.SetItems({ "b", "A", "c" });
        dialog.ListBox()->setCurrentRow(c.Selected);
        c.Act(dialog);
        EXPECT_EQ(dialog.Items(), c.Expected) << c.Name;
        if (c.SelectedAfter != -2) {
            EXPECT_EQ(dialog.ListBox()->currentRow(), c.SelectedAfter) << c.Name;
        }
    }
    // Comes from the case that chose "/f/1" to "/f/3"; the loop must have run before this is
    // checked.
    EXPECT_EQ(OptionsContainer()->DefaultLatestDirectory(), QStringLiteral("/f")); // the last folder used
}

TEST_F(PickListDialogs, ItemListResultAndSize)
{
    {
        TItemListDialog dialog;
        dialog.SetItems({ "x" });
        // Runs while the dialog is open, so it can check the state on show. The reference to
        // dialog stays valid because Run returns before the block ends.
        AnswerLater([&dialog](QWidget* D) {
            EXPECT_EQ(dialog.ListBox()->currentRow(), 0); // the first item is selected on show
            EXPECT_FALSE(dialog.ActionMoveUp()->isEnabled()); // one item: nothing to move
            // The size is stored although the dialog is then cancelled.
            D->resize(480, 390);
            PressEscape(D);
        });
        EXPECT_EQ(dialog.Run(), mrCancel);
    }
    QString settings;
    GetDataFilename(dfIni, QString(), settings);
    TIniFile ini(settings);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ItemListDialogSize"), QStringLiteral("Width"), 0), 480);
    // A new dialog must take the width from the settings, since nothing is passed on from the
    // first one.
    TItemListDialog again;
    ClickLater(QStringLiteral("ButtonOK"));
    EXPECT_EQ(again.Run(), mrOk);
    EXPECT_EQ(again.width(), 480);
}

TEST_F(PickListDialogs, BarItemPickersLeaveOutPlacedImagelessAndSubmenus)
{
    // Owns the records, while actions holds plain pointers to them in the same order. Both live
    // until the test ends, so the dialogs never outlast the records.
    std::vector<std::unique_ptr<TActionUsed>> owned;
    QList<TActionUsed*> actions;
    auto add = [&](const char* AName, const char* AHint, int AImage, int ATag, bool AUsed) {
        owned.push_back(std::make_unique<TActionUsed>());
        TActionUsed* used = owned.back().get();
        used->Action()->setText(QLatin1String(AName));
        // Without a tooltip of its own a QAction returns its text, so "Close" is listed by name.
        if (*AHint)
            used->Action()->setToolTip(QLatin1String(AHint));
        // The dialogs read the image and the tag from these dynamic properties; -1 means no image.
        used->Action()->setProperty("ImageIndex", AImage);
        used->Action()->setProperty("Tag", ATag);
        used->Used = AUsed;
        actions.append(used);
    };
    add("Open", "Open a file", 3, 0, false);
    add("Save", "", 4, 0, true); // placed already
    add("NoImage", "", -1, 0, false);
    add("Recent", "  ", 5, 999, false); // opens a submenu
    add("Close", "", 6, 0, false);

    TOptionsMenuBarItemsDialog* menu = OptionsMenuBarItemsDialog(actions);
    // Five actions leave three rows: "Save" is in use and "NoImage" has no image. The submenu
    // entry "Recent" stays in the menu bar picker.
    ASSERT_EQ(menu->Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(menu->Tree()->topLevelItem(0)->text(0), QStringLiteral("Open a file"));
    // The hint of "Recent" is only blanks, so the row falls back to the name.
    EXPECT_TRUE(menu->Tree()->topLevelItem(1)->text(0).startsWith(QStringLiteral("Recent")));
    EXPECT_EQ(menu->Tree()->topLevelItem(2)->text(0), QStringLiteral("Close"));
    menu->Tree()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    ClickLater(QStringLiteral("ButtonOK"));
    EXPECT_TRUE(menu->Open());
    // Row 2 stands for actions[4], because two earlier actions have no row. The result must be
    // mapped back to the action, not indexed by row.
    EXPECT_EQ(menu->CheckedActions(), QList<QAction*> { actions[4]->Action() });
    // The function hands over a new dialog, which the caller has to delete.
    delete menu;

    TOptionsToolbarItemsDialog* toolbar = OptionsToolbarItemsDialog(actions);
    // The toolbar picker also drops the submenu entry with tag 999, so only "Open" and "Close"
    // remain.
    EXPECT_EQ(toolbar->RowActions(), (QList<QAction*> { actions[0]->Action(), actions[4]->Action() }));
    AnswerLater([](QWidget* D) { PressEscape(D); });
    EXPECT_FALSE(toolbar->Open());
    delete toolbar;
}
