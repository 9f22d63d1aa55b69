#pragma once

#include "app/documents/EditorOpenParams.h"
#include "app/documents/SaveChangesList.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QFileSystemWatcher;
struct THotCopy;
struct THotCopyOrphan;
class TEditorBusy;
class TEditorPrefetch;
class TInkoryLinesPrefetch;
class TPagePreparer;
class QIODevice;
class QProgressDialog;
class QUrl;
class TEncoding;
class TInkoryMark;
class TInkorySpellCheck;
struct TInkoryTextPosition;
class QColor;
class QComboBox;
class QMenu;
class QPainter;
class QRect;
class QToolButton;
class QObject;
class QPoint;
class QLabel;
class QWidget;
class THexEditor;
class TInkory;
class TInkoryMacroRecorder;
class TInkoryMarkList;
class TInkoryPrint;
class TSkinManager;
class TEasterEgg;
class TSpeechVoice;
class TLeafview;
class TImageView;
class TMyPageControl;
class TMyProgressBar;
class TsTabSheet;
class TReplaceDialogView;
class QTimer;
struct TInkoryReplaceTextParams;
using TInkoryCommand = std::uint16_t;
enum TDatabase : std::uint8_t;
enum TFormatType : std::uint8_t;
enum TInkoryCase : std::uint8_t;
enum TInkoryCoding : std::uint8_t;
enum TInkoryMoveDirection : std::uint8_t;
enum TInkoryReplaceAction : std::uint8_t;

struct TChangedFile;
struct TReloadChoice {
    int PageIndex = -1;
    bool Reload = false; // false: only take the file's new time stamp
};
class TURLImageCache;
class TXMLTree;

// The questions and file dialogs of the document manager, replaceable so that the
// manager runs without modal windows (tests, a headless host).
struct TEditorPrompts {
    std::function<QStringList(const QString& ATitle, const QString& AInitialDir, const QString& AFilter)> OpenFiles;
    // The chosen name, empty when cancelled.
    std::function<QString(const QString& ATitle, const QString& ASuggestedName, const QString& AInitialDir,
        const QString& AFilter, int AFilterIndex)>
        SaveFile;
    std::function<int(const QString& AMessage)> AskSaveChanges; // mrYes, mrNo or mrCancel
    std::function<void(const QString& AMessage)> ShowError;
    std::function<bool(const QString& AMessage)> AskYesOrNo;
    // A save would write over a file another program changed: true to overwrite it,
    // false to cancel and keep both. Unset: nothing is overwritten.
    std::function<bool(const QString& AMessage)> AskOverwriteChanged;
    // A question whose Yes has a risk: No is the default answer.
    std::function<bool(const QString& AMessage)> AskYesOrNoDefaultNo;
    std::function<void(const QString& AMessage)> ShowNotice;
    // The options dialog with the main window's actions; true when confirmed.
    std::function<bool()> RunOptionsDialog;
    // A number between AMin and AMax; false when cancelled.
    std::function<bool(const QString& ACaption, int& AValue, int AMin, int AMax)> AskInteger;
    // A password, typed hidden; false when cancelled.
    std::function<bool(const QString& ACaption, QString& APassword)> AskPassword;
    std::function<bool(const QUrl& AUrl)> OpenUrl; // the desktop's handler
    TDocumentListDialogs Lists;
    // Which changed files to reload: one choice per row of the changed-files question.
    std::function<QList<TReloadChoice>(QList<TChangedFile>& AFiles)> ChangedFiles;
    // The colour dialog, preset with AColor (invalid: no preset); false when cancelled.
    std::function<bool(QColor& AColor)> PickColor;
    // The replace question: TConfirmReplaceDialog's mrYes, mrNo, mrYesToAll or mrCancel.
    std::function<int(const QString& AQuestion)> ConfirmReplace;

    static TEditorPrompts Default();
};

// The documents of one editor page control. The page control's last page is always the
// "new file" button tab; documents are pages 0 to PageCount-2. The manager talks to the
// main window only through the callbacks below, each optional. User-interface thread only.
class TEditor {
public:
    explicit TEditor(TMyPageControl* AOwner);
    ~TEditor();
    Q_DISABLE_COPY(TEditor)

    // The active page and what it shows; nullptr when there is none.
    TsTabSheet* GetActivePage() const;
    TInkory* GetActiveEditor() const;
    TInkory* GetActiveSplitEditor() const;
    TInkory* GetFocusedEditor() const;
    THexEditor* GetActiveHexEditor() const;
    THexEditor* GetActiveSplitHexEditor() const;
    THexEditor* GetFocusedHexEditor() const;
    TLeafview* GetLeafview() const;
    TImageView* GetImageView() const;

    QString ActiveFilename() const;
    QString ActiveFullFilename() const;
    QString ActivePageFilename() const;
    bool CanUndo() const;
    bool CanRedo() const;
    QString GetModifiedInfo(TInkory* AEditor) const;
    void SetActivePageCaptionModified(bool AModified);
    void HighlightActiveTabSheet();
    void NextPage();
    void PreviousPage();
    void FreeProgressDialog();

