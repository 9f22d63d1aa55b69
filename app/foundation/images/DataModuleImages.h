#pragma once

#include "app/foundation/images/ImageList.h"

#include <QHash>
#include <QString>

// The program's shared image lists. SysImageList stands in for the desktop's file-icon
// list: an index-based cache filled on demand (IndexOfFile) from the icon theme through
// the file's MIME type, after the six own icons appended by FillSysImageList. Indexes
// never change once given out. No overlays. User-interface thread only.
class TDataModuleImages {
public:
    TDataModuleImages();

    TImageList ImageList16 { QSize(16, 16) };
    TImageList ImageList20 { QSize(20, 20) };
    TImageList ImageList24 { QSize(24, 24) };
    TImageList ImageListXMLTree16 { QSize(16, 16) };
    TImageList ImageListStatusBar16 { QSize(16, 16) };
    TImageList SysImageList { QSize(16, 16) };
    TImageList ImageListBookmarks100 { QSize(10, 14) };
    TImageList ImageListBookmarks150 { QSize(15, 21) };
    TImageList ImageListBookmarks200 { QSize(20, 28) };
    TImageList* ImageListBookmarks = &ImageListBookmarks100;

    int ImageIndexNewFile = -1;
    int ImageIndexNewDirectory = -1;
    int ImageIndexReopenProperties = -1;
    int ImageIndexAIChat = -1;

    // AScaling: the list's side is 16 x APixelsPerInch / 96, else 16; the own icons come
    // from the list of that height, else the 24-pixel one.
    void FillSysImageList(bool AScaling, int APixelsPerInch);
    // The icon index of a file or folder (need not exist), added on first use.
    int IndexOfFile(const QString& AFileName);
    int IndexOfFolder();

private:
    int CachedIndex(const QString& AKey, const QIcon& AIcon);

    QHash<QString, int> FIconIndexes;
};

TDataModuleImages* DataModuleImages(); // created on first use, lives until exit
