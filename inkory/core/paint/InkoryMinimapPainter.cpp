// The minimap beside the text, its visible-area indicator, and the two shadow bands.

#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/paint/InkoryCanvasImage.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/paint/InkoryPainter.h"
#include "inkory/core/view/InkoryViewModel.h"

#include <QAbstractScrollArea>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

QRect TInkoryPainter::MinimapRect() const
{
    const TInkoryPaintSource* c = FSource;
    const QRect client = FWidget->viewport()->rect();
    const int minimap = c->Minimap()->GetWidth();
    const TInkorySearchMap* map = c->Search()->Map();
    const int searchMapRight = map->Align() == saRight ? map->GetWidth() : 0;
    const int searchMapLeft = map->Align() == saLeft ? map->GetWidth() : 0;
    if (c->Minimap()->Align() == maRight) {
        // From where the text area ends (it leaves 2 pixels) to the search map or the edge.
        const int right = client.width() - searchMapRight;
        const int left = right - minimap - 2;
        return QRect(left, 0, right - left, client.height());
    }
    return QRect(searchMapLeft, 0, minimap, client.height());
}

// Whether the selection reaches beyond the rows the text area shows: such a frame cannot
// reuse the minimap of the last one, which shows that selection elsewhere.
bool TInkoryPainter::MinimapSelectionOutsideView() const
{
    const TInkoryPaintSource* c = FSource;
    TInkoryTextPosition anchor;
    TInkoryTextPosition end;
    c->UnsortedSelection(anchor, end);
    if (anchor == end)
        return false;
    const int top = c->TopLine();
    const int bottom = top + c->VisibleLineCount();
    const int first = c->ViewModel().TextToViewPosition(TextPositionBefore(end, anchor) ? end : anchor).Row;
    const int last = c->ViewModel().TextToViewPosition(TextPositionBefore(end, anchor) ? anchor : end).Row;
    return first < top || last > bottom;
}

// The rows come from the buffer of the last frame when nothing but the rows in view can
// have changed; only those are drawn again. The buffer holds the rows without the
// indicator, which is blended afresh on every frame.
void TInkoryPainter::PaintMinimap(QPainter* ACanvas, const QRect& ARect)
{
    TInkoryPaintSource* c = FSource;
    TInkoryMinimap* minimap = c->Minimap();
    TInkoryPaintHelper* helper = c->PaintHelper();
    if (ARect.width() <= 0 || ARect.height() <= 0)
        return;
    helper->SetBaseFont(&c->Fonts()->Minimap()->Font());
    struct TRestoreFont {
        TInkoryPaintSource* Source;
        ~TRestoreFont() { Source->PaintHelper()->SetBaseFont(&Source->Fonts()->Text()->Font()); }
    } restore { c };

    const int charHeight = qMax(1, minimap->CharHeight);
    const int rowCount = c->LineNumbersCount();
    const int topLine = c->TopLine();
    const bool selectionOutside = minimap->Options().Contains(moShowSelection) && MinimapSelectionOutsideView();
    // An edit in view that changes the highlighter state at its end (an opened comment,
    // say) recolours the lines below it.
    const int lastLine
        = qMin(c->ViewModel().RowToLine(qMin(topLine + c->VisibleLineCount(), qMax(rowCount, 1))), c->Lines()->Count())
        - 1;
    const void* endRange = lastLine >= 0 ? c->Lines()->Ranges(lastLine) : nullptr;
    const bool cached = !c->SimpleMode() && !c->Scroll()->Dragging && !FMinimapBuffer.isNull()
        && FMinimapLast.Rect == ARect && FMinimapLast.TopLine == topLine && FMinimapLast.RowCount == rowCount
        && FMinimapLast.MinimapTopLine == minimap->TopLine && FMinimapLast.EndRange == endRange
        && !FMinimapLast.SelectionOutside && !selectionOutside;

    if (cached) {
        ACanvas->drawImage(ARect.topLeft(), FMinimapBuffer);
        const int last = qMin(topLine + c->VisibleLineCount(), rowCount);
        const int y = (topLine - minimap->TopLine) * charHeight;
        if (last >= topLine) {
            // Only the band of these rows: the row painter fills below its last row.
            const QRect band(ARect.left(), ARect.top() + y, ARect.width(), (last - topLine + 1) * charHeight);
            FRows.PaintTextLines(ACanvas, band.intersected(ARect), topLine, last, true);
        }
    } else {
        const int first = qMax(minimap->TopLine, 1);
        const int last = qMin(rowCount, first + ARect.height() / qMax(charHeight - 1, 1));
        if (c->SimpleMode())
            PaintTextLinesSimple(ACanvas, ARect, first, last, true);
        else
            FRows.PaintTextLines(ACanvas, ARect, first, last, true);
    }

    // Keep what was drawn; a canvas whose pixels cannot be read back keeps no buffer. A
    // window's frame is read from its backing store, where the viewport lies off its corner,
    // and only when its paint event covered the whole minimap: elsewhere the store still
    // holds the last frame, its indicator blended in.
    FMinimapBuffer = QImage();
    if (const QImage* image = CanvasImage(ACanvas)) {
        const QRect pixels = ACanvas->deviceTransform().mapRect(QRectF(ARect)).toAlignedRect();
        const QRegion painted = ACanvas->paintEngine()->systemClip();
        if (painted.isEmpty() || (QRegion(pixels) - painted).isEmpty()) {
            FMinimapBuffer = image->copy(pixels);
            FMinimapBuffer.setDevicePixelRatio(image->devicePixelRatio());
        }
    }
    FMinimapLast.TopLine = topLine;
    FMinimapLast.RowCount = rowCount;
    FMinimapLast.MinimapTopLine = minimap->TopLine;
    FMinimapLast.Rect = ARect;
    FMinimapLast.SelectionOutside = selectionOutside;
    FMinimapLast.EndRange = endRange;

    if (minimap->Indicator()->Options().Contains(ioUseBlending))
        PaintMinimapIndicator(ACanvas, ARect);
}

