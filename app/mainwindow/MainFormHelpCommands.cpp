// Help > Visit homepage and Send feedback, and the easter egg.
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/DialogSettings.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The product's addresses: keys of section "Help" in the main settings file.
const char* const HomepageKey = "Homepage";
const char* const HomepageDefault = "https://scrivelle.example.org";
const char* const FeedbackKey = "FeedbackAddress";
const char* const FeedbackDefault = "mailto:feedback@scrivelle.example.org";

} // namespace

void TMainForm::RegisterHelpCommands()
{
    if (!OpenUrl)
        OpenUrl = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
    FDispatcher.SetHandler(ecVisitHomepage, [this](const TCommandData&) {
        if (!OpenProductLink(QLatin1String(HomepageKey), QLatin1String(HomepageDefault), QStringLiteral("https")))
            ReportError(tr("Cannot open the home page."));
    });
    FDispatcher.SetHandler(ecSendFeedback, [this](const TCommandData&) {
        if (!OpenProductLink(QLatin1String(FeedbackKey), QLatin1String(FeedbackDefault), QStringLiteral("mailto")))
            ReportError(LanguageDataModule()->GetErrorMessage(QStringLiteral("DefaultEmailProgramNotFound")));
    });
    FDispatcher.SetHandler(ecEasterEgg, [this](const TCommandData&) { FEditor->EasterEgg(); });
}

// An address from the settings opens only when it parses strictly with the one scheme
// it may have: a changed setting can never start a program or open a local file.
bool TMainForm::OpenProductLink(const QString& AKey, const QString& ADefault, const QString& AScheme)
{
    QString address = ADefault;
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile())
        address = ini->ReadString(QStringLiteral("Help"), AKey, ADefault).trimmed();
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(AScheme, Qt::CaseInsensitive) != 0)
        return false;
    if (AScheme == u"https" && url.host().isEmpty())
        return false;
    return OpenUrl(url);
}
