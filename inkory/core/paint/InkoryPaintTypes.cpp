/*
 * Pure functions for drawing text and carets: they sort characters into batch kinds, name
 * control-character badges, turn a caret style into cell-relative geometry and average two
 * colours.
 */
#include "inkory/core/paint/InkoryPaintTypes.h"

#include <QColor>

#include <algorithm>
#include <array>

TInkoryEmptySpace InkoryEmptySpaceOf(QChar AChar)
{
    switch (AChar.unicode()) {
    case 9:
        return esTab;
    case 10:
    case 13:
        return esNone;
    case 26:
        return esNull;
    case 32:
        return esSpace;
    default:
        // Code 0 fails the lower bound and so counts as ordinary text; 9, 10, 13 and 26 were
        // already taken by the cases above.
        return AChar.unicode() >= 1 && AChar.unicode() < 32 ? esControlCharacter : esNone;
    }
}

QString InkoryControlCharacterName(QChar AChar)
{
    // Indexed by character code, so the empty entries at 0, 9, 10 and 13 must stay to keep the
    // later names in place.
    static const std::array<const char*, 32> names
        = { "", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "", "", "VT", "FF", "", "SO", "SI", "DLE", "DC1",
              "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "NUL", "ESC", "FS", "GS", "RS", "US" };
    const char16_t code = AChar.unicode();
    return code < names.size() ? QString::fromLatin1(names[code]) : QString();
}

bool InkoryIsWindows1252Extra(char16_t AChar)
{
    static constexpr std::array<char16_t, 25> extras = { 338, 339, 352, 353, 376, 381, 382, 402, 710, 732, 8211, 8212,
        8216, 8217, 8220, 8221, 8222, 8224, 8225, 8226, 8240, 8249, 8250, 8364, 8482 };
    return std::find(extras.begin(), extras.end(), AChar) != extras.end();
}

TInkoryCaretShape InkoryCaretShape(TInkoryCaretStyle AStyle, int ALineHeight, int ACharWidth)
{
    const int h = ALineHeight;
    const int w = ACharWidth;
    // ShiftX and CharX add up to 1 in each shape, so the character lands one pixel right of the
    // cell's left edge whichever style is chosen.
    switch (AStyle) {
    case csVerticalLine:
        return { h, 2, 0, 0, 1 };
    case csThinVerticalLine:
        return { h, 1, 0, 0, 1 };
    case csHorizontalLine:
        return { 2, w, h - 2, 1, 0 };
    case csThinHorizontalLine:
        return { 1, w, h - 1, 1, 0 };
    case csHalfBlock:
        return { h / 2, w, h / 2, 1, 0 };
    case csBlock:
        return { h, w, 0, 1, 0 };
    }
    return { h, 1, 0, 0, 1 };
}

TColor InkoryMiddleColor(TColor AColor1, TColor AColor2)
{
    const QColor a = TColorToQColor(AColor1);
    const QColor b = TColorToQColor(AColor2);
    return QColorToTColor(QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2));
}
