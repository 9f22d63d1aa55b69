/*
 * Sends a text to a web translation service and passes the translation or an error to a callback.
 * TranslateText builds the address with TranslateBaseUrl and TranslateRequestUrl, stops if
 * IsSecureUrl rejects it, and has ParseTranslateReply read the answer. The callback runs later
 * from the event loop, not inside the call, and is dropped if the context object is gone by then.
 * Both overrides are static and shared by all requests, so they must be set before the call they
 * are meant for.
 */
#include "app/dialogs/toolwindows/Translate.h"

#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "platform/network/SecureRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int TranslateTimeout = 30000; // ms without a byte moving

QString& BaseUrlOverride()
{
    static QString url;
    return url;
}

std::optional<QSslConfiguration>& SslOverride()
{
    static std::optional<QSslConfiguration> configuration;
    return configuration;
}

} // namespace

QString TranslateBaseUrl()
{
    // An override wins over the settings file, and the built-in address serves when neither gives
    // one. Setting an empty override takes it back.
    if (!BaseUrlOverride().isEmpty())
        return BaseUrlOverride();
    const QString builtIn = QStringLiteral("https://translate.googleapis.com");
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    return ini ? ini->ReadString(QStringLiteral("Translate"), QStringLiteral("BaseUrl"), builtIn) : builtIn;
}

void SetTranslateBaseUrlOverride(const QString& AUrl)
{
    BaseUrlOverride() = AUrl;
}

void SetTranslateSslConfiguration(std::optional<QSslConfiguration> AConfiguration)
{
    SslOverride() = std::move(AConfiguration);
}

QUrl TranslateRequestUrl(const QString& ABaseUrl, const QString& AText, const QString& ASource, const QString& ATarget)
{
    QString text = AText;
    text.remove(QStringLiteral("..."));
    // Any line break counts; each becomes one blank.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // Pairs are replaced before single characters; the other way round "\r\n" would become two
    // blanks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QUrl url(ABaseUrl);
    QString path = url.path();
    // A base path "/proxy/" becomes "/proxy/translate_a/single", without a double slash.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/translate_a/single"));
    // A list of pairs and not a map, because "dt" is sent twice.
    const std::pair<const char*, QString> items[] = {
        { "client", QStringLiteral("gtx") },
        { "sl", ASource },
        { "tl", ATarget },
        { "dt", QStringLiteral("t") },
        { "dt", QStringLiteral("bd") },
        { "dj", QStringLiteral("1") },
        { "ie", QStringLiteral("UTF-8") },
        { "oe", QStringLiteral("UTF-8") },
        { "source", QStringLiteral("icon") },
        { "q", text },
    };
    QByteArray query;
    // Each value is percent-encoded, so "a&b" travels as "a%26b" and cannot end its own item. The
    // result is plain ASCII, which fromLatin1 takes over unchanged.
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

bool ParseTranslateReply(const QByteArray& AReply, QString& ATranslation)
{
    const QJsonDocument document = QJsonDocument::fromJson(AReply);
    // A reply that is not JSON gives an empty document and so an undefined value here, which the
    // array test turns into false.
    const QJsonValue sentences = document.object().value(QLatin1String("sentences"));
    if (!sentences.isArray())
        return false;
    QString translation;
    bool any = false;
    for (const QJsonValue& sentence : sentences.toArray()) {
        const QJsonValue trans = sentence.toObject().value(QLatin1String("trans"));
        if (trans.isString()) {
            translation += trans.toString();
            any = true;
        }
    }
    // The caller's string is touched only on success. The flag tells a translation that is empty
    // from a reply without any "trans" text.
    if (any)
        ATranslation = translation;
    return any;
}

void TranslateText(
    const QString& AText, const QString& ASource, const QString& ATarget, QObject* AContext, TTranslateDone ADone)
{
    QPointer<QObject> context(AContext);
    auto answer = [context, ADone](const QString& ATranslation, const QString& AError) {
        if (context && ADone)
            ADone(ATranslation, AError);
    };
    if (AText.isEmpty()) {
        // The zero timer keeps the answer out of the running call, so callers see the same order
        // as with a real request. Empty text counts as success: both strings are empty.
        QTimer::singleShot(0, AContext, [answer] { answer(QString(), QString()); });
        return;
    }
    const QUrl url = TranslateRequestUrl(TranslateBaseUrl(), AText, ASource, ATarget);
    if (!IsSecureUrl(url)) {
        const QString error = QStringLiteral("Only https addresses are used: %1").arg(url.toDisplayString());
        QTimer::singleShot(0, AContext, [answer, error] { answer(QString(), error); });
        return;
    }
    // As a child of the context the manager goes when the context goes, and takes a running
    // request with it.
    auto manager = new QNetworkAccessManager(AContext);
    QNetworkReply* reply
        = manager->get(MakeSecureRequest(url, TranslateTimeout, SslOverride() ? &*SslOverride() : nullptr));
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, answer] {
        // deleteLater acts only after control is back in the event loop, so the reply can still be
        // read below; deleting it at once would destroy the object whose signal is running.
        reply->deleteLater();
        manager->deleteLater();
        QString translation;
        if (reply->error() != QNetworkReply::NoError)
            answer(QString(), reply->errorString());
        else if (!ParseTranslateReply(reply->readAll(), translation))
            answer(QString(), QStringLiteral("The translation service sent no translation."));
        else
            answer(translation, QString());
    });
}
