/*
 * Shows a bitmap at a given scale and offset, and lets the user drag it with the left button. The
 * scaled picture is made on the first paint that needs it and kept; changing the bitmap, scale or
 * filter marks it stale, while a new offset only repaints. Pictures too large to keep are scaled
 * by the painter on each paint.
 */
#include "app/documents/ImageView.h"

#include "platform/runtime/Exception.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

// Scaled pictures above this many pixels are not kept; they are drawn on the fly.
constexpr qint64 MaxCachedPixels = 16 * 1024 * 1024;

} // namespace

TImageView::TImageView(QWidget* AParent)
    : QWidget(AParent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setCursor(Qt::SizeAllCursor);
}

void TImageView::SetBitmap(const QImage& AValue)
{
    FBitmap = AValue;
    FScaledValid = false;
    update();
}

void TImageView::LoadFromFile(const QString& AFilename)
{
    QImageReader reader(AFilename);
    // Applies the orientation stored in the file's metadata, so that a photo taken sideways comes
    // up upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // Thrown before SetBitmap, so a failed load leaves the picture shown so far in place.
    if (image.isNull())
        throw Exception(QObject::tr("Cannot open %1.\n(%2.)").arg(AFilename, reader.errorString()));
    SetBitmap(image);
}

void TImageView::SetScale(double AValue)
{
    if (AValue == FScale)
        return;
    FScale = AValue;
    FScaledValid = false;
    update();
}

void TImageView::SetOffset(const QPointF& AValue)
{
    FOffset = AValue;
    update();
}

void TImageView::SetFilter(const TImageFilter& AValue)
{
    if (AValue == FFilter)
        return;
    FFilter = AValue;
    FScaledValid = false;
    update();
}

void TImageView::Rotate(bool AClockwise)
{
    if (FBitmap.isNull())
        return;
    // The turned image replaces the bitmap, so repeated calls add up and ScaledSize follows the
    // swapped sides; 270 degrees is a quarter turn counter-clockwise.
    SetBitmap(FBitmap.transformed(QTransform().rotate(AClockwise ? 90 : 270)));
}

QSize TImageView::ScaledSize() const
{
    // At least one pixel each way: a 3-pixel side at scale 0.1 would round to 0 and leave nothing
    // to draw.
    return QSize(std::max(1, int(std::lround(FBitmap.width() * FScale))),
        std::max(1, int(std::lround(FBitmap.height() * FScale))));
}

QImage TImageView::ScaledImage() const
{
    if (!FScaledValid) {
        // Set even when the result is a null image, so that a picture over the limit isn't
        // examined again on each paint. At 4000 x 3000, scale 1 gives 12 million pixels and is
        // kept; scale 1.5 gives 27 million and is not.
        FScaledValid = true;
        const QSize size = ScaledSize();
        FScaled = FBitmap.isNull() || qint64(size.width()) * size.height() > MaxCachedPixels
            ? QImage()
            : ResampleImage(FBitmap, size, FFilter);
    }
    return FScaled;
}

void TImageView::paintEvent(QPaintEvent*)
{
    if (FBitmap.isNull())
        return;
    QPainter painter(this);
    const QImage scaled = ScaledImage();
    if (!scaled.isNull()) {
        painter.drawImage(FOffset, scaled);
        return;
    }
    // Too large to keep: the painter draws what shows, straight from the bitmap.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, FFilter.Resampler != TImageResampler::Nearest);
    painter.translate(FOffset);
    painter.scale(FScale, FScale);
    painter.drawImage(QPointF(0, 0), FBitmap);
}

void TImageView::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    emit Resized();
}

void TImageView::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    emit Resized();
}

void TImageView::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(AEvent);
    FPanning = true;
    FPanStart = AEvent->position();
    // Moves are measured from this starting point rather than from the previous event, so the
    // offset follows the pointer without adding up errors.
    FPanOffset = FOffset;
}

void TImageView::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (!FPanning)
        return QWidget::mouseMoveEvent(AEvent);
    SetOffset(FPanOffset + (AEvent->position() - FPanStart));
}

void TImageView::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        FPanning = false;
    QWidget::mouseReleaseEvent(AEvent);
}
