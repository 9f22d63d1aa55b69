#pragma once

#include "inkory/addons/completion/InkoryKeyboardHandler.h"
#include "inkory/addons/search/InkorySearchTypes.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"
#include "inkory/core/control/InkoryCommandRecorder.h"
#include "inkory/core/control/InkoryControlTypes.h"
#include "inkory/core/document/InkoryDocumentWatcher.h"
#include "inkory/core/editing/InkoryUndoTarget.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/util/InkoryMatchingPairTypes.h"
#include "inkory/core/view/InkoryViewHost.h"
#include "inkory/core/view/InkoryViewModel.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class QTimer;
class TInkoryActiveLine;
class TInkoryCaret;
class TInkoryCodeFolding;
class TInkoryCompletionProposal;
class TInkoryCompletionProposalPopupWindow;
class TInkoryCompletionProposalSnippetItem;
struct TInkoryCompletionProposalItem;
class TInkoryDocument;
class TInkoryColors;
class TInkoryFonts;
class TInkoryFontStyles;
class TInkoryHighlightLine;
class TInkoryHighlighter;
class TInkoryControlHighlighterHost;
class TInkoryInternalImage;
class TInkoryLeftMargin;
class TInkoryLines;
class TInkoryLineTexts;
class TInkoryLineStateJob;
struct TInkoryLoadedText;
class TInkoryMatchingPairs;
class TInkoryMark;
class TInkoryMarkList;
class TInkoryMinimap;
class TInkoryPaintHelper;
class TInkoryPainter;
class TInkoryRightMargin;
class TInkoryRuler;
class TInkoryScroll;
class TInkorySearch;
class TInkorySearchBase;
class TInkoryReplace;
class TInkorySelection;
class TInkorySpecialChars;
class TInkorySyncEdit;
class TInkoryTabs;
class TInkoryUndo;
class TInkoryUndoItem;
enum TInkoryChangeReason : std::uint8_t;
enum TInkorySelectionMode : std::uint8_t;
class TInkoryUnknownChars;
struct TInkoryTabRules;
enum TInkoryCase : std::uint8_t;
enum TInkoryMoveDirection : std::uint8_t;
class TInkoryWordWrap;
class TInkoryHighlighterAttribute;
class QLabel;
class QMenu;
class TInkoryCodeFoldingHintForm;
class QMimeData;
enum TInkoryRangeType : std::uint8_t;
enum TInkoryCoding : std::uint8_t;
class TPersistent;

class EInkoryBaseException : public Exception {
public:
    using Exception::Exception;
};

class EInkoryOpenClipboardException : public Exception {
public:
    using Exception::Exception;
};

