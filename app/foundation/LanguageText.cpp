/*
 * Looks a key up in six holders of the language module in a fixed order and falls back to a small
 * static table, so the first holder that knows the key decides the text.
 */
#include "app/foundation/LanguageText.h"

#include "app/foundation/LanguageDataModule.h"

#include <QHash>

QString LanguageText(const QString& AKey)
{
    TLanguageDataModule* module = LanguageDataModule();
    // The test is for the item, not for its text, so an entry that exists but is empty still ends
    // the search with an empty result.
    for (const TMyMultiStringHolder* holder :
        { module->MultiStringHolderConstant(), module->MultiStringHolderErrorMessage(),
            module->MultiStringHolderMessage(), module->MultiStringHolderYesOrNo(),
            module->MultiStringHolderWarningMessage(), module->MultiStringHolderDialogConstant() })
        if (holder->GetItemByName(AKey))
            return TrimLanguageText(holder->GetStringByName(AKey));
    static const QHash<QString, QString> others = {
        { QStringLiteral("SettingsFileNotLoaded"),
            QStringLiteral("%1\nThe settings file %2 was not loaded. It will not be overwritten until it can be "
                           "read again; changes made now are not saved.") },
        { QStringLiteral("SettingsFileNotSaved"), QStringLiteral("%1\nThe settings file %2 was not saved.") },
        { QStringLiteral("UnexpectedResponse"), QStringLiteral("Unexpected response %1 - %2") },
        { QStringLiteral("DownloadOnlyHttps"), QStringLiteral("Only HTTPS addresses can be downloaded: %1") },
    };
    return others.value(AKey);
}