    // Document pages: 0 .. DocumentCount()-1.
    int DocumentCount() const;
    TsTabSheet* Document(int AIndex) const;
    void SetActivePage(TsTabSheet* ATabSheet);
    QString GetTabCaption(const QString& AFilename) const;
    void UpdateModifiedEditors();
    bool IsAnyModified(bool AIncludeActivePage) const;
    bool IsDocumentModified(const TsTabSheet* ATabSheet) const; // its text, its hex view or its PDF form
    bool HasMarkdownPreview(TsTabSheet* ATabSheet) const;
    bool HasRTFPreview(TsTabSheet* ATabSheet) const;
    bool HasSVGPreview(TsTabSheet* ATabSheet) const;

    // Opening.
    void Open(const QString& AFilename, bool ASetActivePage, bool ACreateFileReopenList, bool ATabVisible);
    void Open(const QString& AFilename, int ALine, int AChar, const QString& AText);
    void Open(const QString& AFilename, bool ATabVisible = true);
    void Open(const TEditorOpenParams& AParams);
    TsTabSheet* New();
    // Reads every source before the target is written, so a target that is also a
    // source survives; raises Exception for a source that cannot be read, a target that
    // cannot be written and a character the target's encoding cannot hold.
    void CombineFiles(const QString& AFilename, const QStringList& AFiles);
    // ADocumentPath: AFilename's DocumentPath, when the caller has it already.
    TInkory* FindOpenEditor(const QString& AFilename, const QString& ADocumentPath = QString());
    TImageView* FindOpenImage(const QString& AFilename, const QString& ADocumentPath = QString());
    TLeafview* FindOpenPDF(const QString& AFilename, const QString& ADocumentPath = QString());
    static bool IsPDFFile(const QString& AFilename);
    static bool IsImageFile(const QString& AFilename);
    TsTabSheet* CreateTabSheet(TEditorOpenParams& AParams);
    static void AddToFileReopenList(const QString& AFilename);
    static void AddToMacroReopenList(const QString& AFilename);

    // Saving. SaveTabSheet answers whether the document was written; a cancelled dialog,
    // a failed backup or write (reported in an error box) answer false and the document
    // stays modified.
    void Save();
    QString SaveAs(const QString& AInitialDirectory = QString());
    void SaveAll(bool AHotExit = false);
    // ADialogTitle titles the save dialog when one is shown; empty gives "Save As".
    bool SaveTabSheet(TsTabSheet* ATabSheet, bool AShowDialog, const QString& AInitialDirectory, QString& AFilename,
        const QString& ADialogTitle = QString());
    bool SaveHotCopy(TsTabSheet* ATabSheet);

    // Closing. Close answers mrCancel when the tab stays (protected, cancelled, or its
    // save failed), else the answer to the question (mrYes, mrNo) or 0 when none was asked.
    int Close(int ATabIndex = -1);
    void CloseAll();
    void CloseAllOtherPages();
    void CloseModified();
    void CloseUnmodified();
    void CloseSelected();
    bool CanClosePages() const;

    // The open documents across runs: written at exit to the main settings file (keys
    // are page indexes, so they may have gaps), reopened at the next start. True when a
    // document was opened. Neither touches a file without a settings file.
    void WriteIniFile();
    bool ReadIniOpenFiles();
    // A visible tab of a local file comes back at the next start; others do not.
    bool CanReopen(const TsTabSheet* ATabSheet) const;
    // Copies that no stored state names (an exit ended between its copies and its state,
    // or by another instance) come back as modified documents, unnamed when they were.
    void ReopenHotCopyOrphans(const QList<THotCopyOrphan>& AOrphans);
    // The hot-exit copies this manager restored or wrote and has not let go yet.
    const QStringList& HeldHotCopies() const { return FHotCopiesHeld; }
    // Before a hot exit: a modified document that will not come back (a hidden tab, a
    // file of an SFTP server) is asked about, so no copy is left that nothing reopens.
    // False when the user cancelled or a save failed; the exit should not go on.
    bool AskAboutDocumentsNotReopened();
    // Before a hot exit: a changed PDF form has no hot copy, so each is saved under a name
    // the user picks in a dialog that says why it appears. False when one was cancelled or
    // failed: the exit is called off and the form stays as it is.
    bool SaveChangedFormsBeforeExit();

    // Outside changes to the open files. CheckFileDateTimes polls the documents once
    // (nothing while another operation holds the busy flag) and reloads or asks;
    // Refresh reloads one document page, or only takes its file's time stamp. A reload
    // keeps the document's encoding while the file's bytes are valid in it and detects
    // it otherwise; AKeepEncoding reads the file in the document's encoding whatever it
    // holds (the user chose that encoding).
    void CheckFileDateTimes();
    void Refresh(int APage, bool AReloadFile, bool AKeepEncoding = false);
    // File-system notices start the same check at once; the poll stays as the fallback
    // for file systems that send none. Off until the host switches it on.
    void SetWatchFiles(bool AValue);
    bool WatchFiles() const { return bool(FFileWatcher); }

