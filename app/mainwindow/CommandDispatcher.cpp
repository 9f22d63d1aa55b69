/*
 * Commands are routed through a table of handlers indexed by command code, and the main window is
 * refreshed afterwards when the command's group asks for it. Process is the path: it checks the
 * code and HasEditor, looks up the group, runs the handler and then calls RepaintTitleBar and
 * Refresh where they apply. Handlers read their data with the three CommandData functions, which
 * give a default value instead of throwing when the data is of another type.
 */
#include "app/mainwindow/CommandDispatcher.h"

qint64 CommandDataInt(const TCommandData& AData)
{
    // A command processed without data also reads as 0, so a handler cannot tell a missing number
    // from a real 0.
    const qint64* value = std::get_if<qint64>(&AData);
    return value ? *value : 0;
}

QString CommandDataText(const TCommandData& AData)
{
    const QString* value = std::get_if<QString>(&AData);
    return value ? *value : QString();
}

QObject* CommandDataObject(const TCommandData& AData)
{
    // The variant holds a bare pointer: it neither owns the object nor keeps it alive.
    QObject* const* value = std::get_if<QObject*>(&AData);
    return value ? *value : nullptr;
}

TCommandGroup CommandGroup(TEditorCommand ACommand)
{
    switch (ACommand) {
    case ecFavourite:
    case ecPDFPrint:
    case ecPDFSaveAs:
        return TCommandGroup::cgNoCase;
    case ecAbout:
    case ecActivePage:
    case ecCharacterMap:
    case ecCheckForUpdates:
    case ecCommandPromptProperties:
    case ecPowerShellProperties:
    case ecReopenProperties:
    case ecMacroReopenProperties:
    case ecFavouriteProperties:
    case ecConvert:
    case ecDirectoryDeleteSelected:
    case ecDirectoryFileProperties:
    case ecDirectoryNewFolder:
    case ecDirectoryRefresh:
    case ecDirectoryRename:
    case ecDirectoryFindInFiles:
    case ecDirectoryShowContextMenu:
    case ecEditorZoom:
    case ecExit:
    case ecFileInfo:
    case ecFileOpenInBrowser:
    case ecFileProperties:
    case ecFileSearchClose:
    case ecFindDuplicates:
    case ecFindInFiles:
    case ecGoToBookmark:
    case ecGoToLine:
    case ecGoToNextBookmark:
    case ecGoToPreviousBookmark:
    case ecHTMLExport:
    case ecImageViewRotateClockwise:
    case ecImageViewRotateCounterClockwise:
    case ecPDFRotatePageClockwise:
    case ecPDFRotatePageCounterClockwise:
    case ecLanguageEditor:
    case ecLicence:
    case ecMacroSave:
    case ecOpenClipboardHistory:
    case ecOutputBookmarks:
    case ecOutputClose:
    case ecOutputCloseAll:
    case ecOutputCloseAllOther:
    case ecOutputCloseSelected:
    case ecOutputRefresh:
    case ecOutputCollapseAll:
    case ecOutputExpandAll:
    case ecOutputCopyToClipboard:
    case ecOutputCopySelectedToClipboard:
    case ecOutputOpenFiles:
    case ecOutputOpenSelectedFiles:
    case ecOutputSelection:
    case ecPrint:
    case ecPrintPreview:
    case ecRefreshXMLTree:
    case ecValidateXML:
    case ecSFTPDownloadFile:
    case ecSFTPUploadFile:
    case ecSelectActiveFileForTextCompare:
    case ecTextCompare:
    case ecSelectActiveFileFromDirectory:
    case ecSendFeedback:
    case ecShortcuts:
    case ecSpeakingPause:
    case ecSpeakingStart:
    case ecSpeakingStop:
    case ecToggleBookmark:
    case ecToggleColorSelection:
    case ecToggleEncodingSelection:
    case ecToggleHighlighterSelection:
    case ecToggleSkinSelector:
    case ecTranslate:
    case ecViewFiles:
    case ecVisitHomepage:
        return TCommandGroup::cgPlain;
    // A command not listed above lands here, so a new one refreshes the action states until it is
    // given another group.
    default:
        return TCommandGroup::cgRefresh;
    }
}

bool IsTitleBarToggle(TEditorCommand ACommand)
{
    // Rests on the toggles standing next to each other in the enum; a value inserted between these
    // two would count as a toggle as well.
    return ACommand >= ecToggleTitleBarApplicationName && ACommand <= ecToggleTitleBarOptions;
}

void TCommandDispatcher::SetHandler(TEditorCommand ACommand, THandler AHandler)
{
    // An empty AHandler takes the entry out again, since HasHandler and Process both test the
    // stored function.
    if (ACommand < EditorCommandCount)
        FHandlers[ACommand] = std::move(AHandler);
}

bool TCommandDispatcher::HasHandler(TEditorCommand ACommand) const
{
    return ACommand < EditorCommandCount && FHandlers[ACommand];
}

void TCommandDispatcher::Process(TEditorCommand ACommand, const TCommandData& AData)
{
    if (ACommand >= EditorCommandCount || (HasEditor && !HasEditor()))
        return;
    const TCommandGroup group = CommandGroup(ACommand);
    // Leaves before the table is read, so a handler set for one of these commands would not run.
    if (group == TCommandGroup::cgNoCase)
        return;
    // Copied: a handler may replace its own entry (a rebuild after the options dialog).
    if (const THandler handler = FHandlers[ACommand])
        handler(AData);
    if (group != TCommandGroup::cgRefresh)
        return;
    if (IsTitleBarToggle(ACommand) && RepaintTitleBar)
        RepaintTitleBar();
    // Reached without a handler too: a refreshing command still updates the window when nothing
    // was registered for it.
    if (Refresh)
        Refresh();
}
