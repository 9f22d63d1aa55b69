/*
 * Tests a proposed name in steps: whole names first, then forbidden characters, then the first
 * character.
 */
#include "app/search/directory/FileNameRules.h"

bool IsValidNewName(const QString& AName)
{
    if (AName.isEmpty() || AName == u"." || AName == u"..")
        return false;
    if (AName.contains(u'/') || AName.contains(QChar(0)))
        return false;
    static const QString refusedFirst = QStringLiteral("\\*?/=\"<>|:,;+^");
    // The empty name was refused above, so front() has a character to read.
    return !refusedFirst.contains(AName.front());
}
