// Keys become commands; commands pass the hooks and are executed. Every change and
// every caret move goes through CommandProcessor.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/addons/completion/InkoryKeyboardHandler.h"
#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryCommandRecorder.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySyncEdit.h"

#include <QScopeGuard>

namespace {

// Turns keys into command codes and runs them. KeyDown deals with Alt column mode, extra carets
// and sync edit itself, then looks up a binding and hands its command to CommandProcessor; typed
// characters get there through ProcessCharMessage and HandleTypedChar as the Char command.
// CommandProcessor calls the process event, the hooked handlers, the dispatch in ExecuteCommand
// and the hooked handlers again, and a code of 0 means cancelled. The flag sfIgnoreNextChar links
// the two key paths: KeyDown sets it for a key it has used up, and the character that follows is
// dropped.
bool InRange(TInkoryCommand ACommand, TInkoryCommand AFirst, TInkoryCommand ALast)
{
    return ACommand >= AFirst && ACommand <= ALast;
}

// Codes after which the text counts as changed.
bool IsChangingCommand(TInkoryCommand ACommand)
{
    // A new editing command has to be added here, or CommandProcessor sends no change event after
    // it; if read-only mode is to hold it back, it belongs in IsSkippedWhenReadOnly as well.
    return InRange(ACommand, 501, 515) || ACommand == 550 || ACommand == 601 || ACommand == 602 || ACommand == 604
        || ACommand == 605 || InRange(ACommand, 610, 613) || InRange(ACommand, 620, 630) || ACommand == 701
        || ACommand == 702 || ACommand == 900 || ACommand == 901;
}

// Commands whose change of the text is small enough that the fold ranges follow it
// line by line (a rescan waits for the delay timer when the keyword rules ask for one).
bool KeepsFoldRangesWhileEditing(TInkoryCommand ACommand)
{
    // The answer is kept in FCodeFoldings.EditingCommand while the command runs.
    return ACommand == 501 || InRange(ACommand, 503, 514) || ACommand == 550 || ACommand == 604 || ACommand == 605
        || ACommand == 612;
}

// Editing codes the dispatch skips while the control is read-only.
bool IsSkippedWhenReadOnly(TInkoryCommand ACommand)
{
    // Paste, 605, is not listed: the dispatch passes it on, and DoPasteFromClipboard checks
    // ReadOnly itself.
    return InRange(ACommand, 501, 514) || ACommand == 550 || ACommand == 601 || ACommand == 602
        || InRange(ACommand, 610, 613) || InRange(ACommand, 620, 630) || ACommand == 701 || ACommand == 702
        || ACommand == 900 || ACommand == 901;
}

// Commands that pass while sync edit is shown (512 hides it and passes; 605 is checked apart).
bool PassesSyncEdit(TInkoryCommand ACommand)
{
    switch (ACommand) {
    case 1:
    case 2:
    case 101:
    case 102:
    case 501:
    case 514:
    case 603:
    case 604:
    case 512:
        return true;
    default:
        return false;
    }
}

} // namespace

// Whether the token under the mouse pointer is a web or mail link.
bool TCustomInkory::IsLinkUnderMouse()
{
    // Works from the last recorded mouse position, since a key press brings none; a point outside
    // the viewport has no token to look up.
    const QPoint point = FLast.MouseMovePoint;
    if (!viewport()->rect().contains(point))
        return false;
    QString token;
    TInkoryHighlighterAttribute* attribute = nullptr;
    int start = 0;
    TInkoryRangeType kind = ttUnspecified;
    return GetTokenAtTextPosition(PixelsToTextPosition(point.x(), point.y()), token, attribute, start, kind)
        && (kind == ttWebLink || kind == ttMailtoLink);
}

