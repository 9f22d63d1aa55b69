#pragma once

#include <QtGlobal>

// Occurrences of one byte or one UTF-16 code unit in a buffer, counted many at a step:
// line numbers of search hits come from counting line feeds between them.
qsizetype CountByte(const char* AData, qsizetype ASize, char AByte);
qsizetype CountUnit(const char16_t* AData, qsizetype ASize, char16_t AUnit);
