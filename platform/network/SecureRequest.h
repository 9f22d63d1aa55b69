#pragma once

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

// Requests to web services: https only, certificates verified, TLS 1.2 or later, no
// redirect to a less safe address, and a time-out when no byte moves for
// ATransferTimeout milliseconds. ASsl replaces the default configuration (tests trust
// their own certificate this way); verification stays on.
bool IsSecureUrl(const QUrl& AUrl);
QNetworkRequest MakeSecureRequest(const QUrl& AUrl, int ATransferTimeout, const QSslConfiguration* ASsl = nullptr);