void TCustomInkory::KeyDown(std::uint16_t& AKey, TShiftState AShift)
{
    // The length limit is enforced where text comes in (FitToMaxLength), so that a key
    // that deletes or moves is never refused at the limit.
    if (FSelection->Options().Contains(soALTSetsColumnMode) && AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl)
        && !FState.AltDown) {
        // Alt without Ctrl starts a column selection at the caret. AltDown keeps a repeated key
        // from coming in here again, which would overwrite the saved mode and scroll option with
        // the temporary ones.
        FSaveSelectionMode = FSelection->Mode();
        FSaveScrollOption = FScroll->Options().Contains(soPastEndOfLine);
        FScroll->SetOption(soPastEndOfLine, true);
        FSelection->SetMode(smColumn);
        FState.AltDown = true;
        SetSelectionStartPosition(TextPosition());
    }
    // A key of 0 was taken before it got here, so its character must not be typed either.
    if (AKey == 0) {
        FState.Flags.Include(sfIgnoreNextChar);
        return;
    }
    // Return and Escape only drop the extra carets here; leaving at once keeps the key from
    // running its bound command as well.
    if (FCaret->MultiEdit()->Active() && !FMultiEdit.Carets.empty() && (AKey == VK_RETURN || AKey == VK_ESCAPE)) {
        ClearCarets();
        Invalidate();
        return;
    }
    if (FSyncEdit->Active()) {
        // Return or Escape hides a visible sync edit, and its shortcut toggles it. Setting AKey to
        // 0 tells the caller that the key is used up.
        if (FSyncEdit->Visible() && (AKey == VK_RETURN || AKey == VK_ESCAPE)) {
            FSyncEdit->SetVisible(false);
            AKey = 0;
            return;
        }
        if (ShortCut(AKey, AShift) == FSyncEdit->ShortCut()) {
            FSyncEdit->SetVisible(!FSyncEdit->Visible());
            AKey = 0;
            return;
        }
    }
    // The added handlers run before the bindings are searched, so one that sets the key to 0
    // replaces whatever command is bound to it.
    FKeyboardHandler->ExecuteKeyDown(this, AKey, AShift);
    if (AKey == 0) {
        FState.Flags.Include(sfIgnoreNextChar);
        return;
    }
    // OverURI is read further down, where it keeps Ctrl+Shift+Up and Down from adding carets over
    // a link, and KeyUp clears it.
    if (AShift.Contains(ssCtrl) && !AShift.Contains(ssAlt) && FState.URIOpener)
        FMouse.OverURI = IsLinkUnderMouse();
    TInkoryCommand command = TranslateKeyCode(AKey, AShift);
    // A visible sync edit filters the command: a line break hides it and still runs, a paste runs
    // only when the clipboard text has no carriage return, and other commands run only when
    // PassesSyncEdit lists them.
    if (FSyncEdit->Active() && FSyncEdit->Visible() && command != 0) {
        if (command == TKeyCommands::LineBreak)
            FSyncEdit->SetVisible(false);
        else if (command == TKeyCommands::Paste)
            command = ClipboardTextHasCarriageReturn() ? 0 : command;
        else if (!PassesSyncEdit(command))
            command = 0;
    }
    if (command != 0) {
        AKey = 0;
        // Without the flag a key bound to a command would also type its character. A key without a
        // command clears it, so that a flag left by a key that sent no character does not swallow
        // the next one.
        FState.Flags.Include(sfIgnoreNextChar);
        CommandProcessor(command, QChar(), nullptr);
    } else
        FState.Flags.Exclude(sfIgnoreNextChar);

    // Reached with the key intact only when no command took it, as a bound key is 0 by now. One
    // caret is added where the caret stands and one where the vertical move brings it.
    if (!ReadOnly() && FCaret->MultiEdit()->Active() && !FMouse.OverURI && AShift.Contains(ssShift)
        && AShift.Contains(ssCtrl) && !AShift.Contains(ssAlt) && (AKey == VK_UP || AKey == VK_DOWN)) {
        AddCaret(FViewPosition);
        MoveCaretVertically(AKey == VK_DOWN ? 1 : -1, false);
        AddCaret(FViewPosition);
        Invalidate();
        AKey = 0; // taken, like a command
        return;
    }
    if (FSelection->Options().Contains(soALTSetsColumnMode) && !AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl)
        && FState.AltDown) {
        // Alt mode ends here, at a later key press without Alt and Ctrl; KeyUp does not end it
        // when Alt is released.
        FSelection->SetMode(TInkorySelectionMode(FSaveSelectionMode));
        // A block selected with Alt stays a block until the selection next changes, so
        // that the key ending the Alt mode (a typed character) acts on what is drawn.
        if (FPosition.SelectionStart != FPosition.SelectionEnd)
            FSelection->SetActiveMode(smColumn);
        FScroll->SetOption(soPastEndOfLine, FSaveScrollOption);
        FState.AltDown = false;
    }
    if (CompletionKeyDown(AKey, AShift))
        return;
    RestartFoldingDelayTimer();
}