    // Options reaching the page control and every document control (EditorOptions.cpp).
    bool Options(); // the options dialog, then SetOptions; true when confirmed
    void SetOptions();
    // The tab bar's part of SetOptions alone: tab metrics, font, close and new-file buttons.
    void SetPageControlOptions();
    // AFull false: the reduced form used while a tab is being made.
    void SetTabSheetOptions(TsTabSheet* ATabSheet, bool AFull);
    // The panels' part of it (EditorTabPanelOptions.cpp).
    void SetTabSheetPanelOptions(TsTabSheet* ATabSheet, bool AFull);
    // The options and the previews its document kind wants, for the active tab (after a
    // highlighter was chosen for it).
    void SetActivePageOptions();
    // The full file name of the document at a tab index when the option asks for it.
    QString TabHint(int AIndex) const;
    void SettleSVGKind(TInkory* AEditor); // an XML document whose text is SVG becomes SVG
    // Reads the keyword lists per highlighter from the main settings file; after a
    // change (not at start) the documents whose highlighter they concern reload it.
    void AddAdditionalKeywords(bool AStartup);
    void AssignEvents(TInkory* AEditor);
    // The active tab's view that loses the focus becomes its focused editor
    // (EditorFocusedEditor.cpp); the bookmark list acts on that one.
    void WatchEditorExit(TInkory* AEditor);
    void EditorExit(QObject* ASender);
    TInkory* BookmarkListEditor(const TsTabSheet* ATabSheet) const;
    void EditorAdditionalKeywords(QObject* ASender, const QString& AHighlighterName, QStringList& AKeywords);
    void EditorAfterBookmarkPlaced(QObject* ASender, int AIndex, int AImageIndex, const TInkoryTextPosition& APosition);
    void EditorAfterDeleteBookmark(QObject* ASender, TInkoryMark* ABookmark);
    void EditorAfterDeleteLine(QObject* ASender);
    void EditorAfterLoadFromStream(QObject* ASender, QIODevice* AStream);
    void EditorBeforeSaveToFile(QObject* ASender, const QString& AFilename, TEncoding*& AEncoding, bool& ACancel);
    void EditorLoadingProgress(QObject* ASender, bool& ACancelled);

    // View switches and per-document flags (EditorToggles.cpp). Options flipped here
    // are saved with the others at exit; the getters give menu check marks.
    void ToggleWordWrap();
    bool ToggleSpecialChars(); // the new state
    void ToggleSelectionMode();
    void ToggleLineNumbers();
    void ToggleMiniMap();
    void ToggleRuler();
    void ToggleSpellCheck();
    void ToggleBookmark(); // the next free bookmark at the caret line
    void ToggleBookmark(int AItemIndex); // 0-8; 99: the lowest unset of 0-8
    void ToggleReadOnly();
    bool ReadOnly() const;
    void ToggleTrimTrailingSpaces();
    bool TrimTrailingSpaces() const;
    void ToggleSimpleMode();
    bool SimpleMode() const;
    void ToggleReloadAutomatically();
    bool ReloadAutomatically() const;
    void ToggleMoveCaretAtTheEndAfterReload();
    bool MoveCaretAtTheEndAfterReload() const;
    void ToggleCanClose();
    bool CanCloseActivePage() const;
    void Reload(bool AKeepEncoding = false);
    void SetEditorModified(TInkory* AEditor, bool AModified);
    void SelectAll();
    void DecreaseIndent();
    void IncreaseIndent();
    void InsertBackspace();
    void InsertChar(QChar AChar);
    void MoveLineDown();
    void MoveLineUp();
    void MoveNextWord();
    void MovePreviousWord();

    // Moving in the active document, export and checks (EditorNavigation.cpp).
    void GoToNextBookmark();
    void GoToPreviousBookmark();
    void GoToBookmarks(int AIndex); // 1 to 9
    void GoToLine();
    void HTMLExport(const QString& AFilename = QString()); // empty: asks for the name
    void ValidateXML();
    // A link of a document: web and mail addresses open at once, any other target only
    // once the user confirmed it (Enter answers No). A script link, and a target the
    // document asks to start as a program (ALaunch), are never opened: a notice shows the
    // target. False when nothing was opened.
    bool OpenLink(const QString& ALink, bool ALaunch = false);
    bool PDFViewLoadProtected(QByteArray& APassword);
    void PDFPageNumberExit(const QString& AText); // the page-number box's text
    void MarkdownPreviewExpandName(const QString& ASource, QString& AResult) const;

    // Handlers of the controls' events.
    void EditorChange(QObject* ASender);
    void HexEditorChange(QObject* ASender);
    void EditorCaretChanged(QObject* ASender);