void TInkoryPainter::PaintMinimapIndicator(QPainter* ACanvas, const QRect& ARect)
{
    const TInkoryPaintSource* c = FSource;
    const TInkoryMinimap* minimap = c->Minimap();
    const TInkoryMinimapIndicator* indicator = minimap->Indicator();
    const int charHeight = qMax(1, minimap->CharHeight);
    const int height = c->VisibleLineCount() * charHeight;
    const int y = (c->TopLine() - minimap->TopLine) * charHeight;
    const QColor color = TColorToQColor(c->Colors()->MinimapVisibleRows());
    ACanvas->save();
    ACanvas->setOpacity(indicator->AlphaBlending() / 255.0);
    if (!indicator->Options().Contains(ioInvertBlending))
        ACanvas->fillRect(QRect(ARect.left(), y, ARect.width(), height), color);
    else {
        // Everything but the rows in view is shaded.
        if (y > 0)
            ACanvas->fillRect(QRect(ARect.left(), 0, ARect.width(), y), color);
        const int below = y + height;
        const int bottom = ARect.top() + ARect.height();
        if (below < bottom)
            ACanvas->fillRect(QRect(ARect.left(), below, ARect.width(), bottom - below), color);
    }
    ACanvas->setOpacity(1);
    if (indicator->Options().Contains(ioShowBorder) && height > 0) {
        ACanvas->setPen(QPen(color, 1));
        ACanvas->setBrush(Qt::NoBrush);
        // An outline of the band's pixels, right and bottom edges inside it.
        ACanvas->drawRect(QRect(ARect.left(), y, ARect.width() - 1, height - 1));
    }
    ACanvas->restore();
}

void TInkoryPainter::MinimapChanged()
{
    FMinimapBuffer = QImage();
    FMinimapShadowStale = true;
}

void TInkoryPainter::ScrollChanged()
{
    FScrollShadowStale = true;
}

void TInkoryPainter::PaintMinimapShadow(QPainter* ACanvas, const QRect& ARect)
{
    const TInkoryMinimap* minimap = FSource->Minimap();
    const TInkoryShadow* shadow = minimap->Shadow();
    const bool right = minimap->Align() == maRight;
    if (FMinimapShadowStale || !FMinimapShadow.Built()) {
        // Darkest at the minimap's edge, fading away from it.
        FMinimapShadow.Build(shadow->Width(), shadow->Color(), shadow->AlphaBlending(), !right);
        FMinimapShadowStale = false;
    }
    const int x = right ? ARect.left() + ARect.width() - FMinimapShadow.Width() : ARect.left();
    FMinimapShadow.Paint(ACanvas, x, 0, ARect.height());
}

void TInkoryPainter::PaintScrollShadow(QPainter* ACanvas, const QRect& ARect)
{
    const TInkoryShadow* shadow = FSource->Scroll()->Shadow();
    if (FScrollShadowStale || !FScrollShadow.Built()) {
        FScrollShadow.Build(shadow->Width(), shadow->Color(), shadow->AlphaBlending(), true);
        FScrollShadowStale = false;
    }
    FScrollShadow.Paint(ACanvas, ARect.left(), ARect.top(), ARect.height());
}
