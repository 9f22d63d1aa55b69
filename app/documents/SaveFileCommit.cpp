/*
 * Turns the platform's true-or-false commit into an Exception naming the file and the reason, so
 * callers check no result.
 */
#include "app/documents/SaveFileCommit.h"

#include "platform/runtime/Exception.h"
#include "platform/runtime/SaveFile.h"

#include <QSaveFile>
#include <QString>

void CommitSaveFile(QSaveFile& AFile, const QString& AFilename)
{
    QString reason;
    if (!CommitSaveFile(AFile, reason))
        throw Exception(QStringLiteral("Cannot write \"%1\". %2").arg(AFilename, reason));
}
