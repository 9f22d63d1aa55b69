/*
 * Prepares a line's text under the compare options and hashes the result; HashLine joins the two
 * steps.
 */
#include "app/search/LineHash.h"

#include "inkory/core/util/InkoryUtils.h"

#include <QLocale>

uint32_t StringHash(QStringView AText)
{
    uint32_t hash = 2166136261u;
    for (QChar c : AText) {
        // U+0141 gives 0x41, the same byte as "A".
        hash ^= static_cast<uint8_t>(c.unicode() & 0xFF);
        hash *= 16777619u;
    }
    return hash;
}

QString PrepareLine(QStringView AText, bool AIgnoreCase, bool AIgnoreBlanks)
{
    QString result = AIgnoreBlanks ? RemoveWhitespace(AText.toString()) : AText.toString();
    if (AIgnoreCase)
        result = QLocale::system().toLower(result);
    return result;
}

uint32_t HashLine(QStringView AText, bool AIgnoreCase, bool AIgnoreBlanks)
{
    // With both options off PrepareLine would return the text unchanged, so its copy is spared.
    if (!AIgnoreCase && !AIgnoreBlanks)
        return StringHash(AText);
    return StringHash(PrepareLine(AText, AIgnoreCase, AIgnoreBlanks));
}
