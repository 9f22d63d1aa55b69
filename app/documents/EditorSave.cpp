/*
 * Writes open documents to disk, as ordinary saves and as hot copies kept in a separate folder.
 * Save and SaveAs lead through SaveTabSheet, which settles the target name, to WriteDocument,
 * which checks for outside changes, backs up, writes and only then updates the tab. A hot copy
 * goes through PrepareHotCopy, WriteHotCopies and FinishHotCopy in that order, and
 * ReleaseHotCopies later deletes those that no modified document needs. FHotNamesTaken and
 * FHotCopiesHeld carry the names from one of these steps to the next.
 */
#include "app/documents/Backup.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/FileStamp.h"
#include "app/documents/HotCopyOrigins.h"
#include "app/documents/HotCopyWriter.h"
#include "app/documents/SaveFileCommit.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/ControlUtils.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QScopeGuard>

#include <utility>

namespace {

// A path that does not exist yet counts as a file name, since isDir() is false for it; an existing
// folder or a trailing slash does not.
bool HasFilePart(const QString& AFilename)
{
    return !AFilename.isEmpty() && !AFilename.endsWith(u'/') && !QFileInfo(AFilename).isDir();
}

QString SaveAsTitle()
{
    const QString title = LanguageDataModule()->GetConstant(QStringLiteral("SaveAs"));
    return title.isEmpty() ? QStringLiteral("Save As") : title;
}

} // namespace

// The first rule that applies wins: the document's own path, the caller's folder if the options
// ask for it, the latest folder, the working directory, and last the custom folder.
QString TEditor::SaveDialogInitialDir(const QString& AFilePath, const QString& AInitialDirectory) const
{
    if (!AFilePath.isEmpty())
        return AFilePath;
    const TOptionsContainer* o = OptionsContainer();
    if (o->DirSelectedPathAsDefaultDirectory())
        return AInitialDirectory;
    if (o->DefaultDirectoryLatest())
        return o->DefaultLatestDirectory();
    if (o->DefaultDirectoryCurrentWindows())
        return QDir::currentPath();
    return o->DefaultCustomDirectory();
}

void TEditor::Save()
{
    if (TsTabSheet* page = GetActivePage()) {
        QString name;
        SaveTabSheet(page, false, QString(), name);
        FPageControl->update();
    }
}

// Returns the name picked in the dialog, or an empty string if there was no page or no choice. The
// direct path for a given file name returns an empty string too, so an empty result does not by
// itself mean that nothing was written.
QString TEditor::SaveAs(const QString& AInitialDirectory)
{
    TsTabSheet* page = GetActivePage();
    if (!page)
        return QString();
    QString name;
    if (HasFilePart(AInitialDirectory) && page->FEditor) {
        // A given name is saved without a dialog, with every step a chosen one takes.
        if (WriteDocument(page, QFileInfo(AInitialDirectory).absoluteFilePath(), true))
            AfterSave();
        return QString();
    }
    SaveTabSheet(page, true, AInitialDirectory, name);
    return name;
}

