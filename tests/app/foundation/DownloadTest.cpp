#include "app/foundation/FileUtils.h"

#include "tests/app/foundation/FoundationTestSupport.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A one-answer-per-connection HTTPS server on 127.0.0.1 with a certificate made for
// the test run; paths: /ok, /missing, /to-http (a redirect to plain http).
class TTestHttpsServer {
public:
    bool Start(const QSslCertificate& ACertificate, const QSslKey& AKey)
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(ACertificate);
        config.setPrivateKey(AKey);
        config.setPeerVerifyMode(QSslSocket::VerifyNone); // the client shows no certificate
        FServer.setSslConfiguration(config);
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, [this] { Accept(); });
        return FServer.listen(QHostAddress::LocalHost);
    }
    QString Url(const char* APath) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(QLatin1String(APath));
    }

    QByteArray Body = QByteArray(256 * 1024, 'x');

private:
    void Accept()
    {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n"))
                    return;
                socket->write(Answer(request->split(' ').value(1)));
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    QByteArray Answer(const QByteArray& APath) const
    {
        const QByteArray port = QByteArray::number(FServer.serverPort());
        if (APath == "/ok")
            return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(Body.size())
                + "\r\nConnection: close\r\n\r\n" + Body;
        if (APath == "/to-http")
            return "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + port
                + "/ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    }

    QSslServer FServer;
};

class DownloadTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FKeys = std::make_unique<QTemporaryDir>();
        const QString key = FKeys->filePath(QStringLiteral("key.pem"));
        const QString cert = FKeys->filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" });
        openssl.waitForFinished(30000);
        QFile certFile(cert), keyFile(key);
        if (certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly)) {
            FCertificate = std::make_unique<QSslCertificate>(certFile.readAll(), QSsl::Pem);
            FKey = std::make_unique<QSslKey>(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
        }
    }
    static void TearDownTestSuite()
    {
        FKeys.reset();
        FCertificate.reset();
        FKey.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(FCertificate && !FCertificate->isNull()) << "openssl could not make a test certificate";
        ASSERT_TRUE(FServer.Start(*FCertificate, *FKey));
        FTrusting.addCaCertificate(*FCertificate);
        WriteBytes(Target(), "old content");
    }
    QString Target() const { return FDir.filePath(QStringLiteral("file.bin")); }

    static inline std::unique_ptr<QTemporaryDir> FKeys;
    // Created after the application object: SSL types must not exist before it.
    static inline std::unique_ptr<QSslCertificate> FCertificate;
    static inline std::unique_ptr<QSslKey> FKey;

    TTestHttpsServer FServer;
    QSslConfiguration FTrusting = QSslConfiguration::defaultConfiguration();
    QTemporaryDir FDir;
    TErrorCollector FErrors;
};

TEST_F(DownloadTest, TrustedServerAnswerReplacesTheFile)
{
    qint64 last = 0, total = 0;
    const QString target = FDir.filePath(QStringLiteral("new/folder/file.bin"));
    auto progress = [&](qint64 ALength, qint64 ARead, bool&) {
        total = ALength;
        last = ARead;
    };
    EXPECT_TRUE(DownloadFile(FServer.Url("/ok"), target, progress, nullptr, &FTrusting));
    EXPECT_EQ(ReadBytes(target), FServer.Body);
    EXPECT_EQ(last, FServer.Body.size());
    EXPECT_EQ(total, FServer.Body.size());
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
    const Case cases[] = {
        { "status 404", FServer.Url("/missing"), true, "Unexpected response 404 - Not Found" },
        { "redirect to http", FServer.Url("/to-http"), true, "" },
        { "self-signed certificate", FServer.Url("/ok"), false, "" },
        { "plain http", QStringLiteral("http://127.0.0.1:1/ok"), true, "Only HTTPS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FErrors.Messages.clear();
        EXPECT_FALSE(DownloadFile(c.Url, Target(), {}, nullptr, c.Trusting ? &FTrusting : nullptr));
        EXPECT_EQ(ReadBytes(Target()), QByteArray("old content"));
        ASSERT_EQ(FErrors.Messages.size(), 1);
        EXPECT_TRUE(FErrors.Messages[0].contains(QLatin1String(c.Message))) << FErrors.Messages[0].toStdString();
    }
}

TEST_F(DownloadTest, AbortFromTheProgressHandlerStopsQuietly)
{
    auto abort = [](qint64, qint64, bool& AAbort) { AAbort = true; };
    EXPECT_FALSE(DownloadFile(FServer.Url("/ok"), Target(), abort, nullptr, &FTrusting));
    EXPECT_EQ(ReadBytes(Target()), QByteArray("old content"));
    EXPECT_TRUE(FErrors.Messages.isEmpty());
}

} // namespace
