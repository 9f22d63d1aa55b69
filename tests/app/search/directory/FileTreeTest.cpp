/*
 * Exercises the local directory tree: its sort key, file masks and name rules, and the model and
 * view that list, rename and delete entries on disk. A fixture gives each test its own temporary
 * directory, and the tests fill it, build a model or view over it and compare the names shown with
 * an expected list. Rows built with a true second argument to BuildTopLevel, or by ListNow, are
 * read straight after the call. Background listings deliver through the event loop, so those tests
 * must run it before they look. The prompts are one shared object, replaced for the length of a
 * test and then reset.
 */
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/FileNameRules.h"
#include "app/search/directory/FileTreeView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace {

// Runs the event loop until ADone answers true or five seconds passed.
bool WaitFor(const std::function<bool()>& ADone)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is asked before events are handled, so one that already holds returns without
    // running the loop at all.
    while (!ADone() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, because the last pass may have met the condition just as the
    // time ran out.
    return ADone();
}

// Creates an empty file, or empties an existing one; the folder must exist already. It has to
// return void because a failing ASSERT macro returns from the function it stands in.
void Touch(const QString& APath)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << APath.toStdString();
}

// Reads only the rows the model already holds directly below AParent. It neither fetches nor
// descends, so a folder that was not listed yet gives an empty list.
QStringList Names(const TFileTreeModel& AModel, const QModelIndex& AParent = {})
{
    QStringList names;
    for (int row = 0; row < AModel.rowCount(AParent); ++row)
        names << AModel.index(row, 0, AParent).data().toString();
    return names;
}

// Records the panel's questions and boxes; answers every question with FAnswer.
struct TPromptRecorder {
    // Errors collects the texts of two different callbacks, so its size counts both kinds of box
    // together.
    QStringList Asked, Errors;
    int Beeps = 0;
    // Read at the moment a question is asked, so a test can change it between two calls.
    bool Answer = true;
    TPromptRecorder()
    {
        // The callbacks match the fields of the prompts object by position. The first four capture
        // this recorder, so it has to stay alive and in place while they are installed; the last
        // one always answers false.
        DirectoryPrompts() = { [this](const QString& AText) {
                                  Asked << AText;
                                  return Answer;
                              },
            [this](const QString& AText) { Errors << AText; }, [this](const QString& AText) { Errors << AText; },
            [this] { ++Beeps; }, [](const QString&, const QString&) { return false; } };
    }
    // Without the reset the shared prompts would keep calling into a recorder that is gone.
    ~TPromptRecorder() { ResetDirectoryPrompts(); }
};

class FileTree : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a directory that
    // could not be created.
    void SetUp() override { ASSERT_TRUE(FTemp.isValid()); }
    // Ends in a slash, so tests append relative names directly.
    QString Root() const { return FTemp.path() + u'/'; }
    // Creates the entries in the order given: a trailing slash makes a folder, anything else an
    // empty file. Missing parents are created for folders only, so a folder must come before the
    // files inside it.
    void Make(const QStringList& AEntries)
    {
        for (const QString& entry : AEntries) {
            if (entry.endsWith(u'/'))
                ASSERT_TRUE(QDir().mkpath(Root() + entry));
            else
                Touch(Root() + entry);
        }
    }
    // Removed with its content when the fixture object of a test is destroyed, which is why tests
    // that take permissions away give them back.
    QTemporaryDir FTemp;
};

} // namespace

TEST_F(FileTree, LevelsSortFoldersFirstThenNaturalNameThenExtension)
{
    // The list is deliberately out of order. Numbers compare by value (dir9 before dir10, b2
    // before b10) and case is ignored, as Zed would come before dir9 by plain character codes.
    Make({ "b10.txt", "b2.txt", "a.zip", "a.c", "Zed/", "dir10/", "dir9/", "b2.c", "readme" });
    TFileTreeModel model;
    model.BuildTopLevel(Root(), true);
    EXPECT_EQ(
        Names(model), QStringList({ "dir9", "dir10", "Zed", "a.c", "a.zip", "b2.c", "b2.txt", "b10.txt", "readme" }));
}

