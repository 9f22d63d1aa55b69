#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

// The answer of a translation: the translated text, or an error message (then the text
// is empty and the caller keeps what it showed).
using TTranslateDone = std::function<void(const QString& ATranslation, const QString& AError)>;

// Translates AText from ASource to ATarget (the service's language codes) with one
// HTTPS GET to the machine-translation service, without blocking: ADone runs later, on
// the calling thread, while AContext lives. An empty text answers an empty translation.
void TranslateText(
    const QString& AText, const QString& ASource, const QString& ATarget, QObject* AContext, TTranslateDone ADone);

// The request's address (query parameters in the service's order; "..." removed and
// every line break sent as a blank).
QUrl TranslateRequestUrl(const QString& ABaseUrl, const QString& AText, const QString& ASource, const QString& ATarget);
// Every sentence's translation joined; false when the reply has none.
bool ParseTranslateReply(const QByteArray& AReply, QString& ATranslation);

// The service's base address: setting "BaseUrl" of section "Translate" when present.
QString TranslateBaseUrl();
// For tests: another address for this run and the certificates to trust.
void SetTranslateBaseUrlOverride(const QString& AUrl);
void SetTranslateSslConfiguration(std::optional<QSslConfiguration> AConfiguration);
