#pragma once

#include "HexEditorColors.h"
#include "HexEditorMemoryStream.h"
#include "HexEditorTypes.h"
#include "HexEditorUndoStorage.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class QIODevice;
class QPainter;
class TEncoding;
class QTimer;

// A cell of the grid: X is the column, Y the row (rows are 64-bit: a large file at few
// bytes per row has more rows than an int holds).
struct TGridCoord {
    int X = 0;
    qint64 Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

using THexEditorProgressEvent
    = std::function<void(QObject*, THexEditorProgressKind, const QString& AName, uint8_t APercent, bool& ACancel)>;
using THexEditorGetOffsetTextEvent = std::function<void(QObject*, qint64 ANumber, QString& AOffsetText)>;
using THexEditorNotifyEvent = std::function<void(QObject*)>;
using THexEditorKeyPressEvent = std::function<void(QObject*, QChar& AKey)>;
// Searches instead of the control: the pattern, its length, the first and last data
// position to look at, and whether case counts; returns the match's start or -1.
using THexEditorFindEvent
    = std::function<qint64(QObject*, const char* ABuffer, qint64 ACount, qint64 AStart, qint64 AEnd, bool AIgnoreCase)>;
using THexEditorFindTable = std::array<QChar, 256>;
// The owner's hook before a cell is drawn: the painter already holds the cell's brush,
// text colour (pen) and background; AWideText is the cell's text, ARect the text box
// (the whole cell for the offset column), both in viewport pixels. Changing the text
// changes what is drawn; clearing ADefaultDraw leaves the cell to the owner.
using THexEditorDrawCellEvent = std::function<void(
    QObject*, QPainter& ACanvas, int ACol, qint64 ARow, QString& AWideText, const QRect& ARect, bool& ADefaultDraw)>;

// Shows any byte data as rows of hex digits with a character column, offsets, an
// optional ruler and ten bookmarks; edits, undoes and saves it. The grid is computed
// from the data size, never stored row by row. Columns: 0 offsets, 1 a gap, 2..2B+1 the
// hex cells (two per byte), 2B+2 a separator, then the character cells. Rows: 0 the
// ruler, 1 empty, data from row 2. Positions are data offsets from 0.
class TCustomHexEditor : public QAbstractScrollArea {
    Q_OBJECT
    friend class THexEditorUndoStorage;

public:
    explicit TCustomHexEditor(QWidget* AParent = nullptr);
    ~TCustomHexEditor() override;

    // --- data and files
    qint64 DataSize() const { return FDataStorage.Size(); }
    void SetDataSize(qint64 AValue);
    THexEditorMemoryStream& DataStorage() { return FDataStorage; }
    uint8_t DataAt(qint64 AIndex) const { return FDataStorage.ByteAt(AIndex); }
    void SetDataAt(qint64 AIndex, uint8_t AValue);
    virtual void WriteBuffer(const char* ABuffer, qint64 AIndex, qint64 ACount);
    QByteArray BufferFromFile(qint64 APosition, qint64 ACount) const;
    int CurrentValue() const; // byte under the caret, -1 beyond the data

    void LoadFromFile(const QString& AFilename);
    void LoadFromStream(QIODevice& AStream);
    void SaveToFile(const QString& AFilename, bool AUnModify = true);
    void SaveToStream(QIODevice& AStream);
    void SaveRangeToStream(QIODevice& AStream, qint64 APosition, qint64 ACount);
    void CreateEmptyFile(const QString& ATempName = QString());
    QString Filename() const { return FFilename; }
    bool HasFile() const { return FHasFile; }
    bool ReadOnlyFile() const { return FIsFileReadonly; }
    void SetReadOnlyFile(bool AValue);
    bool Modified() const;
    void SetModified(bool AValue);

    // --- editing (each records one undo step first)
    void InsertBuffer(const char* ABuffer, qint64 ASize, qint64 APosition, const QString& AUndoDesc = QString(),
        bool AMoveCursor = true);
    void AppendBuffer(const char* ABuffer, qint64 ASize, const QString& AUndoDesc = QString(), bool AMoveCursor = true);
    void ReplaceSelection(
        const char* ABuffer, qint64 ASize, const QString& AUndoDesc = QString(), bool AMoveCursor = true);
    void DeleteSelection(const QString& AUndoDesc = QString());
    bool ByteChanged(qint64 AIndex) const { return FModifiedBytes.count(AIndex) > 0; }
    void SetByteChanged(qint64 AIndex, bool AValue);

