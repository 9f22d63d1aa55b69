#pragma once

#include <QIcon>

// The close glyph of the compare window's find panels: a 32 x 16 strip of two 16 x 16
// cells, the cross in its normal and its hot look, drawn here.
QPixmap SearchGlyphStrip();
QIcon SearchGlyphIcon();
