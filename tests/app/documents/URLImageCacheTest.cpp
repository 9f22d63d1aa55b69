#include "app/documents/URLImageCache.h"

#include "app/documents/MarkdownPreview.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A one-answer-per-connection HTTPS server on 127.0.0.1 with a certificate made for the
// test run: /ok.png, /big.png (larger than the cap), /to-http.png (a redirect to plain
// http) and 404 for everything else. Counts the requests it answered.
class TImageServer {
public:
    bool Start(const QSslCertificate& ACertificate, const QSslKey& AKey)
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(ACertificate);
        config.setPrivateKey(AKey);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        FServer.setSslConfiguration(config);
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, [this] { Accept(); });
        return FServer.listen(QHostAddress::LocalHost);
    }
    QUrl Url(const char* APath) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(QLatin1String(APath)));
    }

    QByteArray Image = QByteArray("\x89PNG\r\n\x1a\n-image-bytes");
    QByteArray Big = QByteArray(64 * 1024, 'b');
    int Requests = 0;

private:
    void Accept()
    {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n"))
                    return;
                ++Requests;
                socket->write(Answer(request->split(' ').value(1)));
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    QByteArray Answer(const QByteArray& APath) const
    {
        auto ok = [](const QByteArray& ABody) {
            return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(ABody.size())
                + "\r\nConnection: close\r\n\r\n" + ABody;
        };
        if (APath == "/ok.png")
            return ok(Image);
        if (APath == "/big.png")
            return ok(Big);
        if (APath == "/to-http.png")
            return "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(FServer.serverPort())
                + "/ok.png\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    }

    QSslServer FServer;
};

class URLImageCacheTest : public testing::Test {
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
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificate(*FCertificate);
        FCache.SetSslConfiguration(trusting);
        FCache.MaxSize = 16 * 1024;
        FCache.Timeout = 5000;
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer png(&FServer.Image);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }

    // Asks for AUrl and waits for its fetch to end; the bytes known afterwards.
    QByteArray Fetch(const QUrl& AUrl)
    {
        QByteArray bytes = FCache.Image(AUrl);
        if (FCache.State(AUrl) == TURLImageCache::isPending) {
            QEventLoop loop;
            QObject::connect(&FCache, &TURLImageCache::Fetched, &loop, &QEventLoop::quit);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            if (FCache.State(AUrl) == TURLImageCache::isReady) // asking again would refetch a failure
                bytes = FCache.Image(AUrl);
        }
        return bytes;
    }

    static inline std::unique_ptr<QTemporaryDir> FKeys;
    static inline std::unique_ptr<QSslCertificate> FCertificate;
    static inline std::unique_ptr<QSslKey> FKey;

    TImageServer FServer;
    TURLImageCache FCache;
};

} // namespace

TEST_F(URLImageCacheTest, AnImageIsFetchedOnceAndThenServedFromTheCache)
{
    EXPECT_EQ(Fetch(FServer.Url("/ok.png")), FServer.Image);
    EXPECT_EQ(FCache.Image(FServer.Url("/ok.png")), FServer.Image);
    EXPECT_EQ(FServer.Requests, 1);
    EXPECT_EQ(FCache.FetchCount(), 1);
}

TEST_F(URLImageCacheTest, AMissingImageIsAskedAgainNextTime)
{
    EXPECT_TRUE(Fetch(FServer.Url("/missing.png")).isEmpty());
    EXPECT_EQ(FCache.State(FServer.Url("/missing.png")), TURLImageCache::isNone);
    EXPECT_TRUE(Fetch(FServer.Url("/missing.png")).isEmpty());
    EXPECT_EQ(FServer.Requests, 2);
}

TEST_F(URLImageCacheTest, RefusedAddressesStayRefused)
{
    struct Case {
        const char* Name;
        QUrl Url;
    };
    const Case cases[] = {
        { "redirect to http", FServer.Url("/to-http.png") },
        { "larger than the cap", FServer.Url("/big.png") },
        { "another scheme", QUrl("ftp://127.0.0.1/a.png") },
        { "no host", QUrl("https:///a.png") },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Fetch(c.Url).isEmpty()) << c.Name;
        EXPECT_EQ(FCache.State(c.Url), TURLImageCache::isRefused) << c.Name;
        const int fetches = FCache.FetchCount();
        EXPECT_TRUE(FCache.Image(c.Url).isEmpty()) << c.Name;
        EXPECT_EQ(FCache.FetchCount(), fetches) << c.Name;
    }
}

TEST_F(URLImageCacheTest, AnUntrustedCertificateGivesNoImage)
{
    FCache.SetSslConfiguration(QSslConfiguration::defaultConfiguration());
    EXPECT_TRUE(Fetch(FServer.Url("/ok.png")).isEmpty());
}

TEST_F(URLImageCacheTest, APreviewShowsTheImageOnceItArrives)
{
    TMarkdownPreview preview;
    preview.SetImageCache(&FCache);
    preview.SetShowURLImages(true);
    preview.resize(300, 300);
    preview.show(); // images are asked for when the text is laid out
    const QUrl url = FServer.Url("/ok.png");
    preview.SetPreviewHtml(QStringLiteral("<p><img src=\"%1\"></p>").arg(url.toString()));
    QCoreApplication::processEvents();
    const qreal before = preview.document()->size().height();
    ASSERT_EQ(FCache.State(url), TURLImageCache::isPending);
    QEventLoop loop;
    QObject::connect(&FCache, &TURLImageCache::Fetched, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GT(preview.document()->size().height(), before + 30); // laid out with the 50-pixel image
    EXPECT_EQ(FCache.FetchCount(), 1);
}

TEST(PreviewImageAddressTest, OnlyImageExtensionsCountedLowerCased)
{
    EXPECT_TRUE(IsPreviewImageAddress(QUrl("https://x.org/a.PNG")));
    EXPECT_TRUE(IsPreviewImageAddress(QUrl("https://x.org/a.jpeg?size=2")));
    EXPECT_FALSE(IsPreviewImageAddress(QUrl("https://x.org/a.svg")));
    EXPECT_FALSE(IsPreviewImageAddress(QUrl("https://x.org/png")));
}
