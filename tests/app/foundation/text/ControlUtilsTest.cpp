/*
 * Checks the mask matching, folder deletion, access and icon helpers against real files in
 * temporary folders. The mask test is a plain table, while the deletion tests build small trees
 * with hidden entries, links and a write-protected folder and then look at what is left on disk.
 * Each test makes its own QTemporaryDir, so they share no state and can run in any order.
 */
#include "app/foundation/text/ControlUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
// Creates an empty file, or empties an existing one. ASSERT_TRUE returns from this helper alone,
// so a failed open marks the test as failed but the caller goes on.
void Touch(const QString& APath)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
} // namespace

TEST(ControlUtilsTest, ExtensionMasks)
{
    struct Case {
        const char* Extension;
        const char* Masks;
        bool Expected;
    };
    const Case cases[] = {
        { ".TXT", "*.txt;*.log", true },
        { ".log", "*.txt; *.LOG ", true }, // trimmed, case ignored
        { ".gitignore", "*.gitattributes, *.gitignore", true }, // comma lists too
        { ".txt", "*.t*", false }, // no wildcards after the dot
        { "", "*.txt", false },
        { ".c", "*.cpp", false },
        { ".md", ";, ;*.md;", true }, // empty and blank masks skipped
        { ".md", "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsExtInFileMasks(QString::fromUtf8(c.Extension), QString::fromUtf8(c.Masks)), c.Expected)
            << c.Extension << " in " << c.Masks;
}

TEST(ControlUtilsTest, DeleteDirectoryRemovesLinksNotTheirTargets)
{
    QTemporaryDir dir;
    // The deleted tree reaches this one through links alone, so a missing file here means that a
    // link was followed.
    const QString keep = dir.filePath(QStringLiteral("keep"));
    ASSERT_TRUE(QDir().mkpath(keep + QStringLiteral("/inner")));
    Touch(keep + QStringLiteral("/inner/precious.txt"));
    Touch(keep + QStringLiteral("/file.txt"));

    const QString gone = dir.filePath(QStringLiteral("gone"));
    // Qt listings leave out dot names unless asked for them. If .hidden were overlooked, sub would
    // not be empty and could not be removed.
    ASSERT_TRUE(QDir().mkpath(gone + QStringLiteral("/sub/.hidden")));
    Touch(gone + QStringLiteral("/sub/.hidden/x"));
    Touch(gone + QStringLiteral("/a.txt"));
    ASSERT_TRUE(QFile::link(keep, gone + QStringLiteral("/folder-link")));
    ASSERT_TRUE(QFile::link(keep + QStringLiteral("/file.txt"), gone + QStringLiteral("/sub/file-link")));
    // QFileInfo::exists() follows links and is false for this one, so the deletion has to notice
    // the link itself.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), gone + QStringLiteral("/dangling")));

    EXPECT_TRUE(DeleteDirectory(gone));
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(keep + QStringLiteral("/inner/precious.txt")));
    EXPECT_TRUE(QFileInfo::exists(keep + QStringLiteral("/file.txt")));

    // A link given as the folder is removed as a link.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(keep, link));
    EXPECT_TRUE(DeleteDirectory(link));
    // isSymLink() asks about the link and not its target, so it would also catch a leftover link.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(keep + QStringLiteral("/inner/precious.txt")));
    EXPECT_FALSE(DeleteDirectory(dir.filePath(QStringLiteral("missing"))));
}

TEST(ControlUtilsTest, DeleteDirectoryStopsAtAFileItCannotRemove)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    Touch(locked + QStringLiteral("/f"));
    // Removing an entry needs write permission on its folder, whatever the permissions of the file
    // are.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(DeleteDirectory(locked));
    EXPECT_TRUE(QFileInfo::exists(locked + QStringLiteral("/f")));
    // Write permission is given back so that the QTemporaryDir can clear the folder at the end.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ControlUtilsTest, AccessAndIcons)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    Touch(file);
    EXPECT_TRUE(CheckAccessToFile(GENERIC_READ | GENERIC_WRITE, file));
    EXPECT_FALSE(CheckAccessToFile(GENERIC_READ, dir.filePath(QStringLiteral("missing"))));
    // A newly written file has no execute bit. For the superuser the second operand is false, so
    // the check passes whatever the first one gives.
    EXPECT_FALSE(CheckAccessToFile(GENERIC_EXECUTE, file) && geteuid() != 0);

    const int text = GetIconIndex(QStringLiteral("x.txt"));
    EXPECT_GE(text, 0);
    EXPECT_EQ(GetIconIndex(QStringLiteral("other.txt")), text); // one entry per type
    EXPECT_EQ(GetFileIconIndex(file), text);
    EXPECT_GE(GetFileIconIndex(dir.path()), 0);
    EXPECT_NE(GetFileIconIndex(dir.path()), text);
    EXPECT_EQ(GetFileIconIndex(dir.filePath(QStringLiteral("missing"))), -1);
    EXPECT_EQ(GetIconIndex(QString()), -1);

    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file, link));
    // Here 0 is a real overlay index, the one for links, and -1 means no overlay.
    EXPECT_EQ(GetIconOverlayIndex(link), 0);
    EXPECT_EQ(GetIconOverlayIndex(file), -1);
}
