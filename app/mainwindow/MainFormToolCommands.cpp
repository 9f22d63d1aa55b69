// The commands the main window hands to the active document manager and to the tool
// windows.
#include "app/mainwindow/MainForm.h"

#include "app/dialogs/AESDialog.h"
#include "app/dialogs/UpdateCheck.h"
#include "app/dialogs/toolwindows/CharacterMapForm.h"
#include "app/dialogs/toolwindows/ChatForm.h"
#include "app/dialogs/toolwindows/ConvertForm.h"
#include "app/dialogs/toolwindows/LanguageEditorForm.h"
#include "app/dialogs/toolwindows/ShortcutsForm.h"
#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "app/mainwindow/MainActions.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QApplication>

namespace {

using TEditorForward = void (*)(TEditor* AEditor, const TCommandData& AData);

// Cuts the text of a command down to the single character that InsertControlCharacter and
// InsertChar take. The text "abc" gives 'a', and anything after the first character is dropped
// without notice. Empty text gives a default QChar, which is the null character U+0000, so a
// caller gets a valid value but cannot tell it from a real null character.
QChar FirstCharacter(const QString& AText)
{
    // The empty test has to come first, because QString::front() may not be called on an empty
    // string.
    return AText.isEmpty() ? QChar() : AText.front();
}

// The commands that call the document manager's method of the same name.
const std::pair<TEditorCommand, TEditorForward> EditorForwards[] = {
    { ecClear, [](TEditor* AEditor, const TCommandData&) { AEditor->Clear(); } },
    { ecClearBookmarks, [](TEditor* AEditor, const TCommandData&) { AEditor->ClearBookmarks(); } },
    { ecCollapseAll, [](TEditor* AEditor, const TCommandData&) { AEditor->CollapseAll(); } },
    { ecCollapseAllDownFromSelectedLine,
        [](TEditor* AEditor, const TCommandData&) { AEditor->CollapseAllDownFromSelectedLine(); } },
    { ecCollapseAllUpFromSelectedLine,
        [](TEditor* AEditor, const TCommandData&) { AEditor->CollapseAllUpFromSelectedLine(); } },
    { ecCollapseLine, [](TEditor* AEditor, const TCommandData&) { AEditor->CollapseLine(); } },
    { ecDecode,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->Decode(TInkoryCoding(CommandDataInt(AData))); } },
    { ecDecreaseIndent, [](TEditor* AEditor, const TCommandData&) { AEditor->DecreaseIndent(); } },
    { ecDeleteBeginningOfLine, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteBeginningOfLine(); } },
    { ecDeleteCharForward, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteCharForward(); } },
    { ecDeleteComments, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteComments(); } },
    { ecDeleteDuplicateLines, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteDuplicateLines(); } },
    { ecDeleteEmptyLines, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteEmptyLines(); } },
    { ecDeleteEndOfLine, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteEndOfLine(); } },
    { ecDeleteLine, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteLine(); } },
    { ecDeleteWhitespace, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteWhitespace(); } },
    { ecDeleteWhitespaceBackward, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteWhitespaceBackward(); } },
    { ecDeleteWhitespaceForward, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteWhitespaceForward(); } },
    { ecDeleteWord, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteWord(); } },
    { ecDeleteWordBackward, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteWordBackward(); } },
    { ecDeleteWordForward, [](TEditor* AEditor, const TCommandData&) { AEditor->DeleteWordForward(); } },
    { ecEncode,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->Encode(TInkoryCoding(CommandDataInt(AData))); } },
    { ecExpandAll, [](TEditor* AEditor, const TCommandData&) { AEditor->ExpandAll(); } },
    { ecExpandAllDownFromSelectedLine,
        [](TEditor* AEditor, const TCommandData&) { AEditor->ExpandAllDownFromSelectedLine(); } },
    { ecExpandAllUpFromSelectedLine,
        [](TEditor* AEditor, const TCommandData&) { AEditor->ExpandAllUpFromSelectedLine(); } },
    { ecExpandLine, [](TEditor* AEditor, const TCommandData&) { AEditor->ExpandLine(); } },
    { ecFindAll, [](TEditor* AEditor, const TCommandData&) { AEditor->FindAll(); } },
    { ecFindNext, [](TEditor* AEditor, const TCommandData&) { AEditor->FindNext(); } },
    { ecFindPrevious, [](TEditor* AEditor, const TCommandData&) { AEditor->FindPrevious(); } },
    { ecFoldingNext, [](TEditor* AEditor, const TCommandData&) { AEditor->FoldingNext(); } },
    { ecFoldingPrevious, [](TEditor* AEditor, const TCommandData&) { AEditor->FoldingPrevious(); } },
    { ecIncreaseIndent, [](TEditor* AEditor, const TCommandData&) { AEditor->IncreaseIndent(); } },
    { ecInsertBackspace, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertBackspace(); } },
    { ecInsertControlCharacter,
        [](TEditor* AEditor, const TCommandData& AData) {
            // The command data carries the character as text, so it is reduced to its first
            // character here. Empty data does not cancel the command: InsertControlCharacter is
            // still called, with the null character.
            AEditor->InsertControlCharacter(FirstCharacter(CommandDataText(AData)));
        } },
    { ecInsertDateTime, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertDateTime(); } },
    { ecInsertGUID, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertGUID(); } },
    { ecInsertHexColor, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertHexColor(); } },
    { ecInsertLine, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertLine(); } },
    { ecInsertLineBreak, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertLineBreak(); } },
    { ecInsertMode, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertMode(); } },
    { ecInsertNull, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertNull(); } },
    { ecInsertTab, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertTab(); } },
    { ecInsertTag, [](TEditor* AEditor, const TCommandData&) { AEditor->InsertTag(); } },
    { ecLineWrap, [](TEditor* AEditor, const TCommandData& AData) { AEditor->LineWrap(int(CommandDataInt(AData))); } },
    { ecMoveCaretBottom, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretBottom(); } },
    { ecMoveCaretDown, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretDown(); } },
    { ecMoveCaretLeft, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretLeft(); } },
    { ecMoveCaretLineBegin, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretLineBegin(); } },
    { ecMoveCaretLineEnd, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretLineEnd(); } },
    { ecMoveCaretPageBottom, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretPageBottom(); } },
    { ecMoveCaretPageDown, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretPageDown(); } },
    { ecMoveCaretPageLeft, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretPageLeft(); } },
    { ecMoveCaretPageRight, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretPageRight(); } },
    { ecMoveCaretPageTop, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretPageTop(); } },
    { ecMoveCaretPageUp, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretPageUp(); } },
    { ecMoveCaretRight, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretRight(); } },
    { ecMoveCaretTop, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretTop(); } },
    { ecMoveCaretUp, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveCaretUp(); } },
    { ecMoveCaretX,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->MoveCaretX(int(CommandDataInt(AData))); } },
    { ecMoveCaretY,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->MoveCaretY(int(CommandDataInt(AData))); } },
    { ecMoveLineDown, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveLineDown(); } },
    { ecMoveLineUp, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveLineUp(); } },
    { ecMoveNextWord, [](TEditor* AEditor, const TCommandData&) { AEditor->MoveNextWord(); } },
    { ecMovePreviousWord, [](TEditor* AEditor, const TCommandData&) { AEditor->MovePreviousWord(); } },
    { ecMoveSelection,
        [](TEditor* AEditor, const TCommandData& AData) {
            // The direction travels through the command data as a plain integer and is cast back
            // without a range check. Whoever sends the command must therefore put a valid
            // TInkoryMoveDirection value into it. The casts to TInkoryCoding, TInkoryCase and
            // TFormatType in this table follow the same rule.
            AEditor->MoveSelection(TInkoryMoveDirection(CommandDataInt(AData)));
        } },
    { ecOverwriteMode, [](TEditor* AEditor, const TCommandData&) { AEditor->OverwriteMode(); } },
    { ecRedo, [](TEditor* AEditor, const TCommandData&) { AEditor->Redo(); } },
    { ecScrollDown, [](TEditor* AEditor, const TCommandData&) { AEditor->ScrollDown(); } },
    { ecScrollLeft, [](TEditor* AEditor, const TCommandData&) { AEditor->ScrollLeft(); } },
    { ecScrollRight, [](TEditor* AEditor, const TCommandData&) { AEditor->ScrollRight(); } },
    { ecScrollUp, [](TEditor* AEditor, const TCommandData&) { AEditor->ScrollUp(); } },
    { ecSelectAll, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectAll(); } },
    { ecSelectionCaretX,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->SelectionCaretX(int(CommandDataInt(AData))); } },
    { ecSelectionCaretY,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->SelectionCaretY(int(CommandDataInt(AData))); } },
    { ecSelectionDown, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionDown(); } },
    { ecSelectionEditorBottom, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionEditorBottom(); } },
    { ecSelectionEditorTop, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionEditorTop(); } },
    { ecSelectionLeft, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionLeft(); } },
    { ecSelectionLineBegin, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionLineBegin(); } },
    { ecSelectionLineEnd, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionLineEnd(); } },
    { ecSelectionPageBottom, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionPageBottom(); } },
    { ecSelectionPageDown, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionPageDown(); } },
    { ecSelectionPageLeft, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionPageLeft(); } },
    { ecSelectionPageRight, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionPageRight(); } },
    { ecSelectionPageTop, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionPageTop(); } },
    { ecSelectionPageUp, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionPageUp(); } },
    { ecSelectionRight, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionRight(); } },
    { ecSelectionUp, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionUp(); } },
    { ecSelectionWord, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionWord(); } },
    { ecSelectionWordLeft, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionWordLeft(); } },
    { ecSelectionWordRight, [](TEditor* AEditor, const TCommandData&) { AEditor->SelectionWordRight(); } },
    { ecSpacesToTabs, [](TEditor* AEditor, const TCommandData&) { AEditor->SpacesToTabs(); } },
    { ecSpellCheckFindNextError, [](TEditor* AEditor, const TCommandData&) { AEditor->SpellCheckFindNextError(); } },
    { ecSpellCheckFindPreviousError,
        [](TEditor* AEditor, const TCommandData&) { AEditor->SpellCheckFindPreviousError(); } },
    { ecTabsToSpaces, [](TEditor* AEditor, const TCommandData&) { AEditor->TabsToSpaces(); } },
    { ecToggleBlockComment, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleBlockComment(); } },
    { ecToggleCase,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->ToggleCase(TInkoryCase(CommandDataInt(AData))); } },
    { ecToggleLineComment, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleLineComment(); } },
    { ecToggleLineNumbers, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleLineNumbers(); } },
    { ecToggleMoveCaretAtTheEndAfterReload,
        [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleMoveCaretAtTheEndAfterReload(); } },
    { ecToggleReloadAutomatically,
        [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleReloadAutomatically(); } },
    { ecToggleRuler, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleRuler(); } },
    { ecToggleSelectionMode, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleSelectionMode(); } },
    { ecToggleSimpleMode, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleSimpleMode(); } },
    { ecToggleSpellCheck, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleSpellCheck(); } },
    { ecToggleSyncEdit, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleSyncEdit(); } },
    { ecToggleTrimTrailingSpaces, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleTrimTrailingSpaces(); } },
    { ecToggleWordWrap, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleWordWrap(); } },
    { ecUndo, [](TEditor* AEditor, const TCommandData&) { AEditor->Undo(); } },
    { ecFileReload, [](TEditor* AEditor, const TCommandData&) { AEditor->Reload(); } },
    { ecFileToggleCanClose, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleCanClose(); } },
    { ecFileToggleReadOnly, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleReadOnly(); } },
    { ecInsertChar,
        [](TEditor* AEditor, const TCommandData& AData) {
            // Unlike ecInsertText, which hands on the whole string, this takes one character: for
            // the data "ab" InsertChar gets 'a', while InsertText would get "ab". Empty data
            // reaches InsertChar as the null character.
            AEditor->InsertChar(FirstCharacter(CommandDataText(AData)));
        } },
    { ecInsertText, [](TEditor* AEditor, const TCommandData& AData) { AEditor->InsertText(CommandDataText(AData)); } },
    { ecJoinText, [](TEditor* AEditor, const TCommandData& AData) { AEditor->JoinText(CommandDataText(AData)); } },
    { ecSplitText, [](TEditor* AEditor, const TCommandData& AData) { AEditor->SplitText(CommandDataText(AData)); } },
    { ecTrimBoth, [](TEditor* AEditor, const TCommandData&) { AEditor->Trim(tsBoth); } },
    { ecTrimLeft, [](TEditor* AEditor, const TCommandData&) { AEditor->Trim(tsLeft); } },
    { ecTrimRight, [](TEditor* AEditor, const TCommandData&) { AEditor->Trim(tsRight); } },
    { ecToggleMinimap, [](TEditor* AEditor, const TCommandData&) { AEditor->ToggleMiniMap(); } },
    { ecEditorZoom, [](TEditor* AEditor, const TCommandData& AData) { AEditor->Zoom(int(CommandDataInt(AData))); } },
    { ecFileSearchClose, [](TEditor* AEditor, const TCommandData&) { AEditor->SearchClose(); } },
    { ecGoToBookmark,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->GoToBookmarks(int(CommandDataInt(AData))); } },
    { ecGoToLine, [](TEditor* AEditor, const TCommandData&) { AEditor->GoToLine(); } },
    { ecGoToNextBookmark, [](TEditor* AEditor, const TCommandData&) { AEditor->GoToNextBookmark(); } },
    { ecGoToPreviousBookmark, [](TEditor* AEditor, const TCommandData&) { AEditor->GoToPreviousBookmark(); } },
    { ecHTMLExport, [](TEditor* AEditor, const TCommandData& AData) { AEditor->HTMLExport(CommandDataText(AData)); } },
    { ecReplace, [](TEditor* AEditor, const TCommandData&) { AEditor->Replace(); } },
    { ecValidateXML, [](TEditor* AEditor, const TCommandData&) { AEditor->ValidateXML(); } },
    { ecToggleSplit,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->ToggleSplit(int(CommandDataInt(AData))); } },
    { ecFormatFile,
        [](TEditor* AEditor, const TCommandData& AData) { AEditor->FormatFile(TFormatType(CommandDataInt(AData))); } },
    { ecJSONToXML, [](TEditor* AEditor, const TCommandData&) { AEditor->JSONToXML(); } },
    { ecXMLToJSON, [](TEditor* AEditor, const TCommandData&) { AEditor->XMLToJSON(); } },
    { ecPrintPreview, [](TEditor* AEditor, const TCommandData&) { AEditor->PrintPreview(); } },
    { ecRefreshXMLTree, [](TEditor* AEditor, const TCommandData&) { AEditor->RefreshXMLTree(); } },
    { ecMacroOpen, [](TEditor* AEditor, const TCommandData& AData) { AEditor->LoadMacro(CommandDataText(AData)); } },
    { ecMacroSave, [](TEditor* AEditor, const TCommandData& AData) { AEditor->SaveMacro(CommandDataText(AData)); } },
    { ecMacroPlayback, [](TEditor* AEditor, const TCommandData&) { AEditor->PlaybackMacro(false); } },
    { ecMacroPlaybackUntilEndOfFile, [](TEditor* AEditor, const TCommandData&) { AEditor->PlaybackMacro(true); } },
    { ecMacroRecord, [](TEditor* AEditor, const TCommandData&) { AEditor->RecordMacro(); } },
    { ecMacroPause, [](TEditor* AEditor, const TCommandData&) { AEditor->RecordMacro(); } },
    { ecMacroStop, [](TEditor* AEditor, const TCommandData&) { AEditor->StopMacro(); } },
    { ecSpeakingStart, [](TEditor* AEditor, const TCommandData&) { AEditor->StartSpeaking(); } },
    { ecSpeakingPause, [](TEditor* AEditor, const TCommandData&) { AEditor->PauseSpeaking(); } },
    { ecSpeakingStop, [](TEditor* AEditor, const TCommandData&) { AEditor->StopSpeaking(); } },
    { ecToggleBookmark,
        [](TEditor* AEditor, const TCommandData& AData) {
            // One integer selects between two overloads of ToggleBookmark: zero means that no
            // particular bookmark was asked for, and any other value is the wanted bookmark number
            // plus one. The shift leaves zero free for the first meaning while bookmark 0 can
            // still be named.
            const qint64 number = CommandDataInt(AData);
            // Data 0 calls ToggleBookmark() without an argument, data 1 calls ToggleBookmark(0)
            // and data 10 calls ToggleBookmark(9). The entry for ecGoToBookmark has no such shift
            // and passes its number on unchanged, so code that sends both commands must add the
            // one for toggling only.
            if (number == 0)
                AEditor->ToggleBookmark();
            else
                AEditor->ToggleBookmark(int(number) - 1);
        } },
};

