/*
 * Tests the translation request in three layers: the address that is built, the parsing of a
 * reply, and the full exchange with a local HTTPS server. The first two need no network. The
 * service fixture redirects the translator to its own server, and its Translate helper turns the
 * callback interface into a plain call that returns translation and error as a pair.
 */
#include "app/dialogs/toolwindows/Translate.h"

#include "tests/support/TestHttpsServer.h"

#include <QEventLoop>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

TEST(TranslateTest, QueryKeepsTheServiceOrderAndSendsOneLine)
{
    // The text shows each clean-up at once: the run of dots disappears, while "\r\n" and "\n" each
    // become one space. The "&" has to be encoded, otherwise it would end the q value early.
    const QUrl url = TranslateRequestUrl(
        QStringLiteral("https://example.test/"), QStringLiteral("a...b\r\nc\nd & e+f"), "en", "de");
    EXPECT_EQ(url.path(), u"/translate_a/single");
    const QString query = url.query(QUrl::FullyEncoded);
    EXPECT_TRUE(query.startsWith(u"client=gtx&sl=en&tl=de&dt=t&dt=bd&dj=1&ie=UTF-8&oe=UTF-8&source=icon&q="));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), u"ab c d & e+f");
}

TEST(TranslateTest, RepliesJoinEverySentence)
{
    QString text;
    // An entry without "trans" is skipped and does not fail the reply.
    EXPECT_TRUE(ParseTranslateReply(R"({"sentences":[{"trans":"Hallo. "},{"orig":"x"},{"trans":"Welt."}]})", text));
    EXPECT_EQ(text, u"Hallo. Welt.");
    // These stand for no JSON at all, an array instead of an object, no sentences, and a
    // translation that is not a string.
    for (const char* reply : { "", "[]", R"({"sentences":[]})", R"({"sentences":[{"trans":5}]})" })
        EXPECT_FALSE(ParseTranslateReply(reply, text)) << reply;
}

class TranslateServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServer.Start());
        SetTranslateBaseUrlOverride(FServer.Url(""));
        SetTranslateSslConfiguration(FServer.Trusting());
    }
    void TearDown() override
    {
        SetTranslateBaseUrlOverride(QString());
        SetTranslateSslConfiguration(std::nullopt);
    }
    std::pair<QString, QString> Translate(const QString& AText)
    {
        QObject context;
        QEventLoop loop;
        std::pair<QString, QString> result;
        bool done = false;
        // The callback writes to locals by reference, so this function must not return before it
        // has run.
        TranslateText(AText, "en", "de", &context, [&](const QString& ATranslation, const QString& AError) {
            result = { ATranslation, AError };
            done = true;
            loop.quit();
        });
        // The callback may run before TranslateText returns. Its quit() would then reach a loop
        // that has not started, and exec() would wait forever.
        if (!done)
            loop.exec();
        return result;
    }

    TTestHttpsServer FServer;
};

TEST_F(TranslateServiceTest, AnswersAndFailures)
{
    FServer.Respond = [](const TTestHttpRequest&) {
        return TTestHttpAnswer { TestHttpResponse(200, "OK", R"({"sentences":[{"trans":"eins "},{"trans":"zwei"}]})") };
    };
    EXPECT_EQ(Translate(QStringLiteral("one two")), std::make_pair(QStringLiteral("eins zwei"), QString()));
    ASSERT_EQ(FServer.Requests.size(), 1);
    EXPECT_TRUE(FServer.Requests[0].Path.startsWith("/translate_a/single?client=gtx"));

    EXPECT_EQ(Translate(QString()), std::make_pair(QString(), QString())) << "nothing is sent for no text";
    // The count is still the one request of the first translation.
    EXPECT_EQ(FServer.Requests.size(), 1);

    // The body is valid JSON, so the failure has to show up even though the reply can be read.
    FServer.Respond = [](const TTestHttpRequest&) { return TTestHttpAnswer { TestHttpResponse(500, "Oops", "{}") }; };
    auto [text, error] = Translate(QStringLiteral("x"));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(error.isEmpty());

    FServer.Respond = [](const TTestHttpRequest&) { return TTestHttpAnswer { {}, 0, true }; };
    EXPECT_FALSE(Translate(QStringLiteral("x")).second.isEmpty()) << "a dropped connection";

    // Same server and port, but with the http scheme. The unchanged request count shows that the
    // refusal comes before anything reaches the server.
    SetTranslateBaseUrlOverride(QStringLiteral("http://127.0.0.1:%1").arg(FServer.Port()));
    const int before = int(FServer.Requests.size());
    EXPECT_FALSE(Translate(QStringLiteral("x")).second.isEmpty()) << "plain http is refused";
    EXPECT_EQ(FServer.Requests.size(), before);
}

} // namespace