    // --- clipboard (hexadecimal text)
    void CopyToClipboard();
    void Cut();
    void Paste();
    QString SelectionAsHex() const;
    void SetSelectionAsHex(const QString& AValue);
    QByteArray SelectionAsText() const;
    void SetSelectionAsText(const QByteArray& AValue);
    QString AsHex() const;
    void SetAsHex(const QString& AValue);
    QByteArray AsText() const;
    void SetAsText(const QByteArray& AValue);

    // --- caret and selection
    qint64 SelectionStart() const;
    void SetSelectionStart(qint64 AValue);
    qint64 SelectionEnd() const;
    void SetSelectionEnd(qint64 AValue);
    qint64 SelectedCount() const;
    void SetSelectedCount(qint64 AValue);
    qint64 SelectionPosition() const { return FSelectionPosition; }
    void SetSelection(qint64 ADataPosition, qint64 AStartPosition, qint64 AEndPosition);
    void ResetSelection(bool ADraw);
    void SelectAll();
    qint64 Seek(qint64 AOffset, int AOrigin);
    void SeekToEOF();
    bool InCharField() const;
    void SetInCharField(bool AValue);
    qint64 CaretPosition() const { return PositionAtCursor(FCol, FRow); }
    bool InsertMode() const;
    void SetInsertMode(bool AValue);
    bool InsertModeOn() const { return FInsertModeOn; }

    // --- undo
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    QString UndoDescription() const;
    void ResetUndo();
    int UndoBeginUpdate();
    int UndoEndUpdate();
    void CreateUndo(THexEditorUndoFlag AKind, qint64 APosition, qint64 ACount, qint64 AReplaceCount,
        const QString& SDescription = QString());
    virtual bool CanCreateUndo(THexEditorUndoFlag AKind, qint64 ACount, qint64 AReplaceCount) const;
    THexEditorUndoStorage& UndoStorage() { return *FUndoStorage; }
    int MaxUndo() const { return FMaxUndo; }
    void SetMaxUndo(int AValue) { FMaxUndo = AValue; }

    // --- bookmarks
    THexEditorBookmark GetBookmark(int AIndex) const;
    void SetBookmark(int AIndex, const THexEditorBookmark& AValue);
    void SetBookmarkValues(int AIndex, qint64 APosition, bool AInCharField);
    bool BookmarksFound() const;
    void ClearBookmarks();
    bool GoToBookmark(int AIndex);
    THexEditorBookmarks FBookmarks;

    // --- grid geometry
    int ColCount() const;
    qint64 RowCount() const;
    int Col() const { return FCol; }
    qint64 Row() const { return FRow; }
    qint64 TopRow() const { return FTopRow; }
    void SetTopRow(qint64 AValue);
    int LeftCol() const { return FLeftCol; }
    int VisibleRowCount() const;
    int VisibleColCount() const;
    int ColWidth(int AColumn) const { return FColWidths.at(std::size_t(AColumn)); }
    int RowHeight() const { return FRowHeight; }
    int RowHeightOf(qint64 ARow) const;
    QRect CellRect(int AColumn, qint64 ARow) const; // empty when not visible
    bool MouseCoord(const QPoint& APoint, TGridCoord& ACell) const;
    qint64 GetPosAtCursor(int AColumn, qint64 ARow);
    qint64 PositionAtCursor(int AColumn, qint64 ARow) const;
    TGridCoord GetCursorAtPos(qint64 APosition, bool AChars) const;
    void DoMoveColRow(int AColumn, qint64 ARow, bool AMoveAnchor, bool AShow);
    bool IsCharFieldCol(int AColumn) const { return AColumn > 2 * FBytesPerRow + 2; }
    bool PosInCharField() const { return FPosInCharField; }
    qint64 DisplayStart() const;
    qint64 DisplayEnd() const;
    void CenterCursorPosition();
    // Data position of the top-left visible data cell, and whether that cell is in the
    // character field; setting it scrolls that position's cell to the top left.
    qint64 GetTopLeftPosition(bool& AInCharField) const;
    void SetTopLeftPosition(qint64 APosition, bool AInCharField);
    // Grid rectangles and points are laid out left to right; a right-to-left widget
    // shows them mirrored. This maps between the two (it is its own inverse).
    QRect MirrorRect(const QRect& ARect) const { return isRightToLeft() ? MirroredRect(ARect) : ARect; }
    QPoint MirrorPoint(const QPoint& APoint) const { return isRightToLeft() ? MirroredPoint(APoint) : APoint; }