    // Editing commands on the active document (EditorEditing.cpp). Each picks its target
    // (focused editor, active editor or focused hex view) and does nothing without one,
    // as on a PDF or image tab.
    void ExecuteEditorCommand(TInkoryCommand ACommand, QChar AChar = QChar());
    void MoveCaretLeft();
    void MoveCaretRight();
    void MoveCaretUp();
    void MoveCaretDown();
    void MoveCaretLineBegin();
    void MoveCaretLineEnd();
    void MoveCaretPageUp();
    void MoveCaretPageDown();
    void MoveCaretPageLeft();
    void MoveCaretPageRight();
    void MoveCaretPageTop();
    void MoveCaretPageBottom();
    void MoveCaretTop();
    void MoveCaretBottom();
    void SelectionLeft();
    void SelectionRight();
    void SelectionUp();
    void SelectionDown();
    void SelectionWordLeft();
    void SelectionWordRight();
    void SelectionLineBegin();
    void SelectionLineEnd();
    void SelectionPageUp();
    void SelectionPageDown();
    void SelectionPageLeft();
    void SelectionPageRight();
    void SelectionPageTop();
    void SelectionPageBottom();
    void SelectionEditorTop();
    void SelectionEditorBottom();
    void SelectionWord();
    void ScrollUp();
    void ScrollDown();
    void ScrollLeft();
    void ScrollRight();
    void InsertMode();
    void OverwriteMode();
    void Clear();
    void DeleteBeginningOfLine();
    void DeleteCharForward();
    void DeleteEndOfLine();
    void DeleteLine();
    void DeleteWhitespaceBackward();
    void DeleteWhitespaceForward();
    void DeleteWord();
    void DeleteWordBackward();
    void DeleteWordForward();
    void InsertLineBreak();
    void InsertLine();
    void InsertTab();
    void ToggleLineComment();
    void ToggleBlockComment();

    void CollapseLine();
    void ExpandLine();
    void FoldingNext();
    void FoldingPrevious();
    void CollapseAll();
    void ExpandAll();
    void CollapseAllDownFromSelectedLine();
    void ExpandAllDownFromSelectedLine();
    void CollapseAllUpFromSelectedLine();
    void ExpandAllUpFromSelectedLine();
    void DeleteEmptyLines();
    void DeleteWhitespace();
    void DeleteComments();
    void Sort(TInkorySortOptions AOptions);
    void Trim(TInkoryTrimStyle ATrimStyle);
    void ToggleCase(TInkoryCase ACase);
    void Encode(TInkoryCoding ACoding);
    void Decode(TInkoryCoding ACoding);
    void MoveSelection(TInkoryMoveDirection ADirection);
    void MoveCaretX(int AX); // Char from 1
    void MoveCaretY(int AY); // Line from 0
    void SelectionCaretX(int AX);
    void SelectionCaretY(int AY);
    void Zoom(int APercentage);
    void ToggleSyncEdit();
    void ClearBookmarks();
    TInkoryMarkList* GetActiveBookmarkList() const;
    void InsertControlCharacter(QChar AChar);
    void InsertNull();
    void InsertText(const QString& AText); // empty: the text-insert dialog
    void InsertDateTime();
    void InsertGUID();
    void Undo();
    void Redo();
    void Cut();
    void Copy(bool AWithLineNumbers = false);
    void Paste();
    void InsertTag();
    void InsertHexColor();
    void DropFiles(QObject* ASender, const QPoint& APos, const QStringList& AFiles);
    QStringList GetOpenFilesList() const; // full names of the named text documents, in tab order
    void SortFileTabs();

    // Text reshaping of the focused document (EditorReshape.cpp); each is one undo step.
    void SpacesToTabs();
    void TabsToSpaces();
    void DeleteDuplicateLines();
    void SplitText(const QString& ASeparator = QString()); // empty: asks
    void JoinText(const QString& ASeparator = QString()); // empty: asks
    void LineWrap(int AWidth = 0); // 0 asks; a width below 1 is refused
    bool AskSeparator(QString& ASeparator); // false after Cancel

    // Formatting and conversion of the active document (EditorFormat.cpp); each works on
    // the selection, or the whole text, as one undo step.
    void FormatFile(TFormatType AFileType);
    void JSONToXML();
    void XMLToJSON(); // XML the parser rejects is reported and leaves the text as it was
    // The SQL highlighter name for AEditor and, in ADatabase, its dialect.
    static QString GetDatabase(TInkory* AEditor, TDatabase& ADatabase);

    // Printing and the print preview of the active document (EditorPrint.cpp).
    void InitializeEditorPrint(TInkoryPrint* AEditorPrint);
    void PrintPreview();
    // false when the system lists no printer (printing then goes to a PDF file);
    // replaceable for a headless host.
    std::function<bool()> HasPrinter;

    // The macro recorder of the active document (EditorMacros.cpp). SaveMacro lets write
    // errors through; LoadMacro reports its own and then leaves no macro to play.
    void RecordMacro(); // record, re-record after a question, pause or resume by state
    void StopMacro();
    void PlaybackMacro(bool AUntilEndOfFile);
    void SaveMacro(const QString& AFilename = QString()); // empty: asks
    void LoadMacro(const QString& AFilename = QString()); // empty: asks
    // The control's recorder; made (owned by the control) when ACreate and it has none.
    static TInkoryMacroRecorder* GetMacroRecorder(TInkory* AEditor, bool ACreate);

