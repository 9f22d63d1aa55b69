#pragma once

#include <QString>

#include <cstdint>

class QFont;
class QIcon;
class QPainter;

// The kind of a node of the program's file and directory trees.
// Scoped: ftNone is also a member of the formatters' TFormatType.
enum class TMyFileType : std::uint8_t { ftNone, ftDirectory, ftFile, ftDirectoryAccessDenied, ftFileAccessDenied };

// The generic access rights that CheckAccessToFile understands (bit values as stored).
enum : std::uint32_t {
    GENERIC_ALL = 0x10000000,
    GENERIC_EXECUTE = 0x20000000,
    GENERIC_WRITE = 0x40000000,
    GENERIC_READ = 0x80000000
};

void SetCanvasFont(QPainter* ACanvas, const QFont& AFont);

// True when the process's effective user has every asked right on the file; false
// for a missing file or any failure.
bool CheckAccessToFile(std::uint32_t ADesiredAccess, const QString& AFilename);

// Icons of files by their type: indexes into one process-wide list (FileIcon), each
// icon added once. GetIconIndex looks only at the name; GetFileIconIndex at the path
// (folders, and file contents when the name does not tell). -1 on failure.
int GetIconIndex(const QString& AFilename);
int GetFileIconIndex(const QString& APath);
// 0 (the link overlay) for a symbolic link, -1 for everything else.
int GetIconOverlayIndex(const QString& APath);
QIcon FileIcon(int AIndex); // empty outside the list

// True when "*" and the lower-cased extension (with its dot) equals one of the masks,
// which are split at ";" and ",", trimmed and compared without regard to case.
bool IsExtInFileMasks(const QString& AExtension, const QString& AFileMasks);

// Removes a folder with everything in it. Symbolic links are removed as links, never
// followed. Stops at the first file that cannot be removed; true when the folder is gone.
bool DeleteDirectory(const QString& AFolder);
