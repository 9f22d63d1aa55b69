#pragma once

#include "app/dialogs/toolwindows/ChatHistory.h"

#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// The members of one chat-completions request.
struct TChatRequest {
    QString Model;
    double PresencePenalty = 0;
    double FrequencyPenalty = 0;
    std::vector<TChatMessage> Messages;
    int MaxTokens = 0;
    double Temperature = 1;
    double TopP = 1;
    QString User;
};

// The client of a chat-completions service: POSTs a request to BaseUrl + "chat/completions"
// and answers the reply's choices. Requests run on the event loop of the thread that owns
// the client (the user-interface thread), never blocking it. The key goes only into the
// "Authorization" header and into no message.
class TChatClient : public QObject {
public:
    explicit TChatClient(QObject* AParent = nullptr);
    ~TChatClient() override;

    using TChoicesEvent = std::function<void(const QStringList& AContents)>;
    using TErrorEvent = std::function<void(const QString& AMessage)>;
    // Exactly one of the events runs, always later than this call.
    void ChatCreate(const TChatRequest& ARequest, TChoicesEvent AOnChoices, TErrorEvent AOnError);

    static QByteArray RequestBody(const TChatRequest& ARequest);
    // The contents of the reply's choices; false with the service's message, or a
    // description of what is wrong with the reply.
    static bool ParseReply(const QByteArray& AReply, QStringList& AContents, QString& AError);

    QString BaseUrl;
    QString Token;
    int ConnectionTimeout = 60000; // ms until the secure connection stands
    int ResponseTimeout = 120000; // ms without a byte of the answer
    int SendTimeout = 120000; // ms without a byte of the request sent
    std::optional<QSslConfiguration> SslConfiguration; // tests trust their own server

private:
    QNetworkAccessManager* FManager;
};
