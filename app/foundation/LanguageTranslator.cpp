#include "app/foundation/LanguageTranslator.h"

#include "app/foundation/LanguageDataModule.h"

#include <QHash>

namespace {
QString WithoutAmpersands(QString AText)
{
    return AText.remove(u'&').toLower();
}

// Qt's button texts (mnemonics and case aside) to the index of the dialog text.
const QHash<QString, int>& ButtonTexts()
{
    static const QHash<QString, int> texts = {
        { QStringLiteral("yes"), 4 },
        { QStringLiteral("no"), 5 },
        { QStringLiteral("ok"), 6 },
        { QStringLiteral("cancel"), 7 },
        { QStringLiteral("help"), 8 },
        { QStringLiteral("abort"), 11 },
        { QStringLiteral("retry"), 12 },
        { QStringLiteral("ignore"), 13 },
        { QStringLiteral("all"), 14 },
        { QStringLiteral("no to all"), 15 },
        { QStringLiteral("yes to all"), 16 },
        { QStringLiteral("close"), 17 },
    };
    return texts;
}
} // namespace

TLanguageTranslator::TLanguageTranslator(const TLanguageDataModule* AModule)
    : FModule(AModule)
{
}

QString TLanguageTranslator::translate(const char* AContext, const char* ASourceText, const char*, int) const
{
    if (!AContext || !ASourceText)
        return QString();
    const QLatin1String context(AContext);
    if (context != QLatin1String("QPlatformTheme") && context != QLatin1String("QMessageBox")
        && context != QLatin1String("QDialogButtonBox"))
        return QString();
    const auto found = ButtonTexts().constFind(WithoutAmpersands(QString::fromUtf8(ASourceText)));
    if (found == ButtonTexts().constEnd())
        return QString();
    const TMyMultiStringHolderCollection* items = FModule->MultiStringHolderDialogConstant()->MultipleStrings();
    return found.value() < items->Count() ? TrimLanguageText(items->GetItem(found.value())->Text()) : QString();
}
