/*
 * Maps the current zoom to the next one with pure arithmetic, clamping the results that fall
 * through to the general rule.
 */
#include "app/documents/ZoomSteps.h"

#include <QtGlobal>

int PDFZoomInEntry(int AEntry)
{
    switch (AEntry) {
    case 0:
        return 6; // 125 %
    case 1:
        return 5; // 100 %
    case 2:
        return 7; // 150 %
    case 10:
        return 10;
    default:
        return qBound(3, AEntry + 1, 10);
    }
}

int PDFZoomOutEntry(int AEntry)
{
    switch (AEntry) {
    case 0:
    case 1:
        return 4; // 75 %
    case 2:
        return 5; // 100 %
    case 3:
        return 3;
    default:
        return qBound(3, AEntry - 1, 10);
    }
}

int ImageZoomStep(int APercent, bool AZoomIn)
{
    // 195 gives base 190, so zooming in yields 200; 215 gives base 210, so zooming out yields 185.
    const int base = APercent >= 0 ? APercent / 10 * 10 : 0;
    const int step = APercent < 200 ? 10 : 25;
    return qBound(10, AZoomIn ? base + step : base - step, 800);
}
