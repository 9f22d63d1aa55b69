#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// The line hash shared by the text compare and the duplicate finder: 32-bit FNV-1a over
// the low byte of each UTF-16 code unit. Characters that share a low byte hash alike, so
// a hash never decides equality on its own (see TLineClassTable).
uint32_t StringHash(QStringView AText);

// The text a line is compared by: without white space when AIgnoreBlanks, lower-cased by
// the system locale when AIgnoreCase.
QString PrepareLine(QStringView AText, bool AIgnoreCase, bool AIgnoreBlanks);

// StringHash of PrepareLine.
uint32_t HashLine(QStringView AText, bool AIgnoreCase, bool AIgnoreBlanks);
