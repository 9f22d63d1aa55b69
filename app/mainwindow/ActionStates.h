#pragma once

#include <QString>

class TMainActions;

// What one pass of the action states reads: the active document and its control, the
// views of the active page, the panels and the main window. Every term is false, zero or
// empty when its object is absent, so a default value is "no document at all".
struct TActionStateInputs {
    // The control of the active page (its split view when that has the focus).
    bool ControlExists = false;
    bool Shown = false; // exists and is visible
    bool ReadOnly = false;
    bool Selection = false;
    bool ColumnMode = false;
    bool Modified = false; // the control, or without one the hex view
    bool Bookmarks = false;
    bool MoreThanOneLine = false;
    bool Results = false; // the control's last search found something
    bool SpellingErrors = false;
    bool SpellCheckOn = false;
    bool WordWrap = false;
    bool LineNumbers = false;
    bool SpecialChars = false;
    bool MinimapVisible = false;
    bool RulerShown = false;
    bool SyncEditVisible = false;
    bool CodeFoldingVisible = false;
    bool FoldingsExist = false;
    bool FoldingOnLine = false;
    bool SimpleMode = false;
    bool SearchBarVisible = false; // without a shown control: the PDF search panel
    bool SearchCaseSensitive = false;
    bool SearchWholeWords = false;
    bool BlockComments = false; // the highlighter defines them
    bool LineComments = false;
    bool MacroRecording = false;
    bool MacroStopped = false;
    bool CanUndo = false;
    bool CanRedo = false;
    int DocumentKind = 0; // 1 JSON, 2 XML, 3 SQL, 7 SVG
    bool SplitShown = false;
    bool BookmarkListVisible = false;
    bool XMLTreeVisible = false;

    // The active page and its manager.
    int PageCount = 0; // pages of the page control, the new-document tab included
    bool ClosableTab = false; // the active page may be closed
    bool CanClosePages = false;
    bool ModifiedEditors = false;
    QString FileText; // file path and caption of a text page, the file of a PDF or image page
    bool HexView = false;
    bool HexSelection = false;
    bool ImageView = false;
    bool PDFView = false;
    int PDFPage = 0; // from 1
    int PDFPageCount = 0;
    int PDFZoomPercent = 100;
    int PDFSearchIndex = 0;
    int PDFSearchCount = 0;
    bool PDFHighlightAll = false;
    bool PDFMatchCase = false;
    bool PDFWholeWords = false;
    bool PDFFormFieldFocused = false; // the PDF's form field takes the clipboard commands
    bool PDFTextSelected = false;
    bool PDFModified = false; // a filled-in form not saved yet
    bool Speaking = false;
    bool SpeakingPaused = false;

    // The main window, its panels and the program.
    bool MainMenuAttached = false;
    bool ToolbarVisible = false;
    bool MenuBarVisible = false;
    bool RollOutMenuVisible = false;
    bool SidebarMenuVisible = false;
    bool StatusBarVisible = false;
    bool OutputVisible = false;
    bool OutputExists = false;
    bool OutputProcessing = false;
    bool DirectoryAny = false;
    bool DirectoryVisible = false;
    bool DirectorySFTPActive = false;
    bool ReplaceDialogVisible = false;
    bool FullScreen = false;
    bool MagnifierVisible = false;
    bool ClipboardMonitorEnabled = false;
    bool ClipboardHasText = false;
    bool AIChatKeyConfigured = false; // cached when the options change, not read per pass
    bool SFTPLibraryFound = false;
    bool SpellCheckLibraryFound = false;
    bool TidyLibraryFound = false;
    bool SkinActive = false;
    bool SQLFormatterAlwaysVisible = false;
    int ReopenItems = 0; // items of the reopen menu, its two fixed items included
    int FavouriteItems = 0;
    int MacroReopenItems = 0;
};

// What the pass gives the window beyond the actions.
struct TActionStateResult {
    QString Title; // the window caption
};

// Sets Enabled, Checked and Visible of the actions the rules name from AInputs and the
// options; the others keep their state. Reads only; opens nothing, searches nothing.
TActionStateResult ApplyActionStates(
    const TMainActions& AActions, const TActionStateInputs& AInputs, const QString& AApplicationTitle);
