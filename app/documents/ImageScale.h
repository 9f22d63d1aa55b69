#pragma once

class QSize;

// The image view's zoom stays between 10 % and 800 %.
double ValidateImageScale(double AValue);
// The zoom that fits a bitmap into the tab: the smaller of the width and height
// ratios, so that neither side spills over (a wide image in a low tab is limited by
// its height); 1 for an empty bitmap or tab. Kept inside ValidateImageScale's range.
double FitImageScale(const QSize& ABitmap, const QSize& AArea);
