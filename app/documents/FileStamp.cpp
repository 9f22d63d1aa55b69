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
    struct stat info { };
    if (AFilename.isEmpty() || ::stat(QFile::encodeName(AFilename).constData(), &info) != 0)
        return {};
    return OfStat(qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
}

TFileStamp TFileStamp::OfStat(qint64 ASize, qint64 AModifiedNs)
{
    TFileStamp stamp;
    stamp.Exists = true;
    // Rounded down, as the seconds and nanoseconds of stat() give it (also before 1970).
    stamp.TimeMs = AModifiedNs / 1000000 - (AModifiedNs % 1000000 < 0 ? 1 : 0);
    stamp.Size = ASize;
    return stamp;
}

QDateTime TFileStamp::Time() const
{
    return Exists ? QDateTime::fromMSecsSinceEpoch(TimeMs) : QDateTime();
}

void RecordFileStamp(TCustomInkory* AEditor, const QString& AFilename)
{
    if (AEditor)
        RecordFileStamp(AEditor, TFileStamp::Of(AFilename));
}

void RecordFileStamp(TCustomInkory* AEditor, const TFileStamp& AStamp)
{
    if (!AEditor)
        return;
    AEditor->SetFileDateTime(AStamp.Time());
    AEditor->setProperty(SizeProperty, AStamp.Size);
    AEditor->setProperty(TimeProperty, AStamp.Exists ? QVariant(AStamp.TimeMs) : QVariant());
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
