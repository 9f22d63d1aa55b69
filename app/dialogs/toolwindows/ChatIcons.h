#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The pictures the conversation view refers to by name: "SVG0" the logo (48 x 48),
// "SVG2" the assistant (32 x 32), "SVG3" an error and "SVG4" a system message
// (24 x 24, the picture inset 6 pixels left and 3 at top and bottom), on ABackground.
// A null image for any other name. Each picture is drawn once and kept, since every
// conversation's view asks for them when it is made. User-interface thread only.
QImage ChatIconImage(const QString& AName, const QColor& ABackground, double AScale);