    // Reading the active document aloud (EditorSpeech.cpp). Stop works without a
    // document; pause does nothing unless the voice is reading.
    void StartSpeaking(); // resumes when paused
    void PauseSpeaking();
    void StopSpeaking(); // releases the voice
    bool Speaking() const { return FSpeaking; }
    bool SpeakingPaused() const { return FSpeakingPaused; }
    // Makes the voice on first start; none: the system's speech engine.
    std::function<std::unique_ptr<TSpeechVoice>()> CreateVoice;

    // Opens the "Easter.egg" tab with its animation (EditorEasterEgg.cpp).
    TEasterEgg* EasterEgg();

    // The main window refreshes the enabled state of its actions (queued).
    void PostUpdateActions();
    // The search box of the active tab, or of ATabSheet; a text tab's bar is made on the
    // first ask. nullptr on other tabs.
    QComboBox* GetActiveComboBoxSearchText();
    QComboBox* SearchBoxOf(TsTabSheet* ATabSheet);

    // Search commands and the search bar (EditorSearch.cpp, EditorSearchBar.cpp).
    bool ToggleSearch(bool AShowPanel = false); // whether the bar is visible afterwards
    void FindAll();
    void FindNext();
    void FindPrevious();
    void SpellCheckFindNextError();
    void SpellCheckFindPreviousError();
    // Shows the replace dialog (GetReplaceDialog) bound to this manager.
    void Replace();
    void ReplaceDialogFindNext();
    void ReplaceDialogReplace();
    void ReplaceDialogReplaceAll();
    void ReplaceDialogSearch();
    void SetReplaceMatchesFound(TInkory* AEditor);
    // The search box's text into AEditor's search; true when its search text changed
    // (which ran the new search).
    bool ApplySearchText(TInkory* AEditor, bool AClear);
    bool SearchTextKeyPress(QChar AKey); // true: the key was consumed
    bool SearchTextBeforeKeyDown(int AKey); // Qt key code; true: consumed
    void SearchTextMouseWheel();
    void SearchTextChange();
    void SearchOnTyping();
    void SetSearchMatchesFound();
    void SearchClose();
    void UpdateSearchItems(const QStringList& AItems);
    void EditorReplaceText(QObject* ASender, const TInkoryReplaceTextParams& AParams, TInkoryReplaceAction& AAction);
    void CreateSearchPanel(TsTabSheet* ATabSheet);
    void SetSearchBarLayout(QWidget* APanel, int AAlign);
    QString LatestSearchText() const { return FLatestSearchText; }

    // The bookmark list beside a tab's editor (EditorBookmarkList.cpp).
    void CreateBookmarkList(TsTabSheet* ATabSheet, bool ASuspendRedraw = true);
    void RemoveBookmarkList(TsTabSheet* ATabSheet);
    void ShowBookmarkList(TsTabSheet* ATabSheet, bool AShow);
    void AlignBookmarkList(TsTabSheet* ATabSheet);
    void UpdateBookmarkList(TsTabSheet* ATabSheet);
    void BookmarkListFilterButtonExecute(QToolButton* AButton); // the button's image index in or out
    void BookmarkListBoxClick();
    bool ToggleBookmarkList();
    bool BookmarkListVisible() const;
    bool BookmarkListShowFilters() const; // the active tab's filter row is shown
    void ToggleBookmarkListShowFilters();
    // Draws row AIndex of ATabSheet's list: bookmark image, line number, line text.
    void BookmarkListBoxDrawItem(QPainter* APainter, const QRect& ARect, bool ASelected, const QWidget* AList,
        TsTabSheet* ATabSheet, int AIndex) const;
    // The user let go of the list's splitter: its width may become the option's.
    void BookmarkListSplitterMouseUp(TsTabSheet* ATabSheet);
    QMenu* FPopupMenuBookmarkList = nullptr; // the main window's, for every list made here
    QMenu* FPopupMenuXMLTree = nullptr; // the main window's, for every XML tree made here
    std::function<void()> BookmarkListUpdateForAllBookmarkLists;
    // A tab's resize: previews that size themselves follow the tab's width
    // (EditorTabSheetResize.cpp).
    void TabSheetResize(TsTabSheet* ATabSheet);
    void WatchTabSheetResize(TsTabSheet* ATabSheet);
    std::function<TReplaceDialogView*()> GetReplaceDialog; // the single dialog; none: Replace does nothing
    // Previews of Markdown, RTF and SVG documents (EditorPreviews.cpp). A nullptr tab in
    // the set-text operations means the active one; they never show or activate a
    // hidden tab, a large document's preview follows after a pause in typing, and a page
    // the user cannot see renders when it is shown.
    void CreateMarkdownPreview(TsTabSheet* ATabSheet);
    void AlignMarkdownPreview(TsTabSheet* ATabSheet);
    void UpdateMarkdownPreview(TsTabSheet* ATabSheet);
    void RemoveMarkdownPreview(TsTabSheet* ATabSheet);
    void ShowMarkdownPreview(TsTabSheet* ATabSheet, bool AShow, bool ARefreshText);
    void SetMarkdownPreviewText(TsTabSheet* ATabSheet = nullptr);
    void CreateRTFPreview(TsTabSheet* ATabSheet);
    void AlignRTFPreview(TsTabSheet* ATabSheet);
    void UpdateRTFPreview(TsTabSheet* ATabSheet);
    void RemoveRTFPreview(TsTabSheet* ATabSheet);
    void ShowRTFPreview(TsTabSheet* ATabSheet, bool AShow, bool ARefreshText);
    void SetRTFPreviewText(TsTabSheet* ATabSheet = nullptr);
    void CreateSVGPreview(TsTabSheet* ATabSheet);
    void AlignSVGPreview(TsTabSheet* ATabSheet);
    void UpdateSVGPreview(TsTabSheet* ATabSheet);
    void RemoveSVGPreview(TsTabSheet* ATabSheet);
    void ShowSVGPreview(TsTabSheet* ATabSheet, bool AShow, bool ARefreshText);
    void SetSVGPreviewText(TsTabSheet* ATabSheet = nullptr);
    // The wanted previews of a newly opened tab (ARefreshText: render them now).
    void ShowPreviews(TsTabSheet* ATabSheet, bool ARefreshText);
    // Renders what the tab's previews owe: they render only while their page can be seen.
    void RenderWaitingPreviews(TsTabSheet* ATabSheet);
    // A Markdown preview of a page out of sight that waits for its first show is built in
    // the background instead.
    void RenderMarkdownPreviewAhead(TsTabSheet* ATabSheet);
    // Network images of Markdown previews, shared by this manager's tabs.
    TURLImageCache* MarkdownURLList();

