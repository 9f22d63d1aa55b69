#include "inkory/core/paint/InkoryShapedTextCache.h"

#include <QFontMetricsF>
#include <QPainter>

void TInkoryShapedTextCache::Clear()
{
    for (TSlot& slot : FSlots) {
        slot.Runs.clear();
        slot.Used = false;
    }
    FCount = 0;
}

void TInkoryShapedTextCache::Draw(
    QPainter* ACanvas, const QFont& AFont, int AStyleSlot, const QPointF& ABaseline, const QString& AText)
{
    TSlot& slot = FSlots[size_t(AStyleSlot & 0xF)];
    if (!slot.Used || !(slot.Font == AFont)) {
        FCount -= int(slot.Runs.size());
        slot.Runs.clear();
        slot.Font = AFont;
        slot.Ascent = QFontMetricsF(AFont).ascent();
        slot.Used = true;
    }
    auto it = slot.Runs.find(AText);
    if (it == slot.Runs.end()) {
        if (FCount >= Capacity) {
            for (TSlot& other : FSlots)
                other.Runs.clear();
            FCount = 0;
        }
        QStaticText run(AText);
        run.setTextFormat(Qt::PlainText);
        run.prepare(QTransform(), AFont);
        it = slot.Runs.insert(AText, run);
        ++FCount;
    }
    ACanvas->drawStaticText(QPointF(ABaseline.x(), ABaseline.y() - slot.Ascent), *it);
}
