/*
 * Draws the program's built-in icons with QPainter instead of loading them from files. Each public
 * function starts from a transparent image, paints shapes whose positions are mostly fractions of
 * the requested size, and returns the result. Small helpers supply the page, folder, plus sign and
 * centred text that several icons share, and the order of the calls decides what lies on top.
 */
#include "app/foundation/images/OwnImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A new QImage has uninitialised pixels, so the fill is needed before antialiased shapes are
// painted onto it.
QImage Blank(QSize ASize)
{
    QImage image(ASize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The outline is a sheet with its top right corner cut off, between 0.62 and 0.82 of the width.
// The pen is a sixteenth of the side but at least 1 pixel: 1 at side 16, 1.5 at side 24.
void Page(QPainter& APainter, double AS)
{
    QPainterPath path;
    path.moveTo(0.2 * AS, 0.05 * AS);
    path.lineTo(0.62 * AS, 0.05 * AS);
    path.lineTo(0.82 * AS, 0.25 * AS);
    path.lineTo(0.82 * AS, 0.95 * AS);
    path.lineTo(0.2 * AS, 0.95 * AS);
    path.closeSubpath();
    APainter.setPen(QPen(QColor(90, 90, 90), std::max(1.0, AS / 16)));
    APainter.setBrush(Qt::white);
    APainter.drawPath(path);
}

// The small tab ends at 0.25 of the height, exactly where the body begins, so the two rectangles
// join.
void Folder(QPainter& APainter, double AS)
{
    APainter.setPen(QPen(QColor(160, 120, 20), std::max(1.0, AS / 16)));
    APainter.setBrush(QColor(240, 200, 80));
    APainter.drawRect(QRectF(0.05 * AS, 0.25 * AS, 0.9 * AS, 0.65 * AS));
    APainter.drawRect(QRectF(0.05 * AS, 0.15 * AS, 0.35 * AS, 0.1 * AS));
}

// Centred at three quarters of the width and height, in the lower right. Call it after the page or
// folder, which would otherwise paint over it.
void Plus(QPainter& APainter, double AS)
{
    APainter.setPen(QPen(QColor(0, 150, 0), std::max(1.5, AS / 8)));
    APainter.drawLine(QPointF(0.75 * AS, 0.55 * AS), QPointF(0.75 * AS, 0.95 * AS));
    APainter.drawLine(QPointF(0.55 * AS, 0.75 * AS), QPointF(0.95 * AS, 0.75 * AS));
}

// The text takes 70 % of the rectangle's height, and at least 6 pixels: a height of 16 gives 11.
// It changes the painter's font and pen, so callers that draw on must set their own pen again.
void Letter(QPainter& APainter, QRectF ARect, const QString& AText, const QColor& AColor)
{
    QFont font = APainter.font();
    font.setPixelSize(std::max(6, int(ARect.height() * 0.7)));
    font.setBold(true);
    APainter.setFont(font);
    APainter.setPen(AColor);
    APainter.drawText(ARect, Qt::AlignCenter, AText);
}

} // namespace

QImage DrawOwnIcon(TOwnIcon AIcon, int ASide)
{
    QImage image = Blank(QSize(ASide, ASide));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A double, so the fractions below keep their subpixel positions.
    const double s = ASide;
    switch (AIcon) {
    case TOwnIcon::File:
        Page(painter, s);
        break;
    case TOwnIcon::Folder:
        Folder(painter, s);
        break;
    case TOwnIcon::NewFile:
        Page(painter, s);
        Plus(painter, s);
        break;
    case TOwnIcon::NewDirectory:
        Folder(painter, s);
        Plus(painter, s);
        break;
    // Three text lines on the page tell this icon from the plain file.
    case TOwnIcon::ReopenProperties:
        Page(painter, s);
        painter.setPen(QPen(QColor(60, 90, 160), std::max(1.0, s / 16)));
        for (double y : { 0.4, 0.55, 0.7 })
            painter.drawLine(QPointF(0.3 * s, y * s), QPointF(0.72 * s, y * s));
        break;
    case TOwnIcon::AIChat:
        painter.setPen(QPen(QColor(40, 100, 170), std::max(1.0, s / 16)));
        painter.setBrush(QColor(200, 225, 250));
        painter.drawRoundedRect(QRectF(0.05 * s, 0.1 * s, 0.9 * s, 0.6 * s), 0.15 * s, 0.15 * s);
        // The bubble's tail starts at 0.7 of the height, the lower edge of the rounded box (0.1 +
        // 0.6).
        painter.drawLine(QPointF(0.3 * s, 0.7 * s), QPointF(0.2 * s, 0.92 * s));
        Letter(painter, QRectF(0.05 * s, 0.1 * s, 0.9 * s, 0.6 * s), QStringLiteral("AI"), QColor(40, 100, 170));
        break;
    }
    return image;
}

// A ribbon with a notch cut into its lower edge. At 10 by 14 pixels the notch reaches up to 10.5,
// and the digit is centred in the part above it.
QImage DrawBookmarkImage(int AIndex, QSize ASize)
{
    QImage image = Blank(ASize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = ASize.width(), h = ASize.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(w, h);
    path.lineTo(w / 2, h * 0.75);
    path.lineTo(0, h);
    path.closeSubpath();
    const QColor colours[]
        = { QColor(30, 110, 200), QColor(60, 60, 60), QColor(0, 140, 60), QColor(220, 140, 0), QColor(90, 90, 200) };
    painter.setPen(Qt::NoPen);
    // Indexes 0 to 9 share the first colour and carry their digit. From 10 on the other four
    // colours repeat without a digit: 10 takes colours[1], 13 takes colours[4], and 14 is back at
    // colours[1].
    painter.setBrush(AIndex < 10 ? colours[0] : colours[1 + (AIndex - 10) % 4]);
    painter.drawPath(path);
    if (AIndex < 10)
        Letter(painter, QRectF(0, 0, w, h * 0.75), QString::number(AIndex), Qt::white);
    return image;
}

QImage DrawXMLTreeImage(int AIndex, int ASide)
{
    // Letters and colours are paired by position, and both arrays need at least XMLTreeImageCount
    // entries because the clamp below allows indexes up to that count less one.
    static const char* const letters[] = { "E", "A", "T", "C", "D", "P", "X" };
    static const QColor colours[] = { QColor(30, 110, 200), QColor(200, 100, 0), QColor(80, 80, 80), QColor(0, 140, 60),
        QColor(140, 60, 160), QColor(170, 40, 40), QColor(60, 60, 140) };
    QImage image = Blank(QSize(ASide, ASide));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // An index out of range shows the nearest end of the table, so -1 draws "E".
    const int i = std::clamp(AIndex, 0, XMLTreeImageCount - 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours[i]);
    // Inset by one pixel on each side, leaving a transparent gap between neighbouring icons.
    painter.drawRoundedRect(QRectF(1, 1, ASide - 2, ASide - 2), 2, 2);
    Letter(painter, QRectF(0, 0, ASide, ASide), QLatin1String(letters[i]), Qt::white);
    return image;
}

// A dot centred in the image: margins of 0.2 leave a diameter of 0.6, which is 9.6 pixels at side
// 16.
QImage DrawStatusBarImage(int ASide)
{
    QImage image = Blank(QSize(ASide, ASide));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 60, 40));
    painter.drawEllipse(QRectF(ASide * 0.2, ASide * 0.2, ASide * 0.6, ASide * 0.6));
    return image;
}

