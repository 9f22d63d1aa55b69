/*
 * Checks document captions, file listing, the file context menu and a few library and folder
 * names. The caption test switches an option in the shared options container and shows both
 * settings. The listing and menu tests work on files in temporary folders, and the menu test also
 * triggers an entry and reads the clipboard.
 */
#include "app/foundation/utils/AppFileUtils.h"

#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Makes an empty file. A failed open ends this helper but not the test that called it.
void Touch(const QString& APath)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
} // namespace

TEST(AppFileUtilsTest, DocumentCaptions)
{
    // Captions depend on this shared setting, so it is set before each group of checks and not
    // taken for granted.
    OptionsContainer()->SetDocShowFileExtension(false);
    struct Case {
        const char* Name;
        bool Modified;
        const char* Caption;
    };
    // Blanks around the name are trimmed, and a modified document gets "~" added at the end. The
    // extension is looked for in the last path part, so the dot in "/a.b/Makefile" cuts nothing.
    const Case cases[] = {
        { " notes.txt ", false, "notes" },
        { "notes.txt", true, "notes~" },
        { "backup.txt~", false, "backup" }, // the extension is ".txt~"; the "~" is the file's own
        { "backup~", false, "backup~" },
        { "backup~", true, "backup~~" },
        { "Makefile", false, "Makefile" },
        { "/a.b/Makefile", false, "/a.b/Makefile" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDocumentCaption(QString::fromUtf8(c.Name), c.Modified), QLatin1String(c.Caption)) << c.Name;
    OptionsContainer()->SetDocShowFileExtension(true);
    EXPECT_EQ(GetDocumentCaption(QStringLiteral("notes.txt"), true), QStringLiteral("notes.txt~"));
    EXPECT_EQ(GetFileNameWithLastFolder(QStringLiteral("/home/u/src/main.cpp")), QStringLiteral("src/main.cpp"));
}

TEST(AppFileUtilsTest, FileLists)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub/deeper")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/.hidden")));
    Touch(root + QStringLiteral("/a.txt"));
    Touch(root + QStringLiteral("/B.TXT"));
    Touch(root + QStringLiteral("/c.log"));
    Touch(root + QStringLiteral("/.secret.txt"));
    Touch(root + QStringLiteral("/.hidden/h.txt"));
    Touch(root + QStringLiteral("/sub/deeper/d.txt"));
    // This link leads back to a folder above itself. Following it would list d.txt again or go
    // round in circles.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/sub/deeper/loop")));

    QStringList files;
    // The folder is given with a slash at the end here and without one below. Neither may lead to
    // a double slash in the results.
    GetFileList(root + u'/', QStringLiteral("*.txt"), files, true);
    // Directory order is not fixed. After sorting, "B.TXT" comes before "a.txt" because upper case
    // sorts first.
    files.sort();
    EXPECT_EQ(files,
        (QStringList { root + QStringLiteral("/B.TXT"), root + QStringLiteral("/a.txt"),
            root + QStringLiteral("/sub/deeper/d.txt") }));

    files.clear();
    GetFileList(root, QStringLiteral("*.*"), files, false);
    // The three are a.txt, B.TXT and c.log. Hidden files and the contents of sub are left out.
    EXPECT_EQ(files.size(), 3);
    files.clear();
    // Masks may be split by commas with blanks, and case is ignored, so the same three files
    // match.
    GetFileList(root, QStringLiteral("*.log, *.TXT"), files, false);
    EXPECT_EQ(files.size(), 3);
    files.clear();
    GetFileList(root + QStringLiteral("/missing"), QString(), files, true);
    EXPECT_TRUE(files.isEmpty());
}

TEST(AppFileUtilsTest, ContextMenuAndLibraryNames)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    Touch(file);
    EXPECT_EQ(CreateShellContextMenu(nullptr, dir.filePath(QStringLiteral("missing"))), nullptr);
    EXPECT_FALSE(ShowShellContextMenu(nullptr, QString(), QPoint()));
    // The caller owns the returned menu, here through the unique_ptr.
    std::unique_ptr<QMenu> menu(CreateShellContextMenu(nullptr, file));
    ASSERT_TRUE(menu);
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions.size(), 4);
    for (QAction* action : menu->actions())
        if (action->text().contains(QLatin1String("Copy path")))
            action->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), file);

    // Only the start of each name is compared, so the rest of the library name may vary.
    EXPECT_TRUE(GetHunspellDllFilename().startsWith(QLatin1String("libhunspell")));
    EXPECT_TRUE(GetHTMLTidyDllFilename().startsWith(QLatin1String("libtidy")));
    // The slash at the end is part of the result, so a file name can be appended directly.
    EXPECT_TRUE(GetHighlightersPath().endsWith(QLatin1String("Highlighters/")));
}
