#pragma once

// Formats SQL text in one dialect: tokenizer, parser with the dialect's keywords,
// formatter. Widget-free; the document command calls it on the user-interface thread.

#include "app/viewers/sqlformatter/SQLFormatterOptions.h"

#include <QString>

// Formats AText with the process-wide settings. Any stage's exception (among them
// ESQLNestingTooDeep for text nested too deeply) propagates, and AResult is then not
// set. Text that does not parse is still formatted, under the warning header
// "-- ERRORS ENCOUNTERED DURING SQL PARSING.".
void FormatSQL(const QString& AText, TDatabase ADatabase, const TDBObjectList& ADBObjectList, QString& AResult);

// The same with the given settings.
QString FormatSQL(const QString& AText, TDatabase ADatabase, const TSQLFormatterOptionsContainer& ASettings,
    const TDBObjectList& ADBObjectList = {});
