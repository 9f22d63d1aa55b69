// The macro recorder of the active document: record, pause and resume, stop, play back,
// and macro files. Each editor control owns at most one recorder, made on first use.

#include "app/documents/Editor.h"
#include "app/foundation/LanguageDataModule.h"
#include "inkory/addons/macros/InkoryMacroRecorder.h"
#include "inkory/addons/macros/InkoryMacroStream.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

TInkoryMacroRecorder* RecorderOf(TInkory* AEditor)
{
    return AEditor ? qobject_cast<TInkoryMacroRecorder*>(AEditor->MacroRecorder()) : nullptr;
}

QString MacroFilter()
{
    return LanguageDataModule()->GetFileTypes(QStringLiteral("Macro")) + QStringLiteral("|*.mcr");
}

// The number of events a macro file says it holds (its first value); 0 when unreadable.
qint32 ClaimedEventCount(const QString& AFilename)
{
    QFile file(AFilename);
    qint32 count = 0;
    if (!file.open(QIODevice::ReadOnly) || !ReadMacroValue(&file, count))
        return 0;
    return count;
}

} // namespace

TInkoryMacroRecorder* TEditor::GetMacroRecorder(TInkory* AEditor, bool ACreate)
{
    TInkoryMacroRecorder* recorder = RecorderOf(AEditor);
    if (!recorder && AEditor && ACreate) {
        recorder = new TInkoryMacroRecorder(AEditor); // owned by the control
        AEditor->SetMacroRecorder(recorder);
    }
    return recorder;
}

void TEditor::RecordMacro()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    TInkoryMacroRecorder* recorder = RecorderOf(editor);
    if (!recorder) {
        GetMacroRecorder(editor, true)->RecordMacro(editor);
        return;
    }
    switch (recorder->State()) {
    case msStopped:
        if (FPrompts.AskYesOrNo
            && FPrompts.AskYesOrNo(LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("RecordMacro")))) {
            recorder->Clear();
            recorder->RecordMacro(editor);
        }
        break;
    case msRecording:
        recorder->Pause();
        break;
    case msPaused:
        recorder->Resume();
        break;
    case msPlaying:
        break;
    }
}

void TEditor::StopMacro()
{
    if (TInkoryMacroRecorder* recorder = RecorderOf(GetActiveEditor()))
        recorder->Stop();
}

void TEditor::PlaybackMacro(bool AUntilEndOfFile)
{
    // While recording (or paused) there is no finished macro to play: the recorder would
    // refuse with an exception, so the command does nothing, as its disabled action says.
    TInkory* editor = GetActiveEditor();
    if (TInkoryMacroRecorder* recorder = RecorderOf(editor); recorder && recorder->State() == msStopped)
        recorder->PlaybackMacro(editor, AUntilEndOfFile);
}

void TEditor::SaveMacro(const QString& AFilename)
{
    // The reopen menu is rebuilt on every path, also when there was nothing to save.
    auto refresh = qScopeGuard([this] {
        if (CreateMacroReopenList)
            CreateMacroReopenList();
    });
    TInkoryMacroRecorder* recorder = RecorderOf(GetActiveEditor());
    if (!recorder)
        return;
    QString filename = AFilename;
    if (filename.isEmpty() && FPrompts.SaveFile) {
        filename = FPrompts.SaveFile(
            LanguageDataModule()->GetConstant(QStringLiteral("SaveAs")), QString(), QString(), MacroFilter(), 1);
        if (!filename.isEmpty() && QFileInfo(filename).suffix().isEmpty())
            filename += QStringLiteral(".mcr");
    }
    if (filename.isEmpty())
        return;
    recorder->SaveToFile(filename);
    AddToMacroReopenList(filename);
}

void TEditor::LoadMacro(const QString& AFilename)
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    TInkoryMacroRecorder* recorder = GetMacroRecorder(editor, true);
    QString filename = AFilename;
    if (filename.isEmpty() && FPrompts.OpenFiles) {
        const QStringList files = FPrompts.OpenFiles(
            LanguageDataModule()->GetConstant(QStringLiteral("Open")), QDir::currentPath(), MacroFilter());
        filename = files.value(0);
    }
    if (filename.isEmpty())
        return;
    try {
        recorder->LoadFromFile(filename);
        // The recorder stops quietly at the end of a file that is cut short and keeps the
        // events read so far; a part of a macro is not the macro the user chose.
        if (recorder->EventCount() < ClaimedEventCount(filename))
            throw EInkoryMacroRecorderException(
                QStringLiteral("The macro file \"%1\" is damaged: it ends before its last command.").arg(filename));
    } catch (const Exception& AError) {
        // Whatever the recorder held is no longer what the user asked to play.
        recorder->Clear();
        ShowError(AError.Message());
    }
}