QImage DrawStatusBarCaretImage(int ASide)
{
    QImage image = Blank(QSize(ASide, ASide));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = ASide;
    painter.setPen(QPen(QColor(40, 90, 170), std::max(1.0, s / 10), Qt::SolidLine, Qt::RoundCap));
    // An I-beam: the stem with its two serifs.
    painter.drawLine(QPointF(0.5 * s, 0.15 * s), QPointF(0.5 * s, 0.85 * s));
    // The serifs reach equally far, 0.18 of the side, to the left and right of the stem at 0.5.
    painter.drawLine(QPointF(0.32 * s, 0.15 * s), QPointF(0.68 * s, 0.15 * s));
    painter.drawLine(QPointF(0.32 * s, 0.85 * s), QPointF(0.68 * s, 0.85 * s));
    return image;
}

// A rounded page, centred by its equal margins of 0.14 and 0.06, with three evenly spaced lines of
// text on it.
QImage DrawProgramImage(int ASide)
{
    QImage image = Blank(QSize(ASide, ASide));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = ASide;
    painter.setPen(QPen(QColor(40, 70, 120), std::max(1.0, s / 16)));
    painter.setBrush(QColor(245, 248, 252));
    painter.drawRoundedRect(QRectF(0.14 * s, 0.06 * s, 0.72 * s, 0.88 * s), 0.08 * s, 0.08 * s);
    painter.setPen(QPen(QColor(90, 120, 170), std::max(1.0, s / 14), Qt::SolidLine, Qt::RoundCap));
    for (double y : { 0.26, 0.42, 0.58 })
        painter.drawLine(QPointF(0.26 * s, y * s), QPointF(0.74 * s, y * s));
    // The last line is set apart by its orange colour, a thicker pen (a tenth of the side against
    // a fourteenth) and half the length of those above.
    painter.setPen(QPen(QColor(220, 90, 40), std::max(1.0, s / 10), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.26 * s, 0.76 * s), QPointF(0.5 * s, 0.76 * s));
    return image;
}
