/*
 * Exercises the dialog that edits the list of external tools, the dialog for a single entry and
 * the list of shortcuts. TExecuteDialog changes a working list, and the stored ExecuteFileStrings
 * take it over when the dialog ends with OK. Insert and edit reach TExecuteEditDialog through its
 * static Runner, which the tests replace with a function that fills in the fields and returns a
 * result at once. The fixture stores three entries before a test and clears the Runner after it.
 */
#include "app/dialogs/ExecuteDialog.h"
#include "app/dialogs/ExecuteEditDialog.h"
#include "app/dialogs/ItemListDialog.h"
#include "app/dialogs/ShortcutList.h"
#include "app/foundation/ShortcutText.h"
#include "tests/app/dialogs/DialogsTestSupport.h"
#include "tests/support/MenuBarLook.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>

namespace {

class ExecuteDialogs : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // The tests rely on this order and on the third shortcut, which is not in the list of
        // offered shortcuts.
        OptionsContainer()->ExecuteFileStrings = { { "Make", { "/usr/bin/make", "/src", "all", "Ctrl+M", true, true } },
            { "grep", { "/bin/grep", "", "-n x", "", false, false } },
            { "Build", { "/b", "", "", "Ctrl+Shift+Alt+F9", false, true } } };
    }
    void TearDown() override
    {
        // The Runner is static and outlives the test. Left in place, it would run in the next test
        // and could use a reference to a local variable that is gone.
        TExecuteEditDialog::Runner() = {};
        DialogsFixture::TearDown();
    }
};

QStringList Titles(const QList<TExecuteFileEntry>& AList)
{
    QStringList titles;
    for (const TExecuteFileEntry& entry : AList)
        titles.append(entry.Text);
    return titles;
}

// Fills in the edit dialog. The blanks around the directory and the parameters are deliberate:
// insert has to trim them and edit has to keep them.
void Type(TExecuteEditDialog* AEdit, const QString& ATitle, const QString& AFile, const QString& AShortcut)
{
    AEdit->EditTitle()->setText(ATitle);
    AEdit->EditFilename()->setText(AFile);
    AEdit->EditWorkingDirectory()->setText(QStringLiteral(" /w "));
    AEdit->EditParameters()->setText(QStringLiteral(" -x "));
    AEdit->ComboBoxShortcut()->setCurrentText(AShortcut);
}

} // namespace

TEST_F(ExecuteDialogs, ShortcutListMapsBothWays)
{
    const QStringList texts = ShortcutListTexts();
    ASSERT_EQ(texts.size(), 112);
    // Row 0 is the empty text, which stands for no shortcut.
    EXPECT_EQ(texts.first(), QString());
    EXPECT_EQ(texts.count(QString()), 1); // every entry has a text of its own
    // removeDuplicates changes its list and returns how many it removed, so it works on a copy and
    // must find nothing.
    EXPECT_EQ(QStringList(texts).removeDuplicates(), 0);
    const struct {
        int Index;
        // The samples sit at the borders of the groups: Ctrl+A in row 1 and Ctrl+Alt+A in row 27
        // are 26 rows apart, and row 111 is the last of 112.
        QKeySequence Keys;
    } cases[] = { { 1, QKeySequence(Qt::CTRL | Qt::Key_A) }, { 27, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A) },
        { 53, QKeySequence(Qt::Key_F1) }, { 101, QKeySequence(Qt::CTRL | Qt::Key_Return) },
        { 105, QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace) },
        { 111, QKeySequence(Qt::SHIFT | Qt::Key_Insert) } };
    for (const auto& c : cases) {
        // Checked in both directions, so that a shortcut chosen from the list is found again when
        // its keys are turned back into text.
        EXPECT_EQ(ShortcutTextToKeySequence(texts[c.Index]), c.Keys) << c.Index;
        EXPECT_EQ(KeySequenceToText(c.Keys), texts[c.Index]) << c.Index;
    }
}

TEST_F(ExecuteDialogs, InsertTrimsEditKeepsAsTyped)
{
    TExecuteDialog dialog;
    dialog.LoadWorkingList(OptionsContainer()->ExecuteFileStrings);
    // Stands in for the modal run of the edit dialog: it sees the dialog as insert prepared it,
    // and its return value is taken as the user's answer.
    TExecuteEditDialog::Runner() = [](TExecuteEditDialog* E) {
        EXPECT_TRUE(E->EditTitle()->text().isEmpty());
        EXPECT_TRUE(E->CheckBoxShowOutput()->isChecked()); // on by default
        Type(E, QStringLiteral(" Make "), QStringLiteral(" /bin/x "), QStringLiteral("Ctrl+B"));
        return int(mrOk);
    };
    // trigger calls the action directly and the Runner does not block, so the working list is
    // complete on the next line.
    dialog.ActionInsert()->trigger();
    QList<TExecuteFileEntry> list = dialog.WorkingList();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[3].Text, QStringLiteral("Make")); // appended, a second "Make" of its own
    EXPECT_EQ(list[3].Item.Filename, QStringLiteral("/bin/x"));
    EXPECT_EQ(list[3].Item.WorkingDirectory, QStringLiteral("/w"));
    EXPECT_EQ(list[3].Item.Parameters, QStringLiteral("-x"));
    EXPECT_EQ(list[3].Item.Shortcut, QStringLiteral("Ctrl+B"));

    // Edit works on the current row, here "grep".
    dialog.ListBox()->setCurrentRow(1);
    TExecuteEditDialog::Runner() = [](TExecuteEditDialog* E) {
        EXPECT_EQ(E->EditParameters()->text(), QStringLiteral("-n x"));
        Type(E, QStringLiteral(" grep "), QStringLiteral(" /bin/x "), QString());
        // Selects the leading blank of " -x ". The placeholder takes its place, which gives
        // "{ActiveFilename}-x " with the trailing blank kept.
        E->EditParameters()->setSelection(0, 1);
        E->PlaceholderMenu()->actions().at(2)->trigger(); // replaces the selection
        return int(mrOk);
    };
    dialog.ActionEdit()->trigger();
    list = dialog.WorkingList();
    // Unlike insert, edit stores the title and file name with their outer blanks.
    EXPECT_EQ(list[1].Text, QStringLiteral(" grep "));
    EXPECT_EQ(list[1].Item.Filename, QStringLiteral(" /bin/x "));
    EXPECT_EQ(list[1].Item.Parameters, QStringLiteral("{ActiveFilename}-x "));
}

