/*
 * Records the commands an editor executes as a list of events, replays them, and stores them in
 * macro files. Attaching an editor adds two key commands, for recording and playback, and
 * registers EditorCommandHandler. Called before a command, that handler turns the two keys into
 * state changes; called after one, it appends the command to the list while recording.
 * CreateMacroEvent chooses the event class for recording and loading alike, so both agree on the
 * record layout. FState guards the operations: recording and playback start only from msStopped.
 */
#include "inkory/addons/macros/InkoryMacroRecorder.h"

#include "inkory/addons/macros/InkoryMacroStream.h"
#include "inkory/core/control/CustomInkory.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

// Shared by all recorders, so that each gets command IDs of its own; the next ID to hand out.
std::uint32_t MacroCommandCounter = 64000;

} // namespace

TInkoryCommand AllocateMacroCommandID()
{
    return TInkoryCommand(MacroCommandCounter++ & 0xFFFF);
}

// Only the ID handed out last can be taken back; releasing any other leaves the counter alone. IDs
// must therefore be released in the reverse order of allocation.
void ReleaseMacroCommandID(TInkoryCommand AID)
{
    if (MacroCommandCounter == std::uint32_t(AID) + 1)
        MacroCommandCounter = AID;
}

TCustomEditorMacroRecorder::TCustomEditorMacroRecorder(QObject* AOwner)
    : TInkoryCommandRecorder(AOwner)
    , FMacroName(QStringLiteral("unnamed"))
    , FRecordShortCut(scCtrl | scShift | 'R')
{
    FRecordCommandID = AllocateMacroCommandID();
    FPlaybackCommandID = AllocateMacroCommandID();
    FPlaybackShortCut = scCtrl | scShift | 'P';
}

TCustomEditorMacroRecorder::~TCustomEditorMacroRecorder()
{
    // RemoveEditor takes the editor off the list, so the loop ends, and it unhooks the handler
    // that points to this object.
    while (!FEditors.isEmpty())
        RemoveEditor(FEditors.first());
    Clear();
    // Playback was allocated second and goes first: with 64000 and 64001 in use, the counter steps
    // from 64002 back to 64001 and then to 64000. The other order would give back only one ID.
    ReleaseMacroCommandID(FPlaybackCommandID);
    ReleaseMacroCommandID(FRecordCommandID);
}

void TCustomEditorMacroRecorder::Error(const QString& AMessage) const
{
    throw EInkoryMacroRecorderException(AMessage);
}

// Returns an event that knows its class but holds no data yet; callers follow with Initialize, and
// with LoadFromStream when reading a file.
std::unique_ptr<TInkoryMacroEvent> TCustomEditorMacroRecorder::CreateMacroEvent(TInkoryCommand ACommand)
{
    if (IsPositionCommand(ACommand)) {
        auto event = std::make_unique<TInkoryPositionEvent>();
        event->SetCommand(ACommand);
        return event;
    }
    if (ACommand == TKeyCommands::Char)
        return std::make_unique<TInkoryCharEvent>();
    if (ACommand == TKeyCommands::Text)
        return std::make_unique<TInkoryTextEvent>();
    // The host may supply an event class of its own. If that class writes extra data, the same
    // handler must be set when the file is loaded, or the record is read as a basic event and the
    // following bytes are misread.
    if (ACommand >= TKeyCommands::UserFirst && OnUserCommand) {
        std::unique_ptr<TInkoryMacroEvent> event;
        OnUserCommand(this, ACommand, event);
        if (event)
            return event;
    }
    auto event = std::make_unique<TInkoryBasicEvent>();
    event->SetCommand(ACommand);
    return event;
}

// Events

void TCustomEditorMacroRecorder::AddEvent(TInkoryCommand ACommand, QChar AChar, void* AData)
{
    InsertEvent(EventCount(), ACommand, AChar, AData);
}

