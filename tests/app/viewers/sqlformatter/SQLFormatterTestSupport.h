#pragma once

#include "app/viewers/sqlformatter/FormatSQL.h"

#include <QString>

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
    return FormatWith(AText, [](TSQLFormatterOptionsContainer&) {}, ADatabase);
}

// CR LF as LF, so that expected texts read naturally.
inline QString Lf(const QString& AText)
{
    QString text = AText;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
