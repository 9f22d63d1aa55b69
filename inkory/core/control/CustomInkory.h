#pragma once

#include "inkory/addons/completion/InkoryKeyboardHandler.h"
#include "inkory/core/control/InkoryControlTypes.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>
#include <vector>

class TInkoryActiveLine;
class TInkoryCaret;
class TInkoryCodeFolding;
class TInkoryColors;
class TInkoryFonts;
class TInkoryFontStyles;
class TInkoryHighlightLine;
class TInkoryHighlighter;
class TInkoryControlHighlighterHost;
class TInkoryInternalImage;
class TInkoryLeftMargin;
class TInkoryLines;
class TInkoryMatchingPairs;
class TInkoryMinimap;
class TInkoryPaintHelper;
class TInkoryPainter;
class TInkoryRightMargin;
class TInkoryRuler;
class TInkoryScroll;
class TInkorySelection;
class TInkorySpecialChars;
class TInkorySyncEdit;
class TInkoryTabs;
class TInkoryUndo;
class TInkoryUnknownChars;
class TInkoryWordWrap;
class TPersistent;

class EInkoryBaseException : public Exception {
public:
    using Exception::Exception;
};

class EInkoryOpenClipboardException : public Exception {
public:
    using Exception::Exception;
};

// The editor control. It owns its buffer, settings objects, fonts, colours, paint
// helper, key commands and handler chains; a second control can show the same buffer
// (ChainEditor) without owning it. The class is split over several files by concern:
// CustomInkory.cpp (construction, copying, properties), CustomInkoryChain.cpp (buffer
// events and shared views), CustomInkoryCommands.cpp, CustomInkoryInput.cpp,
// CustomInkoryPaint.cpp and CustomInkoryView.cpp. User-interface thread only.
class TCustomInkory : public QAbstractScrollArea {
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
    virtual void DoSearchMatchNotFoundWraparoundDialog();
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

    // Shared views: this control shows AEditor's buffer until the chain is removed,
    // either control is destroyed, or another buffer is hooked in.
    void ChainEditor(TCustomInkory* AEditor);
    void RemoveChainedEditor();
    void HookEditorLines(TInkoryLines* ALines, TInkoryUndoList* AUndo, TInkoryUndoList* ARedo);
    void UnhookEditorLines();
    TCustomInkory* ChainedEditor() const { return FChainedEditor; }

    // View entry points.
    void SizeOrFontChanged(bool AFontChanged);
    void InitCodeFolding();
    void ClearCodeFolding();
    void RescanHighlighterRanges();
    void UpdateColors();
    void FreeBookmarkImages();
    void Invalidate();

    // Painting. GetTokenWidth: pixel width of the first ACount characters of AText in
    // the paint helper's current style, starting at the 0-based view column AColumn
    // (for tab stops); AFixedWidth counts every character one cell (the minimap).
    qreal GetTokenWidth(const QString& AText, int ACount, int AColumn, bool AFixedWidth, bool ARightToLeft) const;
    // Fills with the paint helper's background colour on the canvas being painted.
    void FillRect(const QRect& ARect);
    // The caret's cell in viewport pixels (for input methods); empty when not shown.
    QRect CaretRectangle();

    // Option objects: the setters copy into the owned object.
    TInkoryActiveLine* ActiveLine() const { return FActiveLine.get(); }
    void SetActiveLine(TInkoryActiveLine* AValue);
    TInkoryCaret* Caret() const { return FCaret.get(); }
    TInkoryCodeFolding* CodeFolding() const { return FCodeFolding.get(); }
    void SetCodeFolding(TInkoryCodeFolding* AValue);
    TInkoryColors* Colors() const { return FColors.get(); }
    TInkoryFonts* Fonts() const { return FFonts.get(); }
    TInkoryFontStyles* FontStyles() const { return FFontStyles.get(); }
    TInkoryHighlightLine* HighlightLine() const { return FHighlightLine.get(); }
    void SetHighlightLine(TInkoryHighlightLine* AValue);
    TInkoryHighlighter* Highlighter() const { return FHighlighter.get(); }
    TInkoryLeftMargin* LeftMargin() const { return FLeftMargin.get(); }
    void SetLeftMargin(TInkoryLeftMargin* AValue);
    TInkoryMatchingPairs* MatchingPairs() const { return FMatchingPairs.get(); }
    TInkoryMinimap* Minimap() const { return FMinimap.get(); }
    TInkoryRightMargin* RightMargin() const { return FRightMargin.get(); }
    void SetRightMargin(TInkoryRightMargin* AValue);
    TInkoryRuler* Ruler() const { return FRuler.get(); }
    TInkoryScroll* Scroll() const { return FScroll.get(); }
    void SetScroll(TInkoryScroll* AValue);
    TInkorySelection* Selection() const { return FSelection.get(); }
    void SetSelection(TInkorySelection* AValue);
    TInkorySpecialChars* SpecialChars() const { return FSpecialChars.get(); }
    void SetSpecialChars(TInkorySpecialChars* AValue);
    TInkorySyncEdit* SyncEdit() const { return FSyncEdit.get(); }
    void SetSyncEdit(TInkorySyncEdit* AValue);
    TInkoryTabs* Tabs() const { return FTabs.get(); }
    void SetTabs(TInkoryTabs* AValue);
    TInkoryUndo* Undo() const { return FUndo.get(); }
    void SetUndo(TInkoryUndo* AValue);
    TInkoryUnknownChars* UnknownChars() const { return FUnknownChars.get(); }
    void SetUnknownChars(TInkoryUnknownChars* AValue);
    TInkoryWordWrap* WordWrap() const { return FWordWrap.get(); }
    void SetWordWrap(TInkoryWordWrap* AValue);
    TInkoryKeyCommands* KeyCommands() const { return FKeyCommands.get(); }
    void SetKeyCommands(TInkoryKeyCommands* AValue); // nullptr clears the bindings
    TInkoryKeyboardHandler* KeyboardHandler() const { return FKeyboardHandler.get(); }
    TInkoryPaintHelper* PaintHelper() const { return FPaintHelper.get(); }
    QObject* MacroRecorder() const { return FMacroRecorder; }
    void SetMacroRecorder(QObject* AValue) { FMacroRecorder = AValue; }
    QObject* SpellCheck() const { return FSpellCheck; }
    void SetSpellCheck(QObject* AValue) { FSpellCheck = AValue; }

