/*
 * Keeps, for a copy file, a side file holding the name of the document it came from, stored under
 * the copy's own file name in a sub-folder beside it. Writing, removing and searching share one
 * path function, so a record is found from the copy's path alone. The search lists a folder's
 * files, drops those the caller already knows and pairs the rest with their records.
 */
#include "app/documents/HotCopyOrigins.h"

#include "platform/runtime/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString OriginsFolder = QStringLiteral(".origins");

// FindHotCopyOrphans puts both sides of its comparison through this, so "/a/../b" and "/b" count
// as the same copy.
QString Normal(const QString& APath)
{
    return QDir::cleanPath(QFileInfo(APath).absoluteFilePath());
}

} // namespace

QString HotCopyOriginRecord(const QString& ACopy)
{
    const QFileInfo copy(ACopy);
    return copy.absolutePath() + u'/' + OriginsFolder + u'/' + copy.fileName();
}

bool WriteHotCopyOrigin(const QString& ACopy, const QString& AOrigin, QString& AError)
{
    const QString record = HotCopyOriginRecord(ACopy);
    const QString folder = QFileInfo(record).absolutePath();
    if (!QDir().mkpath(folder)) {
        AError = QStringLiteral("Cannot create the folder \"%1\".").arg(folder);
        return false;
    }
    // The record holds a document's path, so the folder gets owner-only permissions before the
    // record is written into it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(record);
    const QByteArray bytes = AOrigin.toUtf8();
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    if (!WriteAll(file, bytes, AError)) {
        file.cancelWriting();
        return false;
    }
    if (!CommitSaveFile(file, AError))
        return false;
    QFile::setPermissions(record, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void RemoveHotCopyOrigin(const QString& ACopy)
{
    QFile::remove(HotCopyOriginRecord(ACopy));
}

void RemoveEmptyHotCopyFolders(const QString& AFolder)
{
    // rmdir refuses a folder that still has entries, so the records' folder has to go first; left
    // in place, it would keep AFolder from being empty.
    QDir().rmdir(QDir(AFolder).filePath(OriginsFolder));
    QDir().rmdir(AFolder);
}

QList<THotCopyOrphan> FindHotCopyOrphans(const QString& AFolder, const QStringList& ANamed)
{
    QStringList named;
    for (const QString& name : ANamed)
        named.append(Normal(name));
    QList<THotCopyOrphan> orphans;
    // QDir::Time sorts the newest first, so Reversed gives the oldest first; QDir::Files leaves
    // out the records' sub-folder.
    const QFileInfoList files
        = QDir(AFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files) {
        const QString copy = Normal(file.absoluteFilePath());
        if (named.contains(copy))
            continue;
        QFile record(HotCopyOriginRecord(copy));
        const QString origin = record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
        orphans.append({ copy, origin });
    }
    return orphans;
}