// Looks first for a two-stroke binding made of the key kept in FLast and this one, then for a
// single stroke. With a binding of Ctrl+K followed by B, and none for Ctrl+K alone, Ctrl+K answers
// 0 and is kept, and the B after it completes the pair.
TInkoryCommand TCustomInkory::TranslateKeyCode(std::uint16_t ACode, TShiftState AShift)
{
    int index = FKeyCommands->FindKeyCodes(FLast.Key, FLast.ShiftState, ACode, AShift);
    if (index < 0)
        index = FKeyCommands->FindKeyCode(ACode, AShift);
    const TInkoryCommand result = index >= 0 ? FKeyCommands->Binding(index).Command : TInkoryCommand(0);
    // Only codes from 0x1E to 0x91 are kept as a first stroke. After a hit, or for a code outside
    // that range, FLast is emptied, so that an old stroke cannot pair up with a later key.
    if (result != 0 || ACode < 0x1E || ACode > 0x91) {
        FLast.Key = 0;
        FLast.ShiftState.Clear();
    } else {
        FLast.Key = ACode;
        FLast.ShiftState = AShift;
    }
    return result;
}

void TCustomInkory::KeyUp(std::uint16_t& AKey, TShiftState AShift)
{
    FMouse.OverURI = false;
    if (FoldingActive())
        UpdateHighlightedFoldRange();
    FKeyboardHandler->ExecuteKeyUp(this, AKey, AShift);
    // A row of -1 means that no position is set, so the repaint is asked for only when there was
    // one to drop.
    if (FMultiEdit.Position.Row != -1) {
        FMultiEdit.Position.Row = -1;
        Invalidate();
    }
    RestartFoldingDelayTimer();
}

void TCustomInkory::ProcessCharMessage(QChar AChar)
{
    QChar key = AChar;
    CompletionCharTyped(AChar);
    // The handler may replace the character or set it to null, and null ends the typing.
    // CompletionCharTyped has been given the character as it was typed.
    if (FEvents.OnKeyPressW)
        FEvents.OnKeyPressW(this, key);
    if (!key.isNull())
        HandleTypedChar(key);
}

void TCustomInkory::HandleTypedChar(QChar& AKey)
{
    // The flag covers a single character: it is cleared here, and the next one goes through.
    if (FState.Flags.Contains(sfIgnoreNextChar)) {
        // The character of a key that already ran a command.
        FState.Flags.Exclude(sfIgnoreNextChar);
        return;
    }
    FKeyboardHandler->ExecuteKeyPress(this, AKey);
    CommandProcessor(TKeyCommands::Char, AKey, nullptr);
}

