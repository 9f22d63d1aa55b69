#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Images of Markdown previews fetched from the network, each address at most once while
// the cache lives (one per document manager). Fetching is asynchronous: Image answers
// what is known now and starts a fetch when nothing is; Fetched is emitted when a fetch
// ends. Only http and https addresses are fetched, with certificate checks, TLS 1.2 or
// later, no redirect from https to http, a time-out and a size cap. An answer other than
// 200 or a network fault is not kept, so the address is asked again next time; a refused
// address (another scheme, an insecure redirect, an oversize answer) stays refused.
// User-interface thread only.
class TURLImageCache : public QObject {
    Q_OBJECT
public:
    enum TState { isNone, isPending, isReady, isRefused };

    explicit TURLImageCache(QObject* AParent = nullptr);
    ~TURLImageCache() override;

    // The image's bytes when fetched; empty otherwise (a fetch starts when none ran).
    QByteArray Image(const QUrl& AUrl);
    TState State(const QUrl& AUrl) const;
    int FetchCount() const { return FFetchCount; } // requests sent so far

    // Tests add their own certificate authority; verification always stays on. Without
    // one, the system's is taken at the first fetch (loading TLS only when needed).
    void SetSslConfiguration(const QSslConfiguration& AValue) { FSsl = AValue; }
    qint64 MaxSize = 16 * 1024 * 1024; // bytes
    int Timeout = 30000; // ms without progress

signals:
    void Fetched(const QUrl& AUrl);

private:
    void Finished(QNetworkReply* AReply, const QUrl& AUrl);

    QNetworkAccessManager* FManager = nullptr; // made at the first fetch
    std::optional<QSslConfiguration> FSsl;
    QHash<QUrl, QByteArray> FImages;
    QHash<QUrl, TState> FStates;
    int FFetchCount = 0;
};

// The extensions of addresses a Markdown preview fetches (compared lower-cased).
bool IsPreviewImageAddress(const QUrl& AUrl);
