#pragma once

#include <QString>

// The load time as the status bar shows it: "1 min 15.250 s", or "2.345 s" under a
// minute. Minutes are whole minutes of the load, however many (61 min, not 1 min).
QString FormatOpeningTime(qint64 AMilliseconds, const QString& AMinute, const QString& ASecond);
