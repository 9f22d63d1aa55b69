#include "app/search/findinfiles/FolderWalk.h"

#include "app/foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

QStringList Walked(const QString& AFolder, bool ARecursive)
{
    QStringList files;
    std::atomic<bool> cancel { false };
    WalkFolderFiles(
        AFolder, ARecursive, [&](const QString& APath, const QString&) { files.append(APath); }, cancel);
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

    for (const QString& folder : { root, root + u'/', root + QStringLiteral("/sub"), root + QStringLiteral("/alias") })
        for (bool recursive : { true, false }) {
            QStringList expected;
            GetFiles(folder, QString(), recursive, expected);
            QStringList walked = Walked(folder, recursive);
            // Both may write the folder's own part differently; the names below it count.
            for (QString& path : expected)
                path = QDir::cleanPath(path);
            for (QString& path : walked)
                path = QDir::cleanPath(path);
            EXPECT_EQ(walked, expected) << qPrintable(folder) << " recursive " << recursive;
        }
    EXPECT_TRUE(Walked(root + QStringLiteral("/none"), true).isEmpty());
    EXPECT_TRUE(Walked(root + QStringLiteral("/a.txt"), true).isEmpty());
}

TEST(FolderWalk, StopsWhenCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 20; ++i)
        Write(dir.filePath(QStringLiteral("f%1.txt").arg(i)));
    std::atomic<bool> cancel { false };
    int seen = 0;
    WalkFolderFiles(
        dir.path(), true,
        [&](const QString&, const QString&) {
            if (++seen == 3)
                cancel = true;
        },
        cancel);
    EXPECT_EQ(seen, 3);
}
