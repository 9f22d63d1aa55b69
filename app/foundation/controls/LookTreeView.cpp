/*
 * Paints a tree's rows and branch area in one of two looks. Mouse moves and leave events go to
 * SetHoverRow, which remembers one row and repaints when it changes; drawRow then tints that row
 * in the explorer look. drawBranches leaves the buttons to the style or draws classic boxes
 * itself, and adds the joining lines on top in either look if they are on. The lines leave a gap
 * around a button, whose size both parts take from ButtonHalf.
 */
#include "app/foundation/controls/LookTreeView.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Half the side of a classic expand box; the lines stop at its edge.
constexpr int ButtonHalf = 4;

} // namespace

void TLookTreeView::SetShowTreeLines(bool AValue)
{
    if (FShowTreeLines == AValue)
        return;
    FShowTreeLines = AValue;
    viewport()->update();
}

void TLookTreeView::SetExplorerTheme(bool AValue)
{
    if (FExplorerTheme == AValue)
        return;
    FExplorerTheme = AValue;
    // The hover highlight needs the mouse tracked without a button held; a tree that
    // tracks it for a purpose of its own keeps doing so.
    if (AValue && !hasMouseTracking()) {
        setMouseTracking(true);
        FTrackingForHover = true;
    } else if (!AValue && FTrackingForHover) {
        setMouseTracking(false);
        FTrackingForHover = false;
    }
    // Forgets the row in both directions, so no highlight from before the switch comes back later.
    SetHoverRow(QModelIndex());
    viewport()->update();
}

void TLookTreeView::SetHoverRow(const QModelIndex& AIndex)
{
    // Reduced to column 0, so moving between the cells of one row counts as no change and repaints
    // nothing.
    const QModelIndex row = AIndex.isValid() ? AIndex.siblingAtColumn(0) : QModelIndex();
    if (row == FHoverRow)
        return;
    FHoverRow = row;
    viewport()->update();
}

void TLookTreeView::mouseMoveEvent(QMouseEvent* AEvent)
{
    QTreeView::mouseMoveEvent(AEvent);
    if (FExplorerTheme)
        SetHoverRow(indexAt(AEvent->position().toPoint()));
}

bool TLookTreeView::viewportEvent(QEvent* AEvent)
{
    // No mouse move arrives once the pointer has left, so without this the last row would stay
    // highlighted.
    if (AEvent->type() == QEvent::Leave)
        SetHoverRow(QModelIndex());
    return QTreeView::viewportEvent(AEvent);
}

void TLookTreeView::drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(AIndex);
    // Filled before the base class draws, so the tint lies behind the text. A selected row is left
    // out and keeps its selection colour alone.
    if (FExplorerTheme && FHoverRow.isValid() && AIndex.siblingAtColumn(0) == FHoverRow && !selected) {
        QColor hover = palette().color(QPalette::Highlight);
        hover.setAlpha(40);
        APainter->fillRect(AOption.rect, hover);
    }
    QTreeView::drawRow(APainter, AOption, AIndex);
}

void TLookTreeView::drawBranches(QPainter* APainter, const QRect& ARect, const QModelIndex& AIndex) const
{
    if (FExplorerTheme) {
        QTreeView::drawBranches(APainter, ARect, AIndex);
    } else {
        // The base class is not called in this look, so the selection background it would give the
        // branch area is painted here, for styles that extend it that far.
        const bool selected = selectionModel() && selectionModel()->isSelected(AIndex);
        if (selected && style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this))
            APainter->fillRect(ARect, palette().brush(QPalette::Highlight));
        const int step = indentation();
        if (step > 0 && model()->hasChildren(AIndex))
            DrawClassicButton(
                APainter, QRect(ARect.x() + ARect.width() - step, ARect.y(), step, ARect.height()), isExpanded(AIndex));
    }
    if (FShowTreeLines)
        DrawTreeLines(APainter, ARect, AIndex);
}

void TLookTreeView::DrawClassicButton(QPainter* APainter, const QRect& ACell, bool AExpanded) const
{
    const QPoint c = ACell.center();
    // The outline runs from 4 left of the centre to 4 right of it, and the strokes inside from -2
    // to +2. The horizontal stroke is the minus; a collapsed node gets the vertical one too,
    // making a plus.
    const QRect box(c.x() - ButtonHalf, c.y() - ButtonHalf, 2 * ButtonHalf, 2 * ButtonHalf);
    APainter->save();
    APainter->setPen(palette().color(QPalette::Mid));
    APainter->setBrush(palette().brush(QPalette::Base));
    APainter->drawRect(box);
    APainter->setPen(palette().color(QPalette::Text));
    APainter->drawLine(c.x() - ButtonHalf + 2, c.y(), c.x() + ButtonHalf - 2, c.y());
    if (!AExpanded)
        APainter->drawLine(c.x(), c.y() - ButtonHalf + 2, c.x(), c.y() + ButtonHalf - 2);
    APainter->restore();
}

void TLookTreeView::DrawTreeLines(QPainter* APainter, const QRect& ARect, const QModelIndex& AIndex) const
{
    // Worked example: a branch area from 0 to 59 with a step of 20 puts the node's own cell at x =
    // 40 and its line at cx = 50. With a button the gap is 5, so the stub runs from 55 to 59. The
    // ancestors' lines then fall at 30 and 10, and the loop stops before x would pass the left
    // edge.
    const int step = indentation();
    if (step <= 0)
        return;
    APainter->save();
    QPen pen(palette().color(QPalette::Mid));
    pen.setStyle(Qt::DotLine);
    APainter->setPen(pen);
    const bool button = model()->hasChildren(AIndex);
    // The node's own cell is the rightmost: a stub from the middle to the text, and the
    // line down from its parent that goes on while siblings follow.
    int x = ARect.x() + ARect.width() - step;
    const int mid = ARect.y() + ARect.height() / 2;
    const int cx = x + step / 2;
    const int gap = button ? ButtonHalf + 1 : 0;
    const bool hasNext = AIndex.sibling(AIndex.row() + 1, 0).isValid();
    // Only the very first top-level row has nothing above it; the first child of a node still gets
    // the upper line, which leads to its parent.
    const bool first = !AIndex.parent().isValid() && AIndex.row() == 0;
    APainter->drawLine(cx + gap, mid, x + step - 1, mid);
    if (!first)
        APainter->drawLine(cx, ARect.y(), cx, mid - gap);
    if (hasNext)
        APainter->drawLine(cx, mid + gap, cx, ARect.y() + ARect.height() - 1);
    // Every ancestor whose own siblings follow carries its line through this row.
    for (QModelIndex up = AIndex.parent(); up.isValid() && x - step >= ARect.x(); up = up.parent()) {
        // Moves one cell left for every ancestor, also for one without a following sibling, so
        // that the cells and the ancestors stay in step.
        x -= step;
        if (up.sibling(up.row() + 1, 0).isValid())
            APainter->drawLine(x + step / 2, ARect.y(), x + step / 2, ARect.y() + ARect.height() - 1);
    }
    APainter->restore();
}
