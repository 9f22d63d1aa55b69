#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Fills a message template the way the language files write them: "%s", "%d" and the
// other conversion letters with optional index ("%1:s"), flags, width and precision
// take the next (or the indexed) argument as text; "%%" is one percent sign.
// Returns nothing when the template does not match the arguments: an unknown
// conversion, an argument index past the end, or an argument left unused.
std::optional<QString> FormatMessageTemplate(const QString& AFormat, const QStringList& AArgs);

// The template filled, else the English template filled, else the template as it stands
// followed by the arguments, one a line: a message is always shown, never an error.
QString FormatMessageOrFallback(const QString& AFormat, const QStringList& AArgs, const QString& AEnglishFormat);
