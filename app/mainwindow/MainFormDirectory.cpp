/*
 * Puts a directory panel beside the main window's editor columns and connects its tree, tabs and
 * popup menu to the editors and commands. The constructor builds the splitter, creates the
 * TDirectory that the form owns, and then applies options and saved settings; RegisterCommands
 * needs that object to exist. Tree double clicks open local files directly, while SFTP files are
 * loaded from a stream into a page marked as remote, and that mark later turns Save into an
 * upload. FWidth remembers the panel's width while it is hidden, and showing, hiding and saving
 * settings all depend on it.
 */
#include "app/mainwindow/MainFormDirectory.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/foundation/utils/Utils.h"
#include "app/mainwindow/ActionStates.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/search/SearchForFilesForm.h"
#include "app/search/directory/Directory.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>

#include <numeric>

namespace {

const QString OptionsSection = QStringLiteral("Options");

// The hourglass for the length of a scope, also when it ends by an exception.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY(TBusyCursor)
};

// Turns a width stored for 96 dpi into the widget's own pixels. At 144 dpi a stored 323 gives
// 484.5, rounded to 485, and Unscaled brings 485 back to 323.
int Scaled(int AValue, const QWidget* AWidget)
{
    return qRound(AValue * AWidget->logicalDpiX() / 96.0);
}

int Unscaled(int AValue, const QWidget* AWidget)
{
    const int dpi = AWidget->logicalDpiX();
    // A dpi of zero would mean dividing by zero, so the value is then returned unchanged.
    return dpi > 0 ? qRound(AValue * 96.0 / dpi) : AValue;
}

// Closes a directory tab with the middle button when the option asks for it.
class TMiddleClickFilter : public QObject {
public:
    // The tab bar is the parent and so deletes the filter with itself, which keeps FBar valid for
    // the filter's whole life and lets the creator drop the pointer.
    TMiddleClickFilter(QTabBar* ABar, std::function<void(int)> AClose)
        : QObject(ABar)
        , FBar(ABar)
        , FClose(std::move(AClose))
    {
        ABar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched == FBar && AEvent->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(AEvent);
            if (mouse->button() == Qt::MiddleButton) {
                FClose(RowsTabAt(FBar, mouse->position().toPoint()));
                // Returning true swallows the middle press, so the tab bar does not handle it too;
                // other events pass through untouched.
                return true;
            }
        }
        return false;
    }

private:
    QTabBar* FBar;
    std::function<void(int)> FClose;
};

} // namespace

// The new splitter has to take the columns' place while they are still in their old parent. Adding
// the columns to the splitter first would lose the position that is looked up here.
TMainFormDirectory::TMainFormDirectory(TMainForm& AForm, QWidget* AColumns)
    : FForm(AForm)
    , FColumns(AColumns)
{
    // The columns' place (a layout or another splitter) goes to the panel's splitter.
    FSplitter = new QSplitter(Qt::Horizontal);
    FSplitter->setObjectName(QStringLiteral("SplitterDirectory"));
    FSplitter->setChildrenCollapsible(false);
    QWidget* parent = AColumns->parentWidget();
    if (auto* outer = qobject_cast<QSplitter*>(parent)) {
        const int at = outer->indexOf(AColumns);
        outer->insertWidget(at, FSplitter);
    } else if (parent && parent->layout()) {
        // replaceWidget hands back the layout item that held the columns, and the caller owns it.
        // Deleting it frees the item but not the columns widget.
        delete parent->layout()->replaceWidget(AColumns, FSplitter, Qt::FindChildrenRecursively);
    } else if (parent) {
        FSplitter->setParent(parent);
    }
    FPageControl = new TMyPageControl;
    FPageControl->setObjectName(QStringLiteral("PageControlDirectory"));
    FSplitter->addWidget(FPageControl);
    FSplitter->addWidget(AColumns);
    // The columns are at index 1 here and take the extra space when the window grows, while the
    // panel keeps its width.
    FSplitter->setStretchFactor(1, 1);
    FPageControl->setVisible(false); // until the settings say otherwise

    FForm.FDirectory = std::make_unique<TDirectory>(FPageControl);
    TDirectory* directory = FForm.FDirectory.get();
    directory->OnFileTreeViewClick = [this] { FForm.statusBar()->showMessage(FForm.FDirectory->SelectedFile()); };
    directory->OnFileTreeViewDblClick = [this] { OpenSelectedFile(); };
    directory->OnSFTPTreeViewDblClick = [this] { OpenSelectedSFTPFile(); };
    auto* popup = new QMenu(FPageControl);
    popup->setObjectName(QStringLiteral("PopupMenuDirectory"));
    // The menu is prepared each time it is about to open, so its entries match the selection and
    // tab of that moment.
    connect(popup, &QMenu::aboutToShow, this, [this] { PreparePopupMenu(); });
    directory->SetPopupMenuFileTreeView(popup);
    // TabSheet must return a sheet for the index, so a double click that hits no directory tab
    // closes nothing.
    connect(FPageControl, &QTabWidget::tabBarDoubleClicked, this, [this](int AIndex) {
        if (OptionsContainer()->DirCloseTabByDblClick() && FForm.FDirectory->TabSheet(AIndex))
            FForm.ProcessCommand(ecCloseDirectory);
    });
    new TMiddleClickFilter(FPageControl->tabBar(), [this](int AIndex) { MiddleButtonClose(AIndex); });
    connect(FPageControl, &QTabWidget::currentChanged, this, [this] { FForm.PostUpdateActions(); });
    SetOptions();
    directory->ReadIniFile();
    // Without an ini file the panel simply stays hidden until a command shows it.
    if (AppParams.UseIni) {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        TIniFile ini(filename);
        ReadIniFile(ini);
    }
}

