#include "app/documents/ImageScale.h"

#include <QSize>

#include <algorithm>

double ValidateImageScale(double AValue)
{
    return std::clamp(AValue, 0.1, 8.0);
}

double FitImageScale(const QSize& ABitmap, const QSize& AArea)
{
    if (ABitmap.isEmpty() || AArea.isEmpty())
        return 1.0;
    const double scale = std::min(double(AArea.width()) / ABitmap.width(), double(AArea.height()) / ABitmap.height());
    return ValidateImageScale(scale);
}
