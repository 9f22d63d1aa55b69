/*
 * Sends chat requests over HTTPS and hands the answer back through one of two callbacks.
 * ChatCreate builds the address, posts the JSON from RequestBody and watches the connection with
 * its own timer. When the reply finishes, its bytes go to a worker thread for ParseReply, and a
 * watcher brings the result back to the client's thread, where the choice between answer and error
 * is made. The public fields are read at each call, so they have to be set before it.
 */
#include "app/dialogs/toolwindows/ChatClient.h"

#include "platform/network/SecureRequest.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The worker's result. An empty body is not parsed, which leaves HasBody and Ok false and Error
// empty.
struct TParsedReply {
    bool HasBody = false;
    bool Ok = false;
    QStringList Contents;
    QString Error;
};

// The prefix is also a marker: ChatCreate uses it to tell this client's own descriptions from a
// message sent by the service.
QString ErrorText(const QString& AMessage)
{
    return QStringLiteral("Error: ") + AMessage;
}

} // namespace

TChatClient::TChatClient(QObject* AParent)
    : QObject(AParent)
    , FManager(new QNetworkAccessManager(this))
{
}

TChatClient::~TChatClient() = default;

QByteArray TChatClient::RequestBody(const TChatRequest& ARequest)
{
    QJsonArray messages;
    for (const TChatMessage& message : ARequest.Messages)
        messages.append(QJsonObject { { "role", message.Role }, { "content", message.Content } });
    const QJsonObject body {
        { "model", ARequest.Model },
        { "presence_penalty", ARequest.PresencePenalty },
        { "frequency_penalty", ARequest.FrequencyPenalty },
        { "messages", messages },
        { "max_completion_tokens", ARequest.MaxTokens },
        { "temperature", ARequest.Temperature },
        { "top_p", ARequest.TopP },
        { "user", ARequest.User },
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Uses no member of the client, so a worker thread can run it. AContents is changed only on
// success and AError only on failure.
bool TChatClient::ParseReply(const QByteArray& AReply, QStringList& AContents, QString& AError)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(AReply, &parseError);
    if (!document.isObject()) {
        AError = ErrorText(QStringLiteral("the service's answer is not JSON (%1).").arg(parseError.errorString()));
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue error = root.value(QLatin1String("error"));
    // A null "error" member counts as no error.
    if (!error.isUndefined() && !error.isNull()) {
        const QString message
            = error.isObject() ? error.toObject().value(QLatin1String("message")).toString() : error.toString();
        // Covers an error without a readable message. It carries no "Error: " prefix, so
        // ChatCreate treats it like the service's own words.
        AError = message.isEmpty() ? QStringLiteral("Unknown error.") : message;
        return false;
    }
    const QJsonValue choices = root.value(QLatin1String("choices"));
    if (!choices.isArray()) {
        AError = ErrorText(QStringLiteral("the service's answer has no choices."));
        return false;
    }
    AContents.clear();
    // A choice without text content adds an empty string, so the list keeps one entry for each
    // choice.
    for (const QJsonValue& choice : choices.toArray())
        AContents.append(
            choice.toObject().value(QLatin1String("message")).toObject().value(QLatin1String("content")).toString());
    return true;
}

void TChatClient::ChatCreate(const TChatRequest& ARequest, TChoicesEvent AOnChoices, TErrorEvent AOnError)
{
    // A base ending in "v1" and one ending in "v1/" both lead to "v1/chat/completions".
    const QUrl url(BaseUrl.endsWith(QLatin1Char('/')) ? BaseUrl + QStringLiteral("chat/completions")
                                                      : BaseUrl + QStringLiteral("/chat/completions"),
        QUrl::StrictMode);
    if (!IsSecureUrl(url)) {
        const QString message
            = ErrorText(QStringLiteral("only https addresses are used: %1").arg(url.toDisplayString()));
        // Deferred to the event loop so that the caller does not get its error before ChatCreate
        // has returned.
        QTimer::singleShot(0, this, [AOnError, message] { AOnError(message); });
        return;
    }
    // One time-out is passed for both directions, so the longer of the two applies.
    QNetworkRequest request = MakeSecureRequest(
        url, std::max(ResponseTimeout, SendTimeout), SslConfiguration ? &*SslConfiguration : nullptr);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + Token.toUtf8());
    QNetworkReply* reply = FManager->post(request, RequestBody(ARequest));

    // The connection time-out ends once the secure channel stands.
    auto connectionTimedOut = std::make_shared<bool>(false);
    auto connectionTimer = new QTimer(reply);
    connectionTimer->setSingleShot(true);
    // The flag is set before abort(), which can emit finished at once; the handler below then
    // already sees the cause.
    connect(connectionTimer, &QTimer::timeout, reply, [reply, connectionTimedOut] {
        *connectionTimedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::encrypted, connectionTimer, &QTimer::stop);
    // Zero or a negative value turns the connection time-out off.
    if (ConnectionTimeout > 0)
        connectionTimer->start(ConnectionTimeout);

    connect(reply, &QNetworkReply::finished, this, [this, reply, connectionTimedOut, AOnChoices, AOnError] {
        reply->deleteLater();
        // Tested first, because an aborted reply also reports OperationCanceledError and would
        // pass for a missing answer.
        if (*connectionTimedOut) {
            AOnError(ErrorText(QStringLiteral("no connection to the service within the time allowed.")));
            return;
        }
        const QNetworkReply::NetworkError failure = reply->error();
        if (failure == QNetworkReply::OperationCanceledError || failure == QNetworkReply::TimeoutError) {
            AOnError(ErrorText(QStringLiteral("the service did not answer within the time allowed.")));
            return;
        }
        // Kept as text, since the reply may be deleted before the parsing ends.
        const QString failureText = failure != QNetworkReply::NoError ? ErrorText(reply->errorString()) : QString();
        // A long answer is parsed beside the window, which stays responsive meanwhile; the
        // events run on this thread, and not at all once the client is gone.
        auto* parsing = new QFutureWatcher<TParsedReply>(this);
        connect(parsing, &QFutureWatcherBase::finished, this, [parsing, failureText, AOnChoices, AOnError] {
            parsing->deleteLater();
            const TParsedReply parsed = parsing->result();
            // A service error comes with a status and a JSON body that says what went wrong.
            if (parsed.Ok) {
                // A readable answer still counts as failed if the transfer did. A refusal with a
                // JSON error shows the service's message; one with an HTML body does not parse and
                // shows the network's text instead.
                if (failureText.isEmpty()) {
                    AOnChoices(parsed.Contents);
                    return;
                }
            } else if (parsed.HasBody && !parsed.Error.startsWith(QLatin1String("Error: "))) {
                AOnError(parsed.Error);
                return;
            }
            AOnError(failureText.isEmpty() ? parsed.Error : failureText);
        });
        // The capture reads the body on this thread, so the worker gets plain bytes and does not
        // touch the reply.
        parsing->setFuture(QtConcurrent::run([body = reply->readAll()] {
            TParsedReply parsed;
            parsed.HasBody = !body.isEmpty();
            if (parsed.HasBody)
                parsed.Ok = ParseReply(body, parsed.Contents, parsed.Error);
            return parsed;
        }));
    });
}