void TCustomInkory::CommandProcessor(TInkoryCommand ACommand, QChar AChar, void* AData)
{
    // Without a selection the anchor belongs with the caret, also after an internal move
    // that placed the caret alone: a command's records and selections start there.
    if (FPosition.SelectionStart == FPosition.SelectionEnd) {
        const TInkoryTextPosition caret = TextPosition();
        FPosition.SelectionStart = caret;
        FPosition.SelectionEnd = caret;
    }
    bool narrow = false; // a typed character or caret move whose repaints were gathered
    TRepaintSnapshot narrowBefore;
    // Runs on every way out, after AfterProcessCommand and DoChange, and reads narrow only then,
    // so it does nothing for a command that took another path.
    auto repaint = qScopeGuard([&] {
        if (narrow)
            EndNarrowRepaint(narrowBefore);
    });
    DoOnProcessCommand(ACommand, AChar, AData);
    if (ACommand != 0) {
        // The command and the character go in by reference. A handler that reports the command as
        // handled makes the code 0, which is why it is tested again below.
        RunHookedCommandHandlers(false, ACommand, AData, AChar);
        if (ACommand != 0) {
            PrepareFoldingForCommand(ACommand, AChar);
            // The previous value is put back at the end of this block, so that a command run from
            // inside another leaves the outer one its own setting.
            const bool editing = FCodeFoldings.EditingCommand;
            FCodeFoldings.EditingCommand = KeepsFoldRangesWhileEditing(ACommand);
            auto restore = qScopeGuard([this, editing] { FCodeFoldings.EditingCommand = editing; });
            if (!FMultiEdit.Carets.empty()) {
                // This return also skips the after-run of the hooked handlers, AfterProcessCommand
                // and DoChange.
                if (!ReplayOnCarets(ACommand, AChar, AData))
                    return; // copy or tab with selecting carets: the command ends there
            } else if ((ACommand == TKeyCommands::Char
                           || (ACommand >= TKeyCommands::Left && ACommand <= TKeyCommands::LineEnd))
                && !FNarrowRepaint.Active && CanRepaintNarrowly()) {
                // The command's repaints are gathered; the rows it changed (and the rows
                // the caret left and reached) are repainted once the command (and the
                // pair scan after it) is done.
                narrowBefore = RepaintSnapshot();
                // Active guards against nesting: a command started during this one finds it set
                // and takes no snapshot of its own.
                FNarrowRepaint = { true, false, -1, -1 };
                narrow = true;
                // Active is dropped as soon as the command ends, even by an exception, while
                // narrow stays set for the guard at the top.
                auto end = qScopeGuard([this] { FNarrowRepaint.Active = false; });
                ExecuteCommand(ACommand, AChar, AData);
            } else if (ACommand < TKeyCommands::UserFirst)
                ExecuteCommand(ACommand, AChar, AData);
        }
        // The after-run happens also for a command a before-handler cancelled (with 0).
        RunHookedCommandHandlers(true, ACommand, AData, AChar);
    }
    // Runs for a cancelled command too, which then arrives as 0.
    AfterProcessCommand(ACommand, AChar, AData);
    // An editing command that read-only mode skipped changed nothing: no change event.
    if (IsChangingCommand(ACommand) && !ReadOnly())
        DoChange();
}

void TCustomInkory::DoOnProcessCommand(TInkoryCommand& ACommand, QChar& AChar, void* AData)
{
    // Codes from UserFirst up belong to the program: they go to their own event, and without extra
    // carets CommandProcessor does not pass them to ExecuteCommand.
    const TInkoryProcessCommandEvent& event
        = ACommand >= TKeyCommands::UserFirst ? FEvents.OnProcessUserCommand : FEvents.OnProcessCommand;
    if (event)
        event(this, ACommand, AChar, AData);
    // Recorded after the event, so the macro holds the command as the event left it. The hooked
    // handlers run later, and what they change or cancel is not reflected in the macro.
    if (FMacroRecorder && FMacroRecorder->Recording())
        FMacroRecorder->AddEvent(ACommand, AChar, AData);
}

