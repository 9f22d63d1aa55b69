#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>

// An index-based list of images of one size, as bars, tabs and trees address them.
class TImageList {
public:
    explicit TImageList(QSize ASize = QSize(16, 16))
        : FSize(ASize)
    {
    }

    QSize Size() const { return FSize; }
    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    void SetSize(QSize ASize); // clears the list
    int Count() const { return int(FImages.size()); }

    // The image is scaled to the list's size when it differs; returns its index.
    int Add(const QImage& AImage);
    void Replace(int AIndex, const QImage& AImage);
    void Clear() { FImages.clear(); }
    QImage Image(int AIndex) const; // null outside the list
    QIcon Icon(int AIndex) const;

private:
    QSize FSize;
    QList<QImage> FImages;
};

// Writes every image as "<folder>/<index>.png".
void SaveImageListToFolder(const TImageList& AList, const QString& AFolder);
// Lets the user replace icons: writes the files still missing, then loads each index's
// file back. A file that does not load as an image keeps the built-in image in its slot,
// so no later index shifts. The folder is created when missing.
void LoadImageListFromFolder(TImageList& AList, const QString& AFolder);
// Where the user's replacement icons live: a per-user folder, never the program's.
QString ExternalIconsFolder(const QString& ASubFolder);