// Settles the name for a tab's save and reports whether the file was written. AFilename stays
// empty unless a dialog supplied a name; for a text document it is filled before the write, so it
// can be set although the result is false.
bool TEditor::SaveTabSheet(TsTabSheet* ATabSheet, bool AShowDialog, const QString& AInitialDirectory,
    QString& AFilename, const QString& ADialogTitle)
{
    AFilename.clear();
    if (!ATabSheet)
        return false;
    const TOptionsContainer* o = OptionsContainer();
    const QString title = ADialogTitle.isEmpty() ? SaveAsTitle() : ADialogTitle;
    // A PDF page asks for a name whatever AShowDialog says, and returns before the editor code, so
    // neither WriteDocument nor its backup is involved.
    if (ATabSheet->FLeafview) {
        TLeafview* view = ATabSheet->FLeafview;
        const QString chosen = FPrompts.SaveFile ? FPrompts.SaveFile(title, QFileInfo(view->Filename()).fileName(),
                                   QFileInfo(view->Filename()).absolutePath(), o->Filters(),
                                   o->GetFilterIndex(u'.' + LowerExtension(view->Filename())))
                                                 : QString();
        if (chosen.isEmpty())
            return false;
        try {
            view->SaveToFile(chosen);
        } catch (const Exception& AError) {
            ShowError(AError.Message());
            return false;
        }
        // The view takes the new name only after SaveToFile has returned, so a write that throws
        // keeps the old one.
        view->SetFilename(chosen);
        ATabSheet->SetCaption(GetDocumentCaption(QFileInfo(chosen).fileName(), false), false);
        AFilename = chosen;
        AfterSave(); // the title bar names the new file
        return true;
    }
    TInkory* editor = ATabSheet->FEditor;
    if (!editor)
        return false;
    QString target = editor->FullFilename();
    const bool ask = target.isEmpty() || AShowDialog;
    if (ask) {
        const QString suggested = target.isEmpty() ? ATabSheet->BaseCaption() : editor->Filename();
        const QString highlighter = editor->Highlighter() ? editor->Highlighter()->Name() : QString();
        const QString chosen = FPrompts.SaveFile
            ? FPrompts.SaveFile(title, suggested, SaveDialogInitialDir(editor->FilePath(), AInitialDirectory),
                o->Filters(), o->GetFilterIndex(u'.' + LowerExtension(suggested), highlighter))
            : QString();
        if (chosen.isEmpty()) {
            editor->setFocus();
            return false;
        }
        AFilename = chosen;
        // MayOverwrite and WriteDocument compare the target with FullFilename() as text, so a
        // relative spelling would look like another file.
        target = QFileInfo(chosen).absoluteFilePath();
    }
    const bool written = WriteDocument(ATabSheet, target, ask);
    // Runs after a failed write too, as the attempt may already have changed the text.
    AfterSave();
    return written;
}

// Returns true only when the target was written and the tab's name, caption, stamp and bookmarks
// were brought up to date. ANameChosen adds the steps a new name calls for, such as the reopen
// list and the highlighter. An Exception is shown and turned into false, while a false from
// SaveToFile is passed on without a message here.
bool TEditor::WriteDocument(TsTabSheet* ATabSheet, const QString& ATarget, bool ANameChosen)
{
    TInkory* editor = ATabSheet->FEditor;
    // A save may edit the text (trimming); the change it reports must not save again.
    const bool wasProcessing = std::exchange(ATabSheet->FProcessing, true);
    // Putting back the earlier value, rather than clearing the flag, keeps it set for a caller
    // that was already processing. The guard covers the early returns as well.
    const auto restore = qScopeGuard([&] { ATabSheet->FProcessing = wasProcessing; });
    if (!MayOverwrite(editor, ATarget))
        return false;
    try {
        if (ATabSheet->FHexEditor) { // a hex view, while shown, is what the user edits
            // The backup has to come before the write, while the target still holds its previous
            // content; the text branch keeps the same order.
            Backup(ATarget, TBackupSettings::FromOptions());
            ATabSheet->FHexEditor->SaveToFile(ATarget);
            ATabSheet->FHexEditor->SetModified(false);
            ATabSheet->FHexWritten = true; // the text reloads when the hex view goes
        } else {
            Backup(ATarget, TBackupSettings::FromOptions());
            if (!editor->SaveToFile(ATarget))
                return false;
        }
        // The name changes only once the file under it holds the document.
        if (editor->FullFilename() != ATarget)
            editor->SetFullFilename(ATarget);
        if (ANameChosen) {
            AddToFileReopenList(ATarget);
            if (CreateFileReopenList)
                CreateFileReopenList();
            SetHighlighterByFileName(editor, ATarget);
            SetHighlighterByContent(editor);
            if (SetTitleBarMenuCaptions)
                SetTitleBarMenuCaptions();
        }
        if (!OptionsContainer()->UndoAfterSave())
            editor->ClearUndo();
        if (OptionsContainer()->DocShowImage()) {
            ATabSheet->SetImageIndex(GetFileIconIndex(ATarget));
            const int index = ATabSheet->PageIndex();
            if (index >= 0)
                FPageControl->setTabIcon(index, FileIcon(ATabSheet->ImageIndex()));
        }
        ATabSheet->SetCaption(GetDocumentCaption(GetTabCaption(ATarget), false), false);
        ATabSheet->SetFileMissing(false);
        // Taken after the write, so the next MayOverwrite compares the file with the result of
        // this save and asks only if it changed later.
        RecordFileStamp(editor, ATarget);
        ATabSheet->SaveBookmarks();
        return true;
    } catch (const Exception& AError) {
        ShowError(AError.Message());
        return false;
    }
}