// The sort options of the sort commands: ascending or descending, naturally and without
// case as the options say.
TInkorySortOptions SortOptions(TInkorySortOption ADirection)
{
    // The set starts with the direction alone, and the two options below only add to it. With
    // soAsc, natural order switched on and case sensitivity switched off, the result holds soAsc,
    // soNatural and soIgnoreCase.
    TInkorySortOptions options { ADirection };
    const TOptionsContainer* container = OptionsContainer();
    // With this option off nothing is added, so the absence of soNatural is what asks for the
    // ordinary comparison.
    if (container->SortNaturalSortOrder())
        options.Include(soNatural);
    // The test is inverted on purpose: the user's option says that case matters, whereas the sort
    // flag says that it does not. A case-sensitive sort is therefore the one without the flag.
    if (!container->SortCaseSensitive())
        options.Include(soIgnoreCase);
    // The set is built afresh on each call and returned by value, so nothing of one sort carries
    // over to the next.
    return options;
}

} // namespace

// Gives the dispatcher its handlers for the commands that act on the documents. The plain forwards
// come from the table. The commands set one by one are not in it, because their handlers mostly do
// more than forward: they add sort options, show a returned state on an action, or need an active
// text editor. A new command that only calls a TEditor method belongs in the table. The handlers
// capture this, so they may run only while the form is alive.
void TMainForm::RegisterEditorCommands()
{
    // This has to be a reference. With a copy, the handlers would be registered in a local object
    // and lost when the method returns.
    TCommandDispatcher& d = FDispatcher;
    // Each handler stores its own copy of the table's function pointer, so it does not depend on
    // the loop variables after registration. FEditor, on the other hand, is read through this when
    // the command runs, not now, so a manager assigned later is the one that gets the call. It is
    // passed on without a null test, which makes an existing document manager a precondition for
    // dispatching these commands. Capturing a structured binding such as forward needs C++20.
    for (const auto& [command, forward] : EditorForwards)
        d.SetHandler(command, [this, forward](const TCommandData& AData) { forward(FEditor, AData); });
    // SortOptions is called inside the handler and not during registration, so a change of the
    // sort options takes effect at the next sort without registering again.
    d.SetHandler(ecSortAsc, [this](const TCommandData&) { FEditor->Sort(SortOptions(soAsc)); });
    // Differs from the ascending sort in the direction only; natural order and case are read from
    // the same options.
    d.SetHandler(ecSortDesc, [this](const TCommandData&) { FEditor->Sort(SortOptions(soDesc)); });
    // A random order compares no text, so this one bypasses SortOptions and passes soRandom alone:
    // neither natural order nor case has a meaning here.
    d.SetHandler(ecSortRandom, [this](const TCommandData&) { FEditor->Sort(TInkorySortOptions { soRandom }); });
    // The toggles whose new state checks their action.
    const auto checkAfter = [this](const char* AAction, bool AChecked) {
        // The action is looked up by name at each use, and a missing one is skipped. By then the
        // toggle itself has already happened, since its result is the argument of this call, so
        // only the check mark is lost. In Qt, setChecked emits toggled but not triggered, so a
        // slot connected to triggered is not run again by this update.
        if (QAction* action = FActions->Action(QLatin1String(AAction)))
            action->setChecked(AChecked);
    };
    // The handler takes checkAfter by value, because the local lambda is gone once registration
    // ends while the handler stays in the dispatcher. The same holds for the three toggles after
    // it.
    d.SetHandler(ecToggleBookmarkList, [this, checkAfter](const TCommandData&) {
        // ToggleBookmarkList both switches the list and returns the state that the check mark
        // gets. Taking the returned value keeps the mark in step with the document manager, where
        // flipping the mark separately could drift away from it.
        checkAfter("ActionViewBookmarkList", FEditor->ToggleBookmarkList());
    });
    // The names passed to checkAfter must match the action names exactly. A misspelt one would
    // raise no error; the mark would simply stop following the state.
    d.SetHandler(ecToggleSpecialChars, [this, checkAfter](const TCommandData&) {
        // The call must stay even if the action is removed some day, because it is what does the
        // switching; the check mark is only a by-product.
        checkAfter("ActionViewSpecialChars", FEditor->ToggleSpecialChars());
    });
    // Works as the toggles above, with the returned state of the XML tree going to its view
    // action.
    d.SetHandler(ecToggleXMLTree,
        [this, checkAfter](const TCommandData&) { checkAfter("ActionViewXMLTree", FEditor->ToggleXMLTree()); });
    // The action checked here is named after the search button and not after the command, so a
    // search for the command's name will not lead to it.
    d.SetHandler(ecFileToggleSearch,
        [this, checkAfter](const TCommandData&) { checkAfter("ActionSearchSearchButton", FEditor->ToggleSearch()); });
    // Encryption works on the focused text of the active document.
    d.SetHandler(ecEncryptAES, [this](const TCommandData&) {
        // Without an active editor the command does nothing and the dialog is not opened. The
        // editor is fetched when the command runs, so the dialog works on the document that is
        // active at that moment.
        if (TInkory* editor = FEditor->GetActiveEditor())
            TAESDialog::Execute(etEncrypt, editor);
    });
    // Mirrors the encryption handler: the same dialog and the same choice of editor, with only the
    // mode changed to etDecrypt.
    d.SetHandler(ecDecryptAES, [this](const TCommandData&) {
        // The same guard as for encryption: TAESDialog::Execute is reached only with an editor
        // that is not null.
        if (TInkory* editor = FEditor->GetActiveEditor())
            TAESDialog::Execute(etDecrypt, editor);
    });
}

