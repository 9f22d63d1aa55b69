/*
 * Paints the pictures of the settings groups in code, so that one routine serves every pixel size.
 * DrawSettingsImage either passes the request on to the program's own icons or makes a transparent
 * square image and hands its painter to one of the shape helpers. The helpers take the side length
 * as a double and place everything as fractions of it, and each sets the pen and brush it needs,
 * so none relies on what was painted before. SettingsImageList16 runs this once over the whole
 * enumeration and keeps the result.
 */
#include "app/foundation/images/SettingsImages.h"

#include "app/foundation/images/ImageList.h"
#include "app/foundation/images/OwnImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Outline(90, 90, 90);
const QColor Accent(40, 100, 170);

// One sixteenth of the side, but at least one pixel, so that outlines do not fade at small sizes:
// 16 gives 1, 48 gives 3, and 8 is held at 1 instead of 0.5.
double Pen(double AS)
{
    return std::max(1.0, AS / 16);
}

// A window with one of its parts picked out, for the settings of that part.
enum class TWindowPart { Title, Menu, Tools, Status, Side, Bottom };

// Draws the frame and the grey caption first, then the chosen part over them in the accent colour.
// With a side of 100 the frame runs from 6 to 94 across and from 12 to 88 down.
void Window(QPainter& APainter, double AS, TWindowPart APart)
{
    const QRectF frame(0.06 * AS, 0.12 * AS, 0.88 * AS, 0.76 * AS);
    APainter.setPen(QPen(Outline, Pen(AS)));
    APainter.setBrush(Qt::white);
    APainter.drawRect(frame);
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(QColor(170, 170, 170));
    APainter.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 0.14 * AS)); // the caption
    APainter.setBrush(Accent);
    // The lower edge of the caption, 0.26 of the side from the top. The menu, tool and side parts
    // start from here and so leave the caption visible.
    const double inner = frame.top() + 0.14 * AS;
    // Every case starts with no pen and the accent brush, so a plain drawRect is a filled block
    // without an outline.
    switch (APart) {
    case TWindowPart::Title:
        // Taller than the grey caption (0.2 against 0.14 of the side), so it covers that
        // completely.
        APainter.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 0.2 * AS));
        break;
    case TWindowPart::Menu:
        // These are fractions of the side, not of the frame: the last box ends at 0.8, inside the
        // frame's right edge at 0.94.
        for (double x : { 0.14, 0.38, 0.62 })
            APainter.drawRect(QRectF(x * AS, inner + 0.06 * AS, 0.18 * AS, 0.08 * AS));
        break;
    case TWindowPart::Tools:
        // Four squares in steps of 0.2; the last ends at 0.87, still inside the frame.
        for (double x : { 0.14, 0.34, 0.54, 0.74 })
            APainter.drawRect(QRectF(x * AS, inner + 0.05 * AS, 0.13 * AS, 0.13 * AS));
        break;
    case TWindowPart::Status:
        APainter.drawRect(QRectF(frame.left(), frame.bottom() - 0.14 * AS, frame.width(), 0.14 * AS));
        break;
    case TWindowPart::Side:
        APainter.drawRect(QRectF(frame.left(), inner, 0.24 * AS, frame.bottom() - inner));
        break;
    case TWindowPart::Bottom:
        APainter.drawRect(QRectF(frame.left(), frame.bottom() - 0.3 * AS, frame.width(), 0.3 * AS));
        // The panel spans 0.58 to 0.88 of the side, so the white lines at 0.68 and 0.78 divide it
        // into three equal bands.
        APainter.setPen(QPen(Qt::white, Pen(AS)));
        for (double y : { 0.68, 0.78 })
            APainter.drawLine(QPointF(0.14 * AS, y * AS), QPointF(0.7 * AS, y * AS));
        break;
    }
}

// A menu dropped down from its bar, for the menus whose items the settings choose.
void Menu(QPainter& APainter, double AS, bool AFromSide)
{
    APainter.setPen(QPen(Outline, Pen(AS)));
    APainter.setBrush(QColor(170, 170, 170));
    if (AFromSide)
        APainter.drawRect(QRectF(0.06 * AS, 0.06 * AS, 0.22 * AS, 0.88 * AS));
    else
        APainter.drawRect(QRectF(0.06 * AS, 0.06 * AS, 0.88 * AS, 0.18 * AS));
    APainter.setBrush(Qt::white);
    // The list begins exactly where the bar ends, at 0.28 across for a bar on the left and at 0.24
    // down for a bar on top. A change to the bar's size must be made here too, or a gap opens
    // between them.
    const QRectF list = AFromSide ? QRectF(0.28 * AS, 0.2 * AS, 0.62 * AS, 0.6 * AS)
                                  : QRectF(0.2 * AS, 0.24 * AS, 0.62 * AS, 0.7 * AS);
    APainter.drawRect(list);
    APainter.setPen(QPen(Accent, Pen(AS) * 1.5));
    for (int i = 0; i < 3; ++i) {
        // Dividing by one more than the number of lines keeps equal space above, between and below
        // them: the dropped list, from 0.24 to 0.94, gets lines at 0.415, 0.59 and 0.765.
        const double y = list.top() + (i + 1) * list.height() / 4;
        APainter.drawLine(QPointF(list.left() + 0.1 * AS, y), QPointF(list.right() - 0.1 * AS, y));
    }
}