void TCustomInkory::ExecuteCommand(TInkoryCommand ACommand, QChar AChar, void* AData)
{
    FState.ExecutingSelectionCommand = ACommand >= 100 && ACommand <= 122;
    // Only the dispatch is skipped: CommandProcessor still makes the after-run and calls
    // AfterProcessCommand.
    if (ReadOnly() && IsSkippedWhenReadOnly(ACommand)) {
        Invalidate();
        return;
    }
    // Codes from 100 to 199 extend the selection. A plain move and its selecting twin share a case
    // below, and this flag, or the code handed on, tells them apart.
    const bool select = ACommand >= 100 && ACommand < 200;
    switch (ACommand) {
    case TKeyCommands::Left:
    case TKeyCommands::SelectionLeft:
        // A visible sync edit keeps single steps inside the edited part. If it runs from character
        // 5 to 9, a step left is made from 6 on but not from 5, and a step right from 8 but not
        // from 9.
        if (!FSyncEdit->Visible() || TextPosition().Char > FSyncEdit->EditBeginPosition().Char)
            MoveCaretHorizontally(-1, select);
        break;
    case TKeyCommands::Right:
    case TKeyCommands::SelectionRight:
        if (!FSyncEdit->Visible() || TextPosition().Char < FSyncEdit->EditEndPosition().Char)
            MoveCaretHorizontally(1, select);
        break;
    case TKeyCommands::Up:
    case TKeyCommands::SelectionUp:
        MoveCaretVertically(-1, select);
        break;
    case TKeyCommands::Down:
    case TKeyCommands::SelectionDown:
        MoveCaretVertically(1, select);
        break;
    case TKeyCommands::WordLeft:
    case TKeyCommands::SelectionWordLeft:
        MoveCaretToPreviousWord(ACommand);
        break;
    case TKeyCommands::WordRight:
    case TKeyCommands::SelectionWordRight:
        MoveCaretToNextWord(ACommand);
        break;
    case TKeyCommands::LineBegin:
    case TKeyCommands::SelectionLineBegin:
        MoveCaretToLineBegin(select);
        break;
    case TKeyCommands::LineEnd:
    case TKeyCommands::SelectionLineEnd:
        MoveCaretToLineEnd(select);
        break;
    case TKeyCommands::PageUp:
    case TKeyCommands::PageDown:
    case TKeyCommands::SelectionPageUp:
    case TKeyCommands::SelectionPageDown:
        MoveCaretPage(ACommand);
        break;
    case TKeyCommands::PageLeft:
    case TKeyCommands::PageRight:
    case TKeyCommands::SelectionPageLeft:
    case TKeyCommands::SelectionPageRight:
        MoveCaretPageHorizontally(ACommand);
        break;
    case TKeyCommands::PageTop:
    case TKeyCommands::PageBottom:
    case TKeyCommands::SelectionPageTop:
    case TKeyCommands::SelectionPageBottom:
        MoveCaretToPageTopOrBottom(ACommand);
        break;
    case TKeyCommands::EditorTop:
    case TKeyCommands::SelectionEditorTop:
        MoveCaretToEditorTop(ACommand);
        break;
    case TKeyCommands::EditorBottom:
    case TKeyCommands::SelectionEditorBottom:
        MoveCaretToEditorBottom(ACommand);
        break;
    case TKeyCommands::GoToXY:
    case TKeyCommands::SelectionGoToXY:
        // AData must point to a TInkoryTextPosition, not a view position, that lives until the
        // call returns; with null nothing moves.
        if (AData)
            MoveCaretAndSelection(TextPosition(), *static_cast<const TInkoryTextPosition*>(AData), select);
        break;
    case TKeyCommands::SelectionWord:
        SelectWordAtCaret();
        break;
    case TKeyCommands::SelectAll:
        SelectAll();
        break;
    case TKeyCommands::ScrollUp:
    case TKeyCommands::ScrollDown:
        ScrollByLine(ACommand);
        break;
    case TKeyCommands::InsertMode:
        SetOvertypeMode(omInsert);
        break;
    case TKeyCommands::OverwriteMode:
        SetOvertypeMode(omOverwrite);
        break;
    case TKeyCommands::ToggleMode:
        SetOvertypeMode(FOvertypeMode == omInsert ? omOverwrite : omInsert);
        break;
    case TKeyCommands::Char:
        // A snippet keyword followed by a space expands instead of taking the space.
        if (AChar == u' ' && ExecuteSnippetAtPosition(seSpace, TextPosition()))
            break;
        // Control characters also arrive as Char, and this test drops them: a Return (13) or an
        // Escape (27) inserts nothing.
        if (AChar.unicode() > 31 && AChar.unicode() != 127)
            DoInsertChar(AChar);
        break;
    case TKeyCommands::Backspace:
        DoBackspace();
        break;
    case TKeyCommands::DeleteBeginningOfLine:
    case TKeyCommands::DeleteEndOfLine:
    case TKeyCommands::DeleteWhitespaceBackward:
    case TKeyCommands::DeleteWhitespaceForward:
    case TKeyCommands::DeleteWord:
    case TKeyCommands::DeleteWordBackward:
    case TKeyCommands::DeleteWordForward:
        DoDeleteText(ACommand);
        break;
    case TKeyCommands::DeleteChar:
        DoDeleteChar();
        break;
    case TKeyCommands::DeleteLine:
        // An empty document has no line to delete.
        if (FLines->Count() > 0)
            DoDeleteLine();
        break;
    case TKeyCommands::LineBreak:
        // As with the space, a snippet that expands uses up the key and no line break is made.
        if (!ExecuteSnippetAtPosition(seEnter, TextPosition()))
            DoLineBreak(true);
        break;
    case TKeyCommands::InsertLine:
        DoInsertLine();
        break;
    case TKeyCommands::BlockIndent:
        DoBlockIndent();
        break;
    case TKeyCommands::BlockUnindent:
        DoBlockUnindent();
        break;
    case TKeyCommands::Tab:
        DoTab();
        break;
    case TKeyCommands::ShiftTab:
        DoShiftTab();
        break;
    case TKeyCommands::UpperCase:
    case TKeyCommands::LowerCase:
    case TKeyCommands::AlternatingCase:
    case TKeyCommands::SentenceCase:
    case TKeyCommands::TitleCase:
    case TKeyCommands::UpperCaseBlock:
    case TKeyCommands::LowerCaseBlock:
    case TKeyCommands::AlternatingCaseBlock:
    case 628:
    case 629:
    case 630:
        DoChangeCase(ACommand);
        break;
    case TKeyCommands::MoveLineUp:
        DoMoveLineUp();
        break;
    case TKeyCommands::MoveLineDown:
        DoMoveLineDown();
        break;
    case TKeyCommands::LineComment:
        DoToggleLineComment();
        break;
    case TKeyCommands::BlockComment:
        DoToggleBlockComment();
        break;
    case TKeyCommands::ImeStr:
        // AData must point to a QString here; the cast cannot check it. Null stands for an empty
        // text.
        InsertText(AData ? *static_cast<const QString*>(AData) : QString());
        break;
    case TKeyCommands::Copy:
        CopyToClipboard(false);
        break;
    case TKeyCommands::Cut:
        // The Do variants have to be called here and for paste: CutToClipboard and
        // PasteFromClipboard send the command again and would lead back to this case without end.
        DoCutToClipboard();
        break;
    case TKeyCommands::Paste:
        DoPasteFromClipboard();
        break;
    case TKeyCommands::Undo:
        DoUndo();
        break;
    case TKeyCommands::Redo:
        DoRedo();
        break;
    default:
        // The folding commands are tried only when the code was not taken as a bookmark command.
        if (!ExecuteBookmarkCommand(ACommand))
            ExecuteFoldingCommand(ACommand);
        break;
    }
    Invalidate();
}

