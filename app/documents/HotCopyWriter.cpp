#include "app/documents/HotCopyWriter.h"

#include "platform/runtime/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <QThreadPool>

namespace {

constexpr int Writers = 4;

void WriteHotCopy(THotCopy& ACopy)
{
    QSaveFile file(ACopy.Filename);
    if (!file.open(QIODevice::WriteOnly)) {
        ACopy.Error = QStringLiteral("Cannot create \"%1\". %2").arg(ACopy.Filename, file.errorString());
        return;
    }
    if (file.write(ACopy.Bytes) != ACopy.Bytes.size()) {
        ACopy.Error = QStringLiteral("Cannot write \"%1\". %2").arg(ACopy.Filename, file.errorString());
        file.cancelWriting();
        return;
    }
    QString reason;
    if (!CommitSaveFile(file, reason)) {
        ACopy.Error = QStringLiteral("Cannot write \"%1\". %2").arg(ACopy.Filename, reason);
        return;
    }
    QFile::setPermissions(ACopy.Filename, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void WriteHotCopies(QList<THotCopy>& ACopies)
{
    if (ACopies.size() == 1) {
        WriteHotCopy(ACopies.first());
        return;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(Writers);
    // Each task touches only its own entry; the list itself is not resized meanwhile.
    for (THotCopy& copy : ACopies)
        pool.start([&copy] { WriteHotCopy(copy); });
    pool.waitForDone();
}
