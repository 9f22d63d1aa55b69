// Files changed on disk by other programs: the poll, the watcher that starts it early,
// and the reload of a document from its file.
#include "app/dialogs/ChangedFilesDialog.h"
#include "app/documents/BookmarksFile.h"
#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/FileStamp.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

namespace {

// The caret line after a reload: the end when asked for; a caret in the lower half
// keeps its distance from the end, others their line; never outside the new text.
int LineAfterReload(int ALine, int AOldCount, int ANewCount, bool AToEnd)
{
    int line = ALine;
    if (AToEnd)
        line = ANewCount - 1;
    else if (AOldCount - ALine - 1 < ALine)
        line = ANewCount + ALine - AOldCount;
    return std::clamp(line, 0, std::max(ANewCount - 1, 0));
}

} // namespace

void TEditor::CheckFileDateTimes()
{
    if (FProcessing)
        return;
    TEditorBusy busy(this, -1, false);
    SyncWatchedFiles();
    QList<TChangedFile> list;
    if (OptionsContainer()->PollOnlyActiveFile()) {
        if (const TsTabSheet* page = GetActivePage())
            CheckFileDateTime(FPageControl->indexOf(const_cast<TsTabSheet*>(page)), list);
    } else
        for (int i = 0; i < DocumentCount(); ++i)
            CheckFileDateTime(i, list);
    for (const TChangedFile& file : std::as_const(list))
        if (file.Info.Changed) {
            ShowChangedFilesDialog(list);
            break;
        }
}

void TEditor::CheckFileDateTime(int APageIndex, QList<TChangedFile>& AList)
{
    TsTabSheet* page = Document(APageIndex);
    TInkory* editor = page ? page->FEditor : nullptr;
    if (!editor || editor->FullFilename().isEmpty())
        return;
    // Every polled document, modified or not, tells on its tab that its file is gone.
    const TFileStamp stamp = TFileStamp::Of(editor->FullFilename());
    page->SetFileMissing(!stamp.Exists);
    const TOptionsContainer* o = OptionsContainer();
    const bool modified = editor->Modified();
    if (modified && !o->ReloadModifiedFiles())
        return;
    if (!page->FReloadAutomatically && !o->AskToReloadModifiedFiles())
        return;
    if (page->FReloadAutomatically && page->FReloadAutomaticallyOnLastLine && !editor->IsCaretOnLastLine())
        return;
    TChangedFile file;
    file.Filename = editor->FullFilename();
    file.Info.PageIndex = APageIndex;
    file.Info.FileDateTime = editor->FileDateTime();
    file.Info.ReloadAutomatically = page->FReloadAutomatically;
    file.Info.Modified = modified;
    if (!stamp.Exists) {
        // The text in the editor is now the only copy: it must not look saved.
        if (!modified) {
            editor->SetModified(true);
            ApplyCaption(page, true);
            UpdateModifiedEditors();
            FPageControl->update();
        }
    } else if (FileStampDiffers(editor, stamp)) {
        file.Info.Changed = true;
        file.Info.FileDateTime = stamp.Time();
    }
    AList.append(file);
}

void TEditor::ShowChangedFilesDialog(QList<TChangedFile>& AList)
{
    const QList<TReloadChoice> choices = FPrompts.ChangedFiles ? FPrompts.ChangedFiles(AList) : QList<TReloadChoice>();
    for (const TReloadChoice& choice : choices)
        Refresh(choice.PageIndex, choice.Reload);
    if (QWidget* window = FPageControl ? FPageControl->window() : nullptr; window && window->isVisible())
        window->activateWindow();
}

void TEditor::Refresh(int APage, bool AReloadFile, bool AKeepEncoding)
{
    TsTabSheet* page = Document(APage);
    if (!page)
        return;
    const auto freeProgress = qScopeGuard([this] { FreeProgressDialog(); });
    TInkory* split = page->FSplitEditor;
    const bool shared = split && page->FEditor && split->Document() == page->FEditor->Document();
    // A split view of the same document is loaded with it; only its caret is placed.
    const TInkoryTextPosition splitCaret = shared ? split->TextPosition() : TInkoryTextPosition();
    const int oldCount = shared ? page->FEditor->Lines()->Count() : 0;
    bool reloaded = RefreshEditor(page, page->FEditor, AReloadFile, AKeepEncoding);
    if (shared) {
        if (reloaded) {
            const bool toEnd
                = OptionsContainer()->MoveCaretAtTheEndAfterReload() || page->FMoveCaretAtTheEndAfterReload;
            split->SetTextPosition(
                { splitCaret.Char, LineAfterReload(splitCaret.Line, oldCount, split->Lines()->Count(), toEnd) });
        }
    } else
        reloaded = RefreshEditor(page, split, AReloadFile, AKeepEncoding) || reloaded;
    if (reloaded)
        page->FSaveChanges = true;
    UpdateModifiedEditors();
    PostUpdateActions(); // a reload may bring another encoding, line count or line break
}

