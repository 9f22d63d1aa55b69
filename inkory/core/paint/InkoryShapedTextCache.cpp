/*
 * Draws text through QStaticText runs kept per style slot: Draw checks the slot's font, Run finds
 * or shapes the run, and Turn ages the runs of all slots together once their shared count reaches
 * the capacity.
 */
#include "inkory/core/paint/InkoryShapedTextCache.h"

#include <QFontMetricsF>
#include <QPainter>

void TInkoryShapedTextCache::Clear()
{
    for (TSlot& slot : FSlots) {
        slot.Runs.clear();
        slot.Older.clear();
        slot.Used = false;
    }
    FCount = 0;
}

void TInkoryShapedTextCache::Turn()
{
    for (TSlot& slot : FSlots) {
        slot.Older = std::move(slot.Runs);
        slot.Runs = {};
    }
    FCount = 0;
}

const QStaticText& TInkoryShapedTextCache::Run(TSlot& ASlot, const QFont& AFont, const QString& AText)
{
    auto it = ASlot.Runs.constFind(AText);
    if (it != ASlot.Runs.constEnd())
        return *it;
    if (FCount >= Capacity)
        Turn();
    QStaticText run;
    const auto older = ASlot.Older.constFind(AText);
    if (older != ASlot.Older.constEnd())
        run = *older; // shared, not shaped again
    else {
        run.setText(AText);
        run.setTextFormat(Qt::PlainText);
        run.prepare(QTransform(), AFont);
    }
    ++FCount;
    return *ASlot.Runs.insert(AText, run);
}

void TInkoryShapedTextCache::Draw(
    QPainter* ACanvas, const QFont& AFont, int AStyleSlot, const QPointF& ABaseline, const QString& AText)
{
    TSlot& slot = FSlots[size_t(AStyleSlot & 0xF)];
    if (!slot.Used || !(slot.Font == AFont)) {
        // Only the newer generation is counted, so the older runs are dropped without touching the
        // count.
        FCount -= int(slot.Runs.size());
        slot.Runs.clear();
        slot.Older.clear();
        slot.Font = AFont;
        slot.Ascent = QFontMetricsF(AFont).ascent();
        slot.Used = true;
    }
    // drawStaticText takes the top-left corner, so the ascent is taken off the baseline.
    ACanvas->drawStaticText(QPointF(ABaseline.x(), ABaseline.y() - slot.Ascent), Run(slot, AFont, AText));
}
