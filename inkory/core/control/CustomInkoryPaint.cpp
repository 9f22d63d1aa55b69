// Painting entry points; the passes live in inkory/core/paint.
#include "inkory/core/control/CustomInkory.h"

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

void TCustomInkory::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    Paint(&painter);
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