    // The XML structure tree beside XML and SVG documents (EditorXMLTree.cpp).
    void CreateXMLTree(TsTabSheet* ATabSheet, bool ABeginUpdate);
    void RemoveXMLTree(TsTabSheet* ATabSheet, bool ABeginUpdate);
    void ShowXMLTree(TsTabSheet* ATabSheet, bool ABeginUpdate);
    void AlignXMLTree(TsTabSheet* ATabSheet);
    void XMLTreeClick();
    bool ToggleXMLTree();
    void RefreshXMLTree();
    bool GetXMLTreeVisible() const;

    // Split view: a second control on the same document (EditorSplit.cpp). AData 1 puts
    // the views one above the other, any other value side by side.
    void ToggleSplit(int AData);

    // PDF and image pages (EditorPDFPage.cpp, EditorImagePage.cpp): made by the open
    // pipeline, their control bars and the commands of their tabs; each command acts on
    // the active tab and does nothing on other kinds of tab.
    void CreatePDFPage(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams);
    void CreateImagePage(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams);
    void SetControlPanelLayout(QWidget* APanel, int AAlign); // 0 bottom, else top
    void PDFZoomChange();
    void PDFViewScroll();
    void PDFSearchEditChange();
    void PDFSearchText();
    void SetPDFSearchMatchesFound();
    void PDFHighlightAll();
    void PDFSearchClose();
    bool TogglePDFSearch(); // false when the active tab has no PDF search bar
    void PDFFindNext();
    void PDFFindPrevious();
    void PDFNextPage();
    void PDFPreviousPage();
    void PDFRotatePageClockwise();
    void PDFRotatePageCounterClockwise();
    void PDFZoomIn();
    void PDFZoomOut();
    void ApplyImageZoomText();
    void ImageZoomTrackBarChange();
    void ImageViewRotateClockwise();
    void ImageViewRotateCounterClockwise();
    void ImageViewZoomToFit();
    void ImageViewZoomIn();
    void ImageViewZoomOut();
    void SetImageScale(TsTabSheet* ATabSheet, int APercent);

    // The hex view of a document (EditorHexView.cpp). Leaving it keeps the document's
    // unsaved text and undo; hex edits written to the file are reloaded, after asking
    // when the text has unsaved edits of its own.
    void ToggleHexEditor();
    void SetHexEditorOptions(THexEditor* AHexEditor);
    static void SetHexEditorColors(TInkory* AFromInkory, THexEditor* AToHexEditor);
    // Skin colours on document controls (EditorSkin.cpp): each only when its option is on
    // and a skin is active. UpdateHighlighterColors reloads every document control's
    // colour theme first (after the options were confirmed).
    void UpdateHighlighterColors();
    static void SetSkinColors(TInkory* AEditor);
    static void SetSkinColors(TInkory* AEditor, const TSkinManager& ASkin);
    void HexEditorBookmarkChanged(QObject* ASender);

    // The document's information, properties and encryption (EditorHexView.cpp).
    void EncryptAES();
    void DecryptAES();
    void ShowInfo();
    void FileProperties();

