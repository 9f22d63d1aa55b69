#pragma once

#include "inkory/addons/macros/InkoryMacroEvents.h"
#include "inkory/core/control/InkoryCommandRecorder.h"
#include "inkory/core/util/InkoryKeys.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TCustomEditorMacroRecorder;

enum TInkoryMacroState : std::uint8_t { msStopped, msRecording, msPlaying, msPaused };

// (sender, command, var event): the host's own event object for a command from 1001 on.
using TInkoryUserCommandEvent
    = std::function<void(TCustomEditorMacroRecorder*, TInkoryCommand, std::unique_ptr<TInkoryMacroEvent>&)>;
// (sender, editor, var allow): asked before a macro read from a file runs host commands.
using TInkoryConfirmHostCommandsEvent = std::function<void(TCustomEditorMacroRecorder*, TCustomInkory*, bool&)>;

// Records the commands that reach editor controls, plays them back through the same
// pipeline and keeps them in macro files. Two ways feed it: a control whose
// MacroRecorder it is hands it every command before it runs; an attached editor
// (AddEditor) gets record and playback key bindings and is recorded after each command.
// User-interface thread only.
class TCustomEditorMacroRecorder : public TInkoryCommandRecorder {
    Q_OBJECT
public:
    explicit TCustomEditorMacroRecorder(QObject* AOwner = nullptr);
    ~TCustomEditorMacroRecorder() override;

    bool Recording() const override { return FState == msRecording; }
    void AddEvent(TInkoryCommand ACommand, QChar AChar, void* AData) override;
    void InsertEvent(int AIndex, TInkoryCommand ACommand, QChar AChar, void* AData);
    void AddCustomEvent(std::unique_ptr<TInkoryMacroEvent> AEvent);
    void InsertCustomEvent(int AIndex, std::unique_ptr<TInkoryMacroEvent> AEvent);
    void DeleteEvent(int AIndex);
    void Clear();

    int AddEditor(TCustomInkory* AEditor); // the index, -1 when already attached
    int RemoveEditor(TCustomInkory* AEditor); // the index it had, -1 when not attached

    void RecordMacro(TCustomInkory* AEditor);
    void Pause();
    void Resume();
    void Stop();
    // A macro read from a file that holds host commands (1001 and up) first asks
    // OnConfirmHostCommands; a refusal plays nothing.
    void PlaybackMacro(TCustomInkory* AEditor, bool AUntilEndOfFile = false);

    void SaveToStream(QIODevice* ADestination) const;
    // A damaged stream raises EInkoryMacroRecorderException and keeps the events held
    // before. AClear false appends the loaded events to those held.
    void LoadFromStream(QIODevice* ASource, bool AClear = true);
    void SaveToFile(const QString& AFilename) const;
    void LoadFromFile(const QString& AFilename);

    [[noreturn]] void Error(const QString& AMessage) const;

    const QString& MacroName() const { return FMacroName; }
    void SetMacroName(const QString& AValue) { FMacroName = AValue; }
    TInkoryMacroState State() const { return FState; }
    bool SaveMarkerPos() const { return FSaveMarkerPos; }
    void SetSaveMarkerPos(bool AValue) { FSaveMarkerPos = AValue; }
    TShortCut PlaybackShortCut() const { return FPlaybackShortCut; }
    void SetPlaybackShortCut(TShortCut AValue);
    TShortCut RecordShortCut() const { return FRecordShortCut; }
    void SetRecordShortCut(TShortCut AValue);
    TInkoryCommand PlaybackCommandID() const { return FPlaybackCommandID; }
    TInkoryCommand RecordCommandID() const { return FRecordCommandID; }

    TCustomInkory* Editor() const; // the first attached editor
    void SetEditor(TCustomInkory* AValue);
    TCustomInkory* Editors(int AIndex) const { return FEditors.at(AIndex); }
    int EditorCount() const { return int(FEditors.size()); }
    TInkoryMacroEvent* Events(int AIndex) const { return FEvents.at(std::size_t(AIndex)).get(); }
    int EventCount() const { return int(FEvents.size()); }
    bool IsEmpty() const { return FEvents.empty(); }

    TNotifyEvent OnStateChange;
    TInkoryUserCommandEvent OnUserCommand;
    TInkoryConfirmHostCommandsEvent OnConfirmHostCommands;

private:
    std::unique_ptr<TInkoryMacroEvent> CreateMacroEvent(TInkoryCommand ACommand);
    void SetState(TInkoryMacroState AValue);
    bool ConfirmHostCommands(TCustomInkory* AEditor);
    void HookEditor(TCustomInkory* AEditor);
    void HookEditorCommand(
        TCustomInkory* AEditor, TInkoryCommand ACommandID, TShortCut AOldShortCut, TShortCut ANewShortCut);
    void UnhookEditor(TCustomInkory* AEditor);
    void UnhookEditorCommand(TCustomInkory* AEditor, TInkoryCommand ACommandID, TShortCut AShortCut);
    void EditorCommandHandler(
        QObject* ASender, bool AAfterProcessing, bool& AHandled, TInkoryCommand& ACommand, QChar& AChar, void* AData);
    void EditorDestroyed(QObject* AEditor);

    QPointer<TCustomInkory> FCurrentEditor;
    QList<TCustomInkory*> FEditors;
    std::vector<std::unique_ptr<TInkoryMacroEvent>> FEvents;
    // Events read from a file hold host commands the user has not yet agreed to run.
    bool FHostCommandsUnconfirmed = false;
    QString FMacroName;
    TInkoryCommand FPlaybackCommandID;
    TShortCut FPlaybackShortCut;
    TInkoryCommand FRecordCommandID;
    TShortCut FRecordShortCut;
    bool FSaveMarkerPos = false;
    TInkoryMacroState FState = msStopped;
};

// Publishes the recorder's properties; it adds nothing.
class TInkoryMacroRecorder : public TCustomEditorMacroRecorder {
    Q_OBJECT
public:
    using TCustomEditorMacroRecorder::TCustomEditorMacroRecorder;
};

// The process-wide numbers of the recorders' private commands, from 64000.
TInkoryCommand AllocateMacroCommandID();
void ReleaseMacroCommandID(TInkoryCommand AID);
