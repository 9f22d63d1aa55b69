#pragma once

#include "app/foundation/text/ControlUtils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The data of one node of a local file tree. Paths end with "/": a folder's FullPath is
// the folder itself, a file's FullPath the folder that holds it.
struct TMyFileTreeNodeRecord {
    TMyFileType FileType = TMyFileType::ftNone;
    bool SaturateImage = false; // hidden or unreadable: the icon is drawn greyed
    QString FullPath;
    QString Filename;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    int OverlayIndex = -1; // -2: no overlay
    bool IsLink = false; // a symbolic link (its target is what a folder lists)
    bool AccessChecked = false; // the read test runs when the entry is first shown
};

// Marks ARecord unreadable when the user may not read it (once; nothing when checked).
void CheckRecordAccess(TMyFileTreeNodeRecord& ARecord);

// A listed entry with the key that sorts it.
struct TListedEntry {
    TMyFileTreeNodeRecord Record;
    QByteArray SortKey; // compared byte by byte; see ListedEntrySortKey
};

bool IsFolderType(TMyFileType AType);
// Folders before files, then natural order of base name, then of extension, then the name's
// code units (names equal but for case).
bool ListedEntryLess(const TListedEntry& A, const TListedEntry& B);
int ListedEntryOrder(const TListedEntry& A, const TListedEntry& B); // below, equal or above 0
// The positions of AEntries in that order (a large list is sorted on two threads).
std::vector<int> SortedOrder(const std::vector<TListedEntry>& AEntries);
// The key of that order: kind, the base name's and the extension's collation keys, each
// closed by a zero byte, then the name's code units high byte first.
QByteArray ListedEntrySortKey(const TMyFileTreeNodeRecord& ARecord);
// The natural-order key of a name: numbers by value, letters without regard to case.
QByteArray NaturalSortKey(const QString& AText);

// The extension with its dot ("a.tar.gz" -> ".gz"); a leading dot alone is no extension.
QString FileExtension(const QString& AName);

// What a listing keeps. Masks are ";"- or ","-separated "*.ext" items; "*.*" takes every
// file, an empty mask list no file (folders only).
struct TListOptions {
    bool ShowHidden = false; // dot files
    QString Masks = QStringLiteral("*.*");
    bool TestAccess = true; // false on network file systems: entries count as readable
};

// A file system whose access answers come from a server: no access test there.
bool IsNetworkFileSystem(const QString& APath);

// Lists one folder level (AFolder ends with "/"), handing entries over in batches of at
// most ABatchSize (later batches may be larger), unsorted. ABatch answers false to stop. Returns false with AError
// when the folder cannot be opened. Any thread; touches no widget.
bool ListDirectoryLevel(const QString& AFolder, const TListOptions& AOptions, int ABatchSize,
    const std::function<bool(std::vector<TListedEntry>&&)>& ABatch, QString& AError);
