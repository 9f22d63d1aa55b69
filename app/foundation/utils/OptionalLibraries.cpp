/*
 * Answers whether optional libraries are usable by actually loading each once. The checks run when
 * first called, not at start-up, and each keeps its answer in a static local.
 */
#include "app/foundation/utils/OptionalLibraries.h"

#include "app/foundation/utils/AppFileUtils.h"

#include <QDir>
#include <QLibrary>

namespace {

// Only the answer matters, so the library is released again at once.
bool Loads(const QString& AName)
{
    QLibrary library(AName);
    const bool loaded = library.load();
    library.unload();
    return loaded;
}

} // namespace

TOptionalLibraries& OptionalLibraries()
{
    static TOptionalLibraries libraries {
        [] {
            static const bool found = Loads(GetHTMLTidyDllFilename());
            return found;
        },
        [] {
            // Dictionaries come from the program's folder, then the system's.
            static const bool found = Loads(GetHunspellDllFilename())
                && (QDir(GetDictionariesPath()).exists() || QDir(QStringLiteral("/usr/share/hunspell")).exists());
            return found;
        },
    };
    return libraries;
}
