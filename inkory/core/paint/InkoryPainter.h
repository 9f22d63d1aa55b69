#pragma once

#include "inkory/core/paint/InkoryShadowBand.h"
#include "inkory/core/paint/InkoryTextRowPainter.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QImage>
#include <QObject>
#include <QRect>

#include <vector>

class QAbstractScrollArea;
class QPainter;
class TInkoryCodeFoldingRange;
class QTimer;
class TInkoryPaintSource;

// Paints one frame of the control in a fixed order of passes: text rows, right margin,
// sync-edit boxes, painted carets, moving edges and the mouse-scroll point, then the
// host's OnPaint; while the buffer loads only a progress bar. It also blinks the
// caret: there is no system caret, the control draws it, and a timer toggles it.
// Reads the control through its paint source and draws on its viewport; owned by the
// control (Qt parent); user-interface thread only.
class TInkoryPainter : public QObject {
    Q_OBJECT
public:
    TInkoryPainter(QAbstractScrollArea* AWidget, TInkoryPaintSource* ASource);
    ~TInkoryPainter() override;

    void Paint(QPainter* ACanvas);
    // Paints the frame; with ADirty set (viewport pixels) only the rows it touches: the
    // canvas is clipped to what its paint event asked for, and the window keeps the rest.
    void Paint(QPainter* ACanvas, const QRect& ADirty);
    // While the control cannot paint (paint lock, highlighter loading): the window keeps
    // showing its last frame; another canvas gets a copy of it, or the ground colour
    // where the window holds no whole frame of this size.
    void PaintLastFrame(QPainter* ACanvas, const QRect& ADirty);
    TInkoryTextRowPainter* Rows() { return &FRows; }
    // The next frame draws the whole minimap instead of only the rows in view.
    // Also forgets the tokenizer checkpoints of long lines: whatever made the minimap
    // stale (rules, colours, fonts) makes them stale too.
    void ClearMinimapBuffer()
    {
        FMinimapBuffer = QImage();
        FRows.ForgetCheckpoints();
    }
    // The minimap's or the scroll options changed: the shadow bands are made again (or
    // freed when hidden) for the next frame.
    void MinimapChanged();
    void ScrollChanged();

    // The cell of the caret in viewport pixels, as it is (or would be) drawn.
    QRect CaretRectangle();
    // Whether the blinking caret is in its visible phase.
    bool CaretBlinkOn() const { return FCaretBlinkOn; }
    // Shows the caret at once and restarts the blink (after a move or a key).
    void RestartCaretBlink();