void TCustomEditorMacroRecorder::InsertEvent(int AIndex, TInkoryCommand ACommand, QChar AChar, void* AData)
{
    std::unique_ptr<TInkoryMacroEvent> event = CreateMacroEvent(ACommand);
    event->Initialize(ACommand, AChar, AData);
    InsertCustomEvent(AIndex, std::move(event));
}

void TCustomEditorMacroRecorder::AddCustomEvent(std::unique_ptr<TInkoryMacroEvent> AEvent)
{
    InsertCustomEvent(EventCount(), std::move(AEvent));
}

void TCustomEditorMacroRecorder::InsertCustomEvent(int AIndex, std::unique_ptr<TInkoryMacroEvent> AEvent)
{
    // An index equal to EventCount() is valid and appends, which is how AddEvent and
    // AddCustomEvent use it.
    if (AIndex < 0 || AIndex > EventCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FEvents.insert(FEvents.begin() + AIndex, std::move(AEvent));
}

void TCustomEditorMacroRecorder::DeleteEvent(int AIndex)
{
    if (AIndex < 0 || AIndex >= EventCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FEvents.erase(FEvents.begin() + AIndex);
}

void TCustomEditorMacroRecorder::Clear()
{
    while (!FEvents.empty())
        FEvents.pop_back();
    // The pending question concerned the events just removed; an empty list has nothing to
    // confirm.
    FHostCommandsUnconfirmed = false;
}

// State

void TCustomEditorMacroRecorder::SetState(TInkoryMacroState AValue)
{
    // Set before the notification, so that the handler sees the new state.
    FState = AValue;
    if (OnStateChange)
        OnStateChange(this);
}

void TCustomEditorMacroRecorder::RecordMacro(TCustomInkory* AEditor)
{
    if (FState != msStopped)
        Error(QStringLiteral("Cannot record macro; already recording or playing"));
    // Recording replaces the macro held before; it does not append to it.
    Clear();
    FEvents.reserve(512);
    FCurrentEditor = AEditor;
    SetState(msRecording);
}

void TCustomEditorMacroRecorder::Pause()
{
    if (FState != msRecording)
        Error(QStringLiteral("Can only pause when recording"));
    SetState(msPaused);
}

void TCustomEditorMacroRecorder::Resume()
{
    if (FState != msPaused)
        Error(QStringLiteral("Can only resume when paused"));
    SetState(msRecording);
}

void TCustomEditorMacroRecorder::Stop()
{
    if (FState == msStopped)
        return;
    // Detaches the editor but keeps the events, so the macro can be played or saved afterwards.
    FCurrentEditor = nullptr;
    if (FEvents.empty())
        FEvents.shrink_to_fit();
    SetState(msStopped);
}

bool TCustomEditorMacroRecorder::ConfirmHostCommands(TCustomInkory* AEditor)
{
    if (!FHostCommandsUnconfirmed)
        return true;
    bool allow = false;
    if (OnConfirmHostCommands)
        OnConfirmHostCommands(this, AEditor, allow);
    else
        allow = QMessageBox::question(AEditor, QStringLiteral("Macro"),
                    QStringLiteral("The macro \"%1\" runs commands of the application, not only editing commands. "
                                   "Play it?")
                        .arg(FMacroName))
            == QMessageBox::Yes;
    // Consent lasts until another macro with host commands is loaded; after a refusal the question
    // comes again at the next playback.
    FHostCommandsUnconfirmed = !allow;
    return allow;
}

void TCustomEditorMacroRecorder::PlaybackMacro(TCustomInkory* AEditor, bool AUntilEndOfFile)
{
    if (FState != msStopped)
        Error(QStringLiteral("Cannot playback macro; already playing or recording"));
    if (!AEditor || !ConfirmHostCommands(AEditor))
        return;
    // A replayed command may destroy the editor; the guarded pointer then becomes null and both
    // loops end.
    QPointer<TCustomInkory> editor(AEditor);
    for (;;) {
        const int line = editor->TextPosition().Line;
        SetState(msPlaying);
        {
            // Returns to msStopped even when an event throws. If something has already changed the
            // state during the pass, that state is kept and no second notification is sent.
            auto ending = qScopeGuard([this] {
                if (FState == msPlaying)
                    SetState(msStopped);
            });
            // An event may add or remove events (a host command handler); count anew.
            for (std::size_t i = 0; i < FEvents.size() && editor; ++i) {
                FEvents[i]->Playback(editor);
                if (FState != msPlaying)
                    break;
            }
        }
        if (!AUntilEndOfFile || !editor || editor->TextPosition().Line <= line)
            break;
    }
}

// Macro files

void TCustomEditorMacroRecorder::SaveToStream(QIODevice* ADestination) const
{
    WriteMacroValue<qint32>(ADestination, qint32(FEvents.size()));
    for (const auto& event : FEvents)
        event->SaveToStream(ADestination);
}

void TCustomEditorMacroRecorder::LoadFromStream(QIODevice* ASource, bool AClear)
{
    // Ends a running recording or playback first; this happens even if the stream then proves
    // damaged.
    Stop();
    // An empty stream holds no macro; one that ends inside a field is damaged. Records
    // stop at the end of the stream, as long as none of them is cut short.
    const QString cut = QStringLiteral("The macro file is damaged: it ends in the middle of a record.");
    qint32 count = 0;
    if (!ASource->atEnd() && !ReadMacroValue(ASource, count))
        Error(cut);
    if (count < 0)
        Error(QStringLiteral("The macro file is damaged: it claims %1 events.").arg(count));
    // Read into a list of its own, so that a damaged file leaves the macro held before.
    std::vector<std::unique_ptr<TInkoryMacroEvent>> events;
    bool hostCommands = false;
    // The count is an upper limit: a file that claims 5 events but ends after 3 whole records
    // loads 3, and anything after the claimed number stays unread.
    while (!ASource->atEnd() && int(events.size()) < count) {
        std::uint16_t code = 0;
        if (!ReadMacroValue(ASource, code))
            Error(cut);
        if (!IsMacroCommand(code))
            Error(QStringLiteral("The macro file is damaged: %1 is not a command.").arg(code));
        // One host command anywhere in the file is enough to require confirmation before playback.
        hostCommands = hostCommands || code >= TKeyCommands::UserFirst;
        std::unique_ptr<TInkoryMacroEvent> event = CreateMacroEvent(code);
        // Gives the event its command code, which has already been consumed from the stream;
        // LoadFromStream then reads the rest of the record.
        event->Initialize(code, QChar(), nullptr);
        event->LoadFromStream(ASource);
        events.push_back(std::move(event));
    }
    // From here on the stream is no longer read, so a damaged record cannot leave the list half
    // replaced.
    if (AClear)
        Clear();
    for (auto& event : events)
        FEvents.push_back(std::move(event));
    // When events are appended, a confirmation still pending for the earlier ones must survive;
    // after Clear() only the new events count.
    FHostCommandsUnconfirmed = FHostCommandsUnconfirmed || hostCommands;
}

void TCustomEditorMacroRecorder::SaveToFile(const QString& AFilename) const
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves an existing macro file untouched.
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly))
        Error(QStringLiteral("Cannot create file \"%1\". %2").arg(AFilename, file.errorString()));
    SaveToStream(&file);
    if (!file.commit())
        Error(QStringLiteral("Cannot write file \"%1\". %2").arg(AFilename, file.errorString()));
}

