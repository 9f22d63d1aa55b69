// Keys become commands; commands pass the hooks and are executed.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/completion/InkoryKeyboardHandler.h"
#include "inkory/core/buffer/InkoryLines.h"

namespace {

bool IsArrowKey(std::uint16_t AKey)
{
    return AKey >= VK_LEFT && AKey <= VK_DOWN;
}

// Codes after which the text counts as changed.
bool IsChangingCommand(TInkoryCommand ACommand)
{
    return (ACommand >= 501 && ACommand <= 515) || ACommand == 550 || ACommand == 601 || ACommand == 602
        || ACommand == 604 || ACommand == 605 || (ACommand >= 610 && ACommand <= 613)
        || (ACommand >= 620 && ACommand <= 630) || ACommand == 701 || ACommand == 702 || ACommand == 900
        || ACommand == 901;
}

} // namespace

void TCustomInkory::KeyDown(std::uint16_t& AKey, TShiftState AShift)
{
    if (FMaxLength > 0 && AKey != VK_BACK && !IsArrowKey(AKey) && FLines->GetTextLength() > FMaxLength) {
        FState.Flags.Include(sfIgnoreNextChar);
        AKey = 0;
        return;
    }
    if (AKey == 0) {
        FState.Flags.Include(sfIgnoreNextChar);
        return;
    }
    FKeyboardHandler->ExecuteKeyDown(this, AKey, AShift);
    if (AKey == 0) {
        FState.Flags.Include(sfIgnoreNextChar);
        return;
    }
    const TInkoryCommand command = TranslateKeyCode(AKey, AShift);
    if (command != 0) {
        AKey = 0;
        FState.Flags.Include(sfIgnoreNextChar);
        CommandProcessor(command, QChar(), nullptr);
    } else
        FState.Flags.Exclude(sfIgnoreNextChar);
}

TInkoryCommand TCustomInkory::TranslateKeyCode(std::uint16_t ACode, TShiftState AShift)
{
    int index = FKeyCommands->FindKeyCodes(FLast.Key, FLast.ShiftState, ACode, AShift);
    if (index < 0)
        index = FKeyCommands->FindKeyCode(ACode, AShift);
    const TInkoryCommand result = index >= 0 ? FKeyCommands->Items(index)->Command() : TInkoryCommand(0);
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
    FKeyboardHandler->ExecuteKeyUp(this, AKey, AShift);
    if (FMultiEdit.Position.Row != -1) {
        FMultiEdit.Position.Row = -1;
        Invalidate();
    }
}

void TCustomInkory::ProcessCharMessage(QChar AChar)
{
    QChar key = AChar;
    if (FEvents.OnKeyPressW)
        FEvents.OnKeyPressW(this, key);
    if (key.isNull())
        return;
    if (FState.Flags.Contains(sfIgnoreNextChar)) {
        FState.Flags.Exclude(sfIgnoreNextChar);
        return;
    }
    FKeyboardHandler->ExecuteKeyPress(this, key);
    CommandProcessor(TKeyCommands::Char, key, nullptr);
}

void TCustomInkory::CommandProcessor(TInkoryCommand ACommand, QChar AChar, void* AData)
{
    DoOnProcessCommand(ACommand, AChar, AData);
    if (ACommand != 0) {
        RunHookedCommandHandlers(false, ACommand, AData, AChar);
        if (ACommand != 0 && ACommand < TKeyCommands::UserFirst)
            ExecuteCommand(ACommand, AChar, AData);
        if (ACommand != 0)
            RunHookedCommandHandlers(true, ACommand, AData, AChar);
    }
    if (FEvents.OnCommandProcessed)
        FEvents.OnCommandProcessed(this, ACommand, AChar, AData);
    if (IsChangingCommand(ACommand))
        DoChange();
}

void TCustomInkory::DoOnProcessCommand(TInkoryCommand& ACommand, QChar& AChar, void* AData)
{
    const TInkoryProcessCommandEvent& event
        = ACommand >= TKeyCommands::UserFirst ? FEvents.OnProcessUserCommand : FEvents.OnProcessCommand;
    if (event)
        event(this, ACommand, AChar, AData);
}

void TCustomInkory::ExecuteCommand(TInkoryCommand ACommand, QChar, void*)
{
    FState.ExecutingSelectionCommand = ACommand >= 100 && ACommand <= 122;
    switch (ACommand) {
    case TKeyCommands::InsertMode:
        SetOvertypeMode(omInsert);
        break;
    case TKeyCommands::OverwriteMode:
        SetOvertypeMode(omOverwrite);
        break;
    case TKeyCommands::ToggleMode:
        SetOvertypeMode(FOvertypeMode == omInsert ? omOverwrite : omInsert);
        break;
    default:
        break;
    }
    Invalidate();
}

void TCustomInkory::DoChange()
{
    if (FEvents.OnChange)
        FEvents.OnChange(this);
}

void TCustomInkory::AddKeyCommand(TInkoryCommand ACommand, TShiftState AShift, std::uint16_t AKey,
    TShiftState ASecondaryShift, std::uint16_t ASecondaryKey)
{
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
    for (int i = int(FHookedCommandHandlers.size()) - 1; i >= 0; --i)
        if (FHookedCommandHandlers[std::size_t(i)]->Equals(AEvent))
            return i;
    return -1;
}

void TCustomInkory::RunHookedCommandHandlers(bool AAfterProcessing, TInkoryCommand& ACommand, void* AData, QChar& AChar)
{
    bool handled = false;
    for (std::size_t i = 0; i < FHookedCommandHandlers.size(); ++i) {
        const TInkoryHookedCommandEvent event = FHookedCommandHandlers[i]->Event();
        event(this, AAfterProcessing, handled, ACommand, AChar, AData);
    }
    if (handled)
        ACommand = 0;
}

// Handler chains

void TCustomInkory::AddKeyDownHandler(const TInkoryKeyEvent& AHandler)
{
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