// Connects the tool windows and the update check. Most handlers go to the dispatcher under a
// command code, but the last two are set on FActions under an action name and so do not pass
// through the dispatcher. When looking for what a menu item does, both places have to be
// considered.
void TMainForm::RegisterToolCommands()
{
    // A reference again, so that the handlers land in the form's own dispatcher.
    TCommandDispatcher& d = FDispatcher;
    // The character map gets a function instead of an editor pointer, so it can ask for the active
    // editor whenever it needs one and does not have to hold on to a document that may since have
    // been closed. The function returns null when there is no document manager or no active
    // editor. Its return type is spelled out because the window works with the base class
    // TCustomInkory, while GetActiveEditor gives a TInkory.
    d.SetHandler(ecCharacterMap, [this](const TCommandData&) {
        CharacterMapForm()->Open([this]() -> TCustomInkory* { return FEditor ? FEditor->GetActiveEditor() : nullptr; });
    });
    // The main window is passed to ConvertForm when the command runs, so nothing is created during
    // registration.
    d.SetHandler(ecConvert, [this](const TCommandData&) { ConvertForm(this)->Open(); });
    // The list of actions is fetched at each opening, so the window is given what FActions holds
    // at that time and not what it held at registration.
    d.SetHandler(ecShortcuts, [this](const TCommandData&) { TShortcutsForm::ClassShow(FActions->List()); });
    // The form is a local object and is destroyed as soon as the handler returns. That works only
    // because Open does not return until the editor is closed; if it merely showed the window, the
    // window would vanish at once.
    d.SetHandler(ecLanguageEditor, [this](const TCommandData&) {
        TLanguageEditorForm form(this);
        form.Open(); // shows the editor until it is closed, or says why it cannot
    });
    // The handler needs nothing from the form and captures nothing. GetFileVersion fills version
    // through its second parameter, so it has to run before the check that compares against it.
    // The integer in the command data becomes a yes or no flag: 0 passes false, and any other
    // value, such as 1, passes true.
    d.SetHandler(ecCheckForUpdates, [](const TCommandData& AData) {
        QString version;
        GetFileVersion(QString(), version);
        CheckForUpdates(QApplication::applicationName(), version, CommandDataInt(AData) != 0);
    });
    // The handler ignores the QAction it is given, since ShowAIChat is a method of this form and
    // needs no argument.
    FActions->SetHandler(QStringLiteral("ActionToolsAIChat"), [this](QAction*) { ShowAIChat(); });
    // Both calls are needed: show() makes a hidden window visible but does not bring forward one
    // that is already open behind others, which is what raise() is for.
    FActions->SetHandler(QStringLiteral("ActionToolsASCIIArt"), [](QAction*) {
        TASCIIArtToolForm* form = ASCIIArtToolForm();
        form->show();
        form->raise();
    });
}
