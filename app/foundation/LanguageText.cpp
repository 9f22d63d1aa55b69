#include "app/foundation/LanguageText.h"

#include <QHash>

QString LanguageText(const QString& AKey)
{
    static const QHash<QString, QString> texts = {
        { QStringLiteral("VersionInfoNotFound"), QStringLiteral("Version info not found.") },
        { QStringLiteral("InvalidName"), QStringLiteral("Invalid name") },
        { QStringLiteral("SNoMappingForUnicodeCharacter"),
            QStringLiteral("No mapping for the Unicode character exists in the target multi-byte code page") },
        // Not among the built-in texts yet: the store's and the downloader's own reports.
        { QStringLiteral("SettingsFileNotLoaded"),
            QStringLiteral("%1\nThe settings file %2 was not loaded. It will not be overwritten until it can be "
                           "read again; changes made now are not saved.") },
        { QStringLiteral("SettingsFileNotSaved"), QStringLiteral("%1\nThe settings file %2 was not saved.") },
        { QStringLiteral("UnexpectedResponse"), QStringLiteral("Unexpected response %1 - %2") },
        { QStringLiteral("DownloadOnlyHttps"), QStringLiteral("Only HTTPS addresses can be downloaded: %1") },
    };
    return texts.value(AKey);
}
