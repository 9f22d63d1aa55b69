/*
 * Exercises two dialogs that list files with check boxes: one for unsaved files and one for files
 * changed on disk. A test queues its answer, calls Execute, which blocks while the window is up,
 * and then reads the rows, which remain available after the dialog has closed. The dialog for
 * changed files also uses the caller's list of TChangedFile: PollFiles compares it with the disk
 * during the run, adds rows for new changes and updates the entries.
 */
#include "app/dialogs/ChangedFilesDialog.h"
#include "app/dialogs/SaveChangesDialog.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

class FileListDialogs : public DialogsFixture { };

// Two files with a folder and one without. The numbers 10 to 12 are the objects tied to the rows,
// and the test expects 10 plus the row number back.
TListEntries ThreeFiles()
{
    return { { QStringLiteral("/home/u/a.txt"), 10 }, { QStringLiteral("/home/u/src/b.cpp"), 11 },
        { QStringLiteral("Untitled 3"), 12 } };
}

// Makes sure the file exists and sets its modification time the given number of seconds into the
// past. Tests can so make a file look changed without waiting for the clock.
QString Touch(const QString& AFile, int ASecondsAgo)
{
    QFile file(AFile);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.close();
    }
    // setFileTime needs an open file. ReadWrite keeps the content, which WriteOnly would cut to
    // nothing.
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTime().addSecs(-ASecondsAgo), QFileDevice::FileModificationTime);
    return AFile;
}

} // namespace

TEST_F(FileListDialogs, SaveChangesAnswers)
{
    const struct {
        const char* Name;
        std::function<void(QWidget*)> Answer;
        int Result;
        // Rows start out ticked. Taking away the ticks does not change the answer: Yes still
        // returns mrYes, and the caller has to look at the rows.
        QList<bool> Ticks;
    } cases[] = {
        { "yes", [](QWidget* D) { D->findChild<QPushButton*>("ButtonYes")->click(); }, mrYes, { true, true, true } },
        { "no", [](QWidget* D) { D->findChild<QPushButton*>("ButtonNo")->click(); }, mrNo, { true, true, true } },
        { "cancel", [](QWidget* D) { D->findChild<QPushButton*>("ButtonCancel")->click(); }, mrCancel,
            { true, true, true } },
        { "esc", [](QWidget* D) { PressEscape(D); }, mrCancel, { true, true, true } },
        { "all unticked, yes",
            [](QWidget* D) {
                auto* tree = D->findChild<QTreeWidget*>("VirtualDrawTree");
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
                D->findChild<QPushButton*>("ButtonYes")->click();
            },
            mrYes, { false, false, false } },
    };
    for (const auto& c : cases) {
        TSaveChangesDialog dialog;
        AnswerLater(c.Answer);
        EXPECT_EQ(dialog.Execute(ThreeFiles()), c.Result) << c.Name;
        ASSERT_EQ(dialog.RowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(dialog.RowChecked(row), c.Ticks[row]) << c.Name << row;
            EXPECT_EQ(dialog.RowObject(row).toInt(), 10 + row);
        }
        // "/home/u/src/b.cpp" is split into the name in the first column and the folder, with its
        // closing slash, in the second.
        EXPECT_EQ(dialog.Tree()->topLevelItem(1)->text(0), QStringLiteral("b.cpp"));
        EXPECT_EQ(dialog.Tree()->topLevelItem(1)->text(1), QStringLiteral("/home/u/src/"));
        EXPECT_EQ(dialog.Tree()->topLevelItem(2)->text(1), QString()); // never saved: no folder
    }
}

