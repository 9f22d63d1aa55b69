#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// A file's context menu of our own: open with the desktop's application, show in the
// file manager, properties (both through the file manager's D-Bus interface) and copy
// path. Shown at APoint of AWindow's client area; true when a command ran.
bool ShowShellContextMenu(QWidget* AWindow, const QString& AFilename, const QPoint& APoint);
// The same menu unshown, owned by AParent; empty (null) for a name that is no file.
QMenu* CreateShellContextMenu(QWidget* AParent, const QString& AFilename);

// The name on a document's tab: trimmed, without its extension unless the option
// DocShowFileExtension is on, and "~" appended when modified. A "~" that is part of
// the file's own name stays.
QString GetDocumentCaption(const QString& AFilename, bool AModified);
QString GetFileNameWithLastFolder(const QString& APath); // "folder/name"

// Appends the files of the folder (and, with ARecursive, of its sub-folders, met in
// the file system's order) whose extension is in the ";"- or ","-separated masks; all
// files for empty masks or "*.*". Hidden entries are skipped; symbolic links to
// folders are never followed. A folder that cannot be read adds nothing.
void GetFileList(const QString& AFolder, const QString& AMasks, QStringList& AList, bool ARecursive);

// The optional system libraries, by the soname under which they are loaded.
QString GetHunspellDllFilename();
QString GetTGPuttyLibDllFilename(); // the SFTP library
QString GetPDFiumDllFilename(); // the PDF library
QString GetHTMLTidyDllFilename();
// Program data folders, with a trailing "/".
QString GetDictionariesPath();
QString GetHighlightersPath();
QString GetIconsPath();
