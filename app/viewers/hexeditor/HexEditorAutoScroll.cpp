#include "HexEditor.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>

// While a drag selection is held past an edge of the grid, a timer keeps scrolling
// one row or column a tick towards the pointer and extends the selection to the cell
// at that edge, as long as the button stays down and the pointer stays outside.

namespace {
constexpr int AutoScrollInterval = 50; // ms between two scroll steps
}

void TCustomHexEditor::UpdateDragAutoScroll(const QPoint& APoint)
{
    FDragPoint = APoint;
    const QRect area(QPoint(ColLeft(std::max(2, FLeftCol)), DataRowsTop()), ViewSize());
    const bool outside = APoint.y() < area.top() || APoint.y() >= ViewSize().height() || APoint.x() < area.left()
        || APoint.x() >= ViewSize().width();
    if (!outside || !FMouseSelecting) {
        StopDragAutoScroll();
        return;
    }
    if (!FDragScrollTimer) {
        FDragScrollTimer = new QTimer(this);
        FDragScrollTimer->setInterval(AutoScrollInterval);
        connect(FDragScrollTimer, &QTimer::timeout, this, &TCustomHexEditor::DragAutoScrollTick);
    }
    if (!FDragScrollTimer->isActive())
        FDragScrollTimer->start();
}

void TCustomHexEditor::StopDragAutoScroll()
{
    if (FDragScrollTimer)
        FDragScrollTimer->stop();
}

bool TCustomHexEditor::IsDragAutoScrolling() const
{
    return FDragScrollTimer && FDragScrollTimer->isActive();
}

void TCustomHexEditor::DragAutoScrollTick()
{
    if (!FMouseSelecting) {
        StopDragAutoScroll();
        return;
    }
    const QSize view = ViewSize();
    const int dataLeft = ColLeft(std::max(2, FLeftCol));
    if (FDragPoint.y() < DataRowsTop())
        SetTopRow(FTopRow - 1);
    else if (FDragPoint.y() >= view.height())
        SetTopRow(FTopRow + 1);
    if (FDragPoint.x() < dataLeft)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
    else if (FDragPoint.x() >= view.width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);

    // The cell at the edge the pointer passed, in the row or column the pointer is in.
    QPoint edge(std::clamp(FDragPoint.x(), ColLeft(std::max(2, FLeftCol)), view.width() - 1),
        std::clamp(FDragPoint.y(), DataRowsTop(), view.height() - 1));
    AdjustPoint(edge);
    TGridCoord cell;
    if (!MouseCoord(edge, cell)) {
        // Past the last row: the last data row is the edge.
        edge.setY(DataRowsTop() + int(std::min<qint64>(RowCount() - 1 - FTopRow, VisibleRowCount() - 1)) * FRowHeight);
        if (!MouseCoord(edge, cell))
            return;
    }
    if (cell.X >= 2 && cell.Y >= 2 && !(TGridCoord { FCol, FRow } == cell))
        SelectCellEx(cell.X, cell.Y, true);
}
