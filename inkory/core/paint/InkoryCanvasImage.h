#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

// The image ADevice paints into, or nullptr when its pixels cannot be read back.
inline const QImage* PaintDeviceImage(QPaintDevice* ADevice)
{
    return ADevice && ADevice->devType() == QInternal::Image ? static_cast<const QImage*>(ADevice) : nullptr;
}

// The pixels the canvas paints, when they can be read back: an image, or the window's
// backing store that a widget's paint event is redirected to. Logical coordinates map to
// its pixels by the canvas's deviceTransform().
inline const QImage* CanvasImage(QPainter* ACanvas)
{
    const QPaintEngine* engine = ACanvas->paintEngine();
    return PaintDeviceImage(engine ? engine->paintDevice() : nullptr);
}