// The editor control. It owns its document (text and history), settings objects, fonts,
// colours, paint helper, key commands and handler chains; a second control can show the
// same document (ChainEditor) without owning it, and hears its changes directly. The
// class is split over several files by concern: CustomInkory.cpp (construction,
// copying, properties), CustomInkoryChain.cpp (document events and shared views),
// CustomInkoryUndo.cpp (undo commands and the undo target), CustomInkoryCommands.cpp,
// CustomInkoryInput.cpp, CustomInkoryPaint.cpp and CustomInkoryView.cpp. The view model
// (rows and positions) is TInkoryViewModel. User-interface thread only.
class TCustomInkory : public QAbstractScrollArea,
                      private TInkoryPaintSource,
                      private TInkoryViewHost,
                      private TInkoryDocumentWatcher,
                      private TInkoryUndoTarget {
    Q_OBJECT
public:
    explicit TCustomInkory(QWidget* AParent = nullptr);
    ~TCustomInkory() override;

    // Copies settings and sub-object settings from another control; text, undo
    // history, highlighter and events stay as they are. Other sources raise EConvertError.
    virtual void Assign(QObject* ASource);
    virtual void Loaded();
    // A component this control refers to is going away.
    void Notification(QObject* AComponent);

    // Virtual operations, in the order later code overrides them.
    // The wrap-around question: true to search again from the beginning.
    virtual bool DoSearchMatchNotFoundWraparoundDialog();
    virtual bool GetReadOnly() const;
    virtual void DoChange();
    virtual void DoOnProcessCommand(TInkoryCommand& ACommand, QChar& AChar, void* AData);
    virtual void DoSearchStringNotFoundDialog();
    virtual void ScanCodeFoldingRanges();
    virtual void SetReadOnly(bool AValue);
    // The stream of an included highlighter definition from OnCreateHighlighterStream
    // (nullptr when unassigned); the caller owns it.
    virtual QIODevice* CreateHighlighterStream(const QString& AName);
    virtual void ExecuteCommand(TInkoryCommand ACommand, QChar AChar, void* AData);

    // Commands and keys
    void CommandProcessor(TInkoryCommand ACommand, QChar AChar, void* AData);
    TInkoryCommand TranslateKeyCode(std::uint16_t ACode, TShiftState AShift);
    void KeyDown(std::uint16_t& AKey, TShiftState AShift);
    void KeyUp(std::uint16_t& AKey, TShiftState AShift);
    void ProcessCharMessage(QChar AChar);
    void AddKeyCommand(TInkoryCommand ACommand, TShiftState AShift, std::uint16_t AKey,
        TShiftState ASecondaryShift = {}, std::uint16_t ASecondaryKey = 0);
    void RegisterCommandHandler(const TInkoryHookedCommandEvent& AHookedCommandEvent, void* AHandlerData);
    void UnregisterCommandHandler(const TInkoryHookedCommandEvent& AHookedCommandEvent);
    int IndexOfHookedCommandHandler(const TInkoryHookedCommandEvent& AEvent) const;
    int HookedCommandHandlerCount() const { return int(FHookedCommandHandlers.size()); }

    // Caret movement and extra carets. Text positions: Char from 1, Line from 0; view
    // positions: Column and Row from 1.
    void MoveCaretAndSelection(const TInkoryTextPosition& AFrom, const TInkoryTextPosition& ATo, bool ASelect);
    void MoveCaretHorizontally(int ACount, bool ASelect);
    void MoveCaretVertically(int ACount, bool ASelect);
    void MoveCaretToNextWord(TInkoryCommand ACommand);
    void MoveCaretToPreviousWord(TInkoryCommand ACommand);
    void MoveCaretToLineBegin(bool ASelect);
    void MoveCaretToLineEnd(bool ASelect);
    void MoveCaretPage(TInkoryCommand ACommand);
    void MoveCaretPageHorizontally(TInkoryCommand ACommand);
    void MoveCaretToPageTopOrBottom(TInkoryCommand ACommand);
    void MoveCaretToEditorTop(TInkoryCommand ACommand);
    void MoveCaretToEditorBottom(TInkoryCommand ACommand);
    void SelectWordAtCaret();
    void SelectWordAtPosition(const TInkoryTextPosition& ATextPosition);
    void ScrollByLine(TInkoryCommand ACommand);
    void SetCaretChar(int AChar);
    void SetCaretLine(int ALine);
    void AddCaret(const TInkoryViewPosition& AViewPosition);
    void AddMultipleCarets(const TInkoryViewPosition& AViewPosition);
    bool IsMultiEditCaretFound(int ALine) const; // ALine: a view row
    void ClearCarets();
    const std::vector<TInkoryMultiCaret>& MultiCarets() const override { return FMultiEdit.Carets; }

    // Undo and redo.
    void DoUndo();
    void DoRedo();
    void BeginUndoBlock();
    void EndUndoBlock();
    void LockUndo();
    void UnlockUndo();
    void ClearUndo();
    bool CanUndo() const;
    bool CanRedo() const;

    // Text-changing methods; each records undo. Line numbers count from 1.
    void SetSelectedText(const QString& AValue);
    void SetSelectedTextEmpty(const QString& AChangeString = QString());
    void DeleteSelection();
    void InsertText(const QString& AText);
    void SetTextBetween(const TInkoryTextPosition& ATextBeginPosition, const TInkoryTextPosition& ATextEndPosition,
        const QString& AValue);
    void InsertBlock(const TInkoryTextPosition& ABlockBeginPosition, const TInkoryTextPosition& ABlockEndPosition,
        const QString& AChangeStr, bool AAddToUndoList);
    void InsertLine(int ALineNumber, const QString& AValue);
    void DeleteLines(int ALineNumber, int ACount);
    void ReplaceLine(int ALineNumber, const QString& AValue, TInkoryStringFlags AFlags);
    // Puts ALines in place of ACount whole lines from AFirst (0-based) in one step, with
    // one undo record that holds the old lines; the lines after the range keep their
    // breaks. For bulk edits of many lines, which the text path would split and join.
    void ReplaceLineRange(int AFirst, int ACount, const QStringList& ALines);
    void ReplaceLineRange(int AFirst, int ACount, QStringList&& ALines);
    // The same with lines that may be a buffer's own (compact lines left as they are).
    void ReplaceLineRange(int AFirst, int ACount, TInkoryLineTexts&& ALines);
    void TrimTrailingSpaces();
    // The part of AText that fits under MaxLength when ARemovedLength characters go at the
    // same time; every way text comes in passes through it.
    QString FitToMaxLength(const QString& AText, qint64 ARemovedLength);

    // Completion list and snippets (CustomInkoryCompletion.cpp).
    void ShowCompletionProposal(bool ATriggered);
    void FreeCompletionProposalPopup();
    // Hides the list without inserting anything and fires OnCompletionProposalCanceled.
    void CancelCompletionProposal();
    TInkoryCompletionProposalPopupWindow* CompletionProposalPopupWindow() const
    {
        return FCompletionProposalPopupWindow.get();
    }
    QString GetLastWordBeforeCaret();
    // A snippet whose ExecuteWith is AExecuteWith and whose keyword ends just before
    // ATextPosition replaces the keyword; false when there is none.
    bool ExecuteSnippetAtPosition(std::uint8_t AExecuteWith, const TInkoryTextPosition& ATextPosition);
    // The word (or character) at ATextPosition is replaced by the snippet.
    void InsertSnippet(const TInkoryCompletionProposalSnippetItem* AItem, const TInkoryTextPosition& ATextPosition);
    // The selection is replaced by the snippet, indented to the selection start, and the
    // snippet's caret or selection is placed; one undo step.
    void ReplaceSelectionWithSnippet(const TInkoryCompletionProposalSnippetItem* AItem);

    // Spell checking (CustomInkorySpellCheck.cpp), while eoSpellCheck is set and an
    // open checker is assigned. A recheck leaves the caret where it is.
    void DoSpellCheck();
    void SpellCheckFindNextError(); // caret to the end of the next misspelled word, wrapping
    void SpellCheckFindPreviousError();
    // ACount 0: line ALine changed; above 0: lines inserted at ALine; below: deleted.
    void SpellCheckLinesChanged(int ALine, int ACount);
    const TInkorySpellCheckItems& SpellCheckItems() const { return *FSpellCheckItems; }

    // Bookmarks (numbered 0-8, unnumbered from 10) and marks. Lines from 0, Char from 1.
    void SetBookmark(int AIndex, const TInkoryTextPosition& ATextPosition, int AImageIndex = -1);
    bool GetBookmark(int AIndex, TInkoryTextPosition& ATextPosition) const;
    void GoToBookmark(int AIndex);
    void GoToNextBookmark(); // wraps to the first
    void GoToPreviousBookmark(); // wraps to the last
    // Deletes the bookmarks on the caret line; sets AIndex at the caret when none of them had it.
    void ToggleBookmark(int AIndex = -1);
    void ToggleLineBookmark(int AImageIndex = -1);
    void SetBookmarkByCommand(TInkoryCommand ACommand, const TInkoryTextPosition* ATextPosition);
    void DeleteBookmark(TInkoryMark* ABookmark);
    bool DeleteBookmark(int ALine, int AIndex); // true when one of the line's bookmarks had AIndex
    void ClearBookmarks();
    void SetMark(int AIndex, const TInkoryTextPosition& ATextPosition, TColor AColor, int AImageIndex);
    void DeleteMark(TInkoryMark* AMark);
    void ClearMarks();
    void ToggleLineMark();
    TInkoryMarkList* Bookmarks() const override { return FBookmarkList.get(); }
    TInkoryMarkList* Marks() const override { return FMarkList.get(); }

    // Search and replace (CustomInkorySearch.cpp). Hits are Search()->Items, in text order.
    TInkorySearch* Search() const override { return FSearch.get(); }
    void SetSearch(TInkorySearch* AValue);
    TInkoryReplace* Replace() const { return FReplace.get(); }
    void SetReplace(TInkoryReplace* AValue);
    TInkorySearchBase* SearchEngine() const override { return FSearchEngine.get(); }
    void CreateSearchEngine(TInkorySearchEngine AEngine); // keeps an engine of that kind
    // Fills the hits: no text searches Search's text with Search's options, a text
    // searches it with Replace's options. True when a search ran.
    bool SearchAll(const QString* AText = nullptr);
    bool FindNext(bool AHandleNotFound = true);
    bool FindPrevious(bool AHandleNotFound = true);
    bool FindFirst();
    bool FindLast();
    bool GoToSearchItem(int AIndex); // selects the hit; false outside the hits
    void FindAll(); // one caret per hit (multi-caret editing only)
    QString SearchStatus() const;
    bool ReplaceSelectedText(const QString& AReplaceText, const QString& ASearchText, TInkoryReplaceTextAction AAction);
    // Returns the number of replacements (with a prompt: those made); raises
    // EInkoryBaseException without an engine.
    int ReplaceText(
        const QString& ASearchText, const QString& AReplaceText, int APageIndex = 0, bool AReplaceAll = false);
    // Start positions of AText in the lines (or the search-in-selection range).
    void FindTextOccurrences(
        const QString& AText, std::vector<TInkoryTextPosition>& AList, bool AWholeWordsOnly, bool ACaseSensitive);
    bool IsPositionInSearchSelection(const TInkoryTextPosition& ATextPosition) const override;
    // The next frame draws the whole minimap again.
    void ClearMinimapBuffer();

    // Matching pairs (CustomInkoryMatchingPair.cpp): the partner of the token at the caret.
    void ScanMatchingPair();
    void ClearMatchingPair(); // nothing is highlighted
    TInkoryMatchingTokenResult GetMatchingToken(
        const TInkoryViewPosition& AViewPosition, TInkoryMatchingPairMatch& AMatch);
    void ScanTagMatchingPair();
    const TInkoryMatchingPair& MatchingPair() const override { return FMatchingPair; }

    // Handler chains of add-ons.
    void AddKeyDownHandler(const TInkoryKeyEvent& AHandler);
    void RemoveKeyDownHandler(const TInkoryKeyEvent& AHandler);
    void AddKeyUpHandler(const TInkoryKeyEvent& AHandler);
    void RemoveKeyUpHandler(const TInkoryKeyEvent& AHandler);
    void AddKeyPressHandler(const TInkoryKeyPressWEvent& AHandler);
    void RemoveKeyPressHandler(const TInkoryKeyPressWEvent& AHandler);
    void AddMouseDownHandler(const TInkoryMouseEvent& AHandler);
    void RemoveMouseDownHandler(const TInkoryMouseEvent& AHandler);
    void AddMouseUpHandler(const TInkoryMouseEvent& AHandler);
    void RemoveMouseUpHandler(const TInkoryMouseEvent& AHandler);
    void AddMouseCursorHandler(const TInkoryMouseCursorEvent& AHandler);
    void RemoveMouseCursorHandler(const TInkoryMouseCursorEvent& AHandler);

    // Shared views: this control shows AEditor's document until the chain is removed,
    // either control is destroyed, or another buffer is hooked in.
    void ChainEditor(TCustomInkory* AEditor);
    void RemoveChainedEditor();
    // Shows a buffer and lists that no control owns (missing lists are made for it);
    // the buffer's own handlers keep running first.
    void HookEditorLines(TInkoryLines* ALines, TInkoryUndoList* AUndo, TInkoryUndoList* ARedo);
    void UnhookEditorLines();
    TCustomInkory* ChainedEditor() const { return FChainedEditor; }

    // View entry points.
    void SizeOrFontChanged(bool AFontChanged);
    void InitCodeFolding();
    void ClearCodeFolding();
    // Code folding (CustomInkoryFolding.cpp). Line numbers from 1; -1: the first / last line.
    void RescanCodeFoldingRanges();
    void UpdateFoldLineTables();
    void CollapseCodeFoldingRange(TInkoryCodeFoldingRange* ARange);
    void ExpandCodeFoldingRange(TInkoryCodeFoldingRange* ARange);
    TInkoryCodeFoldingRange* GetCollapsableFoldRangeForLine(int ALine) const override;
    TInkoryCodeFoldingRange* FoldRangeEndingAt(int ALine) const override;
    bool FoldTreeLineAt(int ALine) const override;
    void CollapseAll(int AFromLineNumber = -1, int AToLineNumber = -1);
    void ExpandAll(int AFromLineNumber = -1, int AToLineNumber = -1);
    int ExpandCodeFoldingRangeAtLine(int ALine); // the lines it showed again, or 0
    // Levels count from the first range on the selected lines (all lines without a selection).
    void CollapseAllByLevel(int AFromLevel, int AToLevel);
    void ExpandAllByLevel(int AFromLevel, int AToLevel);
    void FoldingCollapseLine(); // the range starting on the caret line
    void FoldingExpandLine();
    void FoldingGoToNext(); // the caret to the next line that starts a range
    void FoldingGoToPrevious();
    // Whether a fold keyword stands at the caret; AOpenKeyWord: it opens a range.
    bool IsKeywordAtCaretPosition(bool* AOpenKeyWord = nullptr);
    bool IsKeywordAtCaretPositionOrAfter(const TInkoryTextPosition& ATextPosition);
    void UpdateHighlightedFoldRange();
    TInkoryCodeFoldingRange* HighlightedFoldRange() const { return FHighlightedFoldRange; }
    // Expands the collapsed range whose indicator lies under APoint (viewport pixels).
    bool ClickCollapsedIndicator(const QPoint& APoint);
    // The hidden lines of the collapsed range under the mouse, in a window beside the text.
    void ShowCodeFoldingHint(int X, int Y);
    void FreeCodeFoldingHintForm();
    TInkoryCodeFoldingHintForm* CodeFoldingHintForm() const { return FCodeFoldings.HintForm; }
    // The menu of bookmark colours the marks panel offers on a right click; made on first use.
    QMenu* BookmarkColorsMenu();
    // A rescan is due once the delay timer fires (after the last key of a burst).
    bool FoldRescanPending() const { return FCodeFoldings.Rescan; }
    TInkoryAllCodeFoldingRanges* AllCodeFoldingRanges() const override { return FCodeFoldings.AllRanges.get(); }
    void RescanHighlighterRanges();
    // A control that many others open beside (a document manager's hidden tabs) can leave
    // the highlighter-range and fold scans of a load until the text is first painted or
    // RunWaitingScans is called; until then ranges and folds are absent, not stale.
    // Set on a hidden control that holds no text yet, the scans of the highlighter loaded
    // before the text wait too. The measure of the longest line, which only the horizontal
    // scroll range needs, waits the same way until the control is shown or something asks
    // for the scroll maximum.
    void SetScansWaitWhileHidden(bool AValue);
    bool ScansWaiting() const { return FScansWaiting; }
    void RunWaitingScans();
    void UpdateColors();
    void FreeBookmarkImages();
    // Makes the bookmark image strip when missing, at the control's density when scaled.
    void CreateBookmarkImages();
    const TInkoryInternalImage* BookmarkImages() override;
    void Invalidate();
    // Repaints only the rows of lines AFirstLine..ALastLine (0-based) where nothing else
    // can have moved: without word wrap, minimap or search map; otherwise everything.
    void InvalidateLines(int AFirstLine, int ALastLine);
    // What a typed character or a caret move may change beyond its own rows and the
    // caret's: when none of it did, only those rows are repainted.
    struct TRepaintSnapshot {
        int TopLine = 0;
        int HorizontalPosition = 0;
        int LeftMarginWidth = 0;
        int RowCount = 0;
        int CaretRow = 0;
        int CaretLine = 0;
        std::size_t SearchItems = 0;
        int FoldRanges = 0;
        const void* HighlightedFoldRange = nullptr;
        int PairResult = 0;
        TInkoryTextPosition PairOpen;
        TInkoryTextPosition PairClose;
        bool operator==(const TRepaintSnapshot&) const = default;
    };
    TRepaintSnapshot RepaintSnapshot() const;
    bool CanRepaintNarrowly() const;
    void EndNarrowRepaint(const TRepaintSnapshot& ABefore);

    // View model. Rows and view columns count from 1; a text position's Char from 1,
    // its Line from 0; a line number is the line index + 1. Pixels are viewport pixels.
    // The view model the control owns; the painters read it too.
    const TInkoryViewModel& ViewModel() const override { return *FViewModel; }
    void CreateLineNumbersCache(bool AReset) { FViewModel->CreateLineNumbersCache(AReset); }
    int RowToLine(int ARow) const { return FViewModel->RowToLine(ARow); } // the line number shown on a row
    int LineToRow(int ALineNumber) const { return FViewModel->LineToRow(ALineNumber); } // its first row
    TInkoryViewPosition TextToViewPosition(const TInkoryTextPosition& ATextPosition) const
    {
        return FViewModel->TextToViewPosition(ATextPosition);
    }
    TInkoryTextPosition ViewToTextPosition(const TInkoryViewPosition& AViewPosition) const
    {
        return FViewModel->ViewToTextPosition(AViewPosition);
    }
    // The top-left corner of a cell; ALineText: the text to measure instead of the line's.
    QPoint ViewPositionToPixels(const TInkoryViewPosition& AViewPosition, const QString* ALineText = nullptr) const
    {
        return FViewModel->ViewPositionToPixels(AViewPosition, ALineText);
    }
    TInkoryTextPosition PixelsToTextPosition(int X, int Y) const { return FViewModel->PixelsToTextPosition(X, Y); }
    TInkoryTextPosition TextPosition(); // the caret
    void SetTextPosition(const TInkoryTextPosition& AValue); // an empty selection moves with the caret
    void SetViewPosition(const TInkoryViewPosition& AValue); // likewise
    bool CaretInView();
    bool GetTextPositionOfMouse(TInkoryTextPosition& ATextPosition);
    bool IsWordBreakChar(QChar AChar) const { return FViewModel->IsWordBreakChar(AChar); }
    QString WordAtTextPosition(
        const TInkoryTextPosition& ATextPosition, bool ASelect = false, const TInkoryCharSet& AAllowedBreakChars = {});
    QString WordAtCursor();
    QString WordAtMouse(bool ASelect = false);
    QString GetWordAtPixels(int X, int Y);
    TInkoryTextPosition WordStart();
    TInkoryTextPosition WordStart(const TInkoryTextPosition& ATextPosition);
    TInkoryTextPosition WordEnd();
    TInkoryTextPosition WordEnd(const TInkoryTextPosition& ATextPosition);
    TInkoryTextPosition GetPreviousBreakPosition(const TInkoryTextPosition& ATextPosition);
    TInkoryTextPosition GetNextBreakPosition(const TInkoryTextPosition& ATextPosition);
    bool IsCommentChar(QChar AChar) const;
    bool IsCommentAtCaretPosition();
    // Consecutive tokens of one type merged; false (and empty results) when none holds the position.
    bool GetTokenAtTextPosition(const TInkoryTextPosition& ATextPosition, QString& AToken,
        TInkoryHighlighterAttribute*& AAttribute, int& AStart, TInkoryRangeType& ATokenType);
    int GetCompareLineNumberOffsetCache(int ALine) const { return FViewModel->GetCompareLineNumberOffsetCache(ALine); }
    bool FoldingOnCurrentLine();
    qreal CharWidth() const { return FViewModel->CharWidth(); }
    int LineHeight() const { return FViewModel->LineHeight(); }
    int LeftMarginCharWidth() const override { return FLeftMarginCharWidth; }
    int LeftMarginWidth() const override { return FLeftMarginWidth; } // everything left of the text, pixels
    int PageWidth() const override { return FScrollHelper.PageWidth; }
    const TInkoryWordWrapLine& WordWrapLine() const { return FViewModel->WordWrapLine(); } // per row, from 1
    bool WordWrapActive() const { return FViewModel->WordWrapActive(); }

    // Update lock and scrolling. While the paint lock is held nothing paints and the
    // scroll bars and the caret wait; the outermost EndUpdate does deferred work once.
    void IncPaintLock();
    void DecPaintLock();
    void BeginUpdate();
    void EndUpdate();
    void SetTopLine(int AValue);
    void SetHorizontalScrollPosition(int AValue); // pixels
    void UpdateScrollBars();
    void EnsureCursorPositionVisible(bool AForceToMiddle = false, bool AEvenIfVisible = false);
    void UpdateCaret() override;
    void Zoom(int APercentage);
    void ChangeObjectScale(int AMultiplier, int ADivider, bool AIsDpiChange);
    void ChangeScale(int AMultiplier, int ADivider, bool AIsDpiChange);
    // A click or drag at viewport Y in the minimap.
    void SetMinimapTopLineFromY(int Y, int AClickOffset);

    // Loading and saving. A failed or cancelled load leaves the control read-only with
    // LoadIncomplete() set; SaveToFile then refuses to write over the file it came from.
    // SaveToFile writes through a temporary file: false only when OnBeforeSaveToFile
    // cancels; a failed write raises EInkoryBaseException and leaves the old file. A
    // character the encoding cannot hold raises EInkoryEncodingException (Lines' unit)
    // from both saves before anything is written or changed.
    void LoadFromFile(const QString& AFilename, TEncoding* AEncoding = nullptr);
    // The same with the text that a buffer of its own loaded from the file beforehand, with
    // the encoding detected (see TInkoryLinesPrefetch): the file is still opened, so that
    // one that cannot be fails as it would, and a text read with another buffer size (so
    // another detection) is not taken but loaded again.
    void LoadFromFile(const QString& AFilename, TInkoryLoadedText&& ALoaded);
    // Reads the file again in the encoding of the lines; when its bytes are no longer
    // valid in it (the file was rewritten in another encoding), the encoding is detected
    // as on a first load, so no byte turns into U+FFFD that the next save would write.
    void ReloadFromFile(const QString& AFilename);
    void LoadFromStream(QIODevice* AStream, TEncoding* AEncoding = nullptr);
    bool SaveToFile(const QString& AFilename, TEncoding* AEncoding = nullptr);
    void SaveToStream(QIODevice* AStream, TEncoding* AEncoding = nullptr, bool AChangeModified = false);
    bool LoadIncomplete() const;

    // Text access and the selection (character offsets count a CR LF as 2).
    QString Text();
    void SetText(const QString& AValue);
    QString GetTextBetween(const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd);
    bool SelectionAvailable() const;
    QString SelectedText();
    void SetSelectionStartPosition(const TInkoryTextPosition& AValue);
    void SetSelectionEndPosition(const TInkoryTextPosition& AValue);
    int SelectionStart() const;
    void SetSelectionStart(int AValue);
    int SelectionLength() const;
    void SetSelectionLength(int AValue);
    int SelectionLineCount() const;
    void SetTextPositionAndSelection(const TInkoryTextPosition& ATextPosition,
        const TInkoryTextPosition& ABlockBeginPosition, const TInkoryTextPosition& ABlockEndPosition);
    void SelectAll();
    void ClearSelection();
    void Clear();
    bool IsEmpty() const;
    bool IsTextPositionInSelection(const TInkoryTextPosition& ATextPosition) const;
    bool IsWordSelected() const;
    void GoToLine(int ALine); // a line number
    void GoToLineAndSetPosition(int ALine, int AChar, TInkoryResultPosition AResultPosition = rpMiddle);
    void GoToOriginalLineAndSetPosition(
        int ALine, int AChar, TInkoryResultPosition AResultPosition = rpMiddle, const QString& AText = {});
    void MoveCaretToBeginning();
    void MoveCaretToEnd();
    bool IsCaretOnFirstLine();
    bool IsCaretOnLastLine();
    QChar CharAtCursor();
    QChar PreviousCharAtCursor();
    int CaretIndex();
    void SetCaretIndex(int AValue);
    int WordCount(bool ASelected = false);
    int CharacterCount(bool ASelected = false);
    void ResetCharacterCount();
    // Keeps the cached whole-text count current for an inserted or removed text.
    void UpdateCharacterCount(const QString& AText, bool AInserted);

    // Clipboard (CustomInkoryClipboard.cpp): plain text and, for a copy of several lines
    // with eoAddHTMLCodeToClipboard, HTML as text/html and as "HTML Format" data. NUL
    // characters travel as they are. No clipboard raises EInkoryOpenClipboardException.
    void CopyToClipboard(bool AWithLineNumbers = false);
    void CutToClipboard();
    void PasteFromClipboard();
    QString GetClipboardText();
    void SetClipboardText(const QString& AText, const QString& AHTML = QString());
    bool CanPaste() const;
    // What a drag of the selection carries: its text, and the private type that lets an
    // editor control of this process find this one as the source. The caller owns it.
    QMimeData* CreateDragData();

    // HTML export (CustomInkoryExport.cpp). The document is written in AEncoding, else the
    // encoding ACharSet names, else the buffer's; a failed file write raises
    // EInkoryBaseException and leaves an existing file as it was.
    void ExportToHTML(const QString& AFilename, const QString& ACharSet = QString(), TEncoding* AEncoding = nullptr);
    void ExportToHTML(QIODevice* AStream, const QString& ACharSet = QString(), TEncoding* AEncoding = nullptr);
    QString TextToHTML(bool AClipboardFormat);

    // Replace the selection (all text without one) by its coded form; one undo step.
    // Nothing happens while read-only. Decoding errors raise and change nothing.
    void Encode(TInkoryCoding ACoding);
    void Decode(TInkoryCoding ACoding);

    // Painting. GetTokenWidth: pixel width of the first ACount characters of AText in
    // the paint helper's current style, starting at the 0-based view column AColumn
    // (for tab stops); AFixedWidth counts every character one cell (the minimap).
    qreal GetTokenWidth(const QString& AText, int ACount, int AColumn, bool AFixedWidth, bool ARightToLeft) const;
    // Fills with the paint helper's background colour on the canvas being painted.
    void FillRect(const QRect& ARect);
    // The caret's cell in viewport pixels (for input methods); empty when not shown.
    QRect CaretRectangle();

    // Option objects: the setters copy into the owned object.
    TInkoryActiveLine* ActiveLine() const override { return FActiveLine.get(); }
    void SetActiveLine(TInkoryActiveLine* AValue);
    TInkoryCaret* Caret() const override { return FCaret.get(); }
    TInkoryCodeFolding* CodeFolding() const override { return FCodeFolding.get(); }
    TInkoryCompletionProposal* CompletionProposal() const { return FCompletionProposal.get(); }
    void SetCompletionProposal(TInkoryCompletionProposal* AValue);
    void SetCodeFolding(TInkoryCodeFolding* AValue);
    TInkoryColors* Colors() const override { return FColors.get(); }
    TInkoryFonts* Fonts() const override { return FFonts.get(); }
    TInkoryFontStyles* FontStyles() const { return FFontStyles.get(); }
    TInkoryHighlightLine* HighlightLine() const override { return FHighlightLine.get(); }
    void SetHighlightLine(TInkoryHighlightLine* AValue);
    TInkoryHighlighter* Highlighter() const override { return FHighlighter.get(); }
    TInkoryLeftMargin* LeftMargin() const override { return FLeftMargin.get(); }
    void SetLeftMargin(TInkoryLeftMargin* AValue);
    TInkoryMatchingPairs* MatchingPairs() const override { return FMatchingPairs.get(); }
    TInkoryMinimap* Minimap() const override { return FMinimap.get(); }
    TInkoryRightMargin* RightMargin() const override { return FRightMargin.get(); }
    void SetRightMargin(TInkoryRightMargin* AValue);
    TInkoryRuler* Ruler() const override { return FRuler.get(); }
    TInkoryScroll* Scroll() const override { return FScroll.get(); }
    void SetScroll(TInkoryScroll* AValue);
    TInkorySelection* Selection() const override { return FSelection.get(); }
    void SetSelection(TInkorySelection* AValue);
    TInkorySpecialChars* SpecialChars() const override { return FSpecialChars.get(); }
    void SetSpecialChars(TInkorySpecialChars* AValue);
    TInkorySyncEdit* SyncEdit() const override { return FSyncEdit.get(); }
    void SetSyncEdit(TInkorySyncEdit* AValue);
    TInkoryTabs* Tabs() const override { return FTabs.get(); }
    void SetTabs(TInkoryTabs* AValue);
    TInkoryUndo* Undo() const { return FUndo.get(); }
    void SetUndo(TInkoryUndo* AValue);
    TInkoryUnknownChars* UnknownChars() const override { return FUnknownChars.get(); }
    void SetUnknownChars(TInkoryUnknownChars* AValue);
    TInkoryWordWrap* WordWrap() const override { return FWordWrap.get(); }
    void SetWordWrap(TInkoryWordWrap* AValue);
    TInkoryKeyCommands* KeyCommands() const { return FKeyCommands.get(); }
    void SetKeyCommands(TInkoryKeyCommands* AValue); // nullptr clears the bindings
    TInkoryKeyboardHandler* KeyboardHandler() const { return FKeyboardHandler.get(); }
    TInkoryPaintHelper* PaintHelper() const override { return FPaintHelper.get(); }
    // Not owned; the control forgets it when it is destroyed.
    TInkoryCommandRecorder* MacroRecorder() const { return FMacroRecorder; }
    void SetMacroRecorder(TInkoryCommandRecorder* AValue) { FMacroRecorder = AValue; }
    // Not owned; may serve other controls too. Assigning one clears this control's errors.
    TInkorySpellCheck* SpellCheck() const { return FSpellCheck; }
    void SetSpellCheck(TInkorySpellCheck* AValue);

    // The document shown (the own one, or a chained control's) and its parts.
    TInkoryDocument* Document() const { return FDocument; }
    TInkoryLines* Lines() const override { return FLines; }
    void SetLines(TInkoryLines* AValue);
    TInkoryUndoList* UndoList() const { return FUndoList; }
    TInkoryUndoList* RedoList() const { return FRedoList; }

    // Plain properties
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle AValue);
    int FileMaxReadBufferSize() const { return FFile.MaxReadBufferSize; }
    void SetFileMaxReadBufferSize(int AValue); // 1024 or less stores 1024
    qint64 FileMinShowProgressSize() const { return FFile.MinShowProgressSize; }
    void SetFileMinShowProgressSize(qint64 AValue); // 1024 or less stores 1024
    int LineSpacing() const override { return FLineSpacing; }
    void SetLineSpacing(int AValue) { FLineSpacing = AValue; }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int AValue) { FMaxLength = AValue; }
    bool Modified() const { return FState.Modified; }
    void SetModified(bool AValue);
    TInkoryOptions Options() const { return FOptions; }
    void SetOptions(TInkoryOptions AValue);
    void SetOption(TInkoryOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    TInkoryOvertypeMode OvertypeMode() const override { return FOvertypeMode; }
    void SetOvertypeMode(TInkoryOvertypeMode AValue);
    bool ReadOnly() const override { return GetReadOnly(); }
    bool SimpleMode() const override { return FSimpleMode; }
    void SetSimpleMode(bool AValue);
    bool WantReturns() const { return FState.WantReturns; }
    void SetWantReturns(bool AValue) { FState.WantReturns = AValue; }
    int ZoomPercentage() const { return FZoom.Percentage; }
    void SetZoomPercentage(int AValue) { FZoom.Percentage = AValue; }
    int ZoomDivider() const { return FZoom.Divider; }
    void SetZoomDivider(int AValue) { FZoom.Divider = AValue; }
    bool AlwaysShowCaret() const override { return FCaretHelper.ShowAlways; }
    void SetAlwaysShowCaret(bool AValue) { FCaretHelper.ShowAlways = AValue; }
    bool CanChangeSize() const { return FState.CanChangeSize; }
    void SetCanChangeSize(bool AValue) { FState.CanChangeSize = AValue; }
    bool URIOpener() const { return FState.URIOpener; }
    void SetURIOpener(bool AValue) { FState.URIOpener = AValue; }
    const QString& SearchString() const { return FSearchString; }
    void SetSearchString(const QString& AValue) { FSearchString = AValue; }
    const QDateTime& FileDateTime() const { return FFile.DateTime; }
    void SetFileDateTime(const QDateTime& AValue) { FFile.DateTime = AValue; }
    const QString& Filename() const { return FFile.Name; }
    void SetFilename(const QString& AValue) { FFile.Name = AValue; }
    const QString& FilePath() const { return FFile.Path; }
    void SetFilePath(const QString& AValue) { FFile.Path = AValue; }
    const QString& HotFilename() const { return FFile.HotName; }
    void SetHotFilename(const QString& AValue) { FFile.HotName = AValue; }
    const QString& FullFilename() const { return FFile.FullName; }
    void SetFullFilename(const QString& AValue); // also sets Filename and FilePath
    int PaintLock() const { return FPaintLock; }
    void SetPaintLock(int AValue) { FPaintLock = AValue; }
    bool IsScrolling() const { return FScrollHelper.IsScrolling; }
    bool ReplaceCanceled() const { return FState.ReplaceCanceled; }
    int LineNumbersCount() const override { return FViewModel->LineNumbers().Count; }
    int VisibleLineCount() const override { return FViewModel->LineNumbers().VisibleCount; }
    int TopLine() const override { return FViewModel->LineNumbers().TopLine; }
    int HorizontalScrollPosition() const override { return FScrollHelper.HorizontalPosition; }
    Qt::CursorShape MouseScrollCursors(int AIndex) const;
    void SetMouseScrollCursors(int AIndex, Qt::CursorShape AValue); // indexes outside 0..7 are ignored
    // The earlier and the later of the selection anchor and end.
    TInkoryTextPosition SelectionStartPosition() const;
    TInkoryTextPosition SelectionEndPosition() const;
    TInkoryViewPosition ViewPosition() const override { return FViewPosition; }
    // Whether dropped files are accepted now (switched by eoDropFiles through Options).
    bool AcceptsDroppedFiles() const { return FDropFilesAccepted; }

    TInkoryEvents& Events() { return FEvents; }

    // Line and block editing; each is undone in one step.
    void ToggleSelectedCase(); // the next step of the case cycle
    void ToggleSelectedCase(TInkoryCase ACase);
    void MoveSelection(TInkoryMoveDirection ADirection);
    void Sort(TInkorySortOptions AOptions);
    void TrimText(TInkoryTrimStyle ATrimStyle);
    void TrimBeginning();
    void TrimEnd();
    void DeleteComments();
    void DeleteEmptyLines();
    void DeleteWhitespace();

    // Mouse input in viewport pixels.
    void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);
    void MouseMove(TShiftState AShift, int X, int Y);
    void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y);
    void DblClick(int X);
    bool DoMouseWheel(TShiftState AShift, int AWheelDelta); // delta: 120 per notch
    void SearchMapClick(int Y); // viewport Y on the search map
    bool IsMouseScrolling() const override { return FMouse.IsScrolling; } // wheel-click scrolling
    // Touch panning is offered only while the text has a vertical scroll bar.
    bool DoGetGestureOptions() const;
    // True while a key of a Ctrl or Shift+Ctrl binding is held: Ctrl is then part of a
    // shortcut, not a multi-caret click in the making.
    bool IsCtrlShortcutKeyDown() const;

