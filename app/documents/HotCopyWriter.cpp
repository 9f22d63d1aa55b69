/*
 * Puts copies on disk: the origin record first, then the bytes through a temporary file that
 * replaces the target on commit. A failure becomes text in the copy's own Error, so the tasks on
 * the pool need no shared result and the caller reads the outcome after Wait. A list of several
 * copies gets a pool of its own for the length of the call.
 */
#include "app/documents/HotCopyWriter.h"

#include "app/documents/HotCopyOrigins.h"
#include "platform/runtime/SaveFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr int Writers = 4;

void WriteHotCopy(THotCopy& ACopy)
{
    // The record first: a copy on disk always tells what it was made of.
    QString reason;
    if (!WriteHotCopyOrigin(ACopy.Filename, ACopy.Origin, reason)) {
        ACopy.Error = QStringLiteral("Cannot write \"%1\". %2").arg(HotCopyOriginRecord(ACopy.Filename), reason);
        return;
    }
    QSaveFile file(ACopy.Filename);
    if (!file.open(QIODevice::WriteOnly))
        ACopy.Error = QStringLiteral("Cannot create \"%1\". %2").arg(ACopy.Filename, file.errorString());
    else if (!WriteAll(file, ACopy.Bytes, reason)) {
        ACopy.Error = QStringLiteral("Cannot write \"%1\". %2").arg(ACopy.Filename, reason);
        file.cancelWriting();
    } else if (!CommitSaveFile(file, reason))
        ACopy.Error = QStringLiteral("Cannot write \"%1\". %2").arg(ACopy.Filename, reason);
    if (!ACopy.Error.isEmpty()) {
        RemoveHotCopyOrigin(ACopy.Filename); // no copy: nothing for it to tell of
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
    // A single copy gains nothing from a worker, so the calling thread writes it; an empty list
    // passes on and starts no task.
    if (ACopies.size() == 1) {
        WriteHotCopy(ACopies.first());
        return;
    }
    THotCopyWriter writer;
    for (THotCopy& copy : ACopies)
        writer.Write(copy);
    // The tasks hold references into ACopies, so the list must not be changed or resized before
    // this returns.
    writer.Wait();
}