void TCustomInkory::DoChange()
{
    // Both flags are cleared before the event, so that a change made by its handler is not wiped
    // out afterwards.
    FUndoList->SetChanged(false);
    FRedoList->SetChanged(false);
    if (FEvents.OnChange)
        FEvents.OnChange(this);
}

void TCustomInkory::AddKeyCommand(TInkoryCommand ACommand, TShiftState AShift, std::uint16_t AKey,
    TShiftState ASecondaryShift, std::uint16_t ASecondaryKey)
{
    // The secondary pair is the second stroke that TranslateKeyCode looks for after the first. No
    // search is made here for a binding that already uses the same keys.
    TInkoryKeyCommand* item = FKeyCommands->NewItem();
    item->SetCommand(ACommand);
    item->SetKey(AKey);
    item->SetShiftState(AShift);
    item->SetSecondaryKey(ASecondaryKey);
    item->SetSecondaryShiftState(ASecondaryShift);
}

// Hooked command handlers

void TCustomInkory::RegisterCommandHandler(const TInkoryHookedCommandEvent& AHookedCommandEvent, void* AHandlerData)
{
    // A handler already in the list is not added again, so it runs once per pass, and the data
    // given with the repeated call is ignored.
    if (!AHookedCommandEvent || IndexOfHookedCommandHandler(AHookedCommandEvent) >= 0)
        return;
    FHookedCommandHandlers.push_back(std::make_unique<TInkoryHookedCommandHandler>(AHandlerData, AHookedCommandEvent));
}