TEST_F(FileListDialogs, ChangedFilesWhenToAsk)
{
    // Changed, ReloadAutomatically, Modified per entry; the options; shown or not.
    struct TCase {
        const char* Name;
        // An entry starts with its page index and has the file time, left null here, in third
        // place.
        QList<TChangedFileInfo> Infos;
        bool Ask;
        bool ReloadAll;
        // In these cases the dialog appears if a changed entry has unsaved edits, whatever the
        // options say. Otherwise asking must be on, reloading everything must be off, and a
        // changed entry must not be marked as automatic.
        bool Shown;
        // Automatic entries without unsaved edits get a row that is hidden, while unchanged
        // entries get no row. The last case therefore has two entries but one value here.
        QList<bool> Hidden; // per row
    };
    const TCase cases[] = {
        { "plain change", { { 0, true, {}, false, false } }, true, false, true, { false } },
        { "only automatic", { { 0, true, {}, true, false }, { 1, true, {}, true, false } }, true, false, false,
            { true, true } },
        { "automatic hidden beside a question", { { 0, true, {}, true, false }, { 1, true, {}, false, false } }, true,
            false, true, { true, false } },
        { "asking off", { { 0, true, {}, false, false } }, false, false, false, { false } },
        { "reload all on", { { 0, true, {}, false, false } }, true, true, false, { false } },
        { "unsaved edits always asked", { { 0, true, {}, true, true } }, false, true, true, { false } },
        { "unchanged entries give no row", { { 0, false, {}, false, true }, { 1, true, {}, false, false } }, true,
            false, true, { false } },
    };
    for (const TCase& c : cases) {
        OptionsContainer()->SetAskToReloadModifiedFiles(c.Ask);
        OptionsContainer()->SetReloadAutomaticallyModifiedFiles(c.ReloadAll);
        QList<TChangedFile> files;
        for (const TChangedFileInfo& info : c.Infos)
            files.append({ FDir.filePath(QStringLiteral("f%1").arg(info.PageIndex)), info });
        bool shown = false;
        // Queued just for the cases that open the dialog. A leftover callback would fire in the
        // event loop of a later case and answer the wrong one.
        if (c.Shown)
            AnswerLater([&shown](QWidget* D) {
                shown = true;
                D->findChild<QPushButton*>("ButtonOK")->click();
            });
        TChangedFilesDialog dialog;
        // True also when no window appears, so the result alone does not tell whether the user was
        // asked.
        EXPECT_TRUE(dialog.Execute(files)) << c.Name;
        EXPECT_EQ(shown, c.Shown) << c.Name;
        ASSERT_EQ(dialog.RowCount(), c.Hidden.size()) << c.Name;
        for (int row = 0; row < dialog.RowCount(); ++row) {
            // Hidden rows are ticked too, so a file marked as automatic still counts as chosen.
            EXPECT_TRUE(dialog.RowChecked(row)) << c.Name;
            EXPECT_EQ(dialog.RowHidden(row), c.Hidden[row]) << c.Name << row;
        }
    }
}

TEST_F(FileListDialogs, ChangedFilesCancelAndPageIndexes)
{
    // The page indexes 4 and 7 differ from the rows 0 and 1, so a mix-up of the two would be
    // noticed.
    QList<TChangedFile> files { { QStringLiteral("/x/a"), { 4, true, {}, false, false } },
        { QStringLiteral("/x/b"), { 7, true, {}, false, false } } };
    TChangedFilesDialog dialog;
    AnswerLater([](QWidget* D) { PressEscape(D); });
    EXPECT_FALSE(dialog.Execute(files));
    EXPECT_EQ(dialog.RowPageIndex(0), 4);
    EXPECT_EQ(dialog.RowPageIndex(1), 7);
}

TEST_F(FileListDialogs, ChangedFilesRefreshKeepsTicks)
{
    const QString a = Touch(FDir.filePath("a.txt"), 100);
    const QString b = Touch(FDir.filePath("b.txt"), 100);
    const QString gone = Touch(FDir.filePath("gone.txt"), 100);
    // Just the first entry is marked as changed, so the dialog opens with one row. The second
    // holds the file's present time, which makes it count as changed only after the later Touch.
    QList<TChangedFile> files { { a, { 0, true, GetFileTimeStamp(a), false, false } },
        { b, { 1, false, GetFileTimeStamp(b), false, false } }, { gone, { 2, false, QDateTime(), false, false } } };
    TChangedFilesDialog dialog;
    AnswerLater([&](QWidget*) {
        dialog.SetRowChecked(0, false); // the user takes the tick away
        // Moves the time from 100 to 50 seconds ago, well clear of the recorded stamp even on a
        // file system with coarse times.
        Touch(b, 50); // b changes on disk while the dialog is open
        QFile::remove(gone); // a deleted file gains no row
        // Called directly, so the new row can be checked at once.
        dialog.PollFiles();
        // One row from the start and one for b. Refreshing must add to the rows and not rebuild
        // them, or the tick taken away above would come back.
        ASSERT_EQ(dialog.RowCount(), 2);
        EXPECT_FALSE(dialog.RowChecked(0)); // a still unticked
        EXPECT_TRUE(dialog.RowChecked(1)); // b new and ticked
        EXPECT_EQ(dialog.RowPageIndex(1), 1);
        dialog.findChild<QPushButton*>("ButtonOK")->click();
    });
    EXPECT_TRUE(dialog.Execute(files));
    // The poll writes to the caller's own list: b is now marked as changed and carries its new
    // time, so the same change is not taken for a new one.
    EXPECT_TRUE(files[1].Info.Changed);
    EXPECT_EQ(files[1].Info.FileDateTime, GetFileTimeStamp(b));
    // A file that has disappeared is not reported as changed.
    EXPECT_FALSE(files[2].Info.Changed);
}