// A coloured tile with a short word, for the settings of a kind of document.
void Tile(QPainter& APainter, double AS, const QString& AText, const QColor& AColor)
{
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(AColor);
    APainter.drawRoundedRect(QRectF(0.04 * AS, 0.04 * AS, 0.92 * AS, 0.92 * AS), 0.16 * AS, 0.16 * AS);
    QFont font = APainter.font();
    // Words of three letters get a smaller font to fit the tile: at 16 pixels "XML" is 6 high and
    // "<>" is 8. The lower limit of 5 takes over at tiny sides and keeps the size above zero,
    // which QFont requires.
    font.setPixelSize(std::max(5, int(AS * (AText.size() > 2 ? 0.38 : 0.5))));
    font.setBold(true);
    APainter.setFont(font);
    APainter.setPen(Qt::white);
    APainter.drawText(QRectF(0, 0, AS, AS), Qt::AlignCenter, AText);
}

// A landscape with sun and hills inside an outlined frame.
void Picture(QPainter& APainter, double AS)
{
    APainter.setPen(QPen(Outline, Pen(AS)));
    APainter.setBrush(QColor(200, 230, 250));
    APainter.drawRect(QRectF(0.06 * AS, 0.14 * AS, 0.88 * AS, 0.72 * AS));
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(QColor(240, 190, 40));
    APainter.drawEllipse(QPointF(0.7 * AS, 0.35 * AS), 0.1 * AS, 0.1 * AS);
    QPainterPath hills;
    // The base of the hills lies at 0.84, just above the frame's lower edge at 0.86, so the fill
    // does not paint over the outline. Closing the path draws that straight base.
    hills.moveTo(0.08 * AS, 0.84 * AS);
    hills.lineTo(0.38 * AS, 0.44 * AS);
    hills.lineTo(0.6 * AS, 0.7 * AS);
    hills.lineTo(0.72 * AS, 0.58 * AS);
    hills.lineTo(0.92 * AS, 0.84 * AS);
    hills.closeSubpath();
    APainter.setBrush(QColor(60, 150, 70));
    APainter.drawPath(hills);
}

// Painted from back to front: the body covers the lower end of the sheet going in, and the printed
// page then covers the body from 0.62 down and hangs out below it. Another order would hide the
// overlaps that make the shape readable.
void Printer(QPainter& APainter, double AS)
{
    APainter.setPen(QPen(Outline, Pen(AS)));
    APainter.setBrush(Qt::white);
    APainter.drawRect(QRectF(0.26 * AS, 0.06 * AS, 0.48 * AS, 0.34 * AS)); // the paper going in
    APainter.setBrush(QColor(150, 150, 150));
    APainter.drawRoundedRect(QRectF(0.06 * AS, 0.36 * AS, 0.88 * AS, 0.4 * AS), 0.08 * AS, 0.08 * AS);
    APainter.setBrush(Qt::white);
    APainter.drawRect(QRectF(0.26 * AS, 0.62 * AS, 0.48 * AS, 0.32 * AS)); // the printed page
    APainter.setPen(QPen(Accent, Pen(AS)));
    APainter.drawLine(QPointF(0.34 * AS, 0.74 * AS), QPointF(0.66 * AS, 0.74 * AS));
    APainter.drawLine(QPointF(0.34 * AS, 0.84 * AS), QPointF(0.6 * AS, 0.84 * AS));
}

void Palette(QPainter& APainter, double AS)
{
    APainter.setPen(QPen(Outline, Pen(AS)));
    APainter.setBrush(QColor(235, 215, 180));
    APainter.drawEllipse(QRectF(0.06 * AS, 0.1 * AS, 0.88 * AS, 0.8 * AS));
    APainter.setPen(Qt::NoPen);
    // Colours and centres are matched by index, so both arrays and the loop's bound must change
    // together. The centres are fractions of the side: at 100 the first dab lies at 30, 36 with a
    // radius of 9.
    const QColor colours[] = { QColor(210, 50, 50), QColor(40, 120, 210), QColor(40, 160, 70), QColor(240, 190, 40) };
    const QPointF centres[] = { { 0.3, 0.36 }, { 0.5, 0.26 }, { 0.7, 0.38 }, { 0.66, 0.62 } };
    for (int i = 0; i < 4; ++i) {
        APainter.setBrush(colours[i]);
        APainter.drawEllipse(QPointF(centres[i].x() * AS, centres[i].y() * AS), 0.09 * AS, 0.09 * AS);
    }
}

