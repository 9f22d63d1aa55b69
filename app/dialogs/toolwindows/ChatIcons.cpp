/*
 * Renders built-in SVG drawings into images and remembers them by name, background and scale, so
 * that DrawChatIcon runs only for a combination not asked for before. The store is a static hash
 * without a lock and without removal: it grows with each new combination until the program ends.
 */
#include "app/dialogs/toolwindows/ChatIcons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Plain drawings made for these messages: a speech bubble, a spark, a warning and a cog.
const char* const LogoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M4 4h16a2 2 0 0 1 2 2v9a2 2 0 0 1-2 2H10l-5 4v-4H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2z" fill="#8e8ea0"/>
<circle cx="8" cy="10.5" r="1.4" fill="#343541"/><circle cx="12" cy="10.5" r="1.4" fill="#343541"/>
<circle cx="16" cy="10.5" r="1.4" fill="#343541"/></svg>)";
const char* const AssistantSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<circle cx="12" cy="12" r="11" fill="#19c37d"/>
<path d="M12 4l2 6 6 2-6 2-2 6-2-6-6-2 6-2z" fill="#ffffff"/></svg>)";
const char* const ErrorSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<circle cx="12" cy="12" r="11" fill="#ef4146"/>
<rect x="10.8" y="5" width="2.4" height="9" fill="#ffffff"/><rect x="10.8" y="16" width="2.4" height="2.6" fill="#ffffff"/></svg>)";
const char* const SystemSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<circle cx="12" cy="12" r="8" fill="none" stroke="#8e8ea0" stroke-width="4" stroke-dasharray="3 2.3"/>
<circle cx="12" cy="12" r="3" fill="#8e8ea0"/></svg>)";

QImage DrawChatIcon(const QString& AName, const QColor& ABackground, double AScale)
{
    const char* svg = nullptr;
    int size = 24;
    QMargins inset;
    if (AName == u"SVG0") {
        svg = LogoSvg;
        size = 48;
    } else if (AName == u"SVG2") {
        svg = AssistantSvg;
        size = 32;
    } else if (AName == u"SVG3" || AName == u"SVG4") {
        svg = AName == u"SVG3" ? ErrorSvg : SystemSvg;
        // The inset is in unscaled pixels and leaves an 18 x 18 drawing area within the 24 x 24
        // picture.
        inset = QMargins(6, 3, 0, 3);
    } else {
        return QImage();
    }
    const int pixels = qRound(size * AScale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the antialiased edges need the background to blend
    // with.
    image.fill(ABackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounding each edge can make the area uneven: at scale 1.5 the picture has 36 pixels and
    // insets of 9, 5 and 5, which leaves 27 x 26. Keeping the aspect ratio below stops that from
    // distorting the drawing.
    const QRect area = QRect(0, 0, pixels, pixels)
                           .marginsRemoved(QMargins(qRound(inset.left() * AScale), qRound(inset.top() * AScale), 0,
                               qRound(inset.bottom() * AScale)));
    QSvgRenderer renderer { QByteArray(svg) };
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, area);
    return image;
}

} // namespace

QImage ChatIconImage(const QString& AName, const QColor& ABackground, double AScale)
{
    static QHash<QString, QImage> drawn;
    // The colour's alpha is part of the key too.
    const QString key = QStringLiteral("%1/%2/%3").arg(AName).arg(ABackground.rgba()).arg(AScale);
    auto found = drawn.constFind(key);
    if (found == drawn.cend())
        found = drawn.insert(key, DrawChatIcon(AName, ABackground, AScale));
    // The copy shares its pixels with the stored image until one of them is changed.
    return *found;
}
