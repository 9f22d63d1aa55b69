#include "app/documents/SaveFileCommit.h"

#include "platform/runtime/Exception.h"

#include <QSaveFile>
#include <QString>

void CommitSaveFile(QSaveFile& AFile, const QString& AFilename)
{
    if (!AFile.flush()) {
        const QString reason = AFile.errorString();
        AFile.cancelWriting();
        throw Exception(QStringLiteral("Cannot write \"%1\". %2").arg(AFilename, reason));
    }
    if (!AFile.commit())
        throw Exception(QStringLiteral("Cannot write \"%1\". %2").arg(AFilename, AFile.errorString()));
}
