#pragma once

#include <QtGlobal>

class QSize;

// The image view's zoom stays between 10 % and 800 %.
double ValidateImageScale(double AValue);
// The zoom that fits a bitmap into the tab: the smaller of the width and height
// ratios, so that neither side spills over (a wide image in a low tab is limited by
// its height); 1 for an empty bitmap or tab. Kept inside ValidateImageScale's range.
double FitImageScale(const QSize& ABitmap, const QSize& AArea);

class QString;
// The file-information label of an image page: "640 x 480  2 KB". Sizes below 1024
// bytes count bytes; larger ones KB, MB or GB, cut (not rounded) to two decimals in the
// user's number format without trailing zeros. AUnits: the words for bytes, kilo-,
// mega- and gigabytes.
QString ImageInfoText(const QSize& ABitmap, qint64 AFileSize, const QString (&AUnits)[4]);