void TCustomEditorMacroRecorder::LoadFromFile(const QString& AFilename)
{
    QFile file(AFilename);
    if (!file.open(QIODevice::ReadOnly))
        Error(QStringLiteral("Cannot open file \"%1\". %2").arg(AFilename, file.errorString()));
    LoadFromStream(&file, true);
    // Assigned after loading, so a failed load keeps the old name. Only the last suffix is
    // dropped: "a.b.mac" gives "a.b".
    FMacroName = QFileInfo(AFilename).completeBaseName();
}

// Attached editors

TCustomInkory* TCustomEditorMacroRecorder::Editor() const
{
    return FEditors.isEmpty() ? nullptr : FEditors.first();
}

void TCustomEditorMacroRecorder::SetEditor(TCustomInkory* AValue)
{
    if (AValue == Editor())
        return;
    // The old editor is replaced only if it is the sole one; with two or more attached, the new
    // one is added beside them.
    if (Editor() && EditorCount() == 1)
        RemoveEditor(Editor());
    if (AValue)
        AddEditor(AValue);
}

int TCustomEditorMacroRecorder::AddEditor(TCustomInkory* AEditor)
{
    // Attaching an editor twice would duplicate its key commands, so a second attempt returns -1,
    // as null does.
    if (!AEditor || FEditors.contains(AEditor))
        return -1;
    connect(AEditor, &QObject::destroyed, this, &TCustomEditorMacroRecorder::EditorDestroyed);
    FEditors.append(AEditor);
    HookEditor(AEditor);
    return int(FEditors.size()) - 1;
}

