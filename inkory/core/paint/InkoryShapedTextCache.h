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
// the font's style slot; a slot forgets its runs when its font changes. Bounded in two
// generations: when the newer one is full it becomes the older one, and a run found
// there moves back, so that the runs of the frames just shown (a page scrolled away and
// back, say) survive the turnover. User-interface thread only.
class TInkoryShapedTextCache {
public:
    // Draws AText in AFont (whose style bits are AStyleSlot, 0..15) with its baseline at
    // ABaseline, as QPainter::drawText would.
    void Draw(QPainter* ACanvas, const QFont& AFont, int AStyleSlot, const QPointF& ABaseline, const QString& AText);
    void Clear();
    int Count() const { return FCount; } // runs in the newer generation

    static constexpr int Capacity = 8192; // runs of one generation (a frame needs a few hundred)

private:
    struct TSlot {
        QFont Font;
        qreal Ascent = 0;
        bool Used = false;
        QHash<QString, QStaticText> Runs;
        QHash<QString, QStaticText> Older;
    };
    const QStaticText& Run(TSlot& ASlot, const QFont& AFont, const QString& AText);
    void Turn(); // the newer generation becomes the older one

    std::array<TSlot, 16> FSlots;
    int FCount = 0;
};
