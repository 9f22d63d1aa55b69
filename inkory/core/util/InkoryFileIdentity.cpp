/*
 * Condenses one stat call on a path into a comparable record of a regular file.
 */
#include "inkory/core/util/InkoryFileIdentity.h"

#include <QFile>

#include <sys/stat.h>

TInkoryFileIdentity TInkoryFileIdentity::Of(const QString& AFilename)
{
    TInkoryFileIdentity identity;
    struct stat info { };
    // stat follows symbolic links, so the target is described; failures and directories return the
    // untouched defaults.
    if (::stat(QFile::encodeName(AFilename).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return identity;
    identity.Exists = true;
    identity.Device = quint64(info.st_dev);
    identity.Inode = quint64(info.st_ino);
    identity.Size = qint64(info.st_size);
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    identity.ModifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.ChangedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return identity;
}
