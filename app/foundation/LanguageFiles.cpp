/*
 * Merges the built-in name with what it finds in two folders into one list.
 */
#include "app/foundation/LanguageFiles.h"

#include "app/foundation/FileUtils.h"

#include <QDir>

QStringList AvailableLanguages()
{
    QStringList names { QStringLiteral("English") };
    for (const QString& folder : { UserLanguagesFolder(), GetProgramDataPath(QStringLiteral("Languages")) })
        for (const QString& file : QDir(folder).entryList({ QStringLiteral("*.lng") }, QDir::Files))
            names << file.chopped(4);
    // The comparison is exact, so "german" and "German" would both stay.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}
