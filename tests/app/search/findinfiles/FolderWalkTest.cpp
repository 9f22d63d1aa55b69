#include "app/search/findinfiles/FolderWalk.h"

#include "app/foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

void Write(const QString& APath)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

void Link(const QString& ATarget, const QString& APath)
{
    ASSERT_EQ(symlink(QFile::encodeName(ATarget).constData(), QFile::encodeName(APath).constData()), 0);
}

QStringList Walked(const QString& AFolder, bool ARecursive, int AThreads = 1, const QString& ASuffix = QString())
{
    QStringList files;
    std::atomic<bool> cancel { false };
    TFolderWalkOptions options;
    options.Recursive = ARecursive;
    options.Threads = AThreads;
    if (!ASuffix.isEmpty())
        options.Accept = [&](const QString& AName) { return AName.endsWith(ASuffix); };
    WalkFolderFiles(
        AFolder, options,
        [&](std::vector<QString>& APaths) { files.append(QStringList(APaths.begin(), APaths.end())); }, cancel);
    for (QString& path : files)
        path = QDir::cleanPath(path);
    return files;
}

QStringList Listed(const QString& AFolder, bool ARecursive, const QString& AMasks = QString())
{
    QStringList files;
    GetFiles(AFolder, AMasks, ARecursive, files);
    for (QString& path : files)
        path = QDir::cleanPath(path);
    return files;
}

} // namespace

// The walk must list the same files in the same order as the general folder walk, which
// asks every entry's status: links to folders followed once, loops cut, broken links
// and links to files kept as files, hidden names included.
TEST(FolderWalk, ListsWhatTheStatusBasedWalkLists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    for (const char* name : { "a.txt", ".hidden", "sub/b.txt", "sub/deeper/c.cpp",
             "sub/deeper/gr\xc3\xb6\xc3\x9f"
             "e.txt",
             "other/d.txt", "other/more/e.txt" })
        Write(root + u'/' + QString::fromUtf8(name));
    Link(root, root + QStringLiteral("/sub/loop"));
    Link(root + QStringLiteral("/other"), root + QStringLiteral("/alias"));
    Link(QStringLiteral("missing.txt"), root + QStringLiteral("/sub/broken.txt"));
    Link(root + QStringLiteral("/a.txt"), root + QStringLiteral("/sub/deeper/linked.txt"));

    // Both may write the folder's own part differently; the names below it count.
    for (const QString& folder : { root, root + u'/', root + QStringLiteral("/sub"), root + QStringLiteral("/alias") })
        for (bool recursive : { true, false })
            for (int threads : { 1, 4 })
                EXPECT_EQ(Walked(folder, recursive, threads), Listed(folder, recursive))
                    << qPrintable(folder) << " recursive " << recursive << " threads " << threads;
    EXPECT_TRUE(Walked(root + QStringLiteral("/none"), true, 4).isEmpty());
    EXPECT_TRUE(Walked(root + QStringLiteral("/a.txt"), true, 4).isEmpty());
}

// Folders read side by side still give the one order: in particular a folder reached
// both through a link and directly stays at the place the walk reaches first, while
// the reading threads may well have met it first at the other place.
TEST(FolderWalk, SeveralThreadsKeepTheOrderOfOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    for (int folder = 0; folder < 24; ++folder)
        for (const char* name : { "x.txt", "y.cpp", "deep/z.txt" })
            Write(root + QStringLiteral("/d%1/").arg(folder) + QString::fromLatin1(name));
    for (int folder = 0; folder < 24; folder += 3)
        Link(root + QStringLiteral("/d%1").arg((folder + 13) % 24), root + QStringLiteral("/d%1/link").arg(folder));
    Link(root + QStringLiteral("/d5/deep"), root + QStringLiteral("/d20/deep/inner"));

    const QStringList all = Listed(root, true);
    const QStringList texts = Listed(root, true, QStringLiteral("*.txt"));
    ASSERT_EQ(all.size(), 72); // each real folder once
    for (int round = 0; round < 10; ++round)
        for (int threads : { 2, 8 }) {
            EXPECT_EQ(Walked(root, true, threads), all) << "threads " << threads;
            EXPECT_EQ(Walked(root, true, threads, QStringLiteral(".txt")), texts) << "threads " << threads;
        }
}

TEST(FolderWalk, StopsWhenCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 20; ++i)
        Write(dir.filePath(QStringLiteral("f%1/f.txt").arg(i)));
    std::atomic<bool> cancel { false };
    int calls = 0;
    TFolderWalkOptions options;
    options.Threads = 4;
    WalkFolderFiles(
        dir.path(), options,
        [&](std::vector<QString>&) {
            ++calls;
            cancel = true;
        },
        cancel);
    EXPECT_EQ(calls, 1);
}

// A cancel while the other threads wait for folders must end them all: each folder of
// the chain holds files and one sub-folder, so the cursor stops at a sub-folder one
// thread reads while the rest wait with nothing queued. The walk runs on its own thread
// so that a hang fails the test.
TEST(FolderWalk, CancelEndsThreadsWaitingForFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString folder = dir.path();
    for (int depth = 0; depth < 6; ++depth) {
        folder += QStringLiteral("/s%1").arg(depth);
        for (int i = 0; i < 50; ++i)
            Write(folder + QStringLiteral("/f%1.txt").arg(i));
    }
    for (int round = 0; round < 5; ++round) {
        struct TState {
            std::atomic<bool> Cancel { false };
            TFolderWalkOptions Options;
            std::promise<void> Ended;
        };
        auto state = std::make_shared<TState>();
        state->Options.Threads = 6;
        std::future<void> ended = state->Ended.get_future();
        std::thread walker([state, top = dir.path()] {
            WalkFolderFiles(
                top, state->Options, [&](std::vector<QString>&) { state->Cancel = true; }, state->Cancel);
            state->Ended.set_value();
        });
        if (ended.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            walker.detach(); // stuck for good: the test process ends it
            FAIL() << "the walk did not end after a cancel, round " << round;
        }
        walker.join();
    }
}