TEST(FileTreeOrder, OneKeyOrdersKindBaseExtensionThenCase)
{
    const auto entry = [](const QString& AName, bool AFolder) {
        TListedEntry e;
        e.Record.Filename = AName;
        e.Record.FileType = AFolder ? TMyFileType::ftDirectory : TMyFileType::ftFile;
        // The key is derived from the record, so name and type have to be filled in first.
        e.SortKey = ListedEntrySortKey(e.Record);
        return e;
    };
    const struct {
        const char* First;
        bool FirstFolder;
        const char* Second;
        bool SecondFolder;
    } pairs[] = {
        { "zz", true, "aa", false }, // folders first
        { "a.zip", false, "ab.c", false }, // a shorter base first, whatever the extension
        { "a", false, "a.c", false }, // no extension before one
        { "x9", false, "x10", false }, // numbers by value
        { "file 2.txt", false, "File 10.txt", false }, // case does not count
        { "B.txt", false, "b.txt", false }, // names equal but for case: code units
        { "a.c", false, "a.C2", false },
        { "a.txt", false, "a.txt2", false },
    };
    // Each pair is tested both ways round, so a comparison that calls the two entries equal, or
    // each less than the other, fails as well.
    for (const auto& p : pairs) {
        const TListedEntry a = entry(p.First, p.FirstFolder), b = entry(p.Second, p.SecondFolder);
        EXPECT_TRUE(ListedEntryLess(a, b)) << p.First << " < " << p.Second;
        EXPECT_FALSE(ListedEntryLess(b, a)) << p.Second << " < " << p.First;
    }
    std::vector<TListedEntry> list { entry("c", false), entry("a", false), entry("b", true) };
    // The result holds positions in the input, not entries: the folder b at 2 comes first, then a
    // at 1, then c at 0.
    EXPECT_EQ(SortedOrder(list), std::vector<int>({ 2, 1, 0 }));

    // A list long enough to be sorted in two halves and merged.
    std::vector<TListedEntry> many;
    // 7919 shares no factor with 25000, so the products modulo 25000 hit every number from 0 to
    // 24999 exactly once, in scattered order: 0, 7919, 15838, 23757, 6676 and so on.
    for (int i = 0; i < 25000; ++i)
        many.push_back(entry(QStringLiteral("n%1").arg((i * 7919) % 25000), false));
    const std::vector<int> order = SortedOrder(many);
    // The sizes must agree before the loop uses the order to index the list.
    ASSERT_EQ(order.size(), many.size());
    // With every number present once, position i of a correct order holds the name n followed by
    // i. ASSERT stops at the first mismatch instead of reporting thousands.
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(many[order[i]].Record.Filename, QStringLiteral("n%1").arg(i));
}

TEST_F(FileTree, MasksFilterFilesButNeverFolders)
{
    Make({ "sub/", "a.TXT", "b.cpp", "c.h", "noext" });
    // The cases fix the mask rules: *.* also takes a name without a dot, an empty mask takes no
    // file, case is ignored, and both semicolon and comma separate masks, with blanks around them
    // dropped. The folder sub appears in every result.
    const struct {
        QString Masks;
        QStringList Expected;
    } cases[] = {
        { "*.*", { "sub", "a.TXT", "b.cpp", "c.h", "noext" } },
        { "", { "sub" } },
        { "*.txt", { "sub", "a.TXT" } },
        { "*.cpp;*.h", { "sub", "b.cpp", "c.h" } },
        { " *.h , *.cpp ", { "sub", "b.cpp", "c.h" } },
        { "*.x", { "sub" } },
    };
    for (const auto& c : cases) {
        TFileTreeModel model;
        // The options are set before the level is built, since the listing is what applies the
        // masks.
        model.SetOptions({ false, c.Masks, true });
        model.BuildTopLevel(Root(), true);
        EXPECT_EQ(Names(model), c.Expected) << c.Masks.toStdString();
    }
}

