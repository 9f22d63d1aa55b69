/*
 * Finds the caption of a dialog button by its position in the module's dialog-text list.
 * translate() gets the position from Qt's English source text, StandardButtonText from the
 * button's enum value, and both end in DialogText. The two tables must therefore agree with each
 * other and with the order of that list.
 */
#include "app/foundation/LanguageTranslator.h"

#include "app/foundation/LanguageDataModule.h"

#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Brings a source text into the form of the table's keys: "N&o to All" becomes "no to all".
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
QString DialogText(const TLanguageDataModule* AModule, int AIndex)
{
    const TMyMultiStringHolderCollection* items = AModule->MultiStringHolderDialogConstant()->MultipleStrings();
    // An index outside the list gives an empty text here, because GetItem would throw EListError
    // for it.
    return AIndex >= 0 && AIndex < items->Count() ? TrimLanguageText(items->GetItem(AIndex)->Text()) : QString();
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
    // Other contexts are left alone, so a "Close" elsewhere in Qt keeps its own translation.
    if (context != QLatin1String("QPlatformTheme") && context != QLatin1String("QMessageBox")
        && context != QLatin1String("QDialogButtonBox"))
        return QString();
    const auto found = ButtonTexts().constFind(WithoutAmpersands(QString::fromUtf8(ASourceText)));
    // A null string makes Qt go on to the next translator and at last to the source text.
    if (found == ButtonTexts().constEnd())
        return QString();
    return DialogText(FModule, found.value());
}

QString StandardButtonText(const TLanguageDataModule* AModule, QDialogButtonBox::StandardButton AButton)
{
    static const QHash<int, int> indexes = {
        { QDialogButtonBox::Yes, 4 },
        { QDialogButtonBox::No, 5 },
        { QDialogButtonBox::Ok, 6 },
        { QDialogButtonBox::Cancel, 7 },
        { QDialogButtonBox::Help, 8 },
        { QDialogButtonBox::Abort, 11 },
        { QDialogButtonBox::Retry, 12 },
        { QDialogButtonBox::Ignore, 13 },
        { QDialogButtonBox::NoToAll, 15 },
        { QDialogButtonBox::YesToAll, 16 },
        { QDialogButtonBox::Close, 17 },
    };
    // -1 stands for a button without an entry; DialogText turns it into an empty text.
    return DialogText(AModule, indexes.value(AButton, -1));
}

void CaptionStandardButtons(QDialogButtonBox* ABox, const TLanguageDataModule* AModule)
{
    for (QAbstractButton* button : ABox->buttons()) {
        const QString text = StandardButtonText(AModule, ABox->standardButton(button));
        if (!text.isEmpty())
            button->setText(text);
    }
}

void CaptionStandardButtons(QMessageBox* ABox, const TLanguageDataModule* AModule)
{
    for (QAbstractButton* button : ABox->buttons()) {
        // Both box classes use the same numeric values for their standard buttons, so the cast
        // lets one table serve both.
        const auto standard = QDialogButtonBox::StandardButton(int(ABox->standardButton(button)));
        const QString text = StandardButtonText(AModule, standard);
        if (!text.isEmpty())
            button->setText(text);
    }
}
