#pragma once

#include "platform/runtime/Color.h"

#include <QImage>
#include <QString>

class QPainter;
class TCustomImageList;

// The folder of the control's own images in the resources.
extern const QString InkoryImagesModule;

// A strip of equally sized images in one bitmap, drawn one image at a time centred
// in a line height. Strips are shared process-wide by name (upper-cased) and freed
// with their last user; they are scaled from 96 pixels per inch when first made, and
// later users of a name share the first one's size. User-interface thread only.
class TInkoryInternalImage {
public:
    // ACount images (at least 1) from the image AName in the resource folder AModule.
    TInkoryInternalImage(const QString& AModule, const QString& AName, int ACount, int APixelsPerInch);
    // All images of the list.
    TInkoryInternalImage(const TCustomImageList* AImageList, const QString& AName, int APixelsPerInch);
    ~TInkoryInternalImage();
    Q_DISABLE_COPY(TInkoryInternalImage)

    // Draws image ANumber at (X, Y) centred in ALineHeight (cut to it when the line
    // is lower); pixels of ATransparentColor leave the canvas unchanged unless it is
    // clNone. A number outside the strip draws nothing.
    void Draw(QPainter* ACanvas, int ANumber, int X, int Y, int ALineHeight, TColor ATransparentColor) const;
    // A new image of one picture on ABackgroundColor.
    QImage GetBitmap(int AImageIndex, TColor ABackgroundColor) const;

    int Count() const { return FCount; }
    int Height() const { return FHeight; }
    int Width() const { return FWidth; }
    // Number of images sharing the strip of this name (0 when none).
    static int UsageCount(const QString& AName);

private:
    bool FindShared(const QString& AName);
    void AddShared(const QString& AName, QImage AStrip);
    void ScaleImage(QImage& AStrip, int APixelsPerInch);
    void ReleaseStrip();

    int FCount = 0;
    int FHeight = 0;
    QImage* FImages = nullptr; // the shared strip, not owned
    int FWidth = 0;
};