TEST_F(FileTree, HiddenEntriesOnlyOnRequestAndGreyed)
{
    Make({ ".hidden/", ".dot.txt", "plain.txt" });
    TFileTreeModel model;
    model.BuildTopLevel(Root(), true);
    EXPECT_EQ(Names(model), QStringList({ "plain.txt" }));
    // The first option turns hidden entries on. The level is built again afterwards so that the
    // rows reflect it.
    model.SetOptions({ true, "*.*", true });
    model.BuildTopLevel(Root(), true);
    EXPECT_EQ(Names(model), QStringList({ ".hidden", ".dot.txt", "plain.txt" }));
    // Row 0 is .hidden and row 2 is plain.txt, so the mark must be set on the hidden entry and
    // absent from the ordinary one.
    EXPECT_TRUE(model.Record(model.index(0, 0))->SaturateImage);
    EXPECT_FALSE(model.Record(model.index(2, 0))->SaturateImage);
}

TEST_F(FileTree, UnreadableEntriesAreMarkedAndCannotBeEditedOrExpanded)
{
    // Root is not held back by permission bits, so the entries below would count as readable and
    // the expectations could not be met.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads everything";
    Make({ "locked/", "locked/inner.txt", "secret.txt" });
    // Owner write alone remains on both entries: the file cannot be read, and the folder can be
    // neither listed nor entered.
    QFile::setPermissions(Root() + "secret.txt", QFileDevice::WriteOwner);
    QFile::setPermissions(Root() + "locked", QFileDevice::WriteOwner);
    TFileTreeModel model;
    model.BuildTopLevel(Root(), true);
    // A folder without access still sorts as a folder, hence row 0 for it and row 1 for the file.
    const QModelIndex folder = model.index(0, 0), file = model.index(1, 0);
    EXPECT_EQ(model.Record(folder)->FileType, TMyFileType::ftDirectoryAccessDenied);
    EXPECT_EQ(model.Record(file)->FileType, TMyFileType::ftFileAccessDenied);
    // No children means the view offers nothing to expand.
    EXPECT_FALSE(model.hasChildren(folder));
    EXPECT_FALSE(model.flags(file) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.data(file, Qt::FontRole).value<QFont>().italic());
    // Given back so that the temporary directory can list and remove the folder's content at the
    // end.
    QFile::setPermissions(Root() + "locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FileTree, FoldersListOnFirstFetchOnTheWorkerInBatches)
{
    QStringList entries { "sub/" };
    for (int i = 0; i < 25; ++i)
        entries << QStringLiteral("sub/f%1.txt").arg(i);
    // Three folders join the 25 files, which makes 28 entries, or seven batches of four. Folders
    // found in a later batch must still end up above files that are already shown.
    for (const char* folder : { "sub/a/", "sub/m/", "sub/z/" })
        entries << QString::fromLatin1(folder) << QString::fromLatin1(folder) + "inner.txt";
    Make(entries);
    TFileTreeModel model;
    model.SetBatchSize(4);
    model.BuildTopLevel(Root(), true);
    const QModelIndex sub = model.index(0, 0);
    // A folder that was not listed yet claims to have children, so that a view can offer to expand
    // it.
    EXPECT_TRUE(model.hasChildren(sub));
    EXPECT_EQ(model.rowCount(sub), 0); // nothing listed before it is fetched
    ASSERT_TRUE(model.canFetchMore(sub));
    int listed = 0;
    QObject::connect(&model, &TFileTreeModel::LevelListed, [&listed] { ++listed; });
    // A persistent index is updated by the model when rows are inserted above it; a plain
    // QModelIndex would keep its old row number.
    QPersistentModelIndex first;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex& AParent, int, int) {
        if (!first.isValid())
            first = model.index(0, 0, AParent); // a row the view holds while later batches arrive
    });
    model.fetchMore(sub);
    // Already false while the listing runs, so a view that asks again does not start a second one.
    EXPECT_FALSE(model.canFetchMore(sub));
    ASSERT_TRUE(WaitFor([&listed] { return listed > 0; }));
    QStringList expected { "a", "m", "z" };
    for (int i = 0; i < 25; ++i)
        expected << QStringLiteral("f%1.txt").arg(i);
    EXPECT_EQ(Names(model, sub), expected);
    ASSERT_TRUE(first.isValid());
    // The held index and a new index for the same row must name the same entry, which fails if
    // later batches move rows without updating held indexes.
    EXPECT_EQ(first.data().toString(), model.index(first.row(), 0, sub).data().toString());
    // Every entry knows the row it ended in, whichever batch brought it: what lies below
    // a folder leads back to that row.
    for (int row = 0; row < 3; ++row) {
        const QModelIndex folder = model.index(row, 0, sub);
        // Lists the folder at once, so its single child can be asked for its parent on the next
        // lines.
        model.ListNow(folder);
        ASSERT_EQ(model.rowCount(folder), 1) << row;
        EXPECT_EQ(model.parent(model.index(0, 0, folder)), folder) << row;
    }
}

