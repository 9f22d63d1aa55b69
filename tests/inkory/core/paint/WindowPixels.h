#pragma once

// What the window shows of a control: its frames are painted straight into the window's
// backing store, which the offscreen platform hands back by grabbing the window.

#include <QAbstractScrollArea>
#include <QImage>
#include <QScreen>

inline QImage ShownViewport(const QAbstractScrollArea& AControl)
{
    const QWidget* viewport = AControl.viewport();
    const QRect area(viewport->mapTo(viewport->window(), QPoint()), viewport->size());
    return viewport->screen()
        ->grabWindow(viewport->window()->winId())
        .toImage()
        .copy(area)
        .convertToFormat(QImage::Format_RGB32);
}
