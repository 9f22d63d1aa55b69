/*
 * Fetches images over the network and remembers the outcome by address. FStates steers everything:
 * Image starts a request for an address without a state, marks it pending and returns empty bytes,
 * and Finished later stores the bytes, marks the address refused or removes its state. The caller
 * learns of the end through Fetched and then calls Image again.
 */
#include "app/documents/URLImageCache.h"

#include "app/documents/DocumentPaths.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

TURLImageCache::TURLImageCache(QObject* AParent)
    : QObject(AParent)
{
}

TURLImageCache::~TURLImageCache() = default;

TURLImageCache::TState TURLImageCache::State(const QUrl& AUrl) const
{
    return FStates.value(AUrl, isNone);
}

QByteArray TURLImageCache::Image(const QUrl& AUrl)
{
    switch (State(AUrl)) {
    case isReady:
        return FImages.value(AUrl);
    case isPending:
    case isRefused:
        return QByteArray();
    case isNone:
        break;
    }
    const QString scheme = AUrl.scheme().toLower();
    if (!AUrl.isValid() || AUrl.host().isEmpty() || (scheme != u"https" && scheme != u"http")) {
        FStates.insert(AUrl, isRefused);
        return QByteArray();
    }
    if (!FSsl)
        FSsl = QSslConfiguration::defaultConfiguration();
    QSslConfiguration ssl = *FSsl;
    // The settings are changed on a copy, after FSsl is read, so these two values hold whatever
    // configuration was set.
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QNetworkRequest request(AUrl);
    if (scheme == u"https")
        request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(Timeout);
    // Marked before the request goes out, so a second call for the same address finds isPending
    // and sends nothing.
    FStates.insert(AUrl, isPending);
    ++FFetchCount;
    if (!FManager)
        FManager = new QNetworkAccessManager(this);
    QNetworkReply* reply = FManager->get(request);
    auto oversize = [this, reply](qint64 AReceived, qint64 ATotal) {
        if (AReceived > MaxSize || ATotal > MaxSize) {
            // The mark must come before abort, which makes the reply finish: Finished reads it to
            // tell an oversize answer from a network fault.
            reply->setProperty("oversize", true);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::downloadProgress, reply, oversize);
    connect(reply, &QNetworkReply::finished, this, [this, reply, AUrl] { Finished(reply, AUrl); });
    return QByteArray();
}

void TURLImageCache::Finished(QNetworkReply* AReply, const QUrl& AUrl)
{
    // Finished runs inside a signal of the reply, so the reply may not be deleted at once.
    AReply->deleteLater();
    const int status = AReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = AReply->error();
    if (AReply->property("oversize").toBool() || error == QNetworkReply::InsecureRedirectError
        || error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::ProtocolUnknownError) {
        FStates.insert(AUrl, isRefused);
    } else if (error == QNetworkReply::NoError && status == 200) {
        const QByteArray data = AReply->readAll();
        // The size is checked once more on the bytes actually read, before they are kept.
        if (data.size() > MaxSize) {
            FStates.insert(AUrl, isRefused);
        } else {
            FImages.insert(AUrl, data);
            FStates.insert(AUrl, isReady);
        }
    } else {
        FStates.remove(AUrl); // asked again the next time a preview needs it
    }
    // Emitted after the state is settled, so a slot that calls Image sees the result.
    emit Fetched(AUrl);
}

bool IsPreviewImageAddress(const QUrl& AUrl)
{
    static const QStringList extensions = { "ico", "bmp", "jpg", "jpeg", "gif", "png" };
    return extensions.contains(LowerExtension(AUrl.path()));
}
