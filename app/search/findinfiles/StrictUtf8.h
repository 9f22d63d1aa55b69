#pragma once

#include <QtGlobal>

// Valid UTF-8 as the strict decoder takes it: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut sequence. Every file of a search is checked, so the
// check runs 32 bytes a step where the processor can.
bool IsStrictUtf8(const char* AData, qsizetype ASize);
