/*
 * Turns one snapshot of the program's state into the enabled, checked and visible flags of the
 * named actions, and builds the window caption from the same snapshot. ApplyActionStates hands the
 * snapshot to one rule function per menu area, and these reach the actions by name through a
 * shared TStateSetter. Most rules are plain conditions on the inputs and the options, but some
 * read a flag back from an action, so they depend on what was set before them. A later rule may
 * also overwrite an earlier one, which makes the order of the calls and of some lines part of the
 * result.
 */
#include "app/mainwindow/ActionStates.h"
#include "app/documents/ViewerCommandStates.h"

#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/mainwindow/MainActions.h"

#include <QAction>

namespace {

// Looks actions up by name at each call and skips a name that yields no action, so a rule may name
// an action that is not there without harm. The price is that a misspelt name goes unnoticed. It
// holds a reference to the actions, which must outlive it.
class TStateSetter {
public:
    explicit TStateSetter(const TMainActions& AActions)
        : FActions(AActions)
    {
    }
    // May return nullptr; the other methods test for that before they use the result.
    QAction* A(const char* AName) const { return FActions.Action(QLatin1String(AName)); }
    void Enabled(std::initializer_list<const char*> ANames, bool AValue) const
    {
        for (const char* name : ANames)
            if (QAction* action = A(name))
                action->setEnabled(AValue);
    }
    // The braces pick the list overload; passing the bare name would call this method again
    // without end.
    void Enabled(const char* AName, bool AValue) const { Enabled({ AName }, AValue); }
    void Checked(const char* AName, bool AValue) const
    {
        if (QAction* action = A(AName)) {
            // A QAction reports itself checked only while it is checkable, so this comes first.
            // Setting the check from code emits toggled() when the state changes but not
            // triggered(), so commands connected to triggered() do not run during a pass.
            action->setCheckable(true);
            action->setChecked(AValue);
        }
    }
    void Visible(const char* AName, bool AValue) const
    {
        if (QAction* action = A(AName))
            action->setVisible(AValue);
    }
    // Gives the action's present flag, not a term of the inputs: the answer is that of this pass
    // only if the rule that sets the flag has already run. A missing action counts as false, here
    // and in the two methods below.
    bool IsEnabled(const char* AName) const
    {
        QAction* action = A(AName);
        return action && action->isEnabled();
    }
    bool IsVisible(const char* AName) const
    {
        QAction* action = A(AName);
        return action && action->isVisible();
    }
    bool IsChecked(const char* AName) const
    {
        QAction* action = A(AName);
        return action && action->isChecked();
    }

private:
    const TMainActions& FActions;
};

// Handles the large groups of actions that share one condition. An action added to a list here
// needs no rule of its own, unless a later line has to refine or replace the group's value.
void EditorGroups(const TStateSetter& S, const TActionStateInputs& I)
{
    // A hidden control counts as not editable, so its text cannot be changed through these
    // commands while it is out of sight.
    S.Enabled(
        { "ActionEditTrim", "ActionEditTrimBoth", "ActionEditTrimLeft", "ActionEditTrimRight", "ActionEditInsert",
            "ActionEditInsertHexColor", "ActionEditInsertTag", "ActionEditInsertDateTime", "ActionEditInsertGUID",
            "ActionEditInsertLine", "ActionEditInsertText", "ActionEditInsertControlCharacter", "ActionEditConvert",
            "ActionEditConvertSplit", "ActionEditConvertJoin", "ActionEditConvertLineWrap",
            "ActionEditConvertTabsToSpaces", "ActionEditConvertSpacesToTabs", "ActionEditConvertXMLToJSON",
            "ActionEditConvertJSONToXML", "ActionEditDelete", "ActionEditDeleteDuplicateLines", "ActionEditDeleteWord",
            "ActionEditDeleteWordBackward", "ActionEditDeleteWordForward", "ActionEditDeleteLine",
            "ActionEditDeleteBeginningOfLine", "ActionEditDeleteEndOfLine", "ActionEditDeleteComments",
            "ActionEditDeleteWhitespace", "ActionEditDeleteWhitespaceBackward", "ActionEditDeleteWhitespaceForward",
            "ActionEditDeleteEmptyLines", "ActionEditMove", "ActionEditSort", "ActionEditSortAsc", "ActionEditSortDesc",
            "ActionEditSortRandom", "ActionEditEncode", "ActionEditEncodeBase64WithLineBreaks", "ActionEditEncodeHTML",
            "ActionEditEncodeURL", "ActionEditDecode", "ActionEditDecodeBase64", "ActionEditDecodeHTML",
            "ActionEditDecodeURL", "ActionEditEncrypt", "ActionEditEncryptAES", "ActionEditDecrypt",
            "ActionEditDecryptAES", "ActionSearchReplace", "ActionToolsMacro", "ActionToolsMacroRecord",
            "ActionToolsMacroPause", "ActionToolsMacroOpen" },
        I.Shown && !I.ReadOnly);
    S.Enabled({ "ActionEditCopyWithLineNumbers", "ActionEditIndentIncrease", "ActionEditIndentDecrease",
                  "ActionEditToggleCase", "ActionEditToggleCaseUpper", "ActionEditToggleCaseLower",
                  "ActionEditToggleCaseAlternating", "ActionEditToggleCaseSentence", "ActionEditToggleCaseTitle",
                  "ActionEditToggleCaseKeywords", "ActionEditToggleCaseKeywordsUpper",
                  "ActionEditToggleCaseKeywordsLower", "ActionEditToggleCaseKeywordsTitle" },
        I.Shown && I.Selection);
    S.Enabled({ "ActionEditSelectAll", "ActionViewBookmarkList", "ActionViewSelectionMode", "ActionViewSplit",
                  "ActionViewSplitMenu", "ActionViewMinimap", "ActionSearchGoToLine", "ActionSearchInSelection",
                  "ActionViewLineNumbers", "ActionViewSpecialChars", "ActionFileInfo", "ActionFileHTMLExport",
                  "ActionFileOpenInBrowser" },
        I.Shown);
    // Must stay below the list above, which also names this action. With Shown false and PDFView
    // true the list switches it off and this line switches it on again.
    S.Enabled("ActionEditSelectAll", I.Shown || I.PDFView); // a PDF selects its page or field text
    // These ask for a control but not for a visible one, so they stay enabled while the control is
    // hidden.
    S.Enabled({ "ActionFileCanClose", "ActionFileReadOnly", "ActionFileReload", "ActionFileReloadAutomatically",
                  "ActionFileTrimTrailingSpaces", "ActionFileMoveCaretAtTheEndAfterReload", "ActionFileAddToFavourites",
                  "ActionViewRuler", "ActionViewHexEditor" },
        I.ControlExists);
}

void FileActions(const TStateSetter& S, const TActionStateInputs& I)
{
    // The count includes the new-document tab: 1 means no document is open, 2 means one is.
    const bool document = I.PageCount > 1;
    S.Enabled("ActionFileProperties", I.ControlExists && !I.FileText.isEmpty());
    // Two items of this menu are fixed, so 2 means nothing to reopen and 3 means one file.
    S.Enabled("ActionFileReopen", I.ReopenItems > 2);
    S.Enabled("ActionFileFavourites", I.FavouriteItems >= 1);
    // A PDF or image page can be closed without regard to the page count or CanClosePages; other
    // pages need both.
    const bool close = I.PDFView || I.ImageView || (document && I.CanClosePages);
    S.Enabled({ "ActionFileClose", "ActionFileCloseAll", "ActionFileCloseAllOther", "ActionFileCloseSelected",
                  "ActionFileCloseUnmodified" },
        close);
    // Unlike the group above, this looks at the active tab itself: a visible control on a tab that
    // may not be closed leaves it disabled.
    S.Enabled("ActionFileCloseActive", I.PDFView || (I.Shown && I.ClosableTab) || I.ImageView);
    S.Enabled("ActionFileCloseModified", close && I.ModifiedEditors);
    S.Enabled("ActionFileSaveAs", (I.ControlExists && document) || I.PDFView);
    // With the option to save unmodified files on, an existing control is enough. A filled-in PDF
    // form counts by itself, as such a page may have no text control.
    S.Enabled(
        "ActionFileSave", (I.ControlExists && (I.Modified || OptionsContainer()->SaveUnmodified())) || I.PDFModified);
    S.Enabled("ActionFileSaveAll", I.ModifiedEditors);
    S.Enabled("ActionFilePrint", (I.ControlExists && document) || I.PDFView || I.ImageView);
    S.Enabled("ActionFilePrintPreview", I.ControlExists && document);
    S.Enabled("ActionFileSelectFromDirectory", I.DirectoryVisible && I.ControlExists && I.DirectoryAny);
    // Manual reloading is hidden while automatic reloading is on. The check is read from the
    // action, since no rule in this pass sets it.
    S.Visible("ActionFileReload", !S.IsChecked("ActionFileReloadAutomatically"));
    // The control is asked for as well because FileText is also empty when no document is open,
    // and there would be no tab to rename.
    const bool unnamed = I.ControlExists && I.FileText.isEmpty();
    S.Visible("ActionFileRenameTab", unnamed);
    S.Enabled("ActionFileRenameTab", unnamed);
}

void EditActions(const TStateSetter& S, const TActionStateInputs& I)
{
    const bool document = I.PageCount > 1;
    const bool editable = I.Shown && !I.ReadOnly;
    const bool selection = I.Shown && I.Selection;
    // SVG (7) is written in XML, so it gets the XML commands along with kind 2.
    const bool xmlLike = I.DocumentKind == 2 || I.DocumentKind == 7;
    S.Enabled("ActionEditUndo", document && I.ControlExists && I.CanUndo);
    S.Enabled("ActionEditRedo", document && I.ControlExists && I.CanRedo);
    // Three independent sources: a text selection that may be changed, a hex selection, or a
    // focused PDF form field. ReadOnly restricts only the first.
    S.Enabled("ActionEditCut", (selection && editable) || I.HexSelection || I.PDFFormFieldFocused);
    // Copying changes nothing, so a read-only text qualifies, and so does selected PDF page text,
    // which the rule for cutting leaves out.
    S.Enabled("ActionEditCopy", selection || I.HexSelection || I.PDFFormFieldFocused || I.PDFTextSelected);
    // The clipboard term applies to all three targets; with no text on the clipboard the command
    // is off everywhere.
    S.Enabled("ActionEditPaste", (I.HexView || editable || I.PDFFormFieldFocused) && I.ClipboardHasText);
    S.Enabled("ActionEditInsertNull", editable && OptionsContainer()->ShowNullCharacters());
    S.Enabled("ActionEditInsertBlockComment", editable && I.BlockComments);
    S.Enabled("ActionEditInsertLineComment", editable && I.LineComments);
    // With a single line there is no other line to change places with.
    S.Enabled({ "ActionEditMoveLineDown", "ActionEditMoveLineUp" }, editable && I.MoreThanOneLine);
    // A normal selection is not enough: these work on a block selected in column mode.
    S.Enabled({ "ActionEditMoveSelectionDown", "ActionEditMoveSelectionRight", "ActionEditMoveSelectionLeft",
                  "ActionEditMoveSelectionUp" },
        selection && editable && I.ColumnMode);
    // The format commands are hidden rather than greyed. The option lifts the demand for a
    // matching kind but not the one for an editable text: kind 0 with the option on shows the
    // command, while a read-only JSON document hides it.
    S.Visible(
        "ActionEditFormatJSON", editable && (I.DocumentKind == 1 || OptionsContainer()->JSONFormatterAlwaysVisible()));
    S.Visible("ActionEditFormatXML", editable && (xmlLike || OptionsContainer()->XMLFormatterAlwaysVisible()));
    // This switch comes with the inputs because the SQL formatter keeps its options in a container
    // of its own.
    S.Visible("ActionEditFormatSQL", editable && (I.DocumentKind == 3 || I.SQLFormatterAlwaysVisible));
    // Shown when the library is there (the HTML cleaner loads at run time), for markup it
    // cleans, or for every document when the option asks for it.
    S.Visible("ActionEditTidy",
        editable && I.TidyLibraryFound
            && (I.DocumentKind == dkHTML || xmlLike || OptionsContainer()->TidyAlwaysVisible()));
    // No option widens this one; it appears for XML and SVG alone.
    S.Visible("ActionEditValidateXML", editable && xmlLike);
}

void ViewActions(const TStateSetter& S, const TActionStateInputs& I)
{
    const TOptionsContainer* options = OptionsContainer();
    const bool editable = I.Shown && !I.ReadOnly;
    const bool xmlLike = I.DocumentKind == 2 || I.DocumentKind == 7;
    S.Checked("ActionViewMainMenu", I.MainMenuAttached);
    S.Checked("ActionViewToolbar", I.ToolbarVisible);
    S.Checked("ActionViewMenuBar", I.MenuBarVisible);
    S.Checked("ActionViewRollOutMenu", I.RollOutMenuVisible);
    S.Checked("ActionViewSidebarMenu", I.SidebarMenuVisible);
    S.Checked("ActionViewStatusBar", I.StatusBarVisible);
    S.Checked("ActionViewOutput", I.OutputVisible);
    S.Enabled("ActionViewDirectoryVisibility", I.DirectoryAny);
    S.Checked("ActionViewDirectoryVisibility", I.DirectoryVisible);
    S.Checked("ActionViewSpecialChars", I.ControlExists && I.SpecialChars);
    S.Checked("ActionViewLineNumbers", I.ControlExists && I.LineNumbers);
    S.Checked("ActionViewWordWrap", I.ControlExists && I.WordWrap);
    // Simple mode blocks the command but does not clear its check mark, which follows the
    // control's WordWrap.
    S.Enabled("ActionViewWordWrap", I.Shown && !I.SimpleMode);
    S.Checked("ActionViewEncodingSelection", options->ShowEncodingSelection());
    S.Checked("ActionViewHighlighterSelection", options->ShowHighlighterSelection());
    S.Checked("ActionViewEditorThemeSelection", options->ShowHighlighterColorSelection());
    S.Checked("ActionViewBookmarkList", I.Shown && I.BookmarkListVisible);
    // With the roll-out menu on, the command keeps its place and is greyed; otherwise it
    // disappears when the document is neither XML nor SVG.
    if (options->RollOutMenuVisible())
        S.Enabled("ActionViewXMLTree", I.Shown && xmlLike);
    else
        S.Visible("ActionViewXMLTree", I.Shown && xmlLike);
    // Reads the enabled flag back, so it has to follow the branch above.
    S.Checked("ActionViewXMLTree", S.IsEnabled("ActionViewXMLTree") && I.XMLTreeVisible);
    S.Checked("ActionViewTitleBarApplicationName", options->TitleBarApplicationNameVisible());
    S.Checked("ActionViewTitleBarFavourite", options->TitlebarFavouriteVisible());
    S.Checked("ActionViewTitleBarFilename", options->TitlebarFilenameVisible());
    S.Checked("ActionViewTitleBarMagnifier", options->TitlebarMagnifierVisible());
    S.Checked("ActionViewTitleBarOptions", options->TitlebarOptionsVisible());
    // The title-bar items exist only with skins; without them their toggles hide.
    const bool filenameItem = I.PageCount > 1 && options->TitlebarFilenameVisible();
    // The file list hangs on the file name item: without that item its toggle is unchecked and
    // greyed, though its own option keeps its value. The favourite list below depends on the
    // favourite item in the same way.
    S.Checked("ActionViewTitleBarFileList", filenameItem && options->TitlebarFileListVisible());
    S.Enabled("ActionViewTitleBarFileList", filenameItem);
    S.Visible("ActionViewTitleBarFileList", I.SkinActive);
    const bool favouriteItem = options->TitlebarFavouriteVisible();
    S.Checked("ActionViewTitleBarFavouriteList", favouriteItem && options->TitlebarFavouriteListVisible());
    S.Enabled("ActionViewTitleBarFavouriteList", favouriteItem);
    S.Visible("ActionViewTitleBarFavouriteList", I.SkinActive);
    S.Checked("ActionViewSelectionMode", I.Shown && I.ColumnMode);
    S.Checked("ActionViewSplit", I.SplitShown);
    S.Checked("ActionViewSplitMenu", I.SplitShown);
    S.Checked("ActionViewMinimap", I.Shown && I.MinimapVisible);
    S.Checked("ActionViewRuler", I.ControlExists && I.RulerShown);
    // Stays enabled without a selection while sync edit is active, so that it can be switched off
    // again.
    S.Enabled("ActionViewSyncEdit", editable && (I.SyncEditVisible || I.Selection));
    S.Checked("ActionViewSyncEdit", editable && I.SyncEditVisible);
    S.Checked("ActionViewHexEditor", I.HexView);
    // Moving between pages takes two documents: 2 is one document plus the new-document tab, 3 is
    // the first count with somewhere to go.
    S.Enabled({ "ActionViewNextPage", "ActionViewPreviousPage" }, I.PageCount > 2);
    // Checked in full screen only: a maximized window is not full screen.
    S.Checked("ActionViewFullScreen", I.FullScreen);
    // Foldings may exist while code folding is not displayed; the commands need both. The two line
    // commands further down ask for a folding on the caret's line instead of one anywhere in the
    // text.
    const bool folding = I.FoldingsExist && I.CodeFoldingVisible;
    S.Enabled({ "ActionViewFolding", "ActionViewFoldingNext", "ActionViewFoldingPrevious",
                  "ActionViewFoldingCollapseAll", "ActionViewFoldingCollapseAllDownFromActiveLine",
                  "ActionViewFoldingCollapseAllUpFromActiveLine", "ActionViewFoldingExpandAll",
                  "ActionViewFoldingExpandAllDownFromActiveLine", "ActionViewFoldingExpandAllUpFromActiveLine" },
        folding);
    S.Enabled(
        { "ActionViewFoldingCollapseLine", "ActionViewFoldingExpandLine" }, I.FoldingOnLine && I.CodeFoldingVisible);
    // The directory panel shows either a local folder or an SFTP connection. These commands belong
    // to the local one, and the SFTP commands below need the opposite value of the same term.
    S.Enabled({ "ActionViewDirectoryEdit", "ActionViewDirectoryClose", "ActionViewFiles" },
        I.DirectoryVisible && !I.DirectorySFTPActive);
    // This action and the upload action take turns: exactly one of the two is set visible.
    S.Visible("ActionDirectoryContextMenu", !I.DirectorySFTPActive);
    S.Visible("ActionFileUpload", I.DirectorySFTPActive);
    S.Visible("ActionViewSFTP", I.SFTPLibraryFound);
    S.Enabled({ "ActionViewSFTPEdit", "ActionViewSFTPDisconnect" },
        I.DirectoryVisible && I.SFTPLibraryFound && I.DirectorySFTPActive);
}

void SearchActions(const TStateSetter& S, const TActionStateInputs& I)
{
    const TOptionsContainer* options = OptionsContainer();
    // Searching on is possible after a search with results, or when a search text shared by all
    // files is waiting. With results false and the text "abc" this is true while file-specific
    // search is off, and false once it is on, because then the shared text does not count.
    const bool canFind = I.Results || (!options->FileSpecificSearchText.isEmpty() && !options->FileSpecificSearch());
    S.Enabled("ActionSearchSearchButton", I.Shown || I.HexView || I.PDFView);
    S.Checked("ActionSearchSearchButton", I.SearchBarVisible);
    S.Enabled({ "ActionSearchReplaceNext", "ActionSearchReplaceAll" }, I.ReplaceDialogVisible);
    S.Enabled("ActionSearchFindInFiles", I.OutputExists && !I.OutputProcessing);
    S.Enabled("ActionSearchFindAll", I.Shown && canFind);
    // On a PDF page this value is provisional; ToolActions replaces it from the page's own search.
    S.Enabled({ "ActionSearchFindNext", "ActionSearchFindPrevious" }, (I.Shown || I.HexView) && canFind);
    S.Enabled("ActionSearchToggleBookmark", options->LeftMarginShowBookmarks() && I.Shown);
    // Builds on the toggle set just above, so the order matters. A hex view enables the pair even
    // when the left margin shows no bookmarks.
    S.Enabled({ "ActionSearchToggleBookmarks", "ActionSearchGoToBookmarks" },
        I.HexView || S.IsEnabled("ActionSearchToggleBookmark"));
    // Third link of the chain: it reads the flag set by the line before and also wants a bookmark
    // to clear. A hex view without bookmarks has the group enabled but this command off.
    S.Enabled("ActionSearchClearBookmarks", S.IsEnabled("ActionSearchToggleBookmarks") && I.Bookmarks);
    const bool spellCheck = I.SpellCheckLibraryFound && I.Shown;
    S.Enabled("ActionSearchSpellCheck", spellCheck);
    S.Checked("ActionSearchSpellCheck", spellCheck && I.SpellCheckOn);
    S.Enabled({ "ActionSearchSpellCheckPreviousError", "ActionSearchSpellCheckNextError" },
        S.IsVisible("ActionSearchSpellCheck") && I.SpellingErrors);
    S.Enabled({ "ActionGoToNextBookmark", "ActionGoToPreviousBookmark" }, I.Shown && I.Bookmarks);
    // The text and PDF search toggles exclude each other through Shown, so the options of a search
    // that is out of sight do not appear as checked.
    S.Checked("ActionSearchMatchCase", I.Shown && I.SearchCaseSensitive);
    S.Checked("ActionSearchWholeWords", I.Shown && I.SearchWholeWords);
    S.Checked("ActionPDFSearchHighlightAll", !I.Shown && I.PDFHighlightAll);
    S.Checked("ActionPDFSearchMatchCase", !I.Shown && I.PDFMatchCase);
    S.Checked("ActionPDFSearchWholeWords", !I.Shown && I.PDFWholeWords);
}

void ToolActions(const TStateSetter& S, const TActionStateInputs& I)
{
    const bool editable = I.Shown && !I.ReadOnly;
    S.Enabled("ActionToolsSelectForTextCompare", I.Shown && !I.Modified);
    // Stop needs a recording in progress, playback and saving a stopped one. All of them also need
    // an editable text.
    S.Enabled("ActionToolsMacroStop", editable && I.MacroRecording);
    S.Enabled({ "ActionToolsMacroPlayback", "ActionToolsMacroPlaybackUntilEndOfFile", "ActionToolsMacroSaveAs" },
        editable && I.MacroStopped);
    S.Enabled("ActionToolsMacroReopen", I.MacroReopenItems > 2);
    S.Checked("ActionToolsMagnifier", I.MagnifierVisible);
    S.Enabled("ActionToolsMagnifierClose", I.MagnifierVisible);
    S.Enabled("ActionToolsClipboardHistory", I.ClipboardMonitorEnabled);
    // While paused, starting means resuming, so the command shows even without a visible control.
    // Idle with a visible text: start is shown and pause hidden. Speaking: start gives way to
    // pause. Paused: start is back, pause is hidden and stop stays enabled.
    S.Visible("ActionToolsStartSpeaking", (I.Shown && !I.Speaking) || I.SpeakingPaused);
    S.Visible("ActionToolsPauseSpeaking", I.Speaking && !I.SpeakingPaused);
    S.Enabled("ActionToolsStopSpeaking", (I.Shown && I.Speaking) || I.SpeakingPaused);
    S.Enabled("ActionToolsAIChat", I.AIChatKeyConfigured);
    const bool checkBoxes = OptionsContainer()->OutputShowCheckBox();
    // These act on the check boxes of the output panel, so they vanish when the option hides the
    // boxes.
    for (const char* name : { "ActionOutputCopySelectedToClipboard", "ActionOutputOpenSelected",
             "ActionOutputSelectAll", "ActionOutputUnselectAll" })
        S.Visible(name, checkBoxes);
    // On other pages the block is skipped and the PDF actions keep the flags of the last pass that
    // had a PDF page.
    if (I.PDFView) {
        // The rules of the PDF page's own bar buttons.
        const TPDFCommandStates pdf
            = PDFCommandStates(I.PDFPage, I.PDFPageCount, I.PDFZoomPercent, I.PDFSearchIndex, I.PDFSearchCount);
        S.Enabled("ActionPDFNextPage", pdf.NextPage);
        S.Enabled("ActionPDFPreviousPage", pdf.PreviousPage);
        S.Enabled("ActionPDFZoomIn", pdf.ZoomIn);
        S.Enabled("ActionPDFZoomOut", pdf.ZoomOut);
        S.Enabled("ActionPDFFindNext", pdf.FindNext);
        S.Enabled("ActionPDFFindPrevious", pdf.FindPrevious);
        // The general find commands take the PDF's rule here, over the value SearchActions gave
        // them. This is why ToolActions has to run after SearchActions.
        S.Enabled("ActionSearchFindNext", pdf.FindNext);
        S.Enabled("ActionSearchFindPrevious", pdf.FindPrevious);
    }
}

// Joins the application name and the file text, each subject to its option, with " - " only
// between two non-empty parts. "App" and "a.txt" give "App - a.txt"; with the name switched off
// the result is "a.txt", and with both off it is empty.
QString WindowTitle(const TActionStateInputs& I, const QString& AApplicationTitle)
{
    const TOptionsContainer* options = OptionsContainer();
    QString title = options->TitleBarApplicationNameVisible() ? AApplicationTitle : QString();
    if (!I.FileText.isEmpty() && options->TitlebarFilenameVisible()) {
        if (!title.isEmpty())
            title += QLatin1String(" - ");
        title += I.FileText;
    }
    return title;
}

} // namespace

TActionStateResult ApplyActionStates(
    const TMainActions& AActions, const TActionStateInputs& AInputs, const QString& AApplicationTitle)
{
    const TStateSetter setter(AActions);
    // The broad groups go first so that narrower rules can follow them. When moving a call, keep
    // SearchActions ahead of ToolActions, which overwrites the find commands on a PDF page.
    EditorGroups(setter, AInputs);
    FileActions(setter, AInputs);
    EditActions(setter, AInputs);
    ViewActions(setter, AInputs);
    SearchActions(setter, AInputs);
    ToolActions(setter, AInputs);
    // The caption is returned, not set, so the caller decides what to do with it.
    return { WindowTitle(AInputs, AApplicationTitle) };
}
