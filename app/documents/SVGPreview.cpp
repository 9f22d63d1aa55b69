/*
 * Draws an SVG text in a widget. SetSvgText keeps the text's UTF-8 form in FData only if a trial
 * load succeeds; Render builds a new renderer from FData on each call, and paintEvent draws what
 * Render returns.
 */
#include "app/documents/SVGPreview.h"

#include <QPainter>
#include <QSvgRenderer>

TSVGPreview::TSVGPreview(QWidget* AParent)
    : QWidget(AParent)
{
    setAutoFillBackground(true);
}

bool TSVGPreview::SetSvgText(const QString& ASvg)
{
    if (ASvg == FSvgText && !FData.isEmpty())
        return true;
    FSvgText = ASvg;
    FData.clear();
    if (!ASvg.isEmpty()) {
        const QByteArray data = ASvg.toUtf8();
        QSvgRenderer renderer;
        if (renderer.load(data) && renderer.isValid())
            FData = data;
    }
    update();
    return !FData.isEmpty();
}

void TSVGPreview::SetFixedColor(const QColor& AColor)
{
    if (AColor == FFixedColor)
        return;
    FFixedColor = AColor;
    update();
}

QImage TSVGPreview::Render(const QSize& ASize) const
{
    QImage image(ASize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (FData.isEmpty())
        return image;
    QSvgRenderer renderer(FData);
    QSizeF size = renderer.defaultSize().isEmpty() ? QSizeF(ASize) : QSizeF(renderer.defaultSize());
    size.scale(QSizeF(ASize), Qt::KeepAspectRatio);
    // Centres the scaled drawing: one of 200 by 100 in a space of 100 by 100 becomes 100 by 50,
    // set 25 pixels down.
    const QRectF target(QPointF((ASize.width() - size.width()) / 2.0, (ASize.height() - size.height()) / 2.0), size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    if (FFixedColor.isValid()) {
        // SourceIn keeps the alpha already drawn and replaces only the colour, so shapes and
        // smooth edges stay.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), FFixedColor);
    }
    return image;
}

void TSVGPreview::paintEvent(QPaintEvent*)
{
    if (FData.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels to stay sharp: a 300 by 200 widget at ratio 2 gets a 600 by 400
    // image.
    QImage image = Render(size() * ratio);
    image.setDevicePixelRatio(ratio);
    QPainter(this).drawImage(0, 0, image);
}