TMainFormDirectory::~TMainFormDirectory() = default;

void TMainFormDirectory::MiddleButtonClose(int AIndex)
{
    if (!OptionsContainer()->DirCloseTabByMiddleClick() || !FForm.FDirectory->TabSheet(AIndex))
        return;
    // The close command carries no tab index, so the clicked tab is made current first; otherwise
    // a different tab could be closed.
    FPageControl->setCurrentIndex(AIndex);
    FForm.ProcessCommand(ecCloseDirectory);
}

void TMainFormDirectory::ReadIniFile(TCustomIniFile& AIniFile)
{
    // The width must be read before the visibility, because SetPanelVisible uses FWidth when it
    // shows the panel. The default of 323 is in 96 dpi units, like the stored value.
    FWidth = Scaled(AIniFile.ReadInteger(OptionsSection, QStringLiteral("DirectoryWidth"), 323), FPageControl);
    SetPanelVisible(AIniFile.ReadBool(OptionsSection, QStringLiteral("ShowDirectory"), false));
}

// Opens the data ini file itself, lets the overload fill it in, and calls UpdateFile last so that
// the values written are flushed.
void TMainFormDirectory::WriteIniFile()
{
    if (!AppParams.UseIni)
        return;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    TIniFile ini(filename);
    WriteIniFile(ini);
    ini.UpdateFile();
}

void TMainFormDirectory::WriteIniFile(TCustomIniFile& AIniFile)
{
    FForm.FDirectory->WriteIniFile(AIniFile);
    // A hidden panel has no useful width of its own, so the value remembered when it was last
    // hidden is written instead.
    if (PanelVisible())
        FWidth = FPageControl->width();
    AIniFile.WriteInteger(OptionsSection, QStringLiteral("DirectoryWidth"), Unscaled(FWidth, FPageControl));
    AIniFile.WriteBool(OptionsSection, QStringLiteral("ShowDirectory"), PanelVisible());
}

void TMainFormDirectory::SetOptions()
{
    FForm.FDirectory->SetOptions();
    PlaceFirst(OptionsContainer()->DirAlign() == 0);
}

void TMainFormDirectory::PlaceFirst(bool AOnLeft)
{
    const int want = AOnLeft ? 0 : 1;
    if (FSplitter->indexOf(FPageControl) == want)
        return;
    // insertWidget moves a widget the splitter already holds. The move shifts the indexes, so both
    // are looked up again before the stretch factors are set.
    FSplitter->insertWidget(want, FPageControl);
    FSplitter->setStretchFactor(FSplitter->indexOf(FColumns), 1);
    FSplitter->setStretchFactor(FSplitter->indexOf(FPageControl), 0);
}

bool TMainFormDirectory::PanelVisible() const
{
    // Asks for isHidden because isVisible is also false while the main window itself is not shown
    // yet, which would misreport a panel restored at startup.
    return !FPageControl->isHidden();
}

