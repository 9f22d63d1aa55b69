#pragma once

#include <QImage>
#include <QList>
#include <QObject>

class QPainter;

// A list of equally sized images that the application hands to a control (for example
// the bookmark and mark pictures of the editor's left margin). Controls hold it by
// QPointer, so a destroyed list is dropped from them at once.
class TCustomImageList : public QObject {
    Q_OBJECT
public:
    explicit TCustomImageList(int AWidth = 16, int AHeight = 16, QObject* AOwner = nullptr);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FImages.size()); }

    // Adds an image scaled to Width x Height; returns its index.
    int Add(const QImage& AImage);
    void Clear() { FImages.clear(); }
    QImage Image(int AIndex) const; // null outside the range
    void Draw(QPainter* ACanvas, int X, int Y, int AIndex) const; // nothing outside the range

private:
    int FHeight;
    QList<QImage> FImages;
    int FWidth;
};
