#include "app/documents/HotCopyWriter.h"

#include "platform/runtime/SaveFile.h"

#include <QFile>
#include <QSaveFile>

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

THotCopyWriter::THotCopyWriter()
{
    FPool.setMaxThreadCount(Writers);
}

THotCopyWriter::~THotCopyWriter()
{
    Wait();
}

void THotCopyWriter::Write(THotCopy& ACopy)
{
    // Each task touches only its own copy.
    FPool.start([&ACopy] { WriteHotCopy(ACopy); });
}

void THotCopyWriter::Wait()
{
    FPool.waitForDone();
}

void WriteHotCopies(QList<THotCopy>& ACopies)
{
    if (ACopies.size() == 1) {
        WriteHotCopy(ACopies.first());
        return;
    }
    THotCopyWriter writer;
    for (THotCopy& copy : ACopies)
        writer.Write(copy);
    writer.Wait();
}
