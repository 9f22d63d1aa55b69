#pragma once

#include <QString>

// Writes AHtml as UTF-8 with a byte-order mark, every line ending in CR LF, through a
// temporary file: a failed write leaves an existing file as it was. False, with the
// reason in AError, when the file could not be written.
bool WriteHtmlFile(const QString& AFilename, const QString& AHtml, QString& AError);