    // Shared by the passes.
    static int RowToLine(TInkoryPaintSource* AControl, int ARow);
    static int LineHeight(const TInkoryPaintSource* AControl);
    static bool ValidLine(const TInkoryPaintSource* AControl, int ALineIndex);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Rows AFirstRow..ALastRow of a frame whose rows in view end at AFrameLastRow.
    void PaintFrame(QPainter* ACanvas, int AFirstRow, int ALastRow, int AFrameLastRow);
    void PaintProgress(QPainter* ACanvas);
    void PaintRightMargin(QPainter* ACanvas, const QRect& ARect);
    // The gutter: rows AFirstRow .. ALastRow carry text, numbering may go on to
    // AAfterLastRow (rows from 1).
    void PaintLeftMargin(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, int AAfterLastRow);
    void PaintLineNumbers(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, int AAfterLastRow);
    void PaintMarksPanel(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow);
    void PaintBorder(QPainter* ACanvas, const QRect& ARect);
    void PaintBookmarksAndMarks(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow);
    void PaintLineState(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow);
    void PaintWordWrapIndicators(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow);
    void PaintSyncEditActivator(QPainter* ACanvas, const QRect& ARect);
    void DoMarkPanelEvents(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow);
    // Collapsed fold ranges in the text area (InkoryFoldingDecorations.cpp).
    void PaintCollapsedRows(QPainter* ACanvas, int AFirstRow, int ALastRow);
    void PaintCollapseMarkIndicator(
        QPainter* ACanvas, TInkoryCodeFoldingRange* ARange, const QRect& ARowRect, int ARow, int ALineIndex);
    // Indent guide lines through the rows of open fold ranges.
    void PaintGuideLines(QPainter* ACanvas, int AFirstRow, int ALastRow);
    int GetActiveFoldIndentLevel(int ACaretLine) const; // caret line from 1
    std::vector<TInkoryCodeFoldingRange*> GetVisibleFoldRanges(int AFirstRow, int ALastRow) const;
    void PaintCodeFoldingColumn(QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow);
    void PaintCodeFoldingLine(QPainter* ACanvas, QRect ACell, int ALine);
    void PaintFoldMark(QPainter* ACanvas, const QRect& ACell, bool ACollapsed, bool AEndMark);
    int RowTop(int ARow) const; // viewport y of a row's top
    bool IsActiveLineRow(int ALine) const; // whether a row of line ALine takes the active-line look
    void PaintRuler(QPainter* ACanvas);
    void PaintSearchMap(QPainter* ACanvas, const QRect& ARect);
    void PaintMovingEdge(QPainter* ACanvas, int AX, TColor AColor);
    void PaintMouseScrollPoint(QPainter* ACanvas);
    void PaintCarets(QPainter* ACanvas);
    // ACell: the cell's top-left corner when known, else taken from the view position.
    void PaintCaretBlock(
        QPainter* ACanvas, const TInkoryViewPosition& APosition, bool AMultiEdit, const QPoint* ACell = nullptr);
    void PaintBlinkingCaret(QPainter* ACanvas);
    void PaintSyncItems(QPainter* ACanvas);
    void PaintSyncRectangle(QPainter* ACanvas, const TInkoryTextPosition& APosition, int AWidth);
    void PaintTextLinesSimple(
        QPainter* ACanvas, const QRect& ARect, int AFirstRow, int ALastRow, bool AMinimap = false);
    // The minimap and the shadows (InkoryMinimapPainter.cpp).
    QRect MinimapRect() const;
    void PaintMinimap(QPainter* ACanvas, const QRect& ARect);
    void PaintMinimapIndicator(QPainter* ACanvas, const QRect& ARect);
    void PaintMinimapShadow(QPainter* ACanvas, const QRect& ARect);
    void PaintScrollShadow(QPainter* ACanvas, const QRect& ARect);
    bool MinimapSelectionOutsideView() const;
    QChar CharacterAt(const TInkoryViewPosition& APosition) const;
    int RulerHeight() const;
    void BlinkCaret();
    bool CaretShown() const;

    QAbstractScrollArea* FWidget;
    TInkoryPaintSource* FSource;
    QTimer* FBlinkTimer; // owned (Qt parent)
    bool FCaretBlinkOn = true;
    TInkoryViewPosition FLastCaretPosition { 0, 0 };
    TInkoryTextRowPainter FRows;
    // Whether ACanvas paints the window's backing store, and that store's image.
    bool OnWindow(QPainter* ACanvas) const;
    const QImage* WindowImage() const;
    // Where the viewport lies in the window's backing store and how large both are: the
    // store holds a whole frame of the control while these are what the last whole frame
    // painted on it found (a resized store starts empty).
    QRect WindowPlace() const;
    QRect FWindowFrame;
    QImage FMinimapBuffer; // the minimap of the last frame; null: draw it whole
    // What the buffered minimap showed: a frame that differs in any of these draws it whole.
    struct {
        int TopLine = 0;
        int RowCount = 0;
        int MinimapTopLine = 0;
        QRect Rect;
        bool SelectionOutside = false; // it showed a selection beyond the rows in view
        const void* EndRange = nullptr; // highlighter state after the last line in view
    } FMinimapLast;
    TInkoryShadowBand FMinimapShadow; // built lazily from the options
    TInkoryShadowBand FScrollShadow;
    bool FMinimapShadowStale = true;
    bool FScrollShadowStale = true;
};
