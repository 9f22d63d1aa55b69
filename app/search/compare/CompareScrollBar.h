#pragma once

#include <QWidget>

class TCustomInkory;

// The overview bar between the two editors of the text compare: one pixel row per line,
// the left half marked where the left side differs and the right half where the right
// side does, the visible part outlined. Clicking and dragging scroll both editors
// together. In a text taller than the bar, the bar's own window of lines slides through
// the text in proportion to the editors' position.
class TInkoryCompareScrollBar : public QWidget {
    Q_OBJECT
public:
    explicit TInkoryCompareScrollBar(QWidget* AParent = nullptr);

    TCustomInkory* EditorLeft() const { return FEditorLeft; }
    void SetEditorLeft(TCustomInkory* AValue) { FEditorLeft = AValue; }
    TCustomInkory* EditorRight() const { return FEditorRight; }
    void SetEditorRight(TCustomInkory* AValue) { FEditorRight = AValue; }

    // Lines count from 1. Clamped to 1 .. line count - visible lines + 1; scrolls both editors.
    void SetTopLine(int AValue);
    int TopLine() const { return FTopLine; }
    int ScrollBarTopLine() const { return FScrollBarTopLine; } // the line of pixel row 1
    int VisibleLines() const { return FVisibleLines; }
    // Takes the left editor's visible line count again and repaints.
    void Invalidate();

    // The pen colours of a difference inside and outside the visible part.
    static QColor InsideColor() { return QColor(0xFF, 0x6B, 0x6B); }
    static QColor OutsideColor() { return QColor(0xFC, 0xE6, 0xE6); }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    int LineCount() const;
    void UpdateScrollBarTopLine();
    void ClickAt(int Y);
    void DragTo(int Y);
    void PaintBar(QPainter& APainter);

    TCustomInkory* FEditorLeft = nullptr; // not owned
    TCustomInkory* FEditorRight = nullptr;
    int FMouseDownY = 0;
    bool FScrollBarClicked = false;
    bool FScrollBarDragging = false;
    int FScrollBarOffsetY = 0; // distance between the grabbed line and the top line
    int FScrollBarTopLine = 1;
    int FTopLine = 1;
    int FVisibleLines = 0;
};
