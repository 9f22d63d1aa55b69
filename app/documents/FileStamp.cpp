#include "app/documents/FileStamp.h"

#include "inkory/core/control/CustomInkory.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// The editor keeps the time as a date; the exact stamp rides along as properties of the
// control, so that the poll compares two numbers.
const char* const SizeProperty = "FileSize";
const char* const TimeProperty = "FileTimeMs";

} // namespace

TFileStamp TFileStamp::Of(const QString& AFilename)
{
    TFileStamp stamp;
    if (AFilename.isEmpty())
        return stamp;
    struct stat info { };
    if (::stat(QFile::encodeName(AFilename).constData(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.TimeMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    stamp.Size = qint64(info.st_size);
    return stamp;
}

QDateTime TFileStamp::Time() const
{
    return Exists ? QDateTime::fromMSecsSinceEpoch(TimeMs) : QDateTime();
}

void RecordFileStamp(TCustomInkory* AEditor, const QString& AFilename)
{
    if (!AEditor)
        return;
    const TFileStamp stamp = TFileStamp::Of(AFilename);
    AEditor->SetFileDateTime(stamp.Time());
    AEditor->setProperty(SizeProperty, stamp.Size);
    AEditor->setProperty(TimeProperty, stamp.Exists ? QVariant(stamp.TimeMs) : QVariant());
}

bool FileStampDiffers(const TCustomInkory* AEditor, const TFileStamp& AStamp)
{
    if (!AEditor || !AStamp.Exists)
        return false;
    const QVariant time = AEditor->property(TimeProperty);
    if (time.isValid() ? time.toLongLong() != AStamp.TimeMs : AStamp.Time() != AEditor->FileDateTime())
        return true;
    const QVariant size = AEditor->property(SizeProperty);
    return size.isValid() && size.toLongLong() >= 0 && size.toLongLong() != AStamp.Size;
}
