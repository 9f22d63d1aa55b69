#pragma once

#include "app/viewers/sqlformatter/FormatSQL.h"

#include <QString>

#include <ostream>

// The settings' defaults (keywords upper case, names lower case, two-space indentation,
// trailing commas, comma lists expanded, keywords aligned right), changed by AChange.
template <typename F> QString FormatWith(const QString& AText, F AChange, TDatabase ADatabase = dbStandard)
{
    TSQLFormatterOptionsContainer settings;
    AChange(settings);
    return FormatSQL(AText, ADatabase, settings);
}

inline QString Format(const QString& AText, TDatabase ADatabase = dbStandard)
{
    return FormatWith(
        AText, [](TSQLFormatterOptionsContainer&) {}, ADatabase);
}

// CR LF as LF, so that expected texts read naturally.
inline QString Lf(const QString& AText)
{
    QString text = AText;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Readable failure messages for QString comparisons.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AStream)
{
    *AStream << '"' << AText.toUtf8().replace("\r", "\\r").replace("\n", "\\n\n").constData() << '"';
}
QT_END_NAMESPACE
