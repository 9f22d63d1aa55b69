#include "app/documents/FileStamp.h"

#include "inkory/core/control/CustomInkory.h"

#include <QFileInfo>

namespace {

// The editor keeps the time itself; the size rides along as a property of the control.
const char* const SizeProperty = "FileSize";

} // namespace

TFileStamp TFileStamp::Of(const QString& AFilename)
{
    TFileStamp stamp;
    if (AFilename.isEmpty())
        return stamp;
    const QFileInfo info(AFilename);
    stamp.Exists = info.exists();
    if (stamp.Exists) {
        stamp.Time = info.lastModified();
        stamp.Size = info.size();
    }
    return stamp;
}

void RecordFileStamp(TCustomInkory* AEditor, const QString& AFilename)
{
    if (!AEditor)
        return;
    const TFileStamp stamp = TFileStamp::Of(AFilename);
    AEditor->SetFileDateTime(stamp.Time);
    AEditor->setProperty(SizeProperty, stamp.Size);
}

bool FileStampDiffers(const TCustomInkory* AEditor, const TFileStamp& AStamp)
{
    if (!AEditor || !AStamp.Exists)
        return false;
    if (AStamp.Time != AEditor->FileDateTime())
        return true;
    const QVariant size = AEditor->property(SizeProperty);
    return size.isValid() && size.toLongLong() >= 0 && size.toLongLong() != AStamp.Size;
}
