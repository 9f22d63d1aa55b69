/*
 * Downloads from a local HTTPS server into a temporary folder and checks the return value, the
 * file's bytes and the reported errors. The fixture puts an old file at the target first, so that
 * the failing and aborted downloads can show that it is left as it was. Errors arrive in a
 * collector, not through the return value.
 */
#include "app/foundation/FileUtils.h"

#include "tests/app/foundation/FoundationTestSupport.h"

#include "tests/support/TestHttpsServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DownloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServer.Start()) << "openssl could not make a test certificate, or no port";
        FTrusting = FServer.Trusting();
        FServer.Respond = [this](const TTestHttpRequest& ARequest) { return Answer(ARequest.Path); };
        WriteBytes(Target(), "old content");
    }
    QString Target() const { return FDir.filePath(QStringLiteral("file.bin")); }

    // Paths: /ok, /missing, /to-http (a redirect to plain http).
    TTestHttpAnswer Answer(const QByteArray& APath) const
    {
        if (APath == "/ok")
            return { TestHttpResponse(200, "OK", Body) };
        if (APath == "/to-http")
            return { TestHttpResponse(
                302, "Found", {}, "Location: http://127.0.0.1:" + QByteArray::number(FServer.Port()) + "/ok\r\n") };
        return { TestHttpResponse(404, "Not Found", "not found") };
    }

    QByteArray Body = QByteArray(256 * 1024, 'x');
    TTestHttpsServer FServer;
    QSslConfiguration FTrusting = QSslConfiguration::defaultConfiguration();
    QTemporaryDir FDir;
    TErrorCollector FErrors;
};

TEST_F(DownloadTest, TrustedServerAnswerReplacesTheFile)
{
    // The target's folders don't exist yet, so the download has to create them. The last progress
    // call must report all 262144 bytes.
    qint64 last = 0, total = 0;
    const QString target = FDir.filePath(QStringLiteral("new/folder/file.bin"));
    auto progress = [&](qint64 ALength, qint64 ARead, bool&) {
        total = ALength;
        last = ARead;
    };
    EXPECT_TRUE(DownloadFile(FServer.Url("/ok"), target, progress, nullptr, &FTrusting));
    EXPECT_EQ(ReadBytes(target), Body);
    EXPECT_EQ(last, Body.size());
    EXPECT_EQ(total, Body.size());
    EXPECT_TRUE(FErrors.Messages.isEmpty()) << FErrors.Messages.join(u'\n').toStdString();
}

TEST_F(DownloadTest, FailuresReportAndKeepTheOldFile)
{
    struct Case {
        const char* Name;
        QString Url;
        bool Trusting;
        const char* Message; // part of the reported text
    };
    // An empty message matches any text, so for those cases only the number of reports is checked.
    // The plain http address is turned down for its scheme, so nothing needs to listen on port 1.
    const Case cases[] = {
        { "status 404", FServer.Url("/missing"), true, "Unexpected response 404 - Not Found" },
        { "redirect to http", FServer.Url("/to-http"), true, "" },
        { "self-signed certificate", FServer.Url("/ok"), false, "" },
        { "plain http", QStringLiteral("http://127.0.0.1:1/ok"), true, "Only HTTPS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The collector lasts for the whole test, so it is emptied for the count of one per case
        // to hold.
        FErrors.Messages.clear();
        // A null configuration leaves the default trust, which doesn't include the test
        // certificate.
        EXPECT_FALSE(DownloadFile(c.Url, Target(), {}, nullptr, c.Trusting ? &FTrusting : nullptr));
        EXPECT_EQ(ReadBytes(Target()), QByteArray("old content"));
        ASSERT_EQ(FErrors.Messages.size(), 1);
        EXPECT_TRUE(FErrors.Messages[0].contains(QLatin1String(c.Message))) << FErrors.Messages[0].toStdString();
    }
}

// An abort returns false like a failure but reports no error.
TEST_F(DownloadTest, AbortFromTheProgressHandlerStopsQuietly)
{
    auto abort = [](qint64, qint64, bool& AAbort) { AAbort = true; };
    EXPECT_FALSE(DownloadFile(FServer.Url("/ok"), Target(), abort, nullptr, &FTrusting));
    EXPECT_EQ(ReadBytes(Target()), QByteArray("old content"));
    EXPECT_TRUE(FErrors.Messages.isEmpty());
}

} // namespace
