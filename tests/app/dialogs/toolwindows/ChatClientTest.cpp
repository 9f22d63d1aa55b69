/*
 * Runs the chat client against a local HTTPS server and checks both the request it sends and what
 * it reports back. The fixture starts the server, points the client at it and fills in a request;
 * a test sets the server's answer and calls Run, which sends the request and waits in an event
 * loop for one of the two callbacks. Run also checks that exactly one callback came and that the
 * error text does not hold the key.
 */
#include "app/dialogs/toolwindows/ChatClient.h"

#include "tests/support/TestHttpsServer.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A distinctive value, so that a plain search shows whether it turned up in a body or an error
// text.
const QString Key = QStringLiteral("sk-secret-4711");

class ChatClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServer.Start());
        FClient.BaseUrl = FServer.Url("/v1");
        FClient.Token = Key;
        // The last test drops this configuration and expects the request to fail over the server's
        // certificate.
        FClient.SslConfiguration = FServer.Trusting();
        FRequest.Model = QStringLiteral("model-x");
        FRequest.Messages = { { "user", "hello" } };
        FRequest.MaxTokens = 1024;
        FRequest.Temperature = 0.7;
        FRequest.User = QStringLiteral("guid-1");
    }
    // The choices, or the error message.
    std::pair<QStringList, QString> Run()
    {
        QEventLoop loop;
        std::pair<QStringList, QString> result;
        int answers = 0;
        // The answer has to come once the loop below runs: a quit before exec has no effect, and
        // the loop would go on waiting. The callbacks refer to locals of Run, which live until the
        // loop ends.
        FClient.ChatCreate(
            FRequest,
            [&](const QStringList& AContents) {
                result.first = AContents;
                ++answers;
                loop.quit();
            },
            [&](const QString& AError) {
                result.second = AError;
                ++answers;
                loop.quit();
            });
        loop.exec();
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(result.second.contains(Key)) << "the key never reaches a message";
        return result;
    }
    static TTestHttpAnswer Json(int AStatus, const QByteArray& ABody)
    {
        return { TestHttpResponse(
            AStatus, AStatus == 200 ? "OK" : "Bad", ABody, "Content-Type: application/json\r\n") };
    }

    TTestHttpsServer FServer;
    TChatClient FClient;
    TChatRequest FRequest;
};

TEST_F(ChatClientTest, RequestCarriesTheMembersAndTheKeyOnlyInItsHeader)
{
    FServer.Respond = [](const TTestHttpRequest&) {
        return Json(200, R"({"choices":[{"message":{"content":"one"}},{"message":{"content":"two"}}]})");
    };
    const auto [choices, error] = Run();
    EXPECT_EQ(choices, QStringList({ "one", "two" }));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(FServer.Requests.size(), 1);
    const TTestHttpRequest& request = FServer.Requests[0];
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Path, "/v1/chat/completions");
    EXPECT_TRUE(request.Head.contains("Authorization: Bearer " + Key.toUtf8()));
    EXPECT_FALSE(request.Body.contains(Key.toUtf8()));
    const QJsonObject body = QJsonDocument::fromJson(request.Body).object();
    // The fixture leaves the two penalties and top_p unset, and they are still expected in the
    // body.
    for (const char* member : { "model", "presence_penalty", "frequency_penalty", "messages", "max_completion_tokens",
             "temperature", "top_p", "user" })
        EXPECT_TRUE(body.contains(QLatin1String(member))) << member;
    EXPECT_EQ(body["messages"].toArray()[0].toObject()["content"].toString(), u"hello");
    EXPECT_EQ(body["user"].toString(), u"guid-1");
    EXPECT_DOUBLE_EQ(body["temperature"].toDouble(), 0.7);
}

TEST_F(ChatClientTest, FailuresBecomeMessages)
{
    struct Case {
        const char* Name;
        TTestHttpAnswer Answer;
        const char* Message; // part of the message
    };
    const Case cases[] = {
        { "service error", Json(401, R"({"error":{"message":"Incorrect API key provided."}})"), "Incorrect API key" },
        { "status without a body", { TestHttpResponse(503, "Unavailable", "") }, "Error: " },
        { "not JSON", Json(200, "<html>"), "Error: " },
        { "broken connection", { {}, 0, true }, "Error: " },
        { "slow answer", { TestHttpResponse(200, "OK", "{}"), 3000 }, "did not answer" },
    };
    // Half a second is far below the 3000 ms of the slow answer, so that case ends by the timeout.
    FClient.ResponseTimeout = 500;
    FClient.SendTimeout = 500;
    for (const Case& c : cases) {
        // The handler refers to the case of the current round, so it is replaced before each Run.
        FServer.Respond = [&](const TTestHttpRequest&) { return c.Answer; };
        const auto [choices, error] = Run();
        EXPECT_TRUE(choices.isEmpty()) << c.Name;
        EXPECT_TRUE(error.contains(QLatin1String(c.Message))) << c.Name << ": " << error.toStdString();
    }
}

TEST_F(ChatClientTest, PlainHttpAndUntrustedServersAreRefused)
{
    FServer.Respond = [](const TTestHttpRequest&) { return Json(200, R"({"choices":[]})"); };
    // Same server and port with another scheme. No recorded request shows that the refusal came
    // before the server was asked.
    FClient.BaseUrl = QStringLiteral("http://127.0.0.1:%1/v1").arg(FServer.Port());
    EXPECT_FALSE(Run().second.isEmpty());
    EXPECT_TRUE(FServer.Requests.isEmpty());

    // Back to HTTPS, now without the configuration that accepts the test certificate, so the
    // scheme cannot be the reason for the failure.
    FClient.BaseUrl = FServer.Url("/v1");
    FClient.SslConfiguration.reset();
    EXPECT_FALSE(Run().second.isEmpty()) << "a certificate nobody vouches for";
}

} // namespace
