/*
 * Checks the file name filter, the elapsed time text and the walk through a folder tree. The walk
 * hands folder and name to a callback and can be stopped by an atomic flag, which may be set
 * beforehand or from inside the callback. The trees are built in temporary folders, apart from one
 * walk that starts at the real root folder.
 */
#include "app/search/FileListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates missing parent folders and an empty file. A failed ASSERT leaves this helper, not the
// calling test.
void Touch(const QString& APath)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QStringList ListAll(const QString& ARoot)
{
    QStringList names;
    ListFilesBelow(ARoot, [&](const QString& AFolder, const QString& AName) {
        names.append(QDir(ARoot).relativeFilePath(AFolder + u'/' + AName));
    });
    // Sorted, so that the expected lists do not depend on the order in which the file system
    // returns entries.
    names.sort();
    return names;
}

} // namespace

TEST(FileListing, FilterIgnoresTheCaseOfAsciiLettersOnly)
{
    struct Case {
        const char16_t* Filter;
        const char16_t* Name;
        bool Matches;
    } cases[] = {
        { u"", u"anything", true },
        { u"TXT", u"notes.txt", true },
        { u"txt", u"NOTES.TXT", true },
        { u"e.T", u"note.txt", true },
        { u"\u00C4", u"\u00E4pfel", false }, // an accented letter keeps its case
        { u"\u00E4", u"\u00E4pfel", true },
        { u" ", u"my file", true },
        { u" ", u"myfile", false },
        { u"longer than the name", u"name", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameMatchesFilter(QString::fromUtf16(c.Filter), QString::fromUtf16(c.Name)), c.Matches)
            << QString::fromUtf16(c.Filter).toStdString() << " / " << QString::fromUtf16(c.Name).toStdString();
}

TEST(FileListing, ElapsedTimeCountsAllMinutes)
{
    EXPECT_EQ(FormatElapsedTime(3042), QStringLiteral("3.042 s"));
    EXPECT_EQ(FormatElapsedTime(59999), QStringLiteral("59.999 s"));
    EXPECT_EQ(FormatElapsedTime(60000), QStringLiteral("1 min 0.000 s"));
    // Minutes are not carried into hours: 3907005 ms are 65 whole minutes with 7005 ms left, and
    // the rest keeps three decimals.
    EXPECT_EQ(FormatElapsedTime(65 * 60000 + 7005), QStringLiteral("65 min 7.005 s"));
}

TEST(FileListing, WalksSubfoldersButNotLinkedFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    Touch(root + "/a.txt");
    Touch(root + "/sub/b.txt");
    Touch(root + "/sub/deeper/a.txt");
    Touch(root + "/.hidden");
    // A link back to the root would loop forever if followed; a link to a file is a file.
    ASSERT_TRUE(QFile::link(root, root + "/sub/loop"));
    ASSERT_TRUE(QFile::link(root + "/a.txt", root + "/link.txt"));
    // Five entries: three plain files, the hidden one and the link to a file. The linked folder
    // adds neither itself nor its content.
    EXPECT_EQ(ListAll(root), (QStringList { ".hidden", "a.txt", "link.txt", "sub/b.txt", "sub/deeper/a.txt" }));
    EXPECT_EQ(CountFilesBelow(root), 5);
    EXPECT_EQ(CountFilesBelow(root + "/missing"), 0);
    EXPECT_EQ(CountFilesBelow(QString()), 0);

    std::atomic_bool cancel { true };
    int seen = 0;
    // With the flag already set, the walk reports false before the callback has seen a single
    // file.
    EXPECT_FALSE(ListFilesBelow(root, [&](const QString&, const QString&) { ++seen; }, &cancel));
    EXPECT_EQ(seen, 0);
}

TEST(FileListing, ShortRootsAreFolders)
{
    // "/" is as good a root as any other folder; its names join without a double "/".
    std::atomic_bool cancel { false };
    QString first;
    // The callback sets the flag the walk is watching, so the result is false by design and is not
    // checked.
    ListFilesBelow(QStringLiteral("/"), [&](const QString& AFolder, const QString& AName) {
        first = FullFileName(AFolder, AName);
        cancel = true; // one file is enough
    }, &cancel);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains(QLatin1String("//")));
    const QFileInfo info(first);
    // A link whose target is missing does not exist for QFileInfo, yet it is a valid find.
    EXPECT_TRUE(info.exists() || info.isSymLink()) << first.toStdString();
    EXPECT_EQ(FullFileName(QStringLiteral("/usr"), QStringLiteral("x")), QStringLiteral("/usr/x"));
}