void TCustomInkory::UnregisterCommandHandler(const TInkoryHookedCommandEvent& AHookedCommandEvent)
{
    if (!AHookedCommandEvent)
        return;
    const int index = IndexOfHookedCommandHandler(AHookedCommandEvent);
    if (index >= 0)
        FHookedCommandHandlers.erase(FHookedCommandHandlers.begin() + index);
}

int TCustomInkory::IndexOfHookedCommandHandler(const TInkoryHookedCommandEvent& AEvent) const
{
    // Registration refuses an equal handler, so at most one entry can match.
    for (int i = int(FHookedCommandHandlers.size()) - 1; i >= 0; --i)
        if (FHookedCommandHandlers[std::size_t(i)]->Equals(AEvent))
            return i;
    return -1;
}

void TCustomInkory::RunHookedCommandHandlers(bool AAfterProcessing, TInkoryCommand& ACommand, void* AData, QChar& AChar)
{
    // The flag is shared by the whole pass: every handler runs even after one has set it, still
    // sees the code, and can clear the flag again. What counts is its value after the last one.
    bool handled = false;
    for (std::size_t i = 0; i < FHookedCommandHandlers.size(); ++i) {
        // The event is copied before the call, since a handler that unregisters itself destroys
        // its list entry while it is still running.
        const TInkoryHookedCommandEvent event = FHookedCommandHandlers[i]->Event();
        event(this, AAfterProcessing, handled, ACommand, AChar, AData);
    }
    // This holds in the after-run as well: AfterProcessCommand then gets 0 and CommandProcessor
    // sends no change event.
    if (handled)
        ACommand = 0;
}

// Handler chains

void TCustomInkory::AddKeyDownHandler(const TInkoryKeyEvent& AHandler)
{
    // KeyDown runs this chain after its own handling of carets and sync edit, so a key used up
    // there does not reach these handlers.
    FKeyboardHandler->AddKeyDownHandler(AHandler);
}

void TCustomInkory::RemoveKeyDownHandler(const TInkoryKeyEvent& AHandler)
{
    FKeyboardHandler->RemoveKeyDownHandler(AHandler);
}

void TCustomInkory::AddKeyUpHandler(const TInkoryKeyEvent& AHandler)
{
    FKeyboardHandler->AddKeyUpHandler(AHandler);
}

void TCustomInkory::RemoveKeyUpHandler(const TInkoryKeyEvent& AHandler)
{
    FKeyboardHandler->RemoveKeyUpHandler(AHandler);
}

void TCustomInkory::AddKeyPressHandler(const TInkoryKeyPressWEvent& AHandler)
{
    // These handlers run in HandleTypedChar, after OnKeyPressW and before the Char command. A
    // character dropped because of sfIgnoreNextChar does not reach them.
    FKeyboardHandler->AddKeyPressHandler(AHandler);
}

void TCustomInkory::RemoveKeyPressHandler(const TInkoryKeyPressWEvent& AHandler)
{
    FKeyboardHandler->RemoveKeyPressHandler(AHandler);
}

void TCustomInkory::AddMouseDownHandler(const TInkoryMouseEvent& AHandler)
{
    FKeyboardHandler->AddMouseDownHandler(AHandler);
}

void TCustomInkory::RemoveMouseDownHandler(const TInkoryMouseEvent& AHandler)
{
    FKeyboardHandler->RemoveMouseDownHandler(AHandler);
}

void TCustomInkory::AddMouseUpHandler(const TInkoryMouseEvent& AHandler)
{
    FKeyboardHandler->AddMouseUpHandler(AHandler);
}

void TCustomInkory::RemoveMouseUpHandler(const TInkoryMouseEvent& AHandler)
{
    FKeyboardHandler->RemoveMouseUpHandler(AHandler);
}

void TCustomInkory::AddMouseCursorHandler(const TInkoryMouseCursorEvent& AHandler)
{
    FKeyboardHandler->AddMouseCursorHandler(AHandler);
}

void TCustomInkory::RemoveMouseCursorHandler(const TInkoryMouseCursorEvent& AHandler)
{
    FKeyboardHandler->RemoveMouseCursorHandler(AHandler);
}