void TMainFormDirectory::SetPanelVisible(bool AVisible)
{
    if (AVisible == PanelVisible())
        return;
    // The width has to be taken before hiding. A width of 1 or less is no real size, so the
    // earlier value is kept.
    if (!AVisible)
        FWidth = FPageControl->width() > 1 ? FPageControl->width() : FWidth;
    FPageControl->setVisible(AVisible);
    if (AVisible) {
        // The panel comes back at its width; the columns take the rest (before the first
        // show the sizes count as proportions, and the columns stretch).
        QList<int> sizes = FSplitter->sizes();
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        const int panel = FSplitter->indexOf(FPageControl);
        // With a total of 1200 and FWidth 323 the panel gets 323 and the columns 877. When the
        // total is smaller than FWidth, qMax still leaves the columns 1 instead of a negative
        // size. The index 1 - panel picks the other widget, which works only with exactly two.
        if (sizes.size() == 2) {
            sizes[panel] = FWidth;
            sizes[1 - panel] = qMax(1, total - FWidth);
            FSplitter->setSizes(sizes);
        }
    }
}

void TMainFormDirectory::TogglePanel()
{
    SetPanelVisible(!PanelVisible());
}

// The space the panel takes from the columns, splitter handle included, or 0 while it is hidden.
int TMainFormDirectory::PanelWidth() const
{
    return PanelVisible() ? FPageControl->width() + FSplitter->handleWidth() : 0;
}

void TMainFormDirectory::OpenDirectoryTab()
{
    FForm.FDirectory->OpenDirectory();
    SetPanelVisible(true);
}

void TMainFormDirectory::ConnectSFTP()
{
    // A connection that fails or is given up leaves the panel as it was.
    if (FForm.FDirectory->SFTPConnect())
        SetPanelVisible(true);
}

void TMainFormDirectory::OpenSelectedFile()
{
    const QString file = FForm.FDirectory->SelectedFile();
    // An empty name means no file is selected, so the double click does nothing here.
    if (file.isEmpty() || !FForm.FEditor)
        return;
    TBusyCursor busy;
    FForm.FEditor->Open(file, true);
    FForm.UpdateActionStates();
}

void TMainFormDirectory::OpenSelectedSFTPFile()
{
    TEditor* editor = FForm.FEditor;
    if (!editor)
        return;
    QElapsedTimer clock;
    clock.start();
    const QString name = FForm.FDirectory->SelectedFile();
    const QString path = FForm.FDirectory->SelectedPath();
    // The stream is fetched before a page is created, so a failed fetch leaves no blank tab
    // behind.
    std::unique_ptr<QIODevice> stream = FForm.FDirectory->SelectedFileStream();
    if (!stream)
        return;
    TBusyCursor busy;
    TsTabSheet* page = editor->New();
    if (!page || !page->FEditor)
        return;
    // The remote name is only the caption: the document has no local file, so nothing
    // can save it over a local file of the same name by mistake.
    page->SetCaption(name);
    // The highlighter is chosen from the remote name, because the page has no local file name to
    // judge by.
    SetHighlighterByFileName(page->FEditor, name);
    // Loading starts at the stream's current position, so it is rewound to bring in the whole
    // file.
    stream->seek(0);
    page->FEditor->LoadFromStream(stream.get());
    // These two fields tie the page to the server: ActivePageIsRemote tests the flag, and
    // UploadActiveFile sends the text back to the stored path.
    page->FSFTPStream = true;
    page->FSFTPPath = path;
    page->FEditor->setFocus();
    FForm.UpdateActionStates();
}

bool TMainFormDirectory::ActivePageIsRemote() const
{
    const TsTabSheet* page = FForm.FEditor ? FForm.FEditor->GetActivePage() : nullptr;
    return page && page->FSFTPStream;
}

// Writes the focused editor's text to a memory buffer and uploads it under the page's base caption
// to the path kept on the page. Returns false when there is no editor or page, or when the upload
// fails.
bool TMainFormDirectory::UploadActiveFile()
{
    TEditor* editor = FForm.FEditor;
    TInkory* control = editor ? editor->GetFocusedEditor() : nullptr;
    TsTabSheet* page = editor ? editor->GetActivePage() : nullptr;
    if (!control || !page)
        return false;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    control->SaveToStream(&stream);
    if (!FForm.FDirectory->Upload(page->BaseCaption(), page->FSFTPPath, stream))
        return false;
    // Cleared only after a successful upload, so a failed one leaves the document marked as
    // modified.
    editor->SetEditorModified(control, false);
    FForm.UpdateActionStates();
    return true;
}

