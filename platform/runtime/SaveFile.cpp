/*
 * Writes bytes to a device and moves a finished save file into place, reporting failure as false
 * plus the device's error text.
 */
#include "platform/runtime/SaveFile.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

bool CommitSaveFile(QSaveFile& AFile, QString& AError)
{
    // A flush cut short keeps the rest buffered; flushing that again gives the reason.
    if (!AFile.flush() && !AFile.flush()) {
        // The reason is read first, because cancelWriting sets an error text of its own.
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

bool WriteAll(QIODevice& ADevice, const QByteArray& ABytes, QString& AError)
{
    qsizetype done = 0;
    for (int tries = 0; done < ABytes.size(); ++tries) {
        // Each pass starts after the bytes already taken: if 60 of 100 went out, the next offers
        // the last 40.
        const qint64 written = ADevice.write(ABytes.constData() + done, ABytes.size() - done);
        if (written <= 0 || tries == 2) {
            AError = ADevice.errorString();
            return false;
        }
        done += written;
    }
    return true;
}
