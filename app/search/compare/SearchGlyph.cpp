/*
 * Draws both crosses into one strip, then cuts it into the normal and the active picture of an
 * icon.
 */
#include "app/search/compare/SearchGlyph.h"

#include <QPainter>
#include <QPixmap>

QPixmap SearchGlyphStrip()
{
    QPixmap strip(32, 16);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = { QColor(0x60, 0x60, 0x60), QColor(0xD0, 0x30, 0x30) };
    for (int cell = 0; cell < 2; ++cell) {
        painter.setPen(QPen(colors[cell], 2, Qt::SolidLine, Qt::RoundCap));
        const int x = cell * 16;
        // In cell 1 the strokes run from 20.5 to 27.5, within its own 16 pixels.
        painter.drawLine(QPointF(x + 4.5, 4.5), QPointF(x + 11.5, 11.5));
        painter.drawLine(QPointF(x + 11.5, 4.5), QPointF(x + 4.5, 11.5));
    }
    return strip;
}

QIcon SearchGlyphIcon()
{
    const QPixmap strip = SearchGlyphStrip();
    QIcon icon;
    icon.addPixmap(strip.copy(0, 0, 16, 16), QIcon::Normal);
    icon.addPixmap(strip.copy(16, 0, 16, 16), QIcon::Active);
    return icon;
}
