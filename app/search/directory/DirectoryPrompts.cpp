/*
 * Keeps one shared set of prompt callbacks, filled with the program's message boxes on first use,
 * and builds question texts from the language module.
 */
#include "app/search/directory/DirectoryPrompts.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/forms/Messages.h"

#include <QApplication>

namespace {

TDirectoryPrompts Defaults()
{
    return { [](const QString& AText) { return AskYesOrNo(AText); },
        [](const QString& AText) { ShowErrorMessage(AText); },
        [](const QString& AText) { ShowInformationMessage(AText); }, [] { QApplication::beep(); },
        [](const QString& ACaption, const QString& AText) {
            // Any result other than mrYes counts as a refusal.
            return ShowMessageDialog(ACaption, AText, mtConfirmation, mbYes | mbNo, true) == mrYes;
        } };
}

} // namespace

TDirectoryPrompts& DirectoryPrompts()
{
    static TDirectoryPrompts prompts = Defaults();
    return prompts;
}

void ResetDirectoryPrompts()
{
    // Assigns into the shared object, so references obtained earlier stay valid and see the
    // defaults again.
    DirectoryPrompts() = Defaults();
}

QString FormatDirectoryQuestion(const char* AName, const char* AEnglish, const QString& AArg)
{
    return FormatMessageOrFallback(
        LanguageDataModule()->GetYesOrNoMessage(QLatin1String(AName)), { AArg }, QLatin1String(AEnglish));
}