    // The buffer shown (the own one, or a chained control's).
    TInkoryLines* Lines() const { return FLines; }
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
    int LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int AValue) { FLineSpacing = AValue; }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int AValue) { FMaxLength = AValue; }
    bool Modified() const { return FState.Modified; }
    void SetModified(bool AValue);
    TInkoryOptions Options() const { return FOptions; }
    void SetOptions(TInkoryOptions AValue);
    void SetOption(TInkoryOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    TInkoryOvertypeMode OvertypeMode() const { return FOvertypeMode; }
    void SetOvertypeMode(TInkoryOvertypeMode AValue);
    bool ReadOnly() const { return GetReadOnly(); }
    bool SimpleMode() const { return FSimpleMode; }
    void SetSimpleMode(bool AValue);
    bool WantReturns() const { return FState.WantReturns; }
    void SetWantReturns(bool AValue) { FState.WantReturns = AValue; }
    int ZoomPercentage() const { return FZoom.Percentage; }
    void SetZoomPercentage(int AValue) { FZoom.Percentage = AValue; }
    int ZoomDivider() const { return FZoom.Divider; }
    void SetZoomDivider(int AValue) { FZoom.Divider = AValue; }
    bool AlwaysShowCaret() const { return FCaretHelper.ShowAlways; }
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
    int LineNumbersCount() const { return FLineNumbers.Count; }
    int VisibleLineCount() const { return FLineNumbers.VisibleCount; }
    int TopLine() const { return FLineNumbers.TopLine; }
    int HorizontalScrollPosition() const { return FScrollHelper.HorizontalPosition; }
    Qt::CursorShape MouseScrollCursors(int AIndex) const;
    void SetMouseScrollCursors(int AIndex, Qt::CursorShape AValue); // indexes outside 0..7 are ignored
    TInkoryTextPosition SelectionStartPosition() const { return FPosition.SelectionStart; }
    TInkoryTextPosition SelectionEndPosition() const { return FPosition.SelectionEnd; }
    TInkoryViewPosition ViewPosition() const { return FViewPosition; }
    // Whether dropped files are accepted now (switched by eoDropFiles through Options).
    bool AcceptsDroppedFiles() const { return FDropFilesAccepted; }

    TInkoryEvents& Events() { return FEvents; }

protected:
    bool event(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;

    virtual void Paint(QPainter* ACanvas);

private:
    // Change notifications of the sub-objects.
    void ActiveLineChanged(QObject* ASender);
    void ColorsChanged(QObject* ASender);
    void FontChanged(QObject* ASender);
    void RightMarginChanged(QObject* ASender);
    void RulerChanged(QObject* ASender);
    void TabsChanged(QObject* ASender);
    void UnknownCharsChanged(QObject* ASender);
    void RepaintChanged(QObject* ASender);
    void WordWrapChanged(QObject* ASender);
    void LeftMarginChanged(QObject* ASender);
    void CodeFoldingChanged(int AEvent);
    void SpecialCharsChanged(QObject* ASender);
    void SelectionOptionsChanged(QObject* ASender);
    void SyncEditChanged(QObject* ASender);
    void CreateSubObjects();
    void CreateViewSubObjects();
    void HookSubObjects();

    // Buffer events (own buffer, or a shared one through the chain).
    void LinesChanging(QObject* ASender);
    void LinesChanged(QObject* ASender);
    void LinesCleared(QObject* ASender);
    void LinesDeleted(QObject* ASender, int AIndex, int ACount);
    void LinesInserted(QObject* ASender, int AIndex, int ACount);
    void LinesPutted(QObject* ASender, int AIndex, int ACount);
    void HookOwnLines();
    void AddChainedView(TCustomInkory* AView);
    void RemoveChainedView(TCustomInkory* AView);
    void ReleaseChainedViews();
    void UpdateDropFilesAcceptance(bool AAccept);
    void RunHookedCommandHandlers(bool AAfterProcessing, TInkoryCommand& ACommand, void* AData, QChar& AChar);
    // The frame passes, the text rows and the painted carets (inkory/core/paint).
    friend class TInkoryPainter;
    friend class TInkoryTextRowPainter;
    TInkoryPainter* Painter();

    std::unique_ptr<TInkoryActiveLine> FActiveLine;
    TBorderStyle FBorderStyle = bsSingle;
    std::unique_ptr<TInkoryCaret> FCaret;
    TInkoryCaretHelper FCaretHelper;
    TCustomInkory* FChainedEditor = nullptr;
    // Controls that show this control's buffer; told before the buffer goes.
    std::vector<QPointer<TCustomInkory>> FChainedViews;
    TInkoryCharacterCount FCharacterCount;
    std::unique_ptr<TInkoryCodeFolding> FCodeFolding;
    TInkoryCodeFoldings FCodeFoldings;
    std::unique_ptr<TInkoryColors> FColors;
    std::vector<int> FCompareLineNumberOffsetCache;
    TInkoryTimer* FCompletionProposalTimer = nullptr;
    bool FDestroying = false;
    int FDoubleClickTime = 0;
    bool FDropFilesAccepted = false;
    TInkoryEvents FEvents;
    TInkoryFile FFile;
    std::unique_ptr<TInkoryFonts> FFonts;
    std::unique_ptr<TInkoryFontStyles> FFontStyles;
    std::unique_ptr<TInkoryHighlightLine> FHighlightLine;
    std::unique_ptr<TInkoryHighlighter> FHighlighter;
    std::unique_ptr<TInkoryControlHighlighterHost> FHighlighterHost;
    std::vector<std::unique_ptr<TInkoryHookedCommandHandler>> FHookedCommandHandlers;
    std::unique_ptr<TInkoryInternalImage> FImagesBookmark;
    TInkoryItalic FItalic;
    std::unique_ptr<TInkoryKeyboardHandler> FKeyboardHandler;
    std::unique_ptr<TInkoryKeyCommands> FKeyCommands;
    TInkoryLast FLast;
    std::unique_ptr<TInkoryLeftMargin> FLeftMargin;
    int FLeftMarginCharWidth = 0;
    int FLeftMarginWidth = 0;
    TInkoryLineNumbers FLineNumbers;
    TInkoryLines* FLines = nullptr; // FOriginal.Lines or a chained control's buffer
    int FLineSpacing = 0;
    QObject* FMacroRecorder = nullptr;
    std::unique_ptr<TInkoryMatchingPairs> FMatchingPairs;
    int FMaxLength = 0;
    std::unique_ptr<TInkoryMinimap> FMinimap;
    TInkoryMouse FMouse;
    TInkoryMultiEdit FMultiEdit;
    TInkoryOptions FOptions;
    TInkoryOriginal FOriginal;
    std::unique_ptr<TInkoryLines> FOwnLines; // owns FOriginal.Lines
    TInkoryOvertypeMode FOvertypeMode = omInsert;
    std::unique_ptr<TInkoryPaintHelper> FPaintHelper;
    TInkoryPainter* FPainter = nullptr; // owned by the control (Qt parent), made on first use
    int FPaintLock = 0;
    TInkoryPosition FPosition;
    TInkoryUndoList* FRedoList = nullptr;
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
    QObject* FSpellCheck = nullptr;
    TInkoryState FState;
    std::unique_ptr<TInkorySyncEdit> FSyncEdit;
    TInkorySystemMetrics FSystemMetrics;
    std::unique_ptr<TInkoryTabs> FTabs;
    TInkoryToggleCase FToggleCase;
    std::unique_ptr<TInkoryUndo> FUndo;
    TInkoryUndoList* FUndoList = nullptr;
    std::unique_ptr<TInkoryUnknownChars> FUnknownChars;
    TInkoryViewPosition FViewPosition;
    std::unique_ptr<TInkoryWordWrap> FWordWrap;
    TInkoryWordWrapLine FWordWrapLine;
    TInkoryZoom FZoom;
};

// The control as the application places it; it adds nothing.
class TInkory : public TCustomInkory {
    Q_OBJECT
public:
    using TCustomInkory::TCustomInkory;
};
