/*
 * Brings paths into one comparable form and answers simple questions about them without changing
 * anything on disk.
 */
#include "app/documents/DocumentPaths.h"

#include <QDir>
#include <QFileInfo>

QString DocumentPath(const QString& APath)
{
    if (APath.isEmpty())
        return QString();
    const QFileInfo info(APath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool IsPathInside(const QString& APath, const QString& AFolder)
{
    const QString path = DocumentPath(APath);
    QString folder = DocumentPath(AFolder);
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // The closing slash keeps "/a/bc" from counting as inside "/a/b"; a folder is not inside
    // itself either.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return path.startsWith(folder);
}

QString LowerExtension(const QString& AFilename)
{
    QString ext = QFileInfo(AFilename).suffix();
    for (QChar& c : ext)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return ext;
}
