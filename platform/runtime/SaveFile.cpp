#include "platform/runtime/SaveFile.h"

#include <QSaveFile>
#include <QString>

bool CommitSaveFile(QSaveFile& AFile, QString& AError)
{
    if (!AFile.flush()) {
        AError = AFile.errorString();
        AFile.cancelWriting();
        return false;
    }
    if (!AFile.commit()) {
        AError = AFile.errorString();
        return false;
    }
    return true;
}