void TextPage(QPainter& APainter, double AS)
{
    APainter.setPen(QPen(Outline, Pen(AS)));
    APainter.setBrush(Qt::white);
    APainter.drawRect(QRectF(0.16 * AS, 0.06 * AS, 0.68 * AS, 0.88 * AS));
    APainter.setPen(QPen(Accent, Pen(AS)));
    // The middle line is cut short at 0.56 so that the page looks like text with a paragraph end.
    // The comparison works because it uses the very literal from the list.
    for (double y : { 0.24, 0.38, 0.52, 0.66, 0.8 })
        APainter.drawLine(QPointF(0.26 * AS, y * AS), QPointF((y == 0.52 ? 0.56 : 0.74) * AS, y * AS));
}

// A page with a tick: markup put right.
void CheckedPage(QPainter& APainter, double AS)
{
    Tile(APainter, AS, QStringLiteral("<>"), QColor(120, 120, 120));
    // The tile leaves a thin white pen behind, so the tick needs its own: a seventh of the side
    // wide, about 2.3 at 16 pixels. Round caps close the corner where the two strokes meet.
    APainter.setPen(QPen(QColor(60, 190, 80), std::max(1.5, AS / 7), Qt::SolidLine, Qt::RoundCap));
    APainter.drawLine(QPointF(0.52 * AS, 0.78 * AS), QPointF(0.68 * AS, 0.92 * AS));
    APainter.drawLine(QPointF(0.68 * AS, 0.92 * AS), QPointF(0.96 * AS, 0.56 * AS));
}

} // namespace

// Gives a square image of ASide pixels. The work is split over two switches: the first returns
// finished images drawn elsewhere, the second paints on a canvas made here.
QImage DrawSettingsImage(TSettingsImage AImage, int ASide)
{
    switch (AImage) {
    case TSettingsImage::Program:
        return DrawProgramImage(ASide);
    case TSettingsImage::Chat:
        return DrawOwnIcon(TOwnIcon::AIChat, ASide);
    case TSettingsImage::Folder:
        return DrawOwnIcon(TOwnIcon::Folder, ASide);
    case TSettingsImage::FileTypes:
        return DrawOwnIcon(TOwnIcon::File, ASide);
    default:
        break;
    }
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
    QImage image(ASide, ASide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // As a double, so that the helpers' fractions are not cut to whole pixels.
    const double s = ASide;
    switch (AImage) {
    case TSettingsImage::Editor:
        TextPage(painter, s);
        break;
    case TSettingsImage::HexEditor:
        Tile(painter, s, QStringLiteral("01"), QColor(90, 90, 160));
        break;
    case TSettingsImage::ImageView:
        Picture(painter, s);
        break;
    case TSettingsImage::HTMLExport:
        Tile(painter, s, QStringLiteral("<>"), QColor(220, 110, 30));
        break;
    case TSettingsImage::JSON:
        Tile(painter, s, QStringLiteral("{}"), QColor(150, 110, 20));
        break;
    case TSettingsImage::MainMenu:
        Menu(painter, s, false);
        break;
    case TSettingsImage::Markdown:
        Tile(painter, s, QStringLiteral("M"), QColor(60, 60, 60));
        break;
    case TSettingsImage::MenuBar:
        Window(painter, s, TWindowPart::Menu);
        break;
    case TSettingsImage::Output:
        Window(painter, s, TWindowPart::Bottom);
        break;
    case TSettingsImage::PDF:
        Tile(painter, s, QStringLiteral("PDF"), QColor(200, 40, 40));
        break;
    case TSettingsImage::Print:
        Printer(painter, s);
        break;
    case TSettingsImage::RTF:
        Tile(painter, s, QStringLiteral("RTF"), QColor(40, 90, 180));
        break;
    case TSettingsImage::RollOutMenu:
        Menu(painter, s, true);
        break;
    case TSettingsImage::SidebarMenu:
        Window(painter, s, TWindowPart::Side);
        break;
    case TSettingsImage::Skin:
        Palette(painter, s);
        break;
    case TSettingsImage::StatusBar:
        Window(painter, s, TWindowPart::Status);
        break;
    case TSettingsImage::SQL:
        Tile(painter, s, QStringLiteral("SQL"), QColor(0, 130, 130));
        break;
    case TSettingsImage::SVG:
        Tile(painter, s, QStringLiteral("SVG"), QColor(200, 120, 0));
        break;
    case TSettingsImage::Tidy:
        CheckedPage(painter, s);
        break;
    case TSettingsImage::TitleBar:
        Window(painter, s, TWindowPart::Title);
        break;
    case TSettingsImage::Toolbar:
        Window(painter, s, TWindowPart::Tools);
        break;
    case TSettingsImage::XML:
        Tile(painter, s, QStringLiteral("XML"), QColor(120, 60, 160));
        break;
    // A value with no case in either switch leaves the image fully transparent.
    default:
        break;
    }
    return image;
}

const TImageList& SettingsImageList16()
{
    // Painted once, on the first call. The loop follows the enumeration, so a value serves as its
    // image's index. The count is derived from XML: a value added after it would be left out
    // unless the count is changed too.
    static const TImageList list = [] {
        TImageList images(QSize(16, 16));
        for (int i = 0; i < SettingsImageCount; ++i)
            images.Add(DrawSettingsImage(TSettingsImage(i), 16));
        return images;
    }();
    return list;
}
