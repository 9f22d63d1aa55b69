#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Beside each hot-exit copy, in the sub-folder ".origins" of the copies' folder, a record
// of the document it was made of: the document's full file name in UTF-8, empty for an
// unnamed document. It lets a copy that no stored state names come back as what it was.

QString HotCopyOriginRecord(const QString& ACopy);
// Written whole or not at all; false with the reason in AError. Safe on worker threads.
bool WriteHotCopyOrigin(const QString& ACopy, const QString& AOrigin, QString& AError);
void RemoveHotCopyOrigin(const QString& ACopy);
// Removes the records' folder and then AFolder, each only when empty.
void RemoveEmptyHotCopyFolders(const QString& AFolder);

struct THotCopyOrphan {
    QString Copy;
    QString Origin; // empty: the document had no name, or the copy has no record
};

// The copies in AFolder that ANamed does not name, oldest first.
QList<THotCopyOrphan> FindHotCopyOrphans(const QString& AFolder, const QStringList& ANamed);
