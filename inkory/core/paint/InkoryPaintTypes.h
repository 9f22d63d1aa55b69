#pragma once

// Types and pure rules of the text row painter and the painted carets: batch kinds,
// underline styles, control-character names, the characters a legacy code page can
// show, and the geometry of each caret style.

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Font.h"

#include <QChar>
#include <QString>

#include <cstdint>

// What a batch of characters is drawn as.
enum TInkoryEmptySpace : std::uint8_t { esNone, esControlCharacter, esSpace, esNull, esTab, esZeroWidthSpace };

enum TInkoryUnderline : std::uint8_t { ulNone, ulDoubleUnderline, ulUnderline, ulWaveLine, ulWavyZigzag };

// The kind of a batch that starts with AChar: 1-8, 11, 12, 14-25, 27-31 are control
// characters, 9 a tab, 26 the null placeholder, 32 a space; everything else (10 and 13
// included) is ordinary text.
TInkoryEmptySpace InkoryEmptySpaceOf(QChar AChar);

// The badge text of a control character ("SOH", "NUL", ...); empty for others.
QString InkoryControlCharacterName(QChar AChar);

// Whether a character above 255 can be shown in the Windows-1252 code page (the
// letters and punctuation it places at 128..159).
bool InkoryIsWindows1252Extra(char16_t AChar);

// One painted caret shape: the part of the cell it covers and where the character
// under it is drawn. Pixels relative to the cell's top-left corner.
struct TInkoryCaretShape {
    int Height = 0;
    int Width = 0;
    int OffsetY = 0; // the shape starts this far below the cell top
    int ShiftX = 0; // the shape is drawn this far right of the cell
    int CharX = 0; // x of the character inside the one-cell bitmap
};
TInkoryCaretShape InkoryCaretShape(TInkoryCaretStyle AStyle, int ALineHeight, int ACharWidth);

// The channel-wise average of two colours (system colours resolved).
TColor InkoryMiddleColor(TColor AColor1, TColor AColor2);
