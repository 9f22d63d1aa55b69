/*
 * Keeps images in one size and pixel format, and exchanges whole lists with a folder of numbered
 * PNG files. Saving and loading share one naming helper, so an image's index is its link to its
 * file.
 */
#include "app/foundation/images/ImageList.h"

#include <QDir>
#include <QPixmap>
#include <QStandardPaths>

void TImageList::SetSize(QSize ASize)
{
    FSize = ASize;
    FImages.clear();
}

int TImageList::Add(const QImage& AImage)
{
    QImage image = AImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.size() != FSize)
        image = image.scaled(FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImages.append(image);
    return Count() - 1;
}

void TImageList::Replace(int AIndex, const QImage& AImage)
{
    // An index outside the list is ignored; Replace does not grow the list.
    if (AIndex < 0 || AIndex >= Count())
        return;
    QImage image = AImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.size() != FSize)
        image = image.scaled(FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImages[AIndex] = image;
}

// Image answers a bad index with a null image, which Icon turns into a null icon.
QImage TImageList::Image(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FImages.at(AIndex) : QImage();
}

QIcon TImageList::Icon(int AIndex) const
{
    const QImage image = Image(AIndex);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

namespace {
QString PngName(const QString& AFolder, int AIndex)
{
    return QDir(AFolder).filePath(QString::number(AIndex) + QStringLiteral(".png"));
}
} // namespace

void SaveImageListToFolder(const TImageList& AList, const QString& AFolder)
{
    QDir().mkpath(AFolder);
    // PNG stores alpha unmultiplied, hence the conversion from the premultiplied format kept in
    // memory.
    for (int i = 0; i < AList.Count(); ++i)
        AList.Image(i).convertToFormat(QImage::Format_ARGB32).save(PngName(AFolder, i), "PNG");
}

void LoadImageListFromFolder(TImageList& AList, const QString& AFolder)
{
    QDir().mkpath(AFolder);
    // Only missing files are written, so icons the user has already replaced survive. This must
    // run before the loading pass, while the list still holds the built-in images.
    for (int i = 0; i < AList.Count(); ++i)
        if (!QFile::exists(PngName(AFolder, i)))
            AList.Image(i).convertToFormat(QImage::Format_ARGB32).save(PngName(AFolder, i), "PNG");
    for (int i = 0; i < AList.Count(); ++i) {
        QImage image;
        if (image.load(PngName(AFolder, i), "PNG"))
            AList.Replace(i, image);
    }
}

QString ExternalIconsFolder(const QString& ASubFolder)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Icons/") + ASubFolder);
}