TEST_F(ExecuteDialogs, ShortcutOutsideTheListIsKept)
{
    TExecuteDialog dialog;
    dialog.LoadWorkingList(OptionsContainer()->ExecuteFileStrings);
    dialog.ListBox()->setCurrentRow(2);
    QString shown;
    TExecuteEditDialog::Runner() = [&shown](TExecuteEditDialog* E) {
        // The box must show a shortcut that it does not offer. Otherwise confirming the dialog
        // without a change would lose the stored one.
        shown = E->ComboBoxShortcut()->currentText();
        return int(mrOk);
    };
    dialog.ActionEdit()->trigger();
    EXPECT_EQ(shown, QStringLiteral("Ctrl+Shift+Alt+F9"));
    EXPECT_EQ(dialog.WorkingList()[2].Item.Shortcut, QStringLiteral("Ctrl+Shift+Alt+F9"));
}

TEST_F(ExecuteDialogs, MovesSortAndOkCancel)
{
    // A copy, because the runs that end with OK replace the stored list.
    const QList<TExecuteFileEntry> stored = OptionsContainer()->ExecuteFileStrings;
    const struct {
        const char* Name;
        // None of these actions picks a row, so the expected titles rest on the first row being
        // current when the dialog opens: delete, for example, removes "Make".
        std::function<void(TExecuteDialog*)> Act;
        // Sorting ignores case. By character codes "Make" would come before "grep", as capitals
        // sort first.
        QStringList Titles;
    } cases[] = {
        { "move up first", [](TExecuteDialog* D) { D->ActionMoveUp()->trigger(); }, { "Make", "grep", "Build" } },
        { "move down", [](TExecuteDialog* D) { D->ActionMoveDown()->trigger(); }, { "grep", "Make", "Build" } },
        { "sort", [](TExecuteDialog* D) { D->ActionSort()->trigger(); }, { "Build", "grep", "Make" } },
        { "delete", [](TExecuteDialog* D) { D->ActionDelete()->trigger(); }, { "grep", "Build" } },
        { "edit",
            [](TExecuteDialog* D) {
                TExecuteEditDialog::Runner() = [](TExecuteEditDialog* E) {
                    E->EditFilename()->setText(QStringLiteral("/changed"));
                    E->CheckBoxSaveActiveFile()->setChecked(false);
                    return int(mrOk);
                };
                D->ActionEdit()->trigger();
            },
            { "Make", "grep", "Build" } },
    };
    for (bool ok : { false, true })
        for (const auto& c : cases) {
            // Puts the starting list back, so that a case does not build on the result of the one
            // before.
            OptionsContainer()->ExecuteFileStrings = stored;
            TExecuteDialog dialog;
            // The callback refers to the dialog and the case by reference, which works because
            // Execute runs it before this round of the loop ends.
            AnswerLater([&](QWidget* D) {
                c.Act(&dialog);
                EXPECT_EQ(Titles(dialog.WorkingList()), c.Titles) << c.Name;
                if (ok)
                    D->findChild<QPushButton*>("ButtonOK")->click();
                else
                    PressEscape(D);
            });
            EXPECT_EQ(dialog.Execute(), ok) << c.Name;
            const QList<TExecuteFileEntry>& now = OptionsContainer()->ExecuteFileStrings;
            EXPECT_EQ(Titles(now), ok ? c.Titles : Titles(stored)) << c.Name;
            if (!ok) { // Cancel leaves even the records untouched
                // The titles alone would not show this. If the working list shared its records
                // with the options, the edit case would leave "/changed" behind in spite of
                // Cancel.
                EXPECT_EQ(now[0].Item.Filename, QStringLiteral("/usr/bin/make")) << c.Name;
            } else if (QLatin1String(c.Name) == QLatin1String("edit")) {
                EXPECT_EQ(now[0].Item.Filename, QStringLiteral("/changed"));
            }
        }
}

TEST_F(ExecuteDialogs, ListDialogsTakeTheMenuBarLook)
{
    // Set before the dialogs are made. The font has to differ from the default, or a toolbar that
    // ignored the menu bar's look would pass as well.
    SetDistinctMenuBarFont();
    TExecuteDialog tools;
    tools.show();
    EXPECT_TRUE(TakesDistinctMenuBarFont(tools.findChild<QToolBar*>(QStringLiteral("Clickrow"))));
    TItemListDialog items;
    items.show();
    EXPECT_TRUE(TakesDistinctMenuBarFont(items.findChild<QToolBar*>(QStringLiteral("Clickrow"))));
}