int TCustomEditorMacroRecorder::RemoveEditor(TCustomInkory* AEditor)
{
    const int index = int(FEditors.indexOf(AEditor));
    if (index < 0)
        return -1;
    FEditors.removeAt(index);
    disconnect(AEditor, &QObject::destroyed, this, &TCustomEditorMacroRecorder::EditorDestroyed);
    UnhookEditor(AEditor);
    return index;
}

// The control is half gone when this arrives: it is only forgotten, not unhooked.
void TCustomEditorMacroRecorder::EditorDestroyed(QObject* AEditor)
{
    FEditors.removeAll(static_cast<TCustomInkory*>(AEditor));
    // Without its editor a recording could receive no more commands, so it ends here; a recording
    // in another editor goes on.
    if (FCurrentEditor.isNull() && FState == msRecording)
        Stop();
}

void TCustomEditorMacroRecorder::HookEditor(TCustomInkory* AEditor)
{
    HookEditorCommand(AEditor, FRecordCommandID, 0, FRecordShortCut);
    HookEditorCommand(AEditor, FPlaybackCommandID, 0, FPlaybackShortCut);
}

void TCustomEditorMacroRecorder::HookEditorCommand(
    TCustomInkory* AEditor, TInkoryCommand ACommandID, TShortCut AOldShortCut, TShortCut ANewShortCut)
{
    TInkoryKeyCommands* commands = AEditor->KeyCommands();
    // If the old shortcut still belongs to this command, only its keys change and the handler
    // stays registered. An old shortcut of 0 means there is no entry to look for, as when an
    // editor is first attached.
    if (AOldShortCut != 0) {
        const int index = commands->FindShortcut(AOldShortCut);
        if (index >= 0 && commands->Items(index)->Command() == ACommandID) {
            commands->Items(index)->SetShortCut(ANewShortCut);
            return;
        }
    }
    TInkoryKeyCommand* item = commands->NewItem();
    try {
        item->SetShortCut(ANewShortCut);
    } catch (...) {
        // If the shortcut is rejected, the new entry is removed again, so that no entry without a
        // command stays in the editor's list.
        commands->Delete(commands->IndexOf(item));
        throw;
    }
    item->SetCommand(ACommandID);
    AEditor->RegisterCommandHandler(
        TInkoryHookedCommandEvent(this, &TCustomEditorMacroRecorder::EditorCommandHandler), nullptr);
}

void TCustomEditorMacroRecorder::UnhookEditor(TCustomInkory* AEditor)
{
    UnhookEditorCommand(AEditor, FRecordCommandID, FRecordShortCut);
    UnhookEditorCommand(AEditor, FPlaybackCommandID, FPlaybackShortCut);
}