// A folder listed again while its first listing still runs: the late answers of the first
// one add nothing, and the level holds every entry once, sorted.
TEST_F(FileTree, AFolderListedAgainWhileItLoadsHoldsEachEntryOnce)
{
    QStringList entries { "sub/" }, expected;
    // The files are created from f300.txt down to f1.txt, so creation order is the reverse of the
    // expected one.
    for (int i = 1; i <= 300; ++i)
        entries << QStringLiteral("sub/f%1.txt").arg(301 - i);
    for (int i = 1; i <= 300; ++i)
        expected << QStringLiteral("f%1.txt").arg(i);
    Make(entries);
    TFileTreeModel model;
    // At 16 entries each, the 300 files take 19 batches, the last one with 12.
    model.SetBatchSize(16);
    model.BuildTopLevel(Root(), true);
    const QModelIndex sub = model.index(0, 0);
    model.fetchMore(sub);
    model.ListNow(sub); // at once, while the worker lists
    EXPECT_EQ(Names(model, sub), expected);
    QElapsedTimer clock; // the worker's answers arrive and are dropped
    clock.start();
    // Runs for a fixed time because there is no event to wait for: the check is that nothing more
    // is added.
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Names(model, sub), expected);
    // The replaced listing must not leave the model counted as still busy.
    EXPECT_FALSE(model.IsListing());
}

// Closing a tab while its folder lists: the model does not wait for its worker, and what
// the worker hands over afterwards reaches no model. Closed before the first rows came,
// and between the first rows and the rest.
TEST_F(FileTree, ATreeClosedWhileItListsLeavesItsWorkerHarmless)
{
    QStringList entries;
    for (int i = 0; i < 3000; ++i)
        entries << QStringLiteral("f%1.txt").arg(i);
    Make(entries);
    for (const bool afterFirstRows : { false, true }) {
        SCOPED_TRACE(afterFirstRows ? "after the first rows" : "at once");
        // Held by pointer so the test can destroy the model at a chosen moment.
        auto model = std::make_unique<TFileTreeModel>();
        // Small batches split the 3000 files into 375 deliveries, which makes it likely that some
        // are outstanding when the model goes.
        model->SetBatchSize(8);
        model->BuildTopLevel(Root(), false);
        if (afterFirstRows)
            ASSERT_TRUE(WaitFor([&model] { return model->rowCount() > 0; }));
        model.reset();
        // The order matters: the model goes first, then the worker finishes without it, and only
        // then are events handled, so that late deliveries meet a model that no longer exists. The
        // wait is static and needs no model.
        TFileTreeModel::WaitForBackgroundWork();
        QCoreApplication::processEvents(); // anything queued for the gone model
    }
    TFileTreeModel model; // and the next tree lists as ever
    model.BuildTopLevel(Root(), false);
    ASSERT_TRUE(WaitFor([&model] { return !model.IsListing(); }));
    EXPECT_EQ(model.rowCount(), 3000);
    // Numbering starts at f0.txt, so in natural order the row number equals the number in the
    // name.
    EXPECT_EQ(model.index(2999, 0).data().toString(), "f2999.txt");
}

