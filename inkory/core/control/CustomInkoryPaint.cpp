// Painting. Until rows come from the view model, the buffer's lines are drawn as
// they are, one per row from the top line.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/paint/InkoryPaintHelper.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

void TCustomInkory::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    Paint(&painter);
}

void TCustomInkory::Paint(QPainter* ACanvas)
{
    ACanvas->fillRect(viewport()->rect(), TColorToQColor(FColors->EditorBackground()));
    DrawPlainText(ACanvas);
    if (FEvents.OnPaint)
        FEvents.OnPaint(this, ACanvas);
}

void TCustomInkory::DrawPlainText(QPainter* ACanvas)
{
    FPaintHelper->BeginDrawing(ACanvas);
    FPaintHelper->SetForegroundColor(FColors->EditorForeground());
    FPaintHelper->SetBackgroundColor(FColors->EditorBackground());
    const int lineHeight = qMax(1, FPaintHelper->CharHeight() + FLineSpacing);
    const qreal ascent = QFontMetricsF(FPaintHelper->CurrentFont()).ascent();
    const int first = qMax(0, FLineNumbers.TopLine - 1);
    const int x = 2 - FScrollHelper.HorizontalPosition;
    int y = 0;
    for (int line = first; line < FLines->Count() && y < viewport()->height(); ++line, y += lineHeight)
        ACanvas->drawText(QPointF(x, y + ascent), FLines->ExpandedStrings(line));
    FPaintHelper->EndDrawing();
}