void TMainFormDirectory::SelectActiveFileInDirectory(bool AForce)
{
    // AForce overrides just the auto select option; the checks for a file name, an open directory
    // and a local tab below still apply.
    if (!AForce && !OptionsContainer()->DirAutoSelect())
        return;
    TDirectory* directory = FForm.FDirectory.get();
    const QString file = FForm.FEditor ? FForm.FEditor->ActiveFullFilename() : QString();
    if (file.isEmpty() || !directory->IsAnyDirectory() || directory->IsActiveSFTP())
        return;
    if (directory->ExcludeOtherBranches())
        directory->SelectFile(file);
    else
        directory->OpenPath(directory->RootDirectory(), file, false);
}

void TMainFormDirectory::OpenAllFiles()
{
    TEditor* editor = FForm.FEditor;
    const QString folder = FForm.FDirectory->SelectedPath();
    if (!editor || folder.isEmpty() || !FForm.FDirectory->IsSelectedDirectory())
        return;
    TBusyCursor busy;
    // Takes the files directly in the folder, hidden ones included, sorted by name. Subfolders are
    // not entered.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    const int before = editor->PageControl()->currentIndex();
    for (const QFileInfo& file : files)
        editor->Open(file.absoluteFilePath(), false, false, false);
    editor->HighlightActiveTabSheet();
    for (int i = 0; i < editor->DocumentCount(); ++i)
        if (TsTabSheet* page = editor->Document(i))
            page->SetTabVisible(true);
    // If the first tab was current before, it becomes current again. With another tab, or none
    // (index -1), the selection stays where opening the files left it.
    if (before == 0 && editor->DocumentCount() > 0)
        editor->PageControl()->setCurrentIndex(0);
    FForm.UpdateActionStates();
}

void TMainFormDirectory::ShowContextMenu()
{
    TDirectory* directory = FForm.FDirectory.get();
    QString target = directory->SelectedFile();
    // A selected file comes first; the folder path is the fallback when no file is selected.
    if (target.isEmpty())
        target = directory->SelectedPath();
    if (!target.isEmpty())
        ShowShellContextMenu(&FForm, target, QCursor::pos());
}

void TMainFormDirectory::PreparePopupMenu()
{
    QMenu* popup = FForm.FDirectory->PopupMenuFileTreeView();
    TMainActions* actions = FForm.Actions();
    if (!popup || !actions)
        return;
    // The entries are added once, at the first opening; later openings only change their state. A
    // name with no matching action is skipped, and "-" stands for a separator.
    if (popup->isEmpty())
        for (const char* name : { "ActionDirectoryOpenAllFiles", "ActionDirectoryRefresh", "ActionDirectoryRename",
                 "ActionDirectoryDelete", "ActionDirectoryNewFolder", "-", "ActionDirectorySFTPDownload",
                 "ActionDirectorySFTPUpload", "-", "ActionViewFiles", "ActionDirectoryFindInFiles", "-",
                 "ActionDirectoryOpenFileExplorer", "ActionDirectoryContextMenu", "ActionDirectoryProperties" }) {
            if (QLatin1String(name) == QLatin1String("-"))
                popup->addSeparator();
            else if (QAction* action = actions->Action(QLatin1String(name)))
                popup->addAction(action);
        }
    const bool folder = FForm.FDirectory->IsSelectedDirectory();
    const bool sftp = FForm.FDirectory->IsActiveSFTP();
    const auto visible = [actions](const char* AName, bool AVisible) {
        if (QAction* action = actions->Action(QLatin1String(AName)))
            action->setVisible(AVisible);
    };
    // A local folder shows "open all" but not properties, and a local file the reverse. On an SFTP
    // tab a file shows download and upload, a folder upload only. Since these are the shared
    // actions, the change also reaches any other menu or toolbar holding them.
    visible("ActionDirectoryOpenAllFiles", folder && !sftp);
    visible("ActionDirectoryProperties", !folder && !sftp);
    visible("ActionDirectorySFTPDownload", !folder && sftp);
    visible("ActionDirectorySFTPUpload", sftp);
    visible("ActionDirectoryFindInFiles", !sftp);
    visible("ActionDirectoryOpenFileExplorer", !sftp);
    visible("ActionDirectoryContextMenu", !sftp);
    // This entry is greyed out instead of hidden, and it must also pass the actions' own
    // availability test.
    if (QAction* files = actions->Action(QStringLiteral("ActionViewFiles")))
        files->setEnabled(!sftp && actions->Available(files));
}