protected:
    bool event(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery AQuery) const override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    bool viewportEvent(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    // Marks the line numbers (from 1) that collapsed fold ranges hide; AHidden has an
    // entry per line number. Nothing is hidden until code folding fills this in.
    void MarkCollapsedLines(std::vector<std::uint8_t>& AHidden) override;
    void RowsPending() override;
    // Rescans highlighter ranges from line AIndex until a line keeps its stored state;
    // answers the last line index handled.
    int RescanHighlighterRangesFrom(int AIndex);

    virtual void Paint(QPainter* ACanvas);
    // The pair of a fold range's keywords when the caret is on one (folding fills it in);
    // false when there is none.
    virtual bool FoldRangeMatchingPair(TInkoryMatchingPair& APair);

private:
    // Highlighter states and fold ranges of a large text are worked out after the open
    // returns: the states of the lines shown (or asked for) at once, the rest in idle
    // slices (CustomInkoryBackgroundScans.cpp).
    void ForgetHighlighterRanges(); // every line's state unknown from here on
    void ScanRangesUpTo(int AIndex); // the states of lines up to AIndex stored
    int ScanRanges(int AUntil, qint64 ABudgetNs); // from the first unknown line; answers it
    void RangesLinesInserted(int AIndex, int ACount);
    void RangesLinesDeleted(int AIndex, int ACount);
    void DeferCodeFolding(); // the fold scan of InitCodeFolding in an idle slice
    void RunWaitingFoldScan(); // a fold command needs the ranges now
    void BackgroundScanTick();
    void StartBackgroundScans();
    void RowLayoutTick(); // word-wrapped rows laid out in an idle slice
    // The states of a large text are also worked out on helper threads during the open.
    void StartScanJob();
    void WaitForScanJob(); // until it holds its own copy of the lines: they may change again
    void DropScanJob();
    void ClipScanJob(int AIndex) { FScanJobValid = qMin(FScanJobValid, AIndex); } // a line changed
    // Stores the job's states of lines ALine .. until at most AUntil - 1 and answers the
    // first line after them; ALine when the job has none for it (yet, unless AWait).
    int TakeScanJobStates(int ALine, int AUntil, bool AWait);
    // A load of AStream's text, or the adoption of ALoaded (read from AStream's file).
    void LoadText(
        QIODevice* AStream, TEncoding* AEncoding, TInkoryLoadedText* ALoaded, bool ADetectWhenInvalid = false);
    // What the view model asks of the control (CustomInkoryPositions.cpp).
    int MeasureCharHeight() const override;
    qreal MeasureCharWidth() const override;
    bool MeasureFixedSizeFont() const override;
    void MeasureStyle(TFontStyles AStyles) override;
    bool MeasureStyleFixedSize() const override;
    qreal MeasureStyleCharWidth() const override;
    bool RowsVisible() const override { return isVisible(); }
    int ViewportWidth() const override;
    int RulerTop() const { return FViewModel->RulerTop(); }
    int YToRow(int Y) const { return FViewModel->YToRow(Y); }
    int ColumnsInRow(int ARow, const QString* AText = nullptr) const { return FViewModel->ColumnsInRow(ARow, AText); }
    int ExpandedLength(QStringView AText, int AColumn) const { return FViewModel->ExpandedLength(AText, AColumn); }
    // Caret placement, words and tokens at positions (CustomInkoryPositions.cpp).
    void SetTextPositionLimited(TInkoryTextPosition AValue);
    // Move the caret alone: the anchor stays, as a drag, Shift+click or an operation
    // that sets the selection itself needs. SetTextPosition is the caret for hosts.
    void PlaceCaret(const TInkoryTextPosition& AValue);
    void PlaceCaretInView(const TInkoryViewPosition& AValue);
    void CollapseSelectionAtCaret();
    int LeadingIndentation(const QString& AText) const;
    int IndentationInColumns(const QString& AText, int ALimit) const;
    bool OnlyWhiteSpaceBefore(int AChar, const QString& AText, int ACount) const;
    int FirstLineBreak(const QString& AText) const;
    // Update lock, metrics and scrolling (CustomInkoryScroll.cpp).
    void SaveCollapsedFoldLines();
    void RestoreCollapsedFoldLines();
    void ShiftCollapsedFoldLines(int AIndex, int ACount);
    bool UndoBlockOpen() const;
    int ComputePageWidth() const;
    int LeftAreaWidth() const;
    int HorizontalExtent();
    bool HorizontalExtentWaits() const;
    void PlaceRowInView(int ARow, TInkoryResultPosition AResultPosition); // ARow from 1
    void UpdateMinimapMetrics();
    int MinimapOffset() const;
    void UpdateLeftMarginWidth();
    int VerticalScrollTotal() const;
    void HookScrollBars();
    void VerticalScrollAction(int AAction);
    void VerticalThumb(int APosition, bool ATracking);
    void ShowVerticalScrollHint(int APosition);
    void EndScrolling(TScrollBarKind AKind);
    void HorizontalScrollAction(int AAction);
    void HorizontalThumb(int APosition);
    QRect TextAreaRect() const;
    void FinishScrollAction(QScrollBar* ABar, TScrollBarKind AKind);
    void BufferSwapped();
    void SaveOwnPlace();
    void RestoreOwnPlace();
    // The input method's composition at the caret (CustomInkoryPreedit.cpp).
    void HookPreedit();
    void ShowPreedit(const QString& AText);
    // Buffer changes, loading and text access (CustomInkoryChanges.cpp,
    // CustomInkoryLoadSave.cpp, CustomInkoryText.cpp).
    bool StoresRanges() const;
    int RescanChangedLines(int AIndex, int ACount);
    void ClearUndoAndRedo();
    void WriteText(QIODevice* AStream, TEncoding* AEncoding);
    void MarkSaved();
    qint64 CharacterOffset(const TInkoryTextPosition& APosition) const;
    TInkoryTextPosition PositionOfCharacterOffset(qint64 AOffset) const;
    void ExpandFoldRangesUpTo(int ALineNumber);
    int FindOriginalLine(int ALine) const;
    QChar CharAtTextPosition(const TInkoryTextPosition& ATextPosition, bool ASelect);
    TInkoryTextPosition SortedSelectionEdge(bool ALater) const;

    // Change notifications of the sub-objects.
    void ActiveLineChanged(QObject* ASender);
    void ColorsChanged(QObject* ASender);
    void FontChanged(QObject* ASender);
    void RightMarginChanged(QObject* ASender);
    void RulerChanged(QObject* ASender);
    void TabsChanged(QObject* ASender);
    void UnknownCharsChanged(QObject* ASender);
    void RepaintChanged(QObject* ASender);
    // The minimap and scroll options (CustomInkoryMinimap.cpp).
    void MinimapChanged(QObject* ASender);
    void ScrollChanged(QObject* ASender);
    // Lines AFirst..ALast (from 0) changed: the minimap is drawn whole unless they all lie
    // in the rows it redraws anyway.
    void MinimapLinesChanged(int AFirst, int ALast);
    void WordWrapChanged(QObject* ASender);
    void LeftMarginChanged(QObject* ASender);
    void CodeFoldingChanged(int AEvent);
    void SpecialCharsChanged(QObject* ASender);
    void SelectionOptionsChanged(QObject* ASender);
    void SyncEditChanged(QObject* ASender);
    void CreateSubObjects();
    void CreateMarkLists();
    bool FoldingActive() const;
    void SetRangeCollapsed(TInkoryCodeFoldingRange* ARange, bool ACollapsed);
    void FoldLinesDeleted(int AFirstLine, int ACount);
    void FoldLinesInserted(int AFirstLine, int ACount);
    // Folding commands and the delayed rescan (CustomInkoryFoldingCommands.cpp).
    bool ExecuteFoldingCommand(TInkoryCommand ACommand); // false: not a folding command
    void ExpandCollapsedRangesOnLines(int AFirst, int ALast); // line indexes from 0
    bool FoldKeywordsUsable() const;
    void PrepareFoldingForCommand(TInkoryCommand ACommand, QChar AChar);
    void AfterProcessCommand(TInkoryCommand ACommand, QChar AChar, void* AData);
    void RestartFoldingDelayTimer();
    void FoldingDelayTimerTick();
    void FoldingOptionsChanged(int AEvent);
    // Left-area clicks and the fold hint (CustomInkoryMarginClicks.cpp, CustomInkoryFoldingHint.cpp).
    void ShowBookmarkColorsPopup(const QPoint& AGlobalPoint);
    bool SyncEditActivatorClicked(int X, int Y, bool ASelectionWas);
    TInkoryCodeFoldingRange* CollapsedIndicatorRangeAt(const QPoint& APoint); // viewport pixels
    bool CollapsedIndicatorClicked(TMouseButton AButton, int X, int Y);
    // Bookmarks and marks (CustomInkoryBookmarks.cpp).
    void GoToBookmarkMark(const TInkoryMark* ABookmark);
    bool ExecuteBookmarkCommand(TInkoryCommand ACommand); // false: not a bookmark command
    void MoveMarksForInsertedLines(int AIndex, int ACount);
    void MoveMarksForDeletedLines(int AIndex, int ACount);
    void CreateViewSubObjects();
    void HookSubObjects();

    // Buffer events (own buffer, or a shared one through the chain).
    void LinesChanging(QObject* ASender);
    void LinesChanged(QObject* ASender);
    void LinesCleared(QObject* ASender);
    void LinesDeleted(QObject* ASender, int AIndex, int ACount);
    void LinesInserted(QObject* ASender, int AIndex, int ACount);
    void LinesPutted(QObject* ASender, int AIndex, int ACount);
    void ShowDocument(TInkoryDocument* ADocument);
    void DocumentLinesChanging() override { LinesChanging(nullptr); }
    void DocumentLinesChanged() override { LinesChanged(nullptr); }
    void DocumentLinesCleared() override { LinesCleared(nullptr); }
    void DocumentLinesDeleted(int AIndex, int ACount) override { LinesDeleted(nullptr, AIndex, ACount); }
    void DocumentLinesInserted(int AIndex, int ACount) override { LinesInserted(nullptr, AIndex, ACount); }
    void DocumentLinesPutted(int AIndex, int ACount) override { LinesPutted(nullptr, AIndex, ACount); }
    void DocumentBeforeSetText() override;
    void DocumentAfterSetText() override;
    void DocumentLoadProgress() override;
    void DocumentUndoAdded(TInkoryUndoList* AList) override;
    void DocumentGone(TInkoryDocument* ADocument) override;
    void AddChainedView(TCustomInkory* AView);
    void RemoveChainedView(TCustomInkory* AView);
    void ReleaseChainedViews();
    void UpdateDropFilesAcceptance(bool AAccept);
    void RunHookedCommandHandlers(bool AAfterProcessing, TInkoryCommand& ACommand, void* AData, QChar& AChar);
    // Command pipeline, caret moves and the multi-caret replay.
    void HandleTypedChar(QChar& AKey);
    bool ReplayOnCarets(TInkoryCommand ACommand, QChar AChar, void* AData); // false: the command ends here
    void MoveCaretsInLine(TInkoryCommand ACommand, std::vector<TInkoryTextPosition>& APositions);
    void ReplayEditOnCarets(
        TInkoryCommand ACommand, QChar AChar, void* AData, std::vector<TInkoryTextPosition>& APositions);
    void ReplayOnSelections(
        TInkoryCommand ACommand, QChar AChar, void* AData, std::vector<TInkoryTextPosition>& APositions);
    bool ClipboardTextHasCarriageReturn() const;
    bool IsLinkUnderMouse();
    bool TakesNoCell(QChar AChar) const;
    void AddGroupBreakForCaretMove();
    void AddCaretRecord(
        TInkoryChangeReason AReason, const TInkoryTextPosition& ACaret, TInkorySelectionMode ASelectionMode);
    TInkoryTextPosition NextWordPosition(const TInkoryTextPosition& APosition) const;
    TInkoryTextPosition PreviousWordPosition(const TInkoryTextPosition& APosition) const;
    int CaretRowCount();
    void RemoveDuplicateCarets();
    void SortCarets();
    void MultiCaretTimerTick();
    void CaretSettingsChanged(QObject* ASender);
    // Undo, redo and the one path that deletes and inserts text. The document applies
    // the records; the control is their target (CustomInkoryUndo.cpp).
    void UndoOrRedo(bool AUndo);
    void UndoStepBegin(const TInkoryUndoItem& AItem, bool AUndo) override;
    void UndoStepEnd(bool AUndo) override;
    TInkoryLines* UndoLines() const override;
    QString UndoSelectedText() override;
    void UndoReplaceSelection(
        TInkorySelectionMode AMode, const QString& AText, const TInkoryTextPosition& AAt, int ABlockNumber) override;
    void UndoInsertBlock(
        const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd, const QString& AText) override;
    void UndoCountCharacters(const QString& AText, bool AInserted) override;
    TInkoryLineBlock UndoReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines) override;
    TInkoryLinePuts UndoPutLines(const TInkoryLinePuts& ALines) override;
    int CountReplacedCharacters(const TInkoryLineTexts& ARemoved, int AFirst, int AAdded) const;
    TInkoryTextPosition UndoCaret() override;
    void UndoPlaceCaret(const TInkoryTextPosition& APosition) override;
    TInkoryTextPosition UndoSelectionStart() const override;
    TInkoryTextPosition UndoSelectionEnd() const override;
    void UndoSetSelectionEdges(const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd) override;
    void UndoSelect(const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd) override;
    void UndoSetCaretAndSelection(
        const TInkoryTextPosition& ACaret, const TInkoryTextPosition& AStart, const TInkoryTextPosition& AEnd) override;
    void UndoShowCaret() override;
    TInkorySelectionMode UndoActiveSelectionMode() const override;
    bool UndoTrimsTrailingSpaces() const override;
    int UndoTabWidth() const override;
    void UndoMoveExtraCarets(const TInkoryUndoItem& AItem, TInkoryUndoList& AOther) override;
    void UndoRedoAdded(QObject* ASender);
    void AddUndoDelete(const TInkoryTextPosition& ACaretPosition, const TInkoryTextPosition& ASelectionStartPosition,
        const TInkoryTextPosition& ASelectionEndPosition, const QString& AChangeText,
        TInkorySelectionMode ASelectionMode, int AChangeBlockNumber);
    void AddUndoInsert(const TInkoryTextPosition& ACaretPosition, const TInkoryTextPosition& ASelectionStartPosition,
        const TInkoryTextPosition& ASelectionEndPosition, const QString& AChangeText,
        TInkorySelectionMode ASelectionMode, int AChangeBlockNumber);
    void AddUndoPaste(const TInkoryTextPosition& ACaretPosition, const TInkoryTextPosition& ASelectionStartPosition,
        const TInkoryTextPosition& ASelectionEndPosition, const QString& AChangeText,
        TInkorySelectionMode ASelectionMode, int AChangeBlockNumber);
    void ReplaceSelectionAt(TInkorySelectionMode ASelectionMode, const QString& AValue, bool AAddToUndoList,
        const TInkoryTextPosition& ATextPosition, int AChangeBlockNumber);
    void ReplaceSelectionAtCaret(const QString& AValue);
    void DeleteSelectionRange(
        TInkorySelectionMode AMode, const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd);
    int InsertNormalText(const QString& AValue, bool AAddToUndoList, TInkoryTextPosition& APosition);
    int InsertColumnText(
        const QString& AValue, bool AAddToUndoList, TInkoryTextPosition& APosition, int AChangeBlockNumber);
    void ReplaceSelectionOfOneCaret(const QString& AChangeString);
    void TrimTrailingSpacesOfLine(int AIndex, bool AForce);
    void TrimInsertedLines(); // the lines the last recorded insertion added, when trimming is on
    QString GapFilling(int AGap, bool ALineIsBlank) const; // tabs only on a blank line
    // Completion (CustomInkoryCompletion.cpp). CompletionKeyDown: true when the key
    // opened the list and was consumed.
    bool CompletionKeyDown(std::uint16_t& AKey, TShiftState AShift);
    void CompletionCharTyped(QChar AChar);
    void CompletionTimerTick();
    void RepositionCompletionProposalPopup();
    void AddTextWordsToItems(std::vector<TInkoryCompletionProposalItem>& AItems, bool AShowDescription);
    void AddKeywordsToItems(std::vector<TInkoryCompletionProposalItem>& AItems, bool AShowDescription);
    void AddSnippetsToItems(std::vector<TInkoryCompletionProposalItem>& AItems, bool AShowDescription);
    bool SpellChecking() const;
    void SpellCheckLines(int AFirstLine, int ALastLine);
    void MoveCaretToSpellCheckError(int AIndex);
    bool SpellingErrorAt(int ALineIndex, int ACharIndex, TInkoryUnderline& AUnderline, TColor& AColor) override;
    // Typing commands.
    void DoInsertChar(QChar AChar);
    void DoBackspace();
    void DoLineBreak(bool AAddSpaceBuffer);
    bool LineBreakFits(qint64 ARemovedLength);
    void DoInsertLine();
    void DoDeleteChar();
    void DoDeleteLine();
    void DoDeleteText(TInkoryCommand ACommand);
    // Backspace right after the leading white space: false when the rule does not apply.
    bool DoBackspaceUnindent(const TInkoryTextPosition& APosition);
    // The closing token that typing AChar at APosition completes (empty when none).
    QString MatchingPairCloseToken(QChar AChar, const TInkoryTextPosition& APosition);
    // Sync edit: the edited word is copied into its other occurrences.
    void SyncEditStateChanged();
    void FindSyncEditOccurrences(const QString& AWord, const TInkoryTextPosition& AEdited);
    void ApplySyncEdit();
    void TokenizeLine(int AIndex); // the highlighter reads line AIndex in its stored range
    // One token of a line as the matching-pair scans see it.
    struct TInkoryLineToken {
        QString Text; // lower-cased and trimmed
        int Start; // 0-based
        int Length;
        TInkoryRangeType Type;
        TInkoryHighlighterAttribute* Attribute;
    };
    void ForEachLineToken(int ALine, const std::function<bool(const TInkoryLineToken&)>& AVisit);
    // Search and replace (CustomInkorySearch.cpp).
    void CreateSearchObjects();
    void SearchChanged(TInkorySearchChanges AEvent);
    bool IsSearchRangeBreak(QChar AChar) const;
    void StoreSearchInSelectionRange();
    QString NearOperatorExpression(const QString& AText) const;
    void MapSearchResults(const std::vector<TInkoryCommentRange>& AComments, bool AIgnoreComments);
    std::vector<TInkoryCommentRange> CollectCommentRanges();
    // After an edit: searches again when the search is on (AChangedText: the changed line).
    void RefreshSearchResults(const QString& AChangedText = QString());
    bool InReplaceScope(const TInkorySearchItem& AItem) const;
    QString ExpandReplacement(const QString& AReplaceText, const QString& ASearchText);
    int ReplaceAllHits(const QString& ASearchText, const QString& AReplaceText, const TInkoryTextPosition& AFrom,
        TInkoryReplaceOptions AOptions, bool ABackwards);
    // Replace all as one edit of whole lines with one undo record (CustomInkoryReplaceAll.cpp),
    // when every chosen hit (indexes into AItems, ascending) lies within one line and no
    // replacement breaks a line; false, with nothing done, when that does not hold.
    bool ReplaceHitsInLines(const std::vector<TInkorySearchItem>& AItems, const std::vector<int>& AChosen,
        const std::function<const QString&(int)>& AReplacement);
    // Replace all of a literal text over the entire text, without prompts, in one pass over
    // the lines and without a list of hits (CustomInkoryReplaceAll.cpp): the whole command,
    // its count in ACount. False, with nothing done, when the command needs the hit list.
    bool ReplaceAllInOnePass(
        const QString& ASearchText, const QString& AReplaceText, int APageIndex, bool AWrapAround, int& ACount);
    // The tail both take: the new line texts put in one update with one undo record;
    // AFirst and ALast are the first and the last hit replaced.
    void PutReplacedLines(TInkoryLinePuts&& APuts, const TInkorySearchItem& AFirst, const TInkorySearchItem& ALast,
        qsizetype AFirstReplacementLength, bool ARemovedText);
    // The engine set for AText (the replace options) or the search's own text (its options);
    // false when the search is off or has no text.
    bool PrepareSearchEngine(const QString* AText);
    bool IgnoresComments() const; // a search of a highlighted text skips hits in comments
    void FinishReplace(bool AWrapAround, bool APrompt);
    void DeferCaretShow() { ++FCaretShowDeferred; }
    void ShowDeferredCaret(); // ends one DeferCaretShow; the outermost scrolls if one waits
    // Mouse input (inkory/core/input/CustomInkoryMouse.cpp).
    int VisibleRowIndexAt(int Y) const;
    bool LinkAtPixels(int X, int Y, QString& ALink); // a web or mail link token under the pointer
    int RightMarginX() const; // viewport pixels
    bool IsInMinimap(int X) const;
    void MinimapClick(int Y);
    int WheelClickScrollDirection(const QPoint& APoint) const;
    void UpdateMouseCursor(int X, int Y);
    void ShowRightMarginMoveHint();
    void ShowRulerMoveHint(int X, int Y);
    void ShowMoveHint(int AColumn, int Y);
    void MouseDownInText(TMouseButton AButton, TShiftState AShift, int X, const TInkoryTextPosition& APosition,
        bool APositioned, bool ASelectionWas, int AClickRow);
    void LeftMarginClick(TMouseButton AButton, TShiftState AShift, int X, int Y);
    void TripleClick();
    void UpdateAutoScroll(const QPoint& APoint);
    void AutoScrollTimerTick();
    void BeginSelectionDrag();
    bool WantsKey(const QKeyEvent* AEvent) const;
    // Clipboard and drag and drop (CustomInkoryClipboard.cpp, CustomInkoryDrag.cpp).
    void DoCopyToClipboard(const QString& AText);
    void DoCutToClipboard();
    void DoPasteFromClipboard();
    QString GetMultiCaretSelectedText(); // the extra carets' selections, in list order
    QString SelectedTextOf(bool AWithNuls); // AWithNuls: NUL placeholders given back as NUL
    void TransformSelection(TInkoryCoding ACoding, bool AEncode);
    void DragOver(TCustomInkory* ASource, int X, int Y, bool ALeaving, bool& AAccept);
    void DragDrop(TCustomInkory* ASource, int X, int Y, bool ACtrl, bool AShift);
    void DragCanceled();
    // Line and block commands (inkory/core/editing/CustomInkoryLineCommands.cpp).
    TInkoryTabRules TabRules() const;
    void MarkLineModified(int AIndex);
    QString GetTabText(TInkoryTextPosition& ATextPosition);
    void DoTab();
    void DoShiftTab();
    void DoBlockIndent();
    void DoBlockUnindent();
    void DoChangeCase(TInkoryCommand ACommand);
    void ChangeKeywordsCase(TInkoryCommand ACommand);
    void MoveLine(int ADelta);
    void DoMoveLineUp();
    void DoMoveLineDown();
    void DoToggleLineComment();
    void DoToggleBlockComment();
    void SortOrTrim(const std::function<void(TInkoryLines*, int, int)>& AChange);
    void DeleteBlankLineRun(int AFirst, int ACount);
    // The frame passes, the text rows and the painted carets (inkory/core/paint).
    TInkoryPainter* Painter();
    // What the painters read beyond the public getters (CustomInkoryPaint.cpp).
    bool ShowsNullCharacters() const override;
    bool ShowsControlCharacters() const override;
    bool ShowsNonBreakingSpaceAsSpace() const override;
    bool HasTrailingLineBreak() const override;
    void UnsortedSelection(TInkoryTextPosition& AAnchor, TInkoryTextPosition& AEnd) const override;
    bool MultiCaretsDrawn() const override { return FMultiEdit.Draw; }
    void SetMultiCaretsDrawn(bool AValue) override { FMultiEdit.Draw = AValue; }
    TInkoryViewPosition MultiEditPointer() const override { return FMultiEdit.Position; }
    bool Dragging() const override;
    bool CaretPlaced() const override;
    QPoint CaretPoint() const override { return FCaretPoint; }
    QPoint CaretOffset() const override { return FCaretHelper.Offset; }
    int RightMarginMovePosition() const override { return FRightMarginMovePosition; }
    int RulerMovePosition() const override { return FRulerMovePosition; }
    QPoint MouseScrollingPoint() const override { return FMouse.ScrollingPoint; }
    bool Destroying() const override { return FDestroying; }
    void FramePainted(int ARowCount) override;
    bool ReportLoadingProgress(bool& ACancelled) override;
    bool HasPaintEvent() const override { return bool(FEvents.OnPaint); }
    void DoPaintEvent(QPainter* ACanvas) override;
    void DoAfterLinePaint(QPainter* ACanvas, const QRect& ARect, int ALineIndex, bool AMinimap) override;
    void DoMarkPanelPaint(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, bool AAfter) override;
    bool HasMarkPanelLinePaint() const override { return bool(FEvents.OnMarkPanelLinePaint); }
    void DoMarkPanelLinePaint(QPainter* ACanvas, const QRect& ARect, int ALineNumber) override;
    void DoCustomLineColors(int ALineIndex, bool& ACustom, TColor& AForeground, TColor& ABackground) override;
    void DoCustomTokenAttribute(const QString& AText, int ALineIndex, int ACharIndex, TColor& AForeground,
        TColor& ABackground, TFontStyles& AStyles, TInkoryUnderline& AUnderline, TColor& AUnderlineColor) override;

    std::unique_ptr<TInkoryActiveLine> FActiveLine;
    std::unique_ptr<TInkoryMarkList> FBookmarkList;
    TBorderStyle FBorderStyle = bsSingle;
    std::unique_ptr<TInkoryCaret> FCaret;
    TInkoryCaretHelper FCaretHelper;
    TCustomInkory* FChainedEditor = nullptr;
    // Controls chained to this one; told when it goes, so that the chain ends with it.
    std::vector<QPointer<TCustomInkory>> FChainedViews;
    TInkoryCharacterCount FCharacterCount;
    std::unique_ptr<TInkoryCodeFolding> FCodeFolding;
    TInkoryCodeFoldings FCodeFoldings;
    std::unique_ptr<TInkoryColors> FColors;
    std::unique_ptr<TInkoryCompletionProposal> FCompletionProposal;
    std::unique_ptr<TInkoryCompletionProposalPopupWindow> FCompletionProposalPopupWindow;
    TInkoryTimer* FCompletionProposalTimer = nullptr;
    bool FDestroying = false;
    int FDoubleClickTime = 0;
    bool FDropFilesAccepted = false;
    TInkoryEvents FEvents;
    TInkoryFile FFile;
    std::unique_ptr<TInkoryFonts> FFonts;
    std::unique_ptr<TInkoryFontStyles> FFontStyles;
    QPointer<QMenu> FBookmarkColorsMenu; // owned by the control (Qt parent)
    TInkoryCodeFoldingRange* FHighlightedFoldRange = nullptr; // cleared whenever ranges are freed
    std::unique_ptr<TInkoryHighlightLine> FHighlightLine;
    std::unique_ptr<TInkoryHighlighter> FHighlighter;
    std::unique_ptr<TInkoryControlHighlighterHost> FHighlighterHost;
    std::vector<std::unique_ptr<TInkoryHookedCommandHandler>> FHookedCommandHandlers;
    std::unique_ptr<TInkoryInternalImage> FImagesBookmark;
    std::unique_ptr<TInkoryKeyboardHandler> FKeyboardHandler;
    std::unique_ptr<TInkoryKeyCommands> FKeyCommands;
    QSet<std::uint16_t> FHeldKeys; // keys pressed and not yet released, for IsCtrlShortcutKeyDown
    void EnableTouchPanning();
    bool TouchScrollEvent(QEvent* AEvent);
    void TrackHeldKey(std::uint16_t AKey, bool ADown);
    TInkoryLast FLast;
    std::unique_ptr<TInkoryLeftMargin> FLeftMargin;
    int FLeftMarginCharWidth = 0;
    int FLeftMarginWidth = 0;
    TInkoryDocument* FDocument = nullptr; // FOwnDocument, FBorrowedDocument or a chained control's
    std::unique_ptr<TInkoryDocument> FOwnDocument;
    std::unique_ptr<TInkoryDocument> FBorrowedDocument; // over a buffer that no control owns
    TInkoryLines* FLines = nullptr; // FDocument's, kept at hand
    int FLineSpacing = 0;
    QPointer<TInkoryCommandRecorder> FMacroRecorder;
    std::unique_ptr<TInkoryMarkList> FMarkList;
    std::unique_ptr<TInkoryMatchingPairs> FMatchingPairs;
    int FMaxLength = 0;
    std::unique_ptr<TInkoryMinimap> FMinimap;
    TInkoryMouse FMouse;
    TInkoryMultiEdit FMultiEdit;
    TInkoryOptions FOptions;
    TInkoryOriginal FOriginal;
    TInkoryOvertypeMode FOvertypeMode = omInsert;
    std::unique_ptr<TInkoryPaintHelper> FPaintHelper;
    TInkoryPainter* FPainter = nullptr; // owned by the control (Qt parent), made on first use
    int FPaintLock = 0;
    TInkoryPosition FPosition;
    std::pair<int, int> FInsertedLinesToTrim { -1, -1 }; // first and last line, 0-based
    TInkoryUndoList* FRedoList = nullptr; // FDocument's
    std::unique_ptr<TInkoryRightMargin> FRightMargin;
    int FRightMarginMovePosition = 0;
    std::unique_ptr<TInkoryRuler> FRuler;
    int FRulerMovePosition = 0;
    bool FSaveScrollOption = false;
    std::uint8_t FSaveSelectionMode = 0;
    std::unique_ptr<TInkoryScroll> FScroll;
    TInkoryScrollHelper FScrollHelper;
    QString FSearchString;
    std::unique_ptr<TInkorySelection> FSelection;
    bool FSimpleMode = false;
    std::unique_ptr<TInkorySpecialChars> FSpecialChars;
    QPointer<TInkorySpellCheck> FSpellCheck;
    std::unique_ptr<TInkorySpellCheckItems> FSpellCheckItems = std::make_unique<TInkorySpellCheckItems>();
    TInkoryState FState;
    std::unique_ptr<TInkorySyncEdit> FSyncEdit;
    TInkorySystemMetrics FSystemMetrics;
    std::unique_ptr<TInkoryTabs> FTabs;
    TInkoryToggleCase FToggleCase;
    std::unique_ptr<TInkoryUndo> FUndo;
    std::unique_ptr<TInkoryViewModel> FViewModel; // made first: everything asks it for rows
    TInkoryUndoList* FUndoList = nullptr; // FDocument's
    std::unique_ptr<TInkoryUnknownChars> FUnknownChars;
    TInkoryViewPosition FViewPosition;
    std::unique_ptr<TInkoryWordWrap> FWordWrap;
    TInkoryZoom FZoom;
    bool FMouseCaptured = false; // a press in the text holds the mouse until released
    bool FScrollTimersHooked = false;
    int FMinimapClickOffset = 0; // rows between a minimap click and the top line
    // Lines (from 0) changed inside the running buffer update; -1: none.
    int FMinimapChangedFirst = -1;
    int FMinimapChangedLast = -1;
    // View model, scrolling and loading state.
    QPoint FCaretPoint; // where UpdateCaret placed the caret, viewport pixels
    QString FIncompleteSource; // the file a partial text came from
    bool FInLeftMarginUpdate = false;
    bool FInScrollAction = false;
    QLabel* FPreedit = nullptr; // owned by the viewport (Qt parent), made on first use
    int FInSizeChange = 0;
    bool FLoading = false;
    bool FReadOnlyForIncompleteLoad = false;
    bool FRescanCancelled = false;
    bool FScansWaiting = false;
    bool FScansWaitWhileHidden = false;
    QTimer* FBackgroundScanTimer = nullptr; // owned (Qt parent), made on first use
    QTimer* FRowLayoutTimer = nullptr; // owned (Qt parent), made on first use
    bool FFoldScanWaiting = false; // InitCodeFolding waits for an idle slice
    bool FScanningRanges = false;
    std::unique_ptr<TInkoryLineStateJob> FScanJob;
    int FScanJobValid = 0; // the job's states hold for the lines before this one
    bool FHorizontalExtentWaiting = false; // the horizontal bar was left as it was (HorizontalExtentWaits)
    std::optional<TInkoryResultPosition> FCaretPlaceWaiting; // a GoTo's placing of the caret line, until shown
    // Inside a command that edits many places (replace all, undo, redo) the caret is
    // scrolled into view once at its end, not at every place: a depth and whether a
    // scroll waits.
    int FCaretShowDeferred = 0;
    bool FCaretShowWaiting = false;
    bool FUpdatingScrollBars = false;
    bool FZoomScaling = false;
    bool FUndoPastEndOfLine = false; // an undo step turned soPastEndOfLine on for itself

    TInkoryMatchingPair FMatchingPair;
    // While a typed character runs: Invalidate only notes that something changed, and
    // the lines whose rows changed are gathered.
    struct {
        bool Active = false;
        bool Pending = false;
        int FirstLine = -1;
        int LastLine = -1;
    } FNarrowRepaint;
    std::unique_ptr<TInkorySearch> FSearch;
    std::unique_ptr<TInkoryReplace> FReplace;
    std::unique_ptr<TInkorySearchBase> FSearchEngine;
    // The selection a replace in the selection keeps to; its end is kept as a distance from
    // the text's end, which replacements before it do not change.
    struct {
        bool Running = false; // a replace is under way: edits do not refresh the hits
        bool Active = false;
        TInkoryTextPosition Begin;
        int EndLinesFromBottom = 0;
        int EndCharsFromLineEnd = 0;
    } FReplaceScope;
};

// The control as the application places it; it adds nothing.
class TInkory : public TCustomInkory {
    Q_OBJECT
public:
    using TCustomInkory::TCustomInkory;
};
