#include "app/mainwindow/StatusTexts.h"

QString FormatOpeningTime(qint64 AMilliseconds, const QString& AMinute, const QString& ASecond)
{
    const qint64 ms = qMax<qint64>(0, AMilliseconds);
    const qint64 minutes = ms / 60000;
    const QString seconds
        = QStringLiteral("%1.%2 %3").arg((ms / 1000) % 60).arg(ms % 1000, 3, 10, QLatin1Char('0')).arg(ASecond);
    return minutes > 0 ? QStringLiteral("%1 %2 %3").arg(minutes).arg(AMinute, seconds) : seconds;
}
