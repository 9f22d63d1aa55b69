#pragma once

// A control shown offscreen for pixel tests, and its frames rendered into an image.

#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QFont>
#include <QImage>
#include <QPainter>

// The control with its paint pass open to the test.
class TRenderableInkory : public TInkory {
public:
    void Render(QPainter* ACanvas) { Paint(ACanvas); }
};

// Shows the control offscreen at ASize with an unantialiased monospaced text font, so a
// glyph's pixels have exactly the text colour.
inline void ShowForPixels(TCustomInkory& AEditor, QSize ASize)
{
    AEditor.resize(ASize);
    // Word wrap breaks the rows of a visible control only.
    AEditor.setAttribute(Qt::WA_DontShowOnScreen);
    AEditor.show();
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    font.setStyleStrategy(QFont::NoAntialias);
    AEditor.Fonts()->Text()->SetFont(font);
}

// One frame of the control over a magenta ground (what nothing painted stays magenta).
inline QImage RenderFrame(TRenderableInkory& AEditor)
{
    QImage image(AEditor.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    AEditor.Render(&painter);
    return image;
}
