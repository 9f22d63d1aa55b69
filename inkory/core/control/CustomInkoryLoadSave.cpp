// Loading a file or stream into the control with progress and cancel, and saving.
//
// A load that was cancelled or failed leaves the control read-only and holding a
// partial text; saving that text over the file it came from is refused, so a
// truncated copy can never replace the real file. Files are written through
// QSaveFile: a failed write leaves the old file as it was and is reported.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/util/InkoryUtils.h"

#include "platform/runtime/SaveFile.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString CanonicalOrAbsolute(const QString& AFileName)
{
    const QFileInfo info(AFileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void OpenToLoad(QFile& AFile)
{
    if (!AFile.open(QIODevice::ReadOnly))
        throw EInkoryBaseException(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFile.fileName(), AFile.errorString()));
}

} // namespace

void TCustomInkory::LoadFromFile(const QString& AFilename, TEncoding* AEncoding)
{
    QFile file(AFilename);
    OpenToLoad(file);
    LoadFromStream(&file, AEncoding);
}

void TCustomInkory::LoadFromFile(const QString& AFilename, TInkoryLoadedText&& ALoaded)
{
    QFile file(AFilename);
    OpenToLoad(file);
    LoadText(&file, nullptr, ALoaded.BufferSize == FFile.MaxReadBufferSize ? &ALoaded : nullptr);
}

void TCustomInkory::ReloadFromFile(const QString& AFilename)
{
    QFile file(AFilename);
    OpenToLoad(file);
    LoadText(&file, FLines->Encoding(), nullptr, true);
}

void TCustomInkory::LoadFromStream(QIODevice* AStream, TEncoding* AEncoding)
{
    LoadText(AStream, AEncoding, nullptr);
}

void TCustomInkory::LoadText(
    QIODevice* AStream, TEncoding* AEncoding, TInkoryLoadedText* ALoaded, bool ADetectWhenInvalid)
{
    ResetCharacterCount();
    FFile.Loaded = false;
    FLoading = true;
    const bool wordWrap = FWordWrap->Active();
    if (wordWrap)
        FWordWrap->SetActive(false);
    ClearCodeFolding();
    ClearBookmarks();

    FLines->SetBufferSize(FFile.MaxReadBufferSize);
    const qint64 size = AStream->isSequential() ? AStream->bytesAvailable() : AStream->size() - AStream->pos();
    const bool progress = size > FFile.MinShowProgressSize;
    FLines->SetShowProgress(progress);
    if (progress) {
        FLines->SetProgressPosition(0);
        FLines->SetProgressType(ptLoading);
        FLines->SetProgressStep(size / 100);
    }
    FLines->SetTrailingLineBreak(FOptions.Contains(eoTrailingLineBreak));

    // However the load ends, the progress stops and the view is brought up to date.
    struct TFinish {
        TCustomInkory* Control;
        ~TFinish()
        {
            Control->WaitForScanJob();
            Control->FLines->SetShowProgress(false);
            Control->FLoading = false;
            Control->UpdateScrollBars();
            Control->Invalidate();
        }
    } finish { this };

    QString error;
    try {
        if (ALoaded)
            FLines->AdoptLoadedText(std::move(*ALoaded));
        else
            FLines->LoadFromStream(AStream, AEncoding, ADetectWhenInvalid);
    } catch (const Exception& AError) {
        error = AError.Message();
    }
    const bool incomplete = FLines->LoadIncomplete() || !error.isEmpty();
    if (incomplete) {
        if (!GetReadOnly()) {
            FReadOnlyForIncompleteLoad = true;
            SetReadOnly(true);
        }
        if (auto* file = qobject_cast<QFileDevice*>(AStream); file && !file->fileName().isEmpty())
            FIncompleteSource = CanonicalOrAbsolute(file->fileName());
    } else {
        FIncompleteSource.clear();
        if (std::exchange(FReadOnlyForIncompleteLoad, false))
            SetReadOnly(false);
    }

    if (FEvents.OnAfterLoadFromStream)
        FEvents.OnAfterLoadFromStream(this, AStream, AEncoding);
    // Only the owner of the text stores its ranges; a view of another's text never waits.
    FScansWaiting = FScansWaitWhileHidden && !isVisible() && FDocument == FOwnDocument.get();
    // The states are worked out when lines are shown or asked for, the rest in idle slices.
    ForgetHighlighterRanges();
    if (FLines->OnInserted)
        FLines->OnInserted(FLines, 0, FLines->Count());
    if (FLines->OnChange)
        FLines->OnChange(FLines);
    if (FLines->Count() == 0)
        FDocument->AddLine(QString());

    DeferCodeFolding();
    FLoading = false;
    if (wordWrap && !progress && !FSimpleMode)
        FWordWrap->SetActive(true);
    SizeOrFontChanged(true);
    if (FHighlighter->BeforePrepare)
        FHighlighter->SetOption(hoExecuteBeforePrepare, true);
    FFile.Loaded = true;
    if (!error.isEmpty())
        throw EInkoryBaseException(error);
}

