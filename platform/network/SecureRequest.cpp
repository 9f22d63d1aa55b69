/*
 * Tests a URL for https and a host, and builds requests on a copy of the TLS configuration, so the
 * caller's object and the default one stay unchanged.
 */
#include "platform/network/SecureRequest.h"

bool IsSecureUrl(const QUrl& AUrl)
{
    return AUrl.isValid() && AUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !AUrl.host().isEmpty();
}

QNetworkRequest MakeSecureRequest(const QUrl& AUrl, int ATransferTimeout, const QSslConfiguration* ASsl)
{
    QSslConfiguration ssl = ASsl ? *ASsl : QSslConfiguration::defaultConfiguration();
    // Set after the copy, so these override what ASsl carried.
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QNetworkRequest request(AUrl);
    request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (ATransferTimeout > 0)
        request.setTransferTimeout(ATransferTimeout);
    return request;
}
