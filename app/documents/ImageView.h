#pragma once

#include "app/documents/ImageResampler.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

// The view of an image document: the bitmap drawn at a uniform scale from an offset
// (pixels of the view), panned with the left mouse button. The scaled picture is made
// by the chosen resampler once per scale and kept; a picture larger than the cache limit
// is drawn straight from the bitmap, only where it shows.
class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* AParent = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& AValue);
    // Raises Exception with the reader's message when the file is not an image it can read.
    void LoadFromFile(const QString& AFilename);

    double Scale() const { return FScale; }
    void SetScale(double AValue);
    QPointF Offset() const { return FOffset; }
    void SetOffset(const QPointF& AValue);
    const TImageFilter& Filter() const { return FFilter; }
    void SetFilter(const TImageFilter& AValue);
    // A quarter turn clockwise (true) or counter-clockwise.
    void Rotate(bool AClockwise);

    // The bitmap at the current scale, made by the resampler (cached until the bitmap,
    // the scale or the filter changes); null when too large to keep or nothing to show.
    QImage ScaledImage() const;

    // Set when a new bitmap arrives: its first layout fits a too large image into the view.
    int Tag = 0;

signals:
    void Resized(); // also when first shown, when the layout has its size

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QSize ScaledSize() const;

    QImage FBitmap;
    double FScale = 1;
    QPointF FOffset;
    TImageFilter FFilter;
    mutable QImage FScaled;
    mutable bool FScaledValid = false;
    bool FPanning = false;
    QPointF FPanStart;
    QPointF FPanOffset;
};
