#pragma once

#include <QFont>

class QIODevice;
class TFont;

// AFont as drawn on a print canvas: its point size taken at AFont's PixelsPerInch (the
// printer's resolution once the engine set it) as a pixel size, so the page measures and
// draws alike on a printer, on a screen through a scaling transform, and on an image.
QFont InkoryDeviceFont(const TFont& AFont);

// The font record of the print settings: charset, colour, height, name, pitch, size,
// style. Reading applies the values in that order, so the size wins over the height.
void InkoryWriteFontRecord(QIODevice* AStream, const TFont& AFont);
void InkoryReadFontRecord(QIODevice* AStream, TFont& AFont);
