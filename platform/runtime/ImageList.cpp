/*
 * Stores every image at one size and in one pixel format, so drawing needs no scaling. Images are
 * only appended, so an index stays valid until Clear.
 */
#include "platform/runtime/ImageList.h"

#include <QPainter>

TCustomImageList::TCustomImageList(int AWidth, int AHeight, QObject* AOwner)
    : QObject(AOwner)
    , FHeight(qMax(1, AHeight))
    , FWidth(qMax(1, AWidth))
{
}

int TCustomImageList::Add(const QImage& AImage)
{
    // An image of another size is stretched to fit, without keeping its proportions.
    QImage image = AImage.size() == QSize(FWidth, FHeight)
        ? AImage
        : AImage.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImages.append(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return Count() - 1;
}

QImage TCustomImageList::Image(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FImages[AIndex] : QImage();
}

void TCustomImageList::Draw(QPainter* ACanvas, int X, int Y, int AIndex) const
{
    if (ACanvas && AIndex >= 0 && AIndex < Count())
        ACanvas->drawImage(X, Y, FImages[AIndex]);
}
