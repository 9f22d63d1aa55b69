#pragma once

#include <QString>

// A path as the document manager compares it: canonical when the file exists, else
// absolute and cleaned. Comparisons are case-sensitive.
QString DocumentPath(const QString& APath);
// True when APath lies inside AFolder (both taken as DocumentPath).
bool IsPathInside(const QString& APath, const QString& AFolder);
// The extension lower-cased in the C locale, without the dot.
QString LowerExtension(const QString& AFilename);
