/*
 * Paints a map of the two compared texts and turns presses and drags on it into scrolling of both
 * editors. Two line numbers drive it: FTopLine, the first line shown in the editors, and
 * FScrollBarTopLine, from which the bar's pixel rows count. SetTopLine changes the first, derives
 * the second and scrolls the editors; Invalidate goes the other way and takes over the left
 * editor's position. FVisibleLines is read there too and nowhere else, so a change of the editors'
 * height needs a call of Invalidate.
 */
#include "app/search/compare/CompareScrollBar.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "platform/runtime/Color.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// An index outside the text counts as not flagged.
bool Flagged(const TInkoryLines* ALines, int AIndex, TInkoryStringFlag AFlag)
{
    return AIndex >= 0 && AIndex < ALines->Count() && ALines->Flags(AIndex).Contains(AFlag);
}

} // namespace

TInkoryCompareScrollBar::TInkoryCompareScrollBar(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("CompareScrollBar"));
    // The whole area is painted from the off-screen pixmap; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

int TInkoryCompareScrollBar::LineCount() const
{
    return FEditorLeft ? FEditorLeft->Lines()->Count() : 0;
}

void TInkoryCompareScrollBar::UpdateScrollBarTopLine()
{
    const int count = qMax(1, LineCount());
    const int d = count - FVisibleLines >= 2 ? count - FVisibleLines : 1;
    const qint64 slide = qint64(height() - FVisibleLines) * FTopLine / d;
    FScrollBarTopLine = qMax(1, FTopLine - int(slide));
}

void TInkoryCompareScrollBar::SetTopLine(int AValue)
{
    const int value = qBound(1, AValue, qMax(1, LineCount() - FVisibleLines + 1));
    // ClickAt relies on this: a top line that stays put tells it that the clamp was reached.
    if (value == FTopLine)
        return;
    FTopLine = value;
    UpdateScrollBarTopLine();
    for (TCustomInkory* editor : { FEditorLeft, FEditorRight })
        if (editor)
            editor->SetTopLine(FTopLine);
    update();
}

void TInkoryCompareScrollBar::Invalidate()
{
    FVisibleLines = FEditorLeft ? FEditorLeft->VisibleLineCount() : 0;
    if (FEditorLeft)
        FTopLine = qMax(1, FEditorLeft->TopLine());
    UpdateScrollBarTopLine();
    update();
}

void TInkoryCompareScrollBar::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    Invalidate();
}

void TInkoryCompareScrollBar::paintEvent(QPaintEvent*)
{
    QPixmap pixmap(size() * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    {
        // The inner block ends this painter before the pixmap is drawn on the widget.
        QPainter painter(&pixmap);
        PaintBar(painter);
    }
    QPainter(this).drawPixmap(0, 0, pixmap);
}

// Pixel row y shows line number FScrollBarTopLine + y, the line a click on it means.
void TInkoryCompareScrollBar::PaintBar(QPainter& APainter)
{
    const int w = width(), h = height();
    if (!FEditorLeft || !FEditorRight) {
        APainter.fillRect(rect(), palette().window());
        return;
    }
    APainter.fillRect(rect(), TColorToQColor(FEditorLeft->Colors()->EditorBackground()));
    const TInkoryLines* left = FEditorLeft->Lines();
    const TInkoryLines* right = FEditorRight->Lines();
    const int visibleFirst = FTopLine - FScrollBarTopLine;
    const int visibleLast = visibleFirst + FVisibleLines; // excluded
    // Equal indexes mean the same row only while both texts have the same number of lines;
    // otherwise the marks are left out and just the outline is drawn.
    if (left->Count() == right->Count()) {
        const int half = w / 2;
        const int last = qMin(FScrollBarTopLine + h, left->Count()) - 1; // line index
        for (int index = FScrollBarTopLine - 1; index <= last; ++index) {
            const int y = index - FScrollBarTopLine + 1;
            // A placeholder on one side marks the other side, which holds the line that is missing
            // here.
            const bool leftMark = Flagged(left, index, sfModify) || Flagged(right, index, sfEmptyLine);
            const bool rightMark = Flagged(right, index, sfModify) || Flagged(left, index, sfEmptyLine);
            if (!leftMark && !rightMark)
                continue;
            APainter.setPen(y >= visibleFirst && y < visibleLast ? InsideColor() : OutsideColor());
            if (leftMark)
                APainter.drawLine(0, y, half - 1, y);
            if (rightMark)
                APainter.drawLine(half, y, w - 1, y);
        }
    }
    if (FVisibleLines > 0) {
        APainter.setPen(palette().color(QPalette::Highlight));
        APainter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the given size, hence the two subtractions.
        APainter.drawRect(0, visibleFirst, w - 1, FVisibleLines - 1);
    }
}

void TInkoryCompareScrollBar::mousePressEvent(QMouseEvent* AEvent)
{
    const int y = int(AEvent->position().y());
    if (AEvent->button() == Qt::LeftButton)
        FMouseDownY = y;
    if (!FScrollBarDragging && AEvent->position().x() < width()) {
        FScrollBarClicked = true;
        ClickAt(y);
        update();
    }
}

void TInkoryCompareScrollBar::ClickAt(int Y)
{
    const int clicked = qMax(1, Y + FScrollBarTopLine);
    int target = clicked;
    if (clicked < FTopLine || clicked >= FTopLine + FVisibleLines) {
        target = clicked - FVisibleLines / 2;
        // Glide towards the target in five steps so that the eye can follow the jump.
        const int step = (target - FTopLine) / 5;
        for (int i = 0; i < 4 && step != 0; ++i) {
            const int before = FTopLine;
            SetTopLine(FTopLine + step);
            if (FTopLine == before)
                break;
            // Paints at once; update() would merge the steps into one paint.
            repaint();
        }
    }
    SetTopLine(target);
    // Zero unless the clamp held the top line back: target 980 with a last top line of 951 leaves
    // 29, which DragTo subtracts.
    FScrollBarOffsetY = target - FTopLine;
}

void TInkoryCompareScrollBar::mouseMoveEvent(QMouseEvent* AEvent)
{
    const int y = int(AEvent->position().y());
    if (FScrollBarClicked && !FScrollBarDragging && (AEvent->buttons() & Qt::LeftButton)
        && qAbs(y - FMouseDownY) >= QApplication::startDragDistance())
        FScrollBarDragging = true;
    if (FScrollBarDragging)
        DragTo(y);
}

void TInkoryCompareScrollBar::DragTo(int Y)
{
    const int position = qMax(0, Y - FScrollBarOffsetY);
    const int count = LineCount();
    const int h = height();
    const int e = h - FVisibleLines >= 2 ? h - FVisibleLines : 1;
    int barTop = int(qint64(count - h) * position / e);
    if (barTop <= 0)
        barTop = 1;
    else if (count - h > 0)
        barTop = qMin(barTop, count - h);
    FScrollBarTopLine = barTop;
    const int top = qMax(1, position + FScrollBarTopLine);
    if (top != FTopLine) {
        SetTopLine(top);
        UpdateScrollBarTopLine();
        update();
    }
    for (TCustomInkory* editor : { FEditorLeft, FEditorRight })
        if (editor)
            editor->viewport()->update();
}

void TInkoryCompareScrollBar::mouseReleaseEvent(QMouseEvent*)
{
    FScrollBarClicked = false;
    FScrollBarDragging = false;
}