// Protects a file that changed on disk since its stamp was recorded. Without an
// AskOverwriteChanged prompt the answer is no, and the changed file is left alone.
bool TEditor::MayOverwrite(const TInkory* AEditor, const QString& ATarget) const
{
    if (AEditor->FullFilename() != ATarget)
        return true; // a new name: the save dialog asked about a file under it
    const TFileStamp stamp = TFileStamp::Of(ATarget);
    if (!FileStampDiffers(AEditor, stamp))
        return true;
    const QString question = QObject::tr("\"%1\" was changed by another program since it was opened or last "
                                         "saved here (%2).\n\nOverwrite it with this document? Cancel keeps both: the "
                                         "file stays as the other program left it, and the document keeps its "
                                         "changes.")
                                 .arg(ATarget, QLocale().toString(stamp.Time(), QLocale::ShortFormat));
    return FPrompts.AskOverwriteChanged && FPrompts.AskOverwriteChanged(question);
}

void TEditor::AfterSave()
{
    UpdateModifiedEditors();
    if (SetTitleBarMenuCaptions)
        SetTitleBarMenuCaptions();
}

void TEditor::SaveAll(bool AHotExit)
{
    SaveModified(AHotExit);
    ResetSaveChanges();
    if (FPageControl)
        FPageControl->update();
}

void TEditor::ResetSaveChanges()
{
    // A tick of one list applies to that list's operation only.
    for (int i = 0; i < DocumentCount(); ++i)
        if (TsTabSheet* page = Document(i))
            page->FSaveChanges = true;
}

