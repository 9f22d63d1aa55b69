#include "app/documents/TextShaping.h"

namespace {

struct TRange {
    char16_t First, Last;
};

// Blocks that lay out alike with and without shaping. Combining marks (U+0300-U+036F,
// U+0483-U+0489, U+20D0-U+20FF) and the joiners U+200C and U+200D are left out on purpose.
constexpr TRange Plain[] = {
    { 0x0000, 0x02FF }, // Latin, spacing modifiers
    { 0x0370, 0x0482 }, // Greek, Cyrillic
    { 0x048A, 0x058F }, // Cyrillic, Armenian
    { 0x1E00, 0x1FFF }, // Latin and Greek extended
    { 0x2000, 0x200B }, // spaces
    { 0x200E, 0x20CF }, // punctuation, super- and subscripts, currency
    { 0x2100, 0x2BFF }, // letter-like symbols, arrows, mathematics, shapes, dingbats
};

bool IsPlain(char16_t AChar)
{
    for (const TRange& range : Plain)
        if (AChar >= range.First && AChar <= range.Last)
            return true;
    return false;
}

} // namespace

bool NeedsShaping(QStringView AText)
{
    for (const QChar c : AText)
        if (c.unicode() >= 0x0300 && !IsPlain(c.unicode()))
            return true;
    return false;
}
