// The areas around the text: the column ruler above it and the search map beside it.

#include "inkory/addons/search/InkorySearch.h"
#include "inkory/addons/search/InkorySearchBase.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/paint/InkoryPainter.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Rounding to the nearest integer, halves to even, as the pixel maths of these areas use.
int RoundEven(double AValue)
{
    // nearbyint follows the floating-point rounding mode, which by default sends halves to the
    // even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(AValue));
}

// clNone stands for a colour that was not set, so it is swapped for the fallback before the
// conversion to QColor.
QColor ColorOr(TColor AColor, TColor AFallback)
{
    return TColorToQColor(AColor == clNone ? AFallback : AColor);
}

} // namespace

void TInkoryPainter::PaintRuler(QPainter* ACanvas)
{
    TInkoryPaintSource* c = FSource;
    const TInkoryColors* colors = c->Colors();
    const qreal charWidth = qMax<qreal>(1, c->PaintHelper()->CharWidth()); // the text font's
    const int width = FWidget->viewport()->width();
    // The bottom pixel row is kept for the border: at a ruler height of 20 the ground fills y 0 to
    // 18 and the line is drawn at y 19.
    const int h = c->Ruler()->Height() - 1;
    const int leftMargin = c->LeftMarginWidth();
    const int horizontal = c->HorizontalScrollPosition();
    // View columns count from 1. With a left margin of 40, cells of 8 pixels and a scroll of 16,
    // column 6 lies at 40 + 40 - 16 = 64.
    const int caretX = leftMargin + RoundEven((c->ViewPosition().Column - 1) * charWidth) - horizontal;
    ACanvas->save();
    ACanvas->fillRect(QRect(0, 0, width, h), TColorToQColor(colors->RulerBackground()));
    ACanvas->setPen(QPen(TColorToQColor(colors->RulerBorder()), 1));
    ACanvas->drawLine(0, h, width, h);

    TInkoryTextPosition anchor;
    TInkoryTextPosition end;
    c->UnsortedSelection(anchor, end);
    if (c->Ruler()->Options().Contains(roShowSelection) && anchor != end && c->Selection()->Visible()) {
        // The band runs from the earlier end of the selection to the caret, and either may lie
        // further left, hence the minimum and the absolute difference.
        const TInkoryTextPosition start = TextPositionBefore(end, anchor) ? end : anchor;
        const int startX = leftMargin + RoundEven((start.Char - 1) * charWidth) - horizontal;
        ACanvas->fillRect(
            QRect(qMin(startX, caretX), 0, qAbs(caretX - startX), h), TColorToQColor(colors->RulerSelection()));
        ACanvas->setPen(TColorToQColor(colors->SelectionBackground()));
        ACanvas->drawLine(startX, 0, startX, h);
    }

    const QFont& rulerFont = c->Fonts()->Ruler()->Font();
    ACanvas->setFont(rulerFont);
    const qreal rulerCharWidth = QFontMetricsF(rulerFont).horizontalAdvance(u'0');
    // The first tick may fall left of the margin. Scrolled by 20 pixels with cells of 8, first is
    // 2 and start is 4 pixels left of the margin, which is where column 2 begins.
    const int first = int(horizontal / charWidth);
    const int count = int(c->PageWidth() / charWidth) + 11;
    const qreal start = leftMargin - std::fmod(horizontal, charWidth);
    for (int i = 0; i < count; ++i) {
        const int column = first + i;
        const int x = RoundEven(start + i * charWidth);
        ACanvas->setPen(TColorToQColor(colors->RulerLines()));
        if (column % 10 == 0) {
            ACanvas->drawLine(x, h - 4, x, h);
            const QString label = QString::number(column);
            const qreal labelWidth = label.size() * rulerCharWidth;
            ACanvas->setPen(TColorToQColor(colors->RulerNumbers()));
            ACanvas->drawText(QRectF(x - labelWidth / 2, 0, labelWidth, h - 4), Qt::AlignHCenter | Qt::AlignTop, label);
        } else
            ACanvas->drawLine(x, h - 2, x, h);
    }
    ACanvas->setPen(TColorToQColor(colors->RulerLines()));
    ACanvas->drawLine(caretX, 0, caretX, h);
    ACanvas->restore();
}

// Without a search, an engine, or either hits or the similar-terms option, nothing is drawn, not
// even the ground.
void TInkoryPainter::PaintSearchMap(QPainter* ACanvas, const QRect& ARect)
{
    TInkoryPaintSource* c = FSource;
    const TInkorySearch* search = c->Search();
    if (!search || !c->SearchEngine()
        || (search->Items.empty() && !c->Selection()->Options().Contains(soHighlightSimilarTerms)))
        return;
    const TInkoryColors* colors = c->Colors();
    ACanvas->save();
    ACanvas->fillRect(ARect, ColorOr(colors->SearchMapBackground(), colors->EditorBackground()));
    // Pixels per line of the buffer; the maximum avoids dividing by zero when there are no lines.
    const double scale = double(FWidget->viewport()->height()) / qMax(c->Lines()->Count(), 1);
    const int bandTop = RoundEven((c->TopLine() - 1) * scale);
    const int bandBottom = qMax(RoundEven((c->TopLine() - 1 + c->VisibleLineCount()) * scale), bandTop + 1);
    ACanvas->fillRect(
        QRect(ARect.left(), bandTop, ARect.width(), bandBottom - bandTop), TColorToQColor(colors->EditorBackground()));
    const int right = ARect.left() + ARect.width() - 1;
    auto tick = [&](int Y) {
        ACanvas->drawLine(ARect.left(), Y, right, Y);
        ACanvas->drawLine(ARect.left(), Y + 1, right, Y + 1);
    };
    ACanvas->setPen(QPen(ColorOr(colors->SearchMapForeground(), clHighlight), 1));
    // Hit lines count from 0 and scale as they are; the caret's row below counts from 1 and is
    // lowered first.
    for (const TInkorySearchItem& item : search->Items)
        tick(RoundEven(scale * item.BeginTextPosition.Line));
    if (search->Map()->Options().Contains(moShowActiveLine)) {
        ACanvas->setPen(QPen(ColorOr(colors->SearchMapActiveLine(), colors->ActiveLineBackground()), 1));
        tick(RoundEven(scale * (c->ViewPosition().Row - 1)));
    }
    ACanvas->restore();
}