// Finds a name that is neither on disk nor handed out earlier, and reserves it. Names are given
// out before their files are written, so the disk alone would not show a clash. AFolder must end
// with a separator, as the name is simply appended. With "notes.tar.gz" taken, the base is
// "notes.tar" and the suffix ".gz", so "notes.tar (2).gz" is tried next, then "notes.tar (3).gz".
QString TEditor::UniqueHotName(const QString& AFolder, const QString& AName)
{
    const QFileInfo info(AName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString name = AFolder + AName;
    for (int n = 2; FHotNamesTaken.contains(name) || QFileInfo::exists(name); ++n)
        name = AFolder + QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    FHotNamesTaken.append(name);
    return name;
}

QString TEditor::HotCopyToName(const TsTabSheet* ATabSheet) const
{
    const TInkory* editor = ATabSheet->FEditor;
    if (!editor || !IsDocumentModified(ATabSheet))
        return QString(); // a saved document comes back from its file
    for (const QString& copy : { editor->HotFilename(), ATabSheet->FHotSource })
        if (!copy.isEmpty() && QFileInfo(copy).isFile())
            return copy;
    return QString();
}

// Deletes the held copies that are neither in ANamed nor the current copy of a modified document.
// A copy outside the hot folder is dropped from the list but its file is not deleted.
void TEditor::ReleaseHotCopies(const QStringList& ANamed)
{
    // A modified document needs its newest copy only: one it was restored from goes once
    // a newer copy of it is on disk.
    QStringList needed = ANamed;
    for (int i = 0; i < DocumentCount(); ++i)
        if (const TsTabSheet* page = Document(i))
            needed << HotCopyToName(page);
    QString hotSaves;
    GetHotSavesPath(hotSaves);
    // Walking backwards keeps the indexes still to be visited valid when removeAt(i) shortens the
    // list.
    for (qsizetype i = FHotCopiesHeld.size() - 1; i >= 0; --i) {
        const QString copy = FHotCopiesHeld[i];
        if (needed.contains(copy))
            continue;
        if (IsPathInside(copy, hotSaves) && QFileInfo::exists(copy) && !QFile::remove(copy))
            continue; // still held: tried again after the next state
        // Reached only when the copy is gone or lies outside the folder, so one that could not be
        // deleted keeps its origin record.
        RemoveHotCopyOrigin(copy);
        FHotCopiesHeld.removeAt(i);
    }
    RemoveEmptyHotCopyFolders(hotSaves);
}

bool TEditor::SaveHotCopy(TsTabSheet* ATabSheet)
{
    QList<THotCopy> copies(1);
    // Forgetting the prepared folder makes PrepareHotCopy create it again if it was removed since
    // the last copy.
    FHotSavesReady.clear();
    if (!PrepareHotCopy(ATabSheet, copies.first()))
        return false;
    WriteHotCopies(copies);
    return FinishHotCopy(ATabSheet, copies.first());
}

// Fills ACopy with the bytes, encoding, name and origin but writes no file; the caller passes it
// to WriteHotCopies and then to FinishHotCopy. A failure is shown here and returned as false.
bool TEditor::PrepareHotCopy(TsTabSheet* ATabSheet, THotCopy& ACopy)
{
    TInkory* editor = ATabSheet ? ATabSheet->FEditor : nullptr;
    if (!editor)
        return false;
    try {
        QString folder;
        GetHotSavesPath(folder);
        // A run of copies into one folder sets it up once. The path is remembered only after
        // mkpath succeeded, so a failure is tried again with the next copy.
        if (folder != FHotSavesReady) {
            if (!QDir().mkpath(folder))
                throw Exception(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            FHotSavesReady = folder;
        }
        const bool unnamed = editor->FullFilename().isEmpty();
        // Only a plain name goes into the folder, whatever the caption holds.
        QString name = QFileInfo(unnamed ? ATabSheet->BaseCaption() : editor->FullFilename()).fileName();
        // A caption ending in a slash leaves an empty name, and the dot names stand for folders,
        // not files.
        if (name.isEmpty() || name == u'.' || name == QLatin1String(".."))
            name = QStringLiteral("Untitled");
        // Text that outgrew its encoding is kept whole in UTF-8 rather than lost.
        TEncoding* encoding = nullptr;
        try {
            editor->Lines()->CheckEncoding();
        } catch (const EInkoryEncodingException&) {
            encoding = TEncoding::UTF8();
        }
        ACopy.Bytes.clear();
        QBuffer buffer(&ACopy.Bytes);
        buffer.open(QIODevice::WriteOnly);
        // The bytes a save would write, taken from the buffer itself: making the copy leaves
        // the document as it is (a save trims trailing blanks in the text through undo,
        // which would wake every document's delayed rescans during the exit).
        TInkoryLines* lines = editor->Lines();
        const TInkoryOptions options = editor->Options();
        lines->SetTrailingLineBreak(options.Contains(eoTrailingLineBreak));
        lines->SetTrimTrailingSpaces(options.Contains(eoTrimTrailingSpaces));
        lines->SaveToStream(&buffer, encoding);
        ACopy.Encoding = encoding ? encoding : lines->Encoding();
        ACopy.Filename = UniqueHotName(folder, name);
        // An unnamed document carries its earlier copy's name: it is still unnamed.
        ACopy.Origin = unnamed || IsPathInside(editor->FullFilename(), folder) ? QString() : editor->FullFilename();
        ACopy.Error.clear();
        return true;
    } catch (const Exception& AError) {
        ShowError(AError.Message());
        return false;
    }
}

// Records a written copy on its document, so it must follow WriteHotCopies. If ACopy.Error is set,
// the error is shown and the document keeps its earlier hot copy name.
bool TEditor::FinishHotCopy(TsTabSheet* ATabSheet, THotCopy& ACopy)
{
    ACopy.Bytes = QByteArray(); // written: the memory goes back now
    if (!ACopy.Error.isEmpty()) {
        ShowError(ACopy.Error);
        return false;
    }
    TInkory* editor = ATabSheet->FEditor;
    // The name is handed on only for a copy that exists.
    editor->SetHotFilename(ACopy.Filename);
    if (!FHotCopiesHeld.contains(ACopy.Filename))
        FHotCopiesHeld.append(ACopy.Filename);
    ATabSheet->FHotEncoding = ACopy.Encoding;
    // From here on an unnamed document has a path inside the hot folder, which is why
    // PrepareHotCopy tests IsPathInside as well as the empty name when it sets the origin.
    if (editor->FullFilename().isEmpty())
        editor->SetFullFilename(ACopy.Filename);
    return true;
}
