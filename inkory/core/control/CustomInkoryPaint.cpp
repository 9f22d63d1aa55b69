// Painting entry points; the passes live in inkory/core/paint.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPainter.h"

#include <QPaintEvent>
#include <QPainter>

TInkoryPainter* TCustomInkory::Painter()
{
    if (!FPainter)
        FPainter = new TInkoryPainter(this);
    return FPainter;
}

// Frames are painted on a back buffer of the viewport's size, then copied, so that a
// frame never flickers and later passes can read pixels back.
// While the paint lock is held or the highlighter loads, the last frame is shown
// again; the closing DecPaintLock repaints.
void TCustomInkory::paintEvent(QPaintEvent*)
{
    QImage& buffer = Painter()->BackBuffer(
        viewport()->size(), viewport()->devicePixelRatioF(), TColorToQColor(FColors->EditorBackground()));
    if (FPaintLock == 0 && !FHighlighter->Loading()) {
        QPainter painter(&buffer);
        Paint(&painter);
    }
    QPainter(viewport()).drawImage(0, 0, buffer);
}

QVariant TCustomInkory::inputMethodQuery(Qt::InputMethodQuery AQuery) const
{
    if (AQuery == Qt::ImCursorRectangle) {
        const QRect caret = const_cast<TCustomInkory*>(this)->CaretRectangle();
        return QRect(caret.topLeft() + viewport()->geometry().topLeft(), caret.size());
    }
    return QAbstractScrollArea::inputMethodQuery(AQuery);
}

void TCustomInkory::Paint(QPainter* ACanvas)
{
    Painter()->Paint(ACanvas);
}

qreal TCustomInkory::GetTokenWidth(
    const QString& AText, int ACount, int AColumn, bool AFixedWidth, bool ARightToLeft) const
{
    return const_cast<TCustomInkory*>(this)->Painter()->Rows()->GetTokenWidth(
        AText, ACount, AColumn, AFixedWidth, ARightToLeft);
}

void TCustomInkory::FillRect(const QRect& ARect)
{
    if (QPainter* canvas = FPaintHelper->Handle())
        canvas->fillRect(ARect, TColorToQColor(FPaintHelper->BackgroundColor()));
}

QRect TCustomInkory::CaretRectangle()
{
    return Painter()->CaretRectangle();
}