TEST_F(FileTree, LinkToAParentListsOneLevelPerExpansion)
{
    Make({ "a/", "a/x.txt" });
    // The link lies inside the folder it points to, so following it leads back to the same content
    // without end. A listing that went down by itself would never finish.
    ASSERT_TRUE(QFile::link(Root() + "a", Root() + "a/loop"));
    TFileTreeModel model;
    model.BuildTopLevel(Root(), true);
    QModelIndex level = model.index(0, 0);
    for (int depth = 0; depth < 4; ++depth) {
        model.ListNow(level);
        ASSERT_EQ(Names(model, level), QStringList({ "loop", "x.txt" }));
        // Goes down into the link, which sorts first because a link to a folder counts as a
        // folder.
        level = model.index(0, 0, level);
        EXPECT_TRUE(model.Record(level)->IsLink);
        EXPECT_EQ(model.rowCount(level), 0); // the next level waits for its own expansion
    }
}

TEST_F(FileTree, DeletingALinkKeepsItsTargetAndDeletingAFolderKeepsLinkedContent)
{
    Make({ "outside/", "outside/keep.txt", "doomed/", "real/", "real/keep.txt" });
    ASSERT_TRUE(QFile::link(Root() + "outside", Root() + "doomed/link"));
    ASSERT_TRUE(QFile::link(Root() + "real", Root() + "lnk"));
    TMyFileTreeView tree;
    // The path ends in a slash although lnk is a link: it is opened as the folder it leads to, yet
    // the selected row stands for the link itself.
    tree.OpenPath(Root(), Root() + "lnk/", true, true, true);
    ASSERT_EQ(tree.SelectedRecord()->Filename, "lnk");
    QString error;
    ASSERT_TRUE(tree.DeleteSelectedNode(error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Root() + "lnk"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "real/keep.txt"));

    tree.OpenPath(Root(), Root() + "doomed/", true, true, true);
    // The folder is removed with its content, including the link inside it. That link must be
    // removed as an entry and not entered, or keep.txt in the other folder would be lost.
    ASSERT_TRUE(tree.DeleteSelectedNode(error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Root() + "doomed"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "outside/keep.txt"));
    // The tree is not opened again after this deletion, so the missing row shows that deleting
    // also updates the model.
    EXPECT_EQ(Names(*tree.Model()), QStringList({ "outside", "real" }));
}

