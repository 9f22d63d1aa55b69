/*
 * Runs the update check from the first request to the finished download: CheckForUpdates asks the
 * server for a version, compares it, lets the user choose a package, downloads it, passes it to
 * VerifyPackage and finally offers to show it in the file manager. FetchBytes carries the version
 * page and the digest and blocks its caller in a local event loop; the package itself goes through
 * the Download hook. Two function-local statics, the hooks and the optional TLS configuration, are
 * shared between calls, so replacements must be set before the check starts.
 */
#include "app/dialogs/UpdateCheck.h"

#include "app/dialogs/ConfirmDownloadDialog.h"
#include "app/dialogs/DownloadURLDialog.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/forms/Messages.h"
#include "platform/encoding/Encoding.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

#ifndef SCRIVELLE_UPDATE_SERVER
#define SCRIVELLE_UPDATE_SERVER "https://www.scrivelle.org"
#endif

namespace {

constexpr qint64 ReplyLimit = 65536;
constexpr int RequestTimeout = 30000; // ms without progress

std::unique_ptr<QSslConfiguration>& ExtraSsl()
{
    static std::unique_ptr<QSslConfiguration> configuration;
    return configuration;
}

// At most ALimit bytes of an https address; false on any failure.
bool FetchBytes(const QString& AURL, qint64 ALimit, QByteArray& AResult)
{
    const QUrl url(AURL, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        return false;
    // Works on a copy, so the stored configuration stays as it is. Protocol and peer verification
    // are set afterwards and so hold for both sources.
    QSslConfiguration ssl = ExtraSsl() ? *ExtraSsl() : QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    // Follows redirects but not from https to http, so the scheme test above holds for the final
    // address too.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(RequestTimeout);

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    auto release = qScopeGuard([reply] { reply->deleteLater(); });
    QByteArray data;
    bool cut = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // Reads no more than is still allowed: with a limit of 4096 and 4000 bytes held, at most
        // 96. At the limit cut is set before abort, because abort sends finished and leaves an
        // error on the reply; cut then lets the bytes held so far count as the result.
        data += reply->read(ALimit - data.size());
        if (data.size() >= ALimit && !cut) {
            cut = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not send the signal again, so entering the loop would
    // wait for ever. User input is held back meanwhile, while network and timer events go on.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!cut) {
        if (reply->error() != QNetworkReply::NoError
            || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return false;
        data += reply->read(ALimit - data.size());
    }
    AResult = data;
    return true;
}

// Fills the gaps in a copy, so the shared hooks stay empty where nobody set them.
TUpdateCheckHooks WithDefaults(const TUpdateCheckHooks& AHooks)
{
    TUpdateCheckHooks hooks = AHooks;
    if (!hooks.AskYesOrNo)
        hooks.AskYesOrNo = [](const QString& AText) { return AskYesOrNo(AText); };
    if (!hooks.ChoosePackage)
        hooks.ChoosePackage = [] { return TConfirmDownloadDialog::ClassShowModal(QApplication::activeWindow()); };
    if (!hooks.Download)
        hooks.Download
            = [](const QString& AName, const QString& AURL) { return DownloadURLDialog()->Open(AName, AURL); };
    if (!hooks.ShowFile)
        hooks.ShowFile = [](const QString& AFilename) { OpenExplorerAndSelectFile(AFilename); };
    if (!hooks.ShowInformation)
        hooks.ShowInformation = [](const QString& AText) { ShowInformationMessage(AText); };
    if (!hooks.ShowError)
        hooks.ShowError = [](const QString& AText) { ShowErrorMessage(AText); };
    return hooks;
}

QString FileSHA256(const QString& AFilename)
{
    QFile file(AFilename);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

TUpdateCheckHooks& UpdateCheckHooks()
{
    static TUpdateCheckHooks hooks;
    return hooks;
}

void SetUpdateSslConfiguration(const QSslConfiguration* AConfiguration)
{
    // Keeps its own copy, so the caller's object may go away; null returns to the default. A
    // pointer got earlier from UpdateSslConfiguration is invalid after this.
    ExtraSsl() = AConfiguration ? std::make_unique<QSslConfiguration>(*AConfiguration) : nullptr;
}

const QSslConfiguration* UpdateSslConfiguration()
{
    return ExtraSsl().get();
}

QString UpdateServerAddress()
{
    QString server = QStringLiteral(SCRIVELLE_UPDATE_SERVER);
    // Without a settings file (or folder), the built-in server.
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile())
        server = ini->ReadString(QStringLiteral("Update"), QStringLiteral("Server"), server);
    // Callers append paths that begin with a slash, so all trailing ones go: "host//" becomes
    // "host".
    while (server.endsWith(u'/'))
        server.chop(1);
    return server;
}

QString GetLatestVersion(const QString& AURL)
{
    QByteArray bytes;
    if (!FetchBytes(AURL, ReplyLimit, bytes))
        return {};
    return TEncoding::ANSI()->GetString(bytes);
}

bool IsVersionReply(const QString& AReply)
{
    const QString reply = AReply.trimmed();
    if (reply.isEmpty() || !reply[0].isDigit())
        return false;
    // The isDigit test above also accepts digits of other scripts; this loop narrows them to 0 to
    // 9. "12.0.1" passes, while "1.2b", ".5" and an HTML page do not.
    for (QChar c : reply)
        if (!(c == u'.' || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

QString PackageExtension(int AResult)
{
    switch (AResult) {
    case 12:
        return QStringLiteral(".exe");
    case 4:
        return QStringLiteral(".msi");
    case 3:
        return QStringLiteral(".zip");
    case 5:
        return QStringLiteral(".7z");
    default:
        return {};
    }
}

QString PackageFilename(const QString& AApplicationName, const QString& AExtension)
{
    return QString(AApplicationName).remove(u' ') + QStringLiteral("32") + AExtension;
}

bool VerifyPackage(const QString& AFilename, const QString& ADownloadURL, QString& AReason)
{
    const QString extension = QFileInfo(AFilename).suffix().toLower();
    if (extension != QLatin1String("zip") && extension != QLatin1String("7z"))
        return true;
    QByteArray published;
    if (!FetchBytes(ADownloadURL + QStringLiteral(".sha256"), 4096, published)) {
        AReason = QStringLiteral("The published digest could not be fetched.");
        return false;
    }
    // Takes the first word, whatever blanks or line ends surround it: "AB12  name.zip" yields
    // "ab12". Lower case matches the hex text of FileSHA256.
    const QString expected = QString::fromLatin1(published).simplified().section(u' ', 0, 0).toLower();
    const QString actual = FileSHA256(AFilename);
    // A SHA-256 digest has 32 bytes, hence 64 hex digits. The length and empty tests keep an empty
    // reply and an unreadable file, both empty strings here, from counting as equal.
    if (expected.size() != 64 || actual.isEmpty() || expected != actual) {
        AReason = QStringLiteral("The digest does not match the published one.");
        return false;
    }
    return true;
}

void CheckForUpdates(const QString& AApplicationName, const QString& AVersion, bool AShowLatestVersionMessage)
{
    const TUpdateCheckHooks hooks = WithDefaults(UpdateCheckHooks());
    try {
        const QString server = UpdateServerAddress();
        QString reply;
        {
            // The inner block ends before any message is shown, so the wait cursor is gone by
            // then, also when an exception leaves the block.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            reply = GetLatestVersion(server + QStringLiteral("/newversioncheck.php")).trimmed();
        }
        // CompareVersion gets only replies made of digits and dots, and only its result 1 leads on
        // to the offer.
        if (!IsVersionReply(reply) || CompareVersion(AVersion, reply) != 1) {
            if (AShowLatestVersionMessage)
                hooks.ShowInformation(DialogText("LatestVersion", "You are using the latest version."));
            return;
        }
        const QString english
            = QStringLiteral("A new version %s of %s is available.%sWould you like to download it from the Internet?");
        // The values stand in the order of the three %s marks; the last puts a blank line between
        // the two sentences.
        const QString question = FormatMessageOrFallback(DialogText("NewVersion", english.toUtf8().constData()),
            { reply, AApplicationName, QStringLiteral("\n\n") }, english);
        if (!hooks.AskYesOrNo(question))
            return;
        const QString extension = PackageExtension(hooks.ChoosePackage());
        if (extension.isEmpty())
            return;
        const QString name = PackageFilename(AApplicationName, extension);
        // VerifyPackage later derives the digest's address from this same url.
        const QString url = server + QStringLiteral("/downloads/") + name;
        const QString filename = hooks.Download(name, url);
        if (filename.isEmpty())
            return;
        QString reason;
        if (!VerifyPackage(filename, url, reason)) {
            hooks.ShowError(QStringLiteral("%1\n%2\n%3")
                                .arg(filename, reason, DialogText("PackageNotOpened", "The file was not opened.")));
            return;
        }
        if (hooks.AskYesOrNo(DialogText("InstallNewVersion", "Install the new software version?")))
            hooks.ShowFile(filename);
    } catch (const std::exception& AError) {
        hooks.ShowError(QString::fromUtf8(AError.what()));
    }
}