bool TEditor::RefreshEditor(TsTabSheet* ATabSheet, TInkory* AEditor, bool AReloadFile, bool AKeepEncoding)
{
    if (!AEditor || AEditor->FullFilename().isEmpty())
        return false;
    const QString filename = AEditor->FullFilename();
    bool result = false;
    if (AReloadFile) {
        const TInkoryTextPosition caret = AEditor->TextPosition();
        const int oldCount = AEditor->Lines()->Count();
        try {
            // A file rewritten outside in another encoding must not come back with its
            // bytes replaced by U+FFFD, which the next save would write.
            if (AKeepEncoding)
                AEditor->LoadFromFile(filename, AEditor->Lines()->Encoding());
            else
                AEditor->ReloadFromFile(filename);
            LoadBookmarks(AEditor);
            result = true;
        } catch (const Exception& AError) {
            ShowError(AError.Message());
        }
        const bool toEnd
            = OptionsContainer()->MoveCaretAtTheEndAfterReload() || ATabSheet->FMoveCaretAtTheEndAfterReload;
        AEditor->SetTextPosition(
            { caret.Char, LineAfterReload(caret.Line, oldCount, AEditor->Lines()->Count(), toEnd) });
        // A failed reload leaves the document as it was: still modified, and still
        // behind the file, so that the change is reported again.
        if (!result)
            return false;
        AEditor->SetModified(false);
        ATabSheet->SetCaption(GetDocumentCaption(GetTabCaption(filename), false), false);
    }
    RecordFileStamp(AEditor, filename);
    return result;
}

void TEditor::SetWatchFiles(bool AValue)
{
    if (AValue == WatchFiles())
        return;
    if (!AValue) {
        FFileWatcher.reset();
        return;
    }
    FFileWatcher = std::make_unique<QFileSystemWatcher>();
    QObject::connect(FFileWatcher.get(), &QFileSystemWatcher::fileChanged, FFileWatcher.get(),
        [this](const QString& APath) { FileChangedOnDisk(APath); });
    SyncWatchedFiles();
}

void TEditor::SyncWatchedFiles()
{
    if (!FFileWatcher)
        return;
    QSet<QString> wanted;
    for (int i = 0; i < DocumentCount(); ++i)
        if (const TsTabSheet* page = Document(i); page && page->FEditor && !page->FEditor->FullFilename().isEmpty())
            wanted.insert(page->FEditor->FullFilename());
    const QStringList watched = FFileWatcher->files();
    QStringList gone;
    for (const QString& path : watched)
        if (!wanted.remove(path))
            gone.append(path);
    if (!gone.isEmpty())
        FFileWatcher->removePaths(gone);
    // A path the watcher dropped (deleted, or replaced by a rename) is taken again once
    // the file is back; paths of missing files are left for the poll.
    QStringList added;
    for (const QString& path : std::as_const(wanted))
        if (QFileInfo::exists(path))
            added.append(path);
    if (!added.isEmpty())
        FFileWatcher->addPaths(added);
}

void TEditor::FileChangedOnDisk(const QString& APath)
{
    // An atomic save replaces the file: the watcher lost the old one, so watch the new.
    if (FFileWatcher && QFileInfo::exists(APath) && !FFileWatcher->files().contains(APath))
        FFileWatcher->addPath(APath);
    // One check for a burst of notices; while the program is in the background the
    // check on activation sees the change.
    if (FWatchCheckQueued)
        return;
    FWatchCheckQueued = true;
    QTimer::singleShot(0, FFileWatcher.get(), [this] {
        FWatchCheckQueued = false;
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            CheckFileDateTimes();
    });
}
