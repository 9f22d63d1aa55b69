#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QStaticText>
#include <QString>

#include <array>

class QPainter;

// Shaped runs of text kept from frame to frame: a batch of a row that did not change is
// drawn from its laid-out glyphs instead of being shaped again. Keyed by the text and
// the font's style slot; a slot forgets its runs when its font changes. Bounded: when
// full it starts over (a frame needs a few hundred runs). User-interface thread only.
class TInkoryShapedTextCache {
public:
    // Draws AText in AFont (whose style bits are AStyleSlot, 0..15) with its baseline at
    // ABaseline, as QPainter::drawText would.
    void Draw(QPainter* ACanvas, const QFont& AFont, int AStyleSlot, const QPointF& ABaseline, const QString& AText);
    void Clear();

    static constexpr int Capacity = 8192;

private:
    struct TSlot {
        QFont Font;
        qreal Ascent = 0;
        bool Used = false;
        QHash<QString, QStaticText> Runs;
    };
    std::array<TSlot, 16> FSlots;
    int FCount = 0;
};
