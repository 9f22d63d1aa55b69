/*
 * Builds the program's image lists from drawn icons and maps files and folders to indexes in the
 * system list. A lookup fills that list if it is empty, finds the file's MIME type, and adds the
 * matching icon once, remembering its index under the type's name.
 */
#include "app/foundation/images/DataModuleImages.h"

#include "app/foundation/images/OwnImages.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {
// The order is relied on elsewhere: File must be at 0 and Folder at 1 for the fallbacks, and the
// last four must match the offsets in FillSysImageList.
const TOwnIcon OwnIcons[] = { TOwnIcon::File, TOwnIcon::Folder, TOwnIcon::NewFile, TOwnIcon::NewDirectory,
    TOwnIcon::ReopenProperties, TOwnIcon::AIChat };
} // namespace

TDataModuleImages::TDataModuleImages()
{
    for (TImageList* list : { &ImageList16, &ImageList20, &ImageList24 })
        for (TOwnIcon icon : OwnIcons)
            list->Add(DrawOwnIcon(icon, list->Width()));
    for (int i = 0; i < XMLTreeImageCount; ++i)
        ImageListXMLTree16.Add(DrawXMLTreeImage(i, 16));
    ImageListStatusBar16.Add(DrawStatusBarImage(16));
    ImageListStatusBar16.Add(DrawStatusBarCaretImage(16));
    for (TImageList* list : { &ImageListBookmarks100, &ImageListBookmarks150, &ImageListBookmarks200 })
        for (int i = 0; i < BookmarkImageCount; ++i)
            list->Add(DrawBookmarkImage(i, list->Size()));
}

void TDataModuleImages::FillSysImageList(bool AScaling, int APixelsPerInch)
{
    // Adding 48 before dividing by 96 rounds to the nearest pixel: 120 pixels per inch gives 1968
    // / 96 = 20, and 144 gives 24.
    const int side = AScaling && APixelsPerInch > 0 ? (16 * APixelsPerInch + 48) / 96 : 16;
    SysImageList.SetSize(QSize(side, side));
    // The cached indexes refer to the images SetSize has just dropped.
    FIconIndexes.clear();
    const TImageList& own = side == 16 ? ImageList16 : side == 20 ? ImageList20 : ImageList24;
    for (int i = 0; i < own.Count(); ++i)
        SysImageList.Add(own.Image(i));
    const int n = SysImageList.Count();
    ImageIndexNewFile = n - 4;
    ImageIndexNewDirectory = n - 3;
    ImageIndexReopenProperties = n - 2;
    ImageIndexAIChat = n - 1;
}

int TDataModuleImages::CachedIndex(const QString& AKey, const QIcon& AIcon)
{
    if (const auto found = FIconIndexes.constFind(AKey); found != FIconIndexes.constEnd())
        return *found;
    // A missing icon is not cached, so a later call can try again.
    if (AIcon.isNull())
        return -1;
    const int index = SysImageList.Add(AIcon.pixmap(SysImageList.Size()).toImage());
    FIconIndexes.insert(AKey, index);
    return index;
}

int TDataModuleImages::IndexOfFile(const QString& AFileName)
{
    // The own icons must go in first, or a file's icon would take index 0.
    if (SysImageList.Count() == 0)
        FillSysImageList(false, 96);
    const QFileInfo info(AFileName);
    if (info.isDir())
        return IndexOfFolder();
    // Matching by extension avoids reading the file, so it need not exist.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QString key = mime.name();
    if (const auto found = FIconIndexes.constFind(key); found != FIconIndexes.constEnd())
        return *found;
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull() && info.exists())
        icon = QFileIconProvider().icon(info);
    const int index = CachedIndex(key, icon);
    // Without a theme icon the file shows the built-in page.
    return index >= 0 ? index : 0;
}

int TDataModuleImages::IndexOfFolder()
{
    if (SysImageList.Count() == 0)
        FillSysImageList(false, 96);
    const int index = CachedIndex(QStringLiteral("inode/directory"), QIcon::fromTheme(QStringLiteral("folder")));
    return index >= 0 ? index : 1;
}

TDataModuleImages* DataModuleImages()
{
    static TDataModuleImages images;
    return &images;
}