void TMainFormDirectory::ReadActionStateInputs(TActionStateInputs& AInputs) const
{
    AInputs.DirectoryAny = FForm.FDirectory->IsAnyDirectory();
    AInputs.DirectoryVisible = PanelVisible();
    AInputs.DirectorySFTPActive = FForm.FDirectory->IsActiveSFTP();
    AInputs.SFTPLibraryFound = true; // linked in
}

// With the option on, hides the panel once no directory is open; it does not bring it back.
void TMainFormDirectory::AutoHide()
{
    if (OptionsContainer()->DirAutoHide() && !FForm.FDirectory->IsAnyDirectory())
        SetPanelVisible(false);
}

void TMainFormDirectory::RegisterCommands()
{
    TCommandDispatcher& d = FForm.Dispatcher();
    // The handlers keep this raw pointer, so the form's TDirectory must not be replaced after
    // registration while they can still run.
    TDirectory* dir = FForm.FDirectory.get();
    d.SetHandler(ecDirectoryOpen, [this](const TCommandData&) { OpenDirectoryTab(); });
    d.SetHandler(ecSFTPConnect, [this](const TCommandData&) { ConnectSFTP(); });
    d.SetHandler(ecCloseDirectory, [dir](const TCommandData&) { dir->CloseDirectory(-1); });
    d.SetHandler(ecSFTPDisconnect, [dir](const TCommandData&) { dir->CloseDirectory(-1); });
    d.SetHandler(ecEditDirectory, [dir](const TCommandData&) { dir->EditDirectory(); });
    d.SetHandler(ecSFTPEdit, [dir](const TCommandData&) { dir->SFTPEdit(); });
    d.SetHandler(ecToggleDirectory, [this](const TCommandData&) { TogglePanel(); });
    d.SetHandler(ecDirectoryDeleteSelected, [dir](const TCommandData&) { dir->DeleteSelected(); });
    d.SetHandler(ecDirectoryFileProperties, [dir](const TCommandData&) { dir->FileProperties(); });
    d.SetHandler(ecDirectoryNewFolder, [dir](const TCommandData&) { dir->NewFolder(); });
    d.SetHandler(ecDirectoryRefresh, [dir](const TCommandData&) { dir->Refresh(); });
    d.SetHandler(ecDirectoryRename, [dir](const TCommandData&) { dir->Rename(); });
    d.SetHandler(ecSFTPDownloadFile, [dir](const TCommandData&) { dir->DownloadFile(); });
    d.SetHandler(ecSFTPUploadFile, [dir](const TCommandData&) { dir->UploadFile(); });
    // An explicit command passes true, so it works even when automatic selection is switched off.
    d.SetHandler(ecSelectActiveFileFromDirectory, [this](const TCommandData&) { SelectActiveFileInDirectory(true); });
    d.SetHandler(ecDirectoryShowContextMenu, [this](const TCommandData&) { ShowContextMenu(); });
    TMainActions* actions = FForm.Actions();
    actions->SetHandler(QStringLiteral("ActionDirectoryOpenAllFiles"), [this](QAction*) { OpenAllFiles(); });
    actions->SetHandler(QStringLiteral("ActionDirectoryOpenFileExplorer"), [dir](QAction*) {
        QString target = dir->SelectedFile();
        if (target.isEmpty())
            target = dir->SelectedPath();
        if (!target.isEmpty())
            OpenExplorerAndSelectFile(target);
    });
    actions->SetHandler(QStringLiteral("ActionFileUpload"), [this](QAction*) { UploadActiveFile(); });
    actions->SetHandler(QStringLiteral("ActionFileSave"), [this](QAction*) {
        // A remote page is uploaded, and success ends the save there. A local page, or a remote
        // one whose upload failed, goes on to the ordinary save command.
        if (!ActivePageIsRemote() || !UploadActiveFile())
            FForm.ProcessCommand(ecFileSave);
    });
}