    TMyPageControl* PageControl() const { return FPageControl; }
    bool Processing() const { return FProcessing; }
    bool ModifiedEditors() const { return FModifiedEditors; }
    qint64 LoadingTime() const { return FLoadingTime; }
    TEditorPrompts& Prompts() { return FPrompts; }

    // Settings the main window hands over.
    QString INIPostFix;
    bool PDFiumDLLFound = false;
    bool TidyDLLFound = false;
    TMyProgressBar* ProgressBar = nullptr;

    // Callbacks into the main window.
    std::function<void()> CreateFileReopenList;
    std::function<void()> CreateMacroReopenList;
    std::function<void()> SetTitleBarMenuCaptions;
    std::function<void()> SetBookmarks;
    std::function<QString()> GetNewFilename;
    std::function<void(QObject*)> OnAllTabsClosed;
    std::function<void(QObject*)> OnCaretChanged;
    std::function<void()> OnTerminate; // the last tab closed with ExitWhenLastTabIsClosed
    std::function<void()> ClearStatusPanelHint;
    std::function<void(TInkory*)> ShowTextInsertDialog; // the text-insert dialog on that editor
    std::function<void()> PostUpdateActionsHandler; // the main window refreshes its action states
    QWidget* MainWindow = nullptr; // owner of the dialogs the commands show

private:
    friend class TEditorBusy;
    friend class TEditorPrefetch;
    TsTabSheet* TabSheetOf(QObject* AControl) const;
    // ATabSheet became the page the user sees: it gets what was left for that moment.
    void PageShown(TsTabSheet* ATabSheet);
    // Gives a page out of sight, in the background, what PageShown would give it, and lays
    // it out and paints it once off screen, so that its first show costs a switch.
    void PreparePage(TsTabSheet* ATabSheet);
    // The page control's current page changed: see FShownPage.
    void CurrentPageChanged();
    void ApplyCaption(TsTabSheet* ATabSheet, bool AModified);
    void SetNewFileButtonImage(int AIndex, int AImage); // the "new file" tab by the option
    void FreeTabSheet(TsTabSheet* ATabSheet);
    void AfterLastTabClosed();
    void OpenCore(TEditorOpenParams AParams);
    template <typename TView, typename TNameOf>
    TView* FindOpenView(
        const QString& AFilename, const QString& ADocumentPath, TView* TsTabSheet::*AViewOf, TNameOf ANameOf);
    void OpenWithDialog(const TEditorOpenParams& AParams);
    // Enters ATabSheet under the document path of each file its views show, while a batch
    // of files is opened (FBatchPaths).
    void IndexBatchPage(TsTabSheet* ATabSheet);
    // Gives the new tab the document path Open worked out for its file.
    void SetKnownDocumentPath(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams);
    void ActivateOpened(TsTabSheet* ATabSheet);
    void OpenViewTab(TEditorOpenParams& AParams);
    void OpenText(TEditorOpenParams& AParams);
    void SetTabSheetProperties(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams);
    void SetTabCaption(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams);
    void CreateEditorControl(TsTabSheet* ATabSheet, TEditorOpenParams& AParams);
    void SetupHighlighter(TInkory* AEditor, const TEditorOpenParams& AParams);
    void LoadDocument(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams);
    // The file whose text LoadDocument reads for AParams (the hot copy when there is one);
    // empty when the file opens in a viewer, or is not a file.
    QString TextFileToLoad(const TEditorOpenParams& AParams) const;
    // The encoding the request's hot copy was written in; nullptr when it is to be detected.
    static TEncoding* HotCopyEncoding(const TEditorOpenParams& AParams);
    // A PDF or image file that opens in its viewer.
    bool OpensInViewer(const QString& AFilename) const;
    void SetupPanels(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams);
    void InsertPage(TsTabSheet* ATabSheet);
    // Shows or hides the tab's close button by the page's UseCloseBtn (pages opened in a
    // batch have their button only once the batch ends).
    void ShowCloseButton(TsTabSheet* ATabSheet);
    void ShowCloseButton(TsTabSheet* ATabSheet, int AIndex);
    void ShowCloseButtons();
    void ShowError(const QString& AMessage) const;
    bool WriteDocument(TsTabSheet* ATabSheet, const QString& ATarget, bool ANameChosen);
    // False when the file under ATarget changed outside since the document last read or
    // wrote it, and the user would rather keep both than overwrite it.
    bool MayOverwrite(const TInkory* AEditor, const QString& ATarget) const;
    void AfterSave();
    void ResetSaveChanges();
    QString SaveDialogInitialDir(const QString& AFilePath, const QString& AInitialDirectory) const;
    QString UniqueHotName(const QString& AFolder, const QString& AName);
    // The copy the stored state names for a document: its newest, while it is modified.
    QString HotCopyToName(const TsTabSheet* ATabSheet) const;
    // Once a state naming ANamed is on disk: deletes the held copies it does not name and
    // no modified document still needs.
    void ReleaseHotCopies(const QStringList& ANamed);
    // A hot copy in three steps: its bytes and name (user-interface thread), the write
    // (THotCopyWriter, worker threads), then the document takes the name or the error shows.
    bool PrepareHotCopy(TsTabSheet* ATabSheet, THotCopy& ACopy);
    bool FinishHotCopy(TsTabSheet* ATabSheet, THotCopy& ACopy);
    void SaveHotCopies(TEditorBusy& ABusy);
    void SaveModified(bool AHotExit);
    bool KeepAfterSave(TsTabSheet* ATabSheet, int AAnswer);
    void ActivateAfterGroupClose(TsTabSheet* ARemembered, bool AToFirst);
    void CheckFileDateTime(int APageIndex, QList<TChangedFile>& AList);
    void ShowChangedFilesDialog(QList<TChangedFile>& AList);
    bool RefreshEditor(TsTabSheet* ATabSheet, TInkory* AEditor, bool AReloadFile, bool AKeepEncoding);
    void SyncWatchedFiles();
    void FileChangedOnDisk(const QString& APath);
    void RunClipboardCommand(const std::function<void(TInkory*)>& ACommand, TInkory* AEditor);
    void AppendSearchHistory(const QString& AText);
    // The search history every box of this manager lists; read from the history file
    // once, on the first ask.
    const QStringList& SearchItems();
    // The text a tab's search box holds; empty while its bar is not made.
    static QString SearchBoxText(const TsTabSheet* ATabSheet);
    void ResetSearchOf(TsTabSheet* ATabSheet);
    // With the active tab's hex view shown, the search box's text is looked for in its
    // bytes (EditorHexSearch.cpp) and the match selected; false on a tab without one.
    enum THexSearchStep : uint8_t { hsFromSelection, hsNext, hsPrevious };
    bool HexViewSearch(THexSearchStep AStep);

