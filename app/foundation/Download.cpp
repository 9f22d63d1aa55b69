// DownloadFile of FileUtils.h.
#include "app/foundation/ErrorReport.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageText.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QUrl>

namespace {

constexpr int DownloadTimeout = 60000; // ms without progress

// Returns false so that a caller can report and leave in a single statement.
bool Fail(const QString& AMessage, QWidget* ADialog)
{
    ReportErrorMessage(AMessage, ADialog);
    return false;
}

} // namespace

bool DownloadFile(const QString& AURL, const QString& AFilename, const TDownloadReceiveDataEvent& AOnReceiveData,
    QWidget* ADialog, const QSslConfiguration* ASslConfiguration)
{
    // Checked before any folder or file is created, so a refused address leaves nothing on disk.
    const QUrl url(AURL, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        return Fail(LanguageText(QStringLiteral("DownloadOnlyHttps")).arg(AURL), ADialog);

    const QString folder = QFileInfo(AFilename).absolutePath();
    if (!QDir().mkpath(folder))
        return Fail(QStringLiteral("Can't create path ") + folder, ADialog);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so each early
    // return below leaves an existing file as it was.
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("%1: %2").arg(AFilename, file.errorString()), ADialog);

    // Works on a copy, and sets protocol and peer verification after copying, so a caller's
    // configuration can add certificates but not loosen these two settings.
    QSslConfiguration ssl = ASslConfiguration ? *ASslConfiguration : QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);

    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    // A redirect from https to http ends the transfer with InsecureRedirectError, which is
    // reported separately below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(DownloadTimeout);

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    QString writeError;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray data = reply->readAll();
        // A short write, as on a full disk, keeps the first error text and stops the transfer;
        // later data is still read but no longer written.
        if (writeError.isEmpty() && file.write(data) != data.size()) {
            writeError = file.errorString();
            reply->abort();
        }
    });
    // Lives outside the handler because the callback sets it by reference; once set, further
    // progress signals are ignored, including those raised while aborting.
    bool aborted = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 AReceived, qint64 ATotal) {
        if (!AOnReceiveData || aborted)
            return;
        AOnReceiveData(ATotal, AReceived, aborted);
        if (aborted)
            reply->abort();
    });
    // Calling quit on a loop that has not started has no effect, hence the isFinished test before
    // exec.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A caller's progress dialog must stay usable (its Cancel sets the abort flag); without
    // one, user input waits until the transfer ends.
    if (!reply->isFinished())
        loop.exec(ADialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    // Picks up bytes that arrived without a further readyRead. A failed write here is remembered
    // by QSaveFile and makes commit fail.
    if (error == QNetworkReply::NoError)
        file.write(reply->readAll());
    reply->deleteLater();

    // The order of these checks matters. An abort also sets a network error, so cancelling, which
    // stays silent, and a write error must be handled before the general error test.
    if (aborted) {
        file.cancelWriting();
        return false;
    }
    if (!writeError.isEmpty())
        return Fail(QStringLiteral("%1: %2").arg(AFilename, writeError), ADialog);
    if (error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError)
        return Fail(errorText, ADialog);
    // Status 0 means that no HTTP response came, so the network error below explains it. Other
    // codes than 200, even 204 or 206, count as failure.
    if (status != 0 && status != 200)
        return Fail(LanguageText(QStringLiteral("UnexpectedResponse")).arg(status).arg(reason), ADialog);
    if (error != QNetworkReply::NoError)
        return Fail(errorText, ADialog);
    if (!file.commit())
        return Fail(QStringLiteral("%1: %2").arg(AFilename, file.errorString()), ADialog);
    return true;
}
