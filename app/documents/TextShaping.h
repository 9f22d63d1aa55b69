#pragma once

#include <QStringView>

// Whether AText holds a character whose look may depend on OpenType shaping: joining
// scripts, combining marks, Indic and South-East Asian scripts, CJK (language forms),
// emoji sequences. Text of only Latin, Greek, Cyrillic, Armenian and common symbols lays
// out the same without it, apart from ligatures and finer kerning.
bool NeedsShaping(QStringView AText);