void TCustomEditorMacroRecorder::UnhookEditorCommand(
    TCustomInkory* AEditor, TInkoryCommand ACommandID, TShortCut AShortCut)
{
    if (!AEditor)
        return;
    AEditor->UnregisterCommandHandler(
        TInkoryHookedCommandEvent(this, &TCustomEditorMacroRecorder::EditorCommandHandler));
    TInkoryKeyCommands* commands = AEditor->KeyCommands();
    const int index = commands->FindShortcut(AShortCut);
    // The shortcut may have been given to another command since; that entry is not the recorder's
    // to delete.
    if (index >= 0 && commands->Items(index)->Command() == ACommandID)
        commands->Delete(index);
}

void TCustomEditorMacroRecorder::SetRecordShortCut(TShortCut AValue)
{
    if (AValue == FRecordShortCut)
        return;
    // A shortcut of 0 removes the key command from the attached editors; any other value moves or
    // creates it.
    for (TCustomInkory* editor : std::as_const(FEditors))
        if (AValue != 0)
            HookEditorCommand(editor, FRecordCommandID, FRecordShortCut, AValue);
        else
            UnhookEditorCommand(editor, FRecordCommandID, FRecordShortCut);
    // Stored after the loop, because the calls above find the existing entries by the old
    // shortcut.
    FRecordShortCut = AValue;
}

void TCustomEditorMacroRecorder::SetPlaybackShortCut(TShortCut AValue)
{
    if (AValue == FPlaybackShortCut)
        return;
    for (TCustomInkory* editor : std::as_const(FEditors))
        if (AValue != 0)
            HookEditorCommand(editor, FPlaybackCommandID, FPlaybackShortCut, AValue);
        else
            UnhookEditorCommand(editor, FPlaybackCommandID, FPlaybackShortCut);
    FPlaybackShortCut = AValue;
}

// The editor calls this both before and after a command. The first call serves the recorder's own
// two commands, the second records what was executed.
void TCustomEditorMacroRecorder::EditorCommandHandler(
    QObject* ASender, bool AAfterProcessing, bool& AHandled, TInkoryCommand& ACommand, QChar& AChar, void* AData)
{
    auto* editor = static_cast<TCustomInkory*>(ASender);
    if (!AAfterProcessing) {
        const bool record = ACommand == FRecordCommandID;
        const bool playback = ACommand == FPlaybackCommandID;
        if (!record && !playback)
            return;
        // Stopped: the keys start recording or play once. Recording: the record key stops and the
        // playback key pauses. Paused: only the playback key acts, by resuming. When nothing was
        // done, AHandled is left as it came.
        bool acted = true;
        switch (FState) {
        case msStopped:
            if (record)
                RecordMacro(editor);
            else
                PlaybackMacro(editor, false);
            break;
        case msRecording:
            if (playback)
                Pause();
            else
                Stop();
            break;
        case msPaused:
            if (playback)
                Resume();
            else
                acted = false;
            break;
        case msPlaying:
            acted = false;
            break;
        }
        if (acted)
            AHandled = true;
        return;
    }
    // Only commands of the editor where recording began are kept. Those marked as handled, such as
    // the recorder's own keys, do not become part of the macro.
    if (editor != FCurrentEditor || FState != msRecording || AHandled)
        return;
    std::unique_ptr<TInkoryMacroEvent> event = CreateMacroEvent(ACommand);
    event->Initialize(ACommand, AChar, AData);
    // The cast holds because CreateMacroEvent returns a TInkoryPositionEvent for every bookmark in
    // this range. The caret position replaces (0, 0), so playback sets the bookmark where it was
    // recorded and not at the caret of the moment.
    if (FSaveMarkerPos && ACommand >= TKeyCommands::SetBookmark1 && ACommand <= TKeyCommands::SetBookmark9 && !AData)
        static_cast<TInkoryPositionEvent*>(event.get())->SetPosition(editor->TextPosition());
    AddCustomEvent(std::move(event));
}