    // --- layout properties
    int BytesPerRow() const { return FBytesPerRow; }
    void SetBytesPerRow(int AValue);
    int BytesPerColumn() const { return FBytesPerColumn / 2; }
    void SetBytesPerColumn(int AValue);
    int BytesPerUnit() const { return FBytesPerUnit; }
    void SetBytesPerUnit(int AValue);
    int BytesPerBlock() const { return FBytesPerBlock; }
    void SetBytesPerBlock(int AValue);
    int RulerBytesPerUnit() const { return FRulerBytesPerUnit; }
    void SetRulerBytesPerUnit(int AValue);
    uint8_t RulerNumberBase() const { return FRulerNumberBase; }
    void SetRulerNumberBase(int AValue);
    bool AutoBytesPerRow() const { return FAutoBytesPerRow; }
    void SetAutoBytesPerRow(bool AValue);
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool AValue);
    QString OffsetFormat() const { return FOffsetFormat.Format; }
    void SetOffsetFormat(const QString& AValue);
    const THexEditorOffsetFormat& ParsedOffsetFormat() const { return FOffsetFormat; }
    QString GetOffsetString(qint64 APosition);
    QString GetAnyOffsetString(qint64 APosition);
    QString RulerString() const { return FRulerString; }
    int GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int AValue);
    bool HexLowerCase() const { return FHexLowerCase; }
    void SetHexLowerCase(bool AValue);
    bool UnicodeChars() const { return FUnicodeChars; }
    void SetUnicodeChars(bool AValue);
    bool UnicodeBigEndian() const { return FUnicodeBigEndian; }
    void SetUnicodeBigEndian(bool AValue);
    THexEditorTranslationKind Translation() const { return FTranslation; }
    void SetTranslation(THexEditorTranslationKind AValue);
    // The encoding of the text the bytes hold (a document's own): with tkAsIs each byte
    // shows, and a typed character becomes, the character that encoding gives it. Only a
    // single-byte encoding serves; others (and nullptr) leave each byte its own code.
    void SetCharEncoding(const TEncoding* AEncoding);
    bool SwapNibbles() const { return FSwapNibbles != 0; }
    void SetSwapNibbles(bool AValue);
    bool ReadOnlyView() const { return FReadOnlyView; }
    void SetReadOnlyView(bool AValue);
    bool FixedFileSize() const { return FFixedFileSize; }
    void SetFixedFileSize(bool AValue);
    bool AllowInsertMode() const { return FAllowInsertMode; }
    void SetAllowInsertMode(bool AValue);
    THexEditorCaretKind CaretKind() const { return FCaretKind; }
    void SetCaretKind(THexEditorCaretKind AValue);
    QChar MaskChar() const { return FMaskChar; }
    void SetMaskChar(QChar AValue);
    QString MaskedChars() const { return FMaskedChars; }
    void SetMaskedChars(const QString& AValue) { FMaskedChars = AValue; }
    bool DrawGridLines() const { return FDrawGridLines; }
    void SetDrawGridLines(bool AValue);
    bool DrawGutter3D() const { return FDrawGutter3D; }
    void SetDrawGutter3D(bool AValue);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool AValue);
    bool GraySelectionIfNotFocused() const { return FGraySelectionIfNotFocused; }
    void SetGraySelectionIfNotFocused(bool AValue);
    bool SeparateBlocksInCharField() const { return FSeparateBlocksInCharField; }
    void SetSeparateBlocksInCharField(bool AValue);
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool AValue) { FWantTabs = AValue; }
    bool Split() const { return FSplit; }
    void SetSplit(bool AValue) { FSplit = AValue; }
    uint8_t SetDataSizeFillByte() const { return FSetDataSizeFillByte; }
    void SetSetDataSizeFillByte(uint8_t AValue) { FSetDataSizeFillByte = AValue; }
    THexEditorColors& Colors() { return FColors; }
    void SetColors(const THexEditorColors& AValue);
    void SetEditorFont(const QFont& AFont);
    int CharWidth() const { return FCharWidth; }
    int CharHeight() const { return FCharHeight; }
    bool IsDrawDataSelected() const { return FIsDrawDataSelected; }
    qint64 DrawDataPosition() const { return FDrawDataPosition; }

    // The character shown for a byte (character field, not Unicode mode).
    QChar ByteToChar(uint8_t AByte) const;
    // The caret image: a W x H bitmap, black with the shape's part white.
    QImage CaretImage() const;

    THexEditorProgressEvent OnProgress;
    THexEditorGetOffsetTextEvent OnGetOffsetText;
    THexEditorNotifyEvent OnChange;
    THexEditorNotifyEvent OnBookmarkChanged;
    THexEditorNotifyEvent OnSelectionChanged;
    THexEditorNotifyEvent OnInvalidKey;
    THexEditorNotifyEvent OnTopLeftChanged;
    THexEditorKeyPressEvent OnKeyPress;

    // Typing one character, as from the keyboard (hex digit or character field).
    void TypeChar(QChar AChar);

    // Drag selection past an edge keeps scrolling on a timer until the button is released.
    bool IsDragAutoScrolling() const;

    // --- half bytes, translations and a second view
    // Inserts a 0 nibble before the high (AHighNibble) or low nibble of the byte at
    // APosition, or removes that nibble; every later nibble moves by one, so insertion
    // adds a byte at the end (its low nibble 0) and removal fills the last low nibble
    // with 0. One undo step each.
    void InsertNibble(qint64 APosition, bool AHighNibble, const QString& AUndoDesc = QString());
    void DeleteNibble(qint64 APosition, bool AHighNibble, const QString& AUndoDesc = QString());
    // Re-encodes the bytes AFrom..ATo (inclusive) from one character translation to
    // another, through the ANSI code page; a character the target lacks becomes "?".
    void ConvertRange(qint64 AFrom, qint64 ATo, THexEditorTranslationKind ATranslationFrom,
        THexEditorTranslationKind ATranslationTo, const QString& AUndoDesc = QString());
    // Scrolls, places the caret and selects like ASource, every position moved by
    // ASyncOffset; a view already syncing ignores calls made from its own events.
    void SyncView(TCustomHexEditor* ASource, qint64 ASyncOffset = 0);

    // --- owner drawing, bookmark images and the drop marker
    THexEditorDrawCellEvent OnDrawCell;
    // The strip of nine 14 x 14 bookmark images (126 x 14 pixels), its top-left pixel's
    // colour transparent. A null pixmap brings back the built-in images.
    QPixmap BookmarkBitmap() const;
    void SetBookmarkBitmap(const QPixmap& AValue);
    bool HasCustomBookmarkBitmap() const { return FHasCustomBitmap; }
    // A bar where a drag-and-drop over APoint (viewport pixels) would land; returns the
    // data position there, -1 when the point is on no data cell.
    qint64 ShowDropMarker(const QPoint& APoint);
    void HideDropMarker();
    bool DropMarkerShown() const { return FShowDrag; }
    // The font a character cell is drawn in: in Unicode mode a character wider than the
    // cell gets the font reduced a point at a time until it fits (not below 2 points).
    QFont CellFont(QChar AChar) const;

    // --- search and replace of ranges
    // First position from AStart to AEnd (inclusive) where the pattern's characters
    // match the data bytes mapped through FindTable (FindTableI when ignoring case,
    // which also maps the pattern); -1 when none or when progress was cancelled.
    qint64 Find(const char* ABuffer, qint64 ACount, qint64 AStart, qint64 AEnd, bool AIgnoreCase = false);
    THexEditorFindTable& FindTable() { return FFindTable; }
    THexEditorFindTable& FindTableI() { return FFindTableI; }
    void ResetFindTables(); // Latin-1 characters, upper-cased for FindTableI
    bool FindProgress() const { return FFindProgress; }
    void SetFindProgress(bool AValue) { FFindProgress = AValue; }
    THexEditorFindEvent OnFind;
    // Replaces AOldCount bytes at APosition by ANewCount bytes of ABuffer as one undo step.
    void Replace(const char* ABuffer, qint64 APosition, qint64 AOldCount, qint64 ANewCount,
        const QString& AUndoDesc = QString(), bool AMoveCursor = true);
    // The next ACount undo steps are undone as one, under ADescription.
    void CombineUndo(int ACount, const QString& ADescription = QString());
    // An undo step that only brings back a caret at AStart with ACount bytes selected.
    void AddSelectionUndo(qint64 AStart, qint64 ACount);

