/*
 * Computes the zoom of an image and the text that describes its dimensions and file size. The
 * fitted zoom goes through the same limits as a validated one, so a tiny image in a large area
 * stops at 8.
 */
#include "app/documents/ImageScale.h"

#include <QLocale>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>

double ValidateImageScale(double AValue)
{
    return std::clamp(AValue, 0.1, 8.0);
}

double FitImageScale(const QSize& ABitmap, const QSize& AArea)
{
    if (ABitmap.isEmpty() || AArea.isEmpty())
        return 1.0;
    // A 1600 x 400 bitmap in an 800 x 600 area has the ratios 0.5 and 1.5, and gets 0.5.
    const double scale = std::min(double(AArea.width()) / ABitmap.width(), double(AArea.height()) / ABitmap.height());
    return ValidateImageScale(scale);
}

QString ImageInfoText(const QSize& ABitmap, qint64 AFileSize, const QString (&AUnits)[4])
{
    const QString dimensions = QStringLiteral("%1 x %2  ").arg(ABitmap.width()).arg(ABitmap.height());
    if (AFileSize < 1024)
        return dimensions + QString::number(AFileSize) + u' ' + AUnits[0];
    int unit = 1;
    double divisor = 1024.0;
    if (AFileSize >= 1073741824LL) {
        unit = 3;
        divisor = 1073741824.0;
    } else if (AFileSize >= 1048576LL) {
        unit = 2;
        divisor = 1048576.0;
    }
    // Cut to three decimals, then to two: 1600000 bytes are 1.5258 MB, then 1.525, then 1.52.
    const double thousandths = std::trunc(double(AFileSize) * 1000 / divisor) / 1000;
    const double value = std::trunc(thousandths * 100) / 100;
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator); // "#.##" has no thousands separator
    QString number = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    // "1.50" becomes "1.5". "10.00" stops at "10.", which no longer ends in a zero, so the zero of
    // the 10 survives; the point goes below.
    while (number.endsWith(u'0') && number.contains(point))
        number.chop(1);
    if (number.endsWith(point))
        number.chop(point.size());
    return dimensions + number + u' ' + AUnits[unit];
}
