/*
 * Builds a file's context menu, forms display names, lists folders and names the libraries and
 * data folders the program uses. ShowShellContextMenu is a thin layer over CreateShellContextMenu
 * that also runs and destroys the menu. GetFileList calls itself for sub-folders and appends to
 * the caller's list, so earlier entries remain.
 */
#include "app/foundation/utils/AppFileUtils.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/ControlUtils.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>

namespace {

// The English text is used while the language data gives no text for the key; "&" marks the access
// key.
QString Text(const char* AKey, const char* AEnglish)
{
    const QString text = LanguageText(QLatin1String(AKey));
    return text.isEmpty() ? QString::fromUtf8(AEnglish) : text;
}

} // namespace

QMenu* CreateShellContextMenu(QWidget* AParent, const QString& AFilename)
{
    const QFileInfo info(AFilename);
    // A folder that exists passes this test as well and gets a menu.
    if (AFilename.isEmpty() || !info.exists())
        return nullptr;
    // Made absolute once and captured by value in each command, so the commands still work after
    // this call has returned and if the current directory changes later.
    const QString path = info.absoluteFilePath();
    auto* menu = new QMenu(AParent);
    QObject::connect(menu->addAction(Text("ShellOpen", "&Open")), &QAction::triggered, menu,
        [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    QObject::connect(menu->addAction(Text("ShellShowInFileManager", "&Show in file manager")), &QAction::triggered,
        menu, [path] { OpenExplorerAndSelectFile(path); });
    QObject::connect(menu->addAction(Text("ShellCopyPath", "&Copy path")), &QAction::triggered, menu,
        [path] { QGuiApplication::clipboard()->setText(path); });
    menu->addSeparator();
    QObject::connect(menu->addAction(Text("ShellProperties", "P&roperties")), &QAction::triggered, menu,
        [path] { ShowFileProperties(path); });
    return menu;
}

bool ShowShellContextMenu(QWidget* AWindow, const QString& AFilename, const QPoint& APoint)
{
    // Deleting the menu here also detaches it from AWindow, so menus don't pile up in the window
    // with each call. It must live until exec returns.
    std::unique_ptr<QMenu> menu(CreateShellContextMenu(AWindow, AFilename));
    if (!menu)
        return false;
    // Without a window the point is taken as a screen position.
    const QPoint global = AWindow ? AWindow->mapToGlobal(APoint) : APoint;
    return menu->exec(global) != nullptr;
}

QString GetDocumentCaption(const QString& AFilename, bool AModified)
{
    QString result = AFilename.trimmed();
    if (!OptionsContainer()->DocShowFileExtension()) {
        const int slash = result.lastIndexOf(u'/');
        const int dot = result.lastIndexOf(u'.');
        // A dot before the last slash belongs to a folder: "/a.b/readme" has its dot at 2 and its
        // slash at 4, and stays whole.
        if (dot > slash)
            result.truncate(dot);
    }
    if (AModified)
        result.append(u'~');
    return result;
}

QString GetFileNameWithLastFolder(const QString& APath)
{
    const QFileInfo info(APath);
    return info.dir().dirName() + u'/' + info.fileName();
}

void GetFileList(const QString& AFolder, const QString& AMasks, QStringList& AList, bool ARecursive)
{
    QString folder = AFolder;
    // Trailing slashes go so that the prefix below adds exactly one; the root "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QDir dir(folder);
    const bool allFiles = AMasks.trimmed().isEmpty() || AMasks.trimmed() == QLatin1String("*.*");
    // The System flag also lets in entries such as broken symbolic links, which are not folders
    // and so are treated as files below.
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QString prefix = folder == QLatin1String("/") ? folder : folder + u'/';
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // A link to a folder counts as a folder here, and following it could lead back to a
            // parent and never end.
            if (ARecursive && !entry.isSymLink())
                GetFileList(prefix + entry.fileName(), AMasks, AList, true);
            continue;
        }
        const QString name = entry.fileName();
        const int dot = name.lastIndexOf(u'.');
        // Only the part from the last dot is compared, so "a.tar.gz" is matched as ".gz"; a name
        // without a dot is listed only when all files are wanted.
        if (allFiles || (dot >= 0 && IsExtInFileMasks(name.mid(dot), AMasks)))
            AList.append(prefix + name);
    }
}

QString GetHunspellDllFilename()
{
    return QStringLiteral("libhunspell-1.7.so.0");
}

QString GetTGPuttyLibDllFilename()
{
    return QStringLiteral("libssh.so.4");
}

QString GetPDFiumDllFilename()
{
    return QStringLiteral("libpoppler-qt6.so.3");
}

QString GetHTMLTidyDllFilename()
{
    return QStringLiteral("libtidy.so.5deb1");
}

QString GetDictionariesPath()
{
    return GetProgramDataPath(QStringLiteral("Dictionaries"));
}

QString GetHighlightersPath()
{
    return GetProgramDataPath(QStringLiteral("Highlighters"));
}

QString GetIconsPath()
{
    return GetProgramDataPath(QStringLiteral("Icons"));
}