protected:
    virtual void Changed();
    virtual void SelectionChanged();
    virtual void BookmarkChanged();
    void CheckSaveReadOnly();

    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    bool focusNextPrevChild(bool ANext) override;
    bool event(QEvent* AEvent) override;

private:
    // Moves every nibble from the given one of APosition on by one (AInsert: later,
    // a 0 nibble taking its place; else earlier, a 0 nibble filling the end), through a
    // temporary file; insertion grows the data by one byte.
    // ABeforeChange runs once the file is written, just before the data changes.
    void ShiftNibbles(
        qint64 APosition, bool AHighNibble, bool AInsert, const std::function<void()>& ABeforeChange = nullptr);
    void NibbleEdit(qint64 APosition, bool AHighNibble, bool AInsert, const QString& AUndoDesc);
    QRect MirroredRect(const QRect& ARect) const;
    QPoint MirroredPoint(const QPoint& APoint) const;
    // Calls OnDrawCell (assigned); false when the owner drew the cell itself.
    bool DoDrawCell(QPainter& APainter, int ACol, qint64 ARow, QString& AText, const QRect& ABox, const QColor& ABrush,
        const QColor& AFore, const QColor& ABack);
    const std::vector<QPixmap>& BookmarkImages();
    bool FIsViewSyncing = false;
    bool FHasCustomBitmap = false;
    QPixmap FBookmarkBitmap;
    bool FShowDrag = false;
    int FDropColumn = -1;
    qint64 FDropRow = -1;
    void UpdateDragAutoScroll(const QPoint& APoint);
    void StopDragAutoScroll();
    void DragAutoScrollTick();
    QTimer* FDragScrollTimer = nullptr;
    THexEditorFindTable FFindTable {};
    THexEditorFindTable FFindTableI {};
    bool FFindProgress = false;
    QPoint FDragPoint;
    // layout
    void UpdateColumnWidths();
    void CalcOffsetWidth();
    void CalcAutoBytesPerRow();
    void BuildRulerString();
    void ApplyOffsetUnit();
    void UpdateScrollBars();
    // The viewport's size, also before the widget was first shown (a hidden widget's
    // viewport is laid out only when shown).
    QSize ViewSize() const;
    int ColLeft(int AColumn) const; // x of a column in viewport pixels, -1 when scrolled away
    int DataRowsTop() const;
    void ScrollCellIntoView(int AColumn, qint64 ARow);
    // selection and movement
    bool SelectCell(int AColumn, qint64 ARow);
    // Moves the caret to a cell (or the nearest valid one); ASelecting extends the
    // selection from the anchor. False when the cell itself was refused.
    bool SelectCellEx(int AColumn, qint64 ARow, bool ASelecting);
    void SelectPosition(qint64 APosition, bool AInCharField, bool ASelecting);
    void ExtendSelection(qint64 AAnchor, qint64 APosition);
    void RemoveRange(qint64 AStart, qint64 ACount);
    void MoveTo(qint64 APosition, bool AInCharField, bool ASecondNibble = false);
    qint64 LastValidPosition() const;
    void AdjustBookmarks(qint64 AFrom, qint64 AOffset, qint64 ANewSize); // ANewSize: data size after the edit
    void TruncateMarks(qint64 AFrom);
    void ClearMarks() { FModifiedBytes.clear(); }
    void SetByteChangedQuiet(qint64 AIndex, bool AValue)
    {
        AValue ? (void)FModifiedBytes.insert(AIndex) : (void)FModifiedBytes.erase(AIndex);
    }
    bool CanInsert() const;
    // AJoinUndo: the change belongs to the undo step before it (the second digit of a
    // byte typed in hex), so no step of its own is made.
    void ChangeByte(qint64 APosition, uint8_t AValue, bool AJoinUndo = false);
    void ChangeWord(qint64 APosition, uint16_t AValue);
    void DeleteAtCursor(bool ABackward);
    void MoveRight(bool ASelecting);
    void MoveLeft(bool ASelecting);
    void CopyStream(
        QIODevice* ASource, QIODevice* ADest, qint64 ACount, THexEditorProgressKind AKind, qint64 ASourcePosition = 0);
    void ReportProgress(THexEditorProgressKind AKind, qint64 ADone, qint64 ATotal, int& ALast);
    void AfterLoad();
    void UpdateCaretShape();
    void AdjustPoint(QPoint& APoint) const;
    // painting
    void PaintCell(QPainter& APainter, int AColumn, qint64 ARow, const QRect& ARect);
    void PaintDataCell(QPainter& APainter, int AColumn, qint64 ARow, const QRect& ARect);
    QColor PaintColor(TColor AColor) const;
    QString CellText(int AColumn, qint64 ARow, qint64 APosition) const;
    uint8_t PaintByte(qint64 APosition) const; // from the row being painted when it holds it

    THexEditorMemoryStream FDataStorage;
    std::unique_ptr<THexEditorUndoStorage> FUndoStorage;
    std::set<qint64> FModifiedBytes; // bytes overwritten in overwrite mode (sparse)
    THexEditorColors FColors;
    QFont FFont;
    std::vector<int> FColWidths;
    int FRowHeight = 0;
    int FRulerHeight = 0;
    int FCharWidth = 0;
    int FCharHeight = 0;
    int FCol = 2;
    qint64 FRow = 2;
    qint64 FTopRow = 2;
    int FLeftCol = 2;
    qint64 FScrollScale = 1; // rows per scroll-bar step when rows exceed the bar's range
    bool FUpdatingScroll = false;

    bool FAllowInsertMode = true;
    bool FAutoBytesPerRow = false;
    int FBytesPerBlock = -1;
    int FBytesPerColumn = 2; // hex cells per column group
    int FBytesPerRow = 16;
    int FBytesPerUnit = 1;
    THexEditorCaretKind FCaretKind = ckAuto;
    bool FDrawGridLines = false;
    bool FDrawGutter3D = true;
    QString FFilename = QStringLiteral("---");
    bool FFixedFileSize = false;
    bool FFixedFileSizeOverride = false;
    bool FGraySelectionIfNotFocused = false;
    int FGutterWidth = -1;
    bool FHasFile = false;
    bool FHexLowerCase = false;
    bool FHideSelection = false;
    bool FIsFileReadonly = true;
    bool FIsSelecting = false;
    QChar FMaskChar = QLatin1Char('.');
    QString FMaskedChars;
    bool FMouseUpCanResetSelection = false;
    TGridCoord FMouseDownCell;
    bool FMouseSelecting = false;
    int FOffSetDisplayWidth = 0;
    THexEditorOffsetFormat FOffsetFormat;
    bool FOffsetHandler = false;
    bool FReadOnlyView = false;
    int FRulerBytesPerUnit = -1;
    uint8_t FRulerNumberBase = 16;
    int FSelectionChangedCount = 0;
    bool FSelectionPossible = true;
    bool FSeparateBlocksInCharField = true;
    bool FSetAutoBytesPerRow = false;
    uint8_t FSetDataSizeFillByte = 0;
    bool FShowRuler = false;
    bool FSplit = false;
    QString FStreamFilename;
    int FSwapNibbles = 0;
    bool FUnicodeBigEndian = false;
    bool FUnicodeChars = false;
    int FUsedRulerBytesPerUnit = 1;
    bool FWantTabs = true;
    QString FRulerString;
    bool FInsertModeOn = false;
    bool FModified = false;
    mutable bool FPosInCharField = false;
    bool FLastPosInCharField = false;
    THexEditorTranslationKind FTranslation = tkAsIs;
    QString FByteChars; // the character of each byte by SetCharEncoding; empty: the byte's code
    qint64 FSelectionEnd = -1;
    qint64 FSelectionPosition = -1;
    qint64 FSelectionStart = -1;
    qint64 FSelectionStartPosition = -1; // anchor while extending
    int FMaxUndo = 0x100000;
    // The byte whose first hex digit was just typed, and the undo step count after it:
    // its second digit joins that step, so one undo takes the whole byte back.
    qint64 FHalfTypedByte = -1;
    int FHalfTypedUndoCount = 0;
    qint64 FDrawDataPosition = -1;
    bool FIsDrawDataSelected = false;
    bool FIsMaxOffset = false;
    QChar FHexChars[16];
    QTimer* FCaretTimer = nullptr;
    bool FCaretShown = true;
    QImage FCaretImage;
    std::vector<QPixmap> FBookmarkImages;
    QByteArray FPaintRow; // bytes of the row being painted
    qint64 FPaintRowStart = -1;
    int FTextBaseline = 0;
    const QPixmap& Glyph(QChar AChar, const QColor& AText, const QColor& ABack);
    std::unordered_map<quint64, QPixmap> FGlyphs; // character + colours -> drawn cell box
    QFont FGlyphFont;
};

// The class the documents subsystem creates; all behaviour is in TCustomHexEditor.
class THexEditor : public TCustomHexEditor {
    Q_OBJECT
public:
    using TCustomHexEditor::TCustomHexEditor;
};
