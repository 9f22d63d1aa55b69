/*
 * Answers questions about files for the user interface (access rights, type icons, extension
 * masks) and deletes folder trees. The icon lookups turn a file's MIME type into an index of one
 * shared list, and FileIcon turns that index back into an icon. The list only grows, so an index
 * stays valid while the program runs but means nothing in another run.
 */
#include "app/foundation/text/ControlUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMimeDatabase>
#include <QPainter>

#include <fcntl.h>
#include <unistd.h>

void SetCanvasFont(QPainter* ACanvas, const QFont& AFont)
{
    if (ACanvas)
        ACanvas->setFont(AFont);
}

// Maps the generic rights to a POSIX access check; GENERIC_ALL asks for all three modes. Read plus
// write gives R_OK | W_OK, and both must be granted. A request with none of the known bits only
// tests that the file exists.
bool CheckAccessToFile(std::uint32_t ADesiredAccess, const QString& AFilename)
{
    if (AFilename.isEmpty())
        return false;
    int mode = 0;
    if (ADesiredAccess & (GENERIC_READ | GENERIC_ALL))
        mode |= R_OK;
    if (ADesiredAccess & (GENERIC_WRITE | GENERIC_ALL))
        mode |= W_OK;
    if (ADesiredAccess & (GENERIC_EXECUTE | GENERIC_ALL))
        mode |= X_OK;
    const QByteArray path = QFile::encodeName(AFilename);
    // AT_EACCESS tests the effective user and group; without it the real ones would count.
    return faccessat(AT_FDCWD, path.constData(), mode ? mode : F_OK, AT_EACCESS) == 0;
}

namespace {

struct TFileIcons {
    QHash<QString, int> IndexByName;
    QList<QIcon> Icons;

    // Looks the pair of names up under one joined key and loads the icon only on a miss. A theme
    // that has neither name still yields an index, whose icon is null, so the theme is not
    // searched again for that pair.
    int IndexOf(const QString& AIconName, const QString& AFallbackName)
    {
        const QString key = AIconName + u'|' + AFallbackName;
        if (auto it = IndexByName.constFind(key); it != IndexByName.constEnd())
            return *it;
        QIcon icon = QIcon::fromTheme(AIconName, QIcon::fromTheme(AFallbackName));
        Icons.append(icon);
        IndexByName.insert(key, int(Icons.size() - 1));
        return int(Icons.size() - 1);
    }
};

TFileIcons& FileIcons()
{
    static TFileIcons icons;
    return icons;
}

int IconIndexOfMime(const QMimeType& AType)
{
    // Returns before IndexOf, so no entry is made for an invalid type.
    if (!AType.isValid())
        return -1;
    return FileIcons().IndexOf(AType.iconName(), AType.genericIconName());
}

} // namespace

int GetIconIndex(const QString& AFilename)
{
    if (AFilename.isEmpty())
        return -1;
    // MatchExtension never opens the file, so this also works for names of files that do not
    // exist.
    const QMimeDatabase mimes;
    return IconIndexOfMime(mimes.mimeTypeForFile(AFilename, QMimeDatabase::MatchExtension));
}

int GetFileIconIndex(const QString& APath)
{
    const QFileInfo info(APath);
    if (!info.exists())
        return -1;
    // isDir follows links, so a link to a folder gets the folder icon; GetIconOverlayIndex marks
    // it as a link.
    if (info.isDir())
        return FileIcons().IndexOf(QStringLiteral("folder"), QStringLiteral("inode-directory"));
    const QMimeDatabase mimes;
    return IconIndexOfMime(mimes.mimeTypeForFile(info));
}

int GetIconOverlayIndex(const QString& APath)
{
    return QFileInfo(APath).isSymLink() ? 0 : -1;
}

QIcon FileIcon(int AIndex)
{
    const QList<QIcon>& icons = FileIcons().Icons;
    return AIndex >= 0 && AIndex < icons.size() ? icons[AIndex] : QIcon();
}

// Example: ".H" becomes "*.H" and matches the second mask of "*.cpp; *.h". An empty extension is
// refused, as it would otherwise match a bare "*".
bool IsExtInFileMasks(const QString& AExtension, const QString& AFileMasks)
{
    if (AExtension.isEmpty())
        return false;
    const QString wanted = u'*' + AExtension;
    // Walked in place: every file opened asks this of each file type's masks.
    const QStringView masks(AFileMasks);
    for (qsizetype start = 0; start <= masks.size();) {
        qsizetype end = start;
        while (end < masks.size() && masks[end] != u';' && masks[end] != u',')
            ++end;
        if (masks.mid(start, end - start).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool DeleteDirectory(const QString& AFolder)
{
    // The link test must come first, because isDir is also true for a link to a folder and the
    // contents of its target would then be deleted.
    const QFileInfo folder(AFolder);
    if (folder.isSymLink())
        return QFile::remove(AFolder); // the link, not what it points to
    if (!folder.isDir())
        return false;
    // Hidden and System bring in dot files, broken links and special files; one left behind would
    // make the final rmdir fail.
    const QDir dir(AFolder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            // A subfolder that could not be removed keeps this folder non-empty, so rmdir below
            // reports the failure.
            DeleteDirectory(entry.absoluteFilePath());
            continue;
        }
        if (!QFile::remove(entry.absoluteFilePath()))
            return false;
    }
    return QDir().rmdir(AFolder);
}
