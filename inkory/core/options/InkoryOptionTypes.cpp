/*
 * Scales pixel sizes by a ratio, leaving them unchanged when either part is not positive.
 */
#include "inkory/core/options/InkoryOptionTypes.h"

#include "platform/runtime/Controls.h"

int ScalePlain(int AValue, int AMultiplier, int ADivider)
{
    if (AMultiplier <= 0 || ADivider <= 0)
        return AValue;
    return MulDiv(AValue, AMultiplier, ADivider);
}

int ScaleWhole(int AValue, int AMultiplier, int ADivider)
{
    if (AMultiplier <= 0 || ADivider <= 0)
        return AValue;
    // Integer division drops fractions: 5/2 doubles, 2/5 halves, and 3/2 changes nothing.
    if (AMultiplier >= ADivider) {
        const int factor = AMultiplier / ADivider;
        return MulDiv(AValue, factor * ADivider, ADivider);
    }
    return MulDiv(AValue, 1, ADivider / AMultiplier);
}