bool TCustomInkory::SaveToFile(const QString& AFilename, TEncoding* AEncoding)
{
    TEncoding* encoding = AEncoding;
    bool cancel = false;
    if (FEvents.OnBeforeSaveToFile)
        FEvents.OnBeforeSaveToFile(this, AFilename, encoding, cancel);
    if (cancel)
        return false;
    if (FLines->LoadIncomplete() && !FIncompleteSource.isEmpty() && CanonicalOrAbsolute(AFilename) == FIncompleteSource)
        throw EInkoryBaseException(QStringLiteral("The text of \"%1\" was not loaded completely. Saving it over the "
                                                  "file would cut the file short.")
                                       .arg(AFilename));
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly))
        throw EInkoryBaseException(QStringLiteral("Cannot create file \"%1\". %2").arg(AFilename, file.errorString()));
    try {
        WriteText(&file, encoding);
    } catch (const EInkoryEncodingException&) {
        file.cancelWriting();
        throw; // as it is, so that the host can offer another encoding
    } catch (const Exception& AError) {
        file.cancelWriting();
        throw EInkoryBaseException(QStringLiteral("Cannot write file \"%1\". %2").arg(AFilename, AError.Message()));
    }
    QString reason;
    if (!CommitSaveFile(file, reason))
        throw EInkoryBaseException(QStringLiteral("Cannot write file \"%1\". %2").arg(AFilename, reason));
    MarkSaved();
    return true;
}

void TCustomInkory::SaveToStream(QIODevice* AStream, TEncoding* AEncoding, bool AChangeModified)
{
    WriteText(AStream, AEncoding);
    if (AChangeModified)
        MarkSaved();
}

void TCustomInkory::WriteText(QIODevice* AStream, TEncoding* AEncoding)
{
    const IAutoCursor cursor = AutoCursor(crHourGlass);
    // A character the encoding cannot hold stops the save before the text is touched.
    FLines->CheckEncoding(AEncoding);
    // The text keeps what the file gets: trimming goes through undo first, so the view
    // and later undo steps agree with the saved text. A read-only text stays as it is;
    // the buffer still writes it trimmed.
    if (FOptions.Contains(eoTrimTrailingSpaces) && !ReadOnly())
        TrimTrailingSpaces();
    FLines->SetTrailingLineBreak(FOptions.Contains(eoTrailingLineBreak));
    FLines->SetTrimTrailingSpaces(FOptions.Contains(eoTrimTrailingSpaces));
    FLines->SaveToStream(AStream, AEncoding);
}

void TCustomInkory::MarkSaved()
{
    SetModified(false);
    if (FUndoList) {
        FUndoList->SetChanged(false);
        if (!FUndo->Options().Contains(uoUndoAfterSave))
            FUndoList->Clear();
    }
    FFile.Saved = true;
}

bool TCustomInkory::LoadIncomplete() const
{
    return FLines->LoadIncomplete();
}