    TMyPageControl* FPageControl;
    // The receiver of the page control's and the per-tab bars' signals: the tabs outlive
    // this manager in the page control, and a box that loses the focus while they go, or a
    // late close request, must not reach it.
    QObject FSignalContext;
    QWidget* FTabSheetNew;
    // The page last made current. Pages out of sight keep their updates off: the page
    // stack turns its own updates off and on around every switch, which walks the widgets
    // of every page that has them on; so a switch touches the two pages involved only.
    QPointer<QWidget> FShownPage;
    TEditorPrompts FPrompts;
    bool FModifiedEditors = false;
    bool FProcessing = false;
    qint64 FLoadingTime = 0;
    QStringList FHotNamesTaken; // names given out by the hot exit running now
    QString FHotSavesReady; // the hot-copy folder made and closed to others in this hot exit
    // Copies restored or written by this manager: each stays until a state that no longer
    // names it has been written (ReleaseHotCopies), so that some stored state always finds it.
    QStringList FHotCopiesHeld;
    bool FLastLoadComplete = false; // the last LoadDocument brought the whole file in
    // While files chosen together are opened: the open pages by document path, so that each
    // file is looked up once instead of against every tab. Every page made during the batch
    // is entered; an entry is checked again before it is trusted.
    std::unique_ptr<QMultiHash<QString, QPointer<TsTabSheet>>> FBatchPaths;
    QPointer<TsTabSheet> FBatchActivePage; // made active when the batch ends
    std::unique_ptr<TInkoryLinesPrefetch> FPrefetch; // texts of the batch read ahead (TEditorPrefetch)
    std::unique_ptr<TPagePreparer> FPagePreparer; // pages opened out of sight, readied one by one
    std::unique_ptr<QFileSystemWatcher> FFileWatcher;
    QHash<QString, QStringList> FAdditionalKeywords; // by highlighter name
    std::unique_ptr<QProgressDialog> FProgressDialog;
    int FProgressType = 0; // the last TInkoryProgressType shown
    QObject* FLoadingEditor = nullptr; // the window kept from input while a file loads
    bool FTrimOnApply = false; // trailing blanks go at this SetOptions
    std::unique_ptr<TInkorySpellCheck> FSpellCheck; // shared by this manager's editors, made on first use
    bool FWatchCheckQueued = false;
    QString FLatestSearchText; // the text last committed with Enter in a search box
    QStringList FSearchItems; // see SearchItems
    bool FSearchItemsRead = false;
    QTimer* FSearchOnTypingTimer = nullptr; // made on first use
    QTimer* FPDFSearchOnTypingTimer = nullptr; // made on first use
    TReplaceDialogView* FReplaceDialog = nullptr; // bound by Replace
    TURLImageCache* FMarkdownURLList = nullptr; // owned by the page control, made on first use
    void CreateSplitEditor(TsTabSheet* ATabSheet, int AData);
    void RemoveSplitEditor(TsTabSheet* ATabSheet);
    std::shared_ptr<TSpeechVoice> FVoice; // made by the first StartSpeaking
    bool FSpeaking = false;
    bool FSpeakingPaused = false;
};
