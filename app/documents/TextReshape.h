#pragma once

#include "inkory/core/buffer/InkoryLineTexts.h"

#include <QString>
#include <QStringList>

// The text rebuilding behind the reshaping commands, free of any control so that it can
// be tested and measured on its own. Widths count UTF-16 code units.

// A blank, a no-break space, or a space, line or paragraph separator above 255: where a
// hard wrap may break a line.
bool IsWrapSeparator(QChar AChar);

// The text split at every occurrence of ASeparator (empty pieces stay), each piece trimmed
// of white space and control characters, joined with ALineBreak. ASeparator is not empty.
QString SplitTextAtSeparator(const QString& AText, const QString& ASeparator, const QString& ALineBreak);

// The lines of AText, split at CR, LF and CR LF; a break at the very end starts no line.
QStringList SplitIntoLines(const QString& AText);

// Hard wrap at AWidth (at least 1): a line longer than the width breaks after the last
// separator within the width, or inside a word when there is none. Empty lines before the
// first non-empty line go; the trailing blanks the breaks leave are trimmed.
QString WrapText(const QString& AText, int AWidth, const QString& ALineBreak);
// The same wrap of lines given one by one: the lines of WrapText's result. A line that
// stays as it is is the given text (a compact line stays compact).
TInkoryLineTexts WrapLines(const TInkoryLineTexts& ALines, int AWidth);

// Indexes of the lines to keep: the first occurrence of each line text, in order; a
// compact line and a wide one of the same text are the same line.
QList<int> FirstOccurrences(const TInkoryLineTexts& ALines);
