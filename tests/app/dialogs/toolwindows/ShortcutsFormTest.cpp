/*
 * Checks the rows TShortcutsForm::ListRows builds from a list of actions and the window that shows
 * them. The fixture makes six actions, one without a shortcut, so an unfiltered list has five
 * rows. One test calls the static row builder with different search texts; the other drives a
 * window through a search, a new list and closing. The global AppParams points at a temporary
 * folder during each test and is put back afterwards.
 */
#include "app/dialogs/toolwindows/ShortcutsForm.h"
#include "app/foundation/FileUtils.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small action list as the main window's: name, caption, hint, shortcuts.
class ShortcutsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AppParams is shared by the whole process, so the full struct is copied before any field
        // changes and TearDown can restore it.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        Add("&Save", "Save the active document (Ctrl+S)", { QKeySequence(Qt::CTRL | Qt::Key_S) });
        Add("Save &all", "Save all documents", { QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S) });
        Add("&Open", "Open a file", { QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_F3) });
        Add("Close", "Close the active document", {}); // no shortcut: never listed
        Add("about", "About the program", { QKeySequence(Qt::Key_F1) });
        Add("Find &next", "Find the next match", { QKeySequence(Qt::Key_F3) });
    }
    void TearDown() override { AppParams = FSaved; }
    void Add(const char* ACaption, const char* AHint, const QList<QKeySequence>& AKeys)
    {
        auto action = std::make_unique<QAction>(QString::fromUtf8(ACaption));
        action->setStatusTip(QString::fromUtf8(AHint));
        action->setShortcuts(AKeys);
        // FActions holds plain pointers for the form's interface while FOwned keeps the objects
        // alive. The pointer has to be taken before the move empties the local one.
        FActions.append(action.get());
        FOwned.push_back(std::move(action));
    }
    QStringList Column(const QList<QStringList>& ARows, int AColumn)
    {
        QStringList column;
        for (const QStringList& row : ARows)
            column.append(row[AColumn]);
        return column;
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
    std::vector<std::unique_ptr<QAction>> FOwned;
    QList<QAction*> FActions;
};

} // namespace

TEST_F(ShortcutsFormTest, RowsSortedAndFiltered)
{
    const QList<QStringList> all = TShortcutsForm::ListRows(FActions, QString());
    EXPECT_EQ(
        Column(all, 0), (QStringList { "Ctrl+O, F3", "Ctrl+S", "F1", "F3", "Shift+Ctrl+S" })); // case-insensitive order
    // The cut happens right at the bracket, so the space before it stays at the end of the hint.
    EXPECT_EQ(all[1], (QStringList { "Ctrl+S", "Save", "Save the active document " })); // "&" gone, hint cut at "("
    EXPECT_EQ(all[0][2], QStringLiteral("Open a file"));

    const struct {
        const char* Search;
        QStringList Captions;
    } cases[] = {
        { "ctrl+s", { "Save", "Save all" } }, // a plain substring: Shift+Ctrl+S too
        { "  CTRL+S ", { "Save", "Save all" } },
        { "f3", { "Open", "Find next" } }, // the secondary shortcut counts
        { "document", { "Save", "Save all" } }, // hints; Close has no shortcut
        { "close", {} },
        { "about", { "about" } },
        { "xyz", {} },
    };
    // Column 1 is the caption. The search text is trimmed and its case ignored, and shortcuts,
    // captions and hints are all looked through: "f3" finds Open because its first column reads
    // "Ctrl+O, F3".
    for (const auto& c : cases)
        EXPECT_EQ(Column(TShortcutsForm::ListRows(FActions, QLatin1String(c.Search)), 1), c.Captions) << c.Search;
}

TEST_F(ShortcutsFormTest, WindowFollowsSearchAndNewList)
{
    TShortcutsForm* form = TShortcutsForm::ClassShow(FActions);
    EXPECT_EQ(form->VirtualDrawTree()->topLevelItemCount(), 5);
    form->EditSearch()->setText(QStringLiteral("save"));
    EXPECT_TRUE(form->TimerSearch()->isActive()); // filled 300 ms after the last change
    // Filling directly spares the test the wait for the timer.
    form->FillList();
    EXPECT_EQ(form->VirtualDrawTree()->topLevelItemCount(), 2);
    EXPECT_EQ(TShortcutsForm::ClassShow(FActions.mid(0, 1)), form); // the same window, the new list
    EXPECT_EQ(form->VirtualDrawTree()->topLevelItemCount(), 1);
    form->close();
    // No event loop runs here, so deferred deletions have to be delivered by hand. The form
    // pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TASCIIArtToolForm* art = ASCIIArtToolForm();
    art->show();
    art->close(); // only hides
    EXPECT_FALSE(art->isVisible());
    EXPECT_EQ(ASCIIArtToolForm(), art);
    // Closing left the object alive, so the test has to free it.
    delete art;
}