TEST_F(FileTree, FailedDeleteIsReportedAndKeepsTheEntry)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root removes everything";
    Make({ "ro/", "ro/stuck.txt" });
    // On Unix, removing a file needs write permission on the folder that holds it, not on the
    // file, so this alone makes the delete fail.
    QFile::setPermissions(Root() + "ro", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TMyFileTreeView tree;
    tree.OpenPath(Root(), Root() + "ro/stuck.txt", true, true, true);
    QString error;
    EXPECT_FALSE(tree.DeleteSelectedNode(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Root() + "ro/stuck.txt"));
    // Write permission comes back so that the temporary directory can be removed.
    QFile::setPermissions(Root() + "ro", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FileNameRules, RefusesNamesThatLeaveTheFolder)
{
    // The names . and .. are refused but three dots are an ordinary name. A star or equals sign is
    // refused at the start, while an equals sign further in is accepted. An embedded null
    // character would cut the name short in a system call.
    const struct {
        QString Name;
        bool Valid;
    } cases[] = {
        { "ok.txt", true },
        { "with space", true },
        { "a=b", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "a/b", false },
        { "/abs", false },
        { QString("nul") + QChar(0) + "x", false },
        { "*star", false },
        { "=eq", false },
        { "...", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNewName(c.Name), c.Valid) << c.Name.toStdString();
}

TEST_F(FileTree, RenameAsksThenMovesAndRefusesBadOrTakenNames)
{
    Make({ "one.txt", "two.txt" });
    TPromptRecorder prompts;
    TMyFileTreeView tree;
    // With no path to walk to, only the top level is listed, and the test waits for that before it
    // takes an index.
    tree.OpenPath(Root(), QString(), true, true, true);
    ASSERT_TRUE(WaitFor([&tree] { return !tree.Model()->IsListing(); }));
    const QModelIndex one = tree.Model()->index(0, 0);

    EXPECT_FALSE(tree.RenameNode(one, "one.txt")); // same name: no question
    EXPECT_FALSE(tree.RenameNode(one, "two.txt"));
    EXPECT_FALSE(tree.RenameNode(one, "../up.txt"));
    EXPECT_FALSE(tree.RenameNode(one, ""));
    // None of the four refused names reached the question, so the name checks come before it. The
    // two counts below are totals over those same four calls.
    EXPECT_TRUE(prompts.Asked.isEmpty());
    EXPECT_EQ(prompts.Errors.size(), 2);
    EXPECT_EQ(prompts.Beeps, 2);
    EXPECT_TRUE(QFileInfo::exists(Root() + "two.txt"));

    // Answering No must leave the file under its old name.
    prompts.Answer = false;
    EXPECT_FALSE(tree.RenameNode(one, "three.txt"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "one.txt"));
    prompts.Answer = true;
    EXPECT_TRUE(tree.RenameNode(one, "three.txt"));
    EXPECT_EQ(prompts.Asked.last(), "Do you want to rename one.txt to three.txt?");
    EXPECT_TRUE(QFileInfo::exists(Root() + "three.txt"));
    EXPECT_FALSE(QFileInfo::exists(Root() + "one.txt"));
    // The index taken before the rename still leads to the entry, which now carries the new name;
    // three.txt also sorts before two.txt, so row 0 stays right.
    EXPECT_EQ(tree.Model()->Record(one)->Filename, "three.txt");
}

TEST_F(FileTree, OpenPathWalksToTheFolderAndRefreshShowsNewEntries)
{
    Make({ "a/", "a/b/", "a/b/c.txt", "a/other/" });
    TMyFileTreeView tree;
    // The walk goes through a and b to the file, and the selection is checked without running the
    // event loop.
    tree.OpenPath(Root(), Root() + "a/b/c.txt", false, false, true);
    ASSERT_NE(tree.SelectedRecord(), nullptr);
    EXPECT_EQ(tree.SelectedFile(), Root() + "a/b/c.txt");
    // For a selected file the path is that of its folder, with a closing slash; for a selected
    // folder it is the folder itself and the file is empty.
    EXPECT_EQ(tree.SelectedPath(), Root() + "a/b/");
    EXPECT_FALSE(tree.IsSelectedDirectory());
    EXPECT_EQ(tree.Drive(), TMyFileTreeView::DriveOf(Root()));

    tree.OpenPath(Root(), Root() + "a/b/", true, false, true);
    EXPECT_TRUE(tree.IsSelectedDirectory());
    EXPECT_EQ(tree.SelectedPath(), Root() + "a/b/");
    EXPECT_EQ(tree.SelectedFile(), QString());

    // The folder a walk ends in lists in the background.
    Touch(Root() + "a/b/new.txt");
    // The new file was created without the tree's knowledge. Opening the same root and path again
    // makes it list afresh.
    tree.OpenPath(tree.RootDirectory(), tree.SelectedPath(), true, true, true);
    EXPECT_TRUE(tree.isExpanded(tree.currentIndex()));
    ASSERT_TRUE(WaitFor([&tree] { return tree.Model()->IsListed(tree.currentIndex()); }));
    EXPECT_EQ(Names(*tree.Model(), tree.currentIndex()), QStringList({ "c.txt", "new.txt" }));
}
