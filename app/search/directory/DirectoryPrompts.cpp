#include "app/search/directory/DirectoryPrompts.h"

#include "app/foundation/forms/Messages.h"

#include <QApplication>

namespace {

TDirectoryPrompts Defaults()
{
    return { [](const QString& AText) { return AskYesOrNo(AText); },
        [](const QString& AText) { ShowErrorMessage(AText); },
        [](const QString& AText) { ShowInformationMessage(AText); }, [] { QApplication::beep(); } };
}

} // namespace

TDirectoryPrompts& DirectoryPrompts()
{
    static TDirectoryPrompts prompts = Defaults();
    return prompts;
}

void ResetDirectoryPrompts()
{
    DirectoryPrompts() = Defaults();
}
