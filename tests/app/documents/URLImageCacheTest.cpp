/*
 * Runs the URL image cache against a local HTTPS server whose answer depends on the path asked
 * for, and checks the bytes, state and fetch count that follow. Most tests go through Fetch, which
 * starts a request with Image and spins an event loop until the cache signals Fetched. The preview
 * test lets a Markdown preview start the request instead. The server's request list and the
 * cache's own count together show when an answer came from memory.
 */
#include "app/documents/URLImageCache.h"

#include "app/documents/MarkdownPreview.h"
#include "tests/support/TestHttpsServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QSslConfiguration>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class URLImageCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServer.Start()) << "openssl could not make a test certificate, or no port";
        // /ok.png, /big.png (larger than the cap), /to-http.png (a redirect to plain http), else 404.
        FServer.Respond = [this](const TTestHttpRequest& ARequest) -> TTestHttpAnswer {
            // FImage is read through the captured this when a request comes in, so it may be
            // filled further down in SetUp.
            if (ARequest.Path == "/ok.png")
                return { TestHttpResponse(200, "OK", FImage) };
            if (ARequest.Path == "/big.png")
                return { TestHttpResponse(200, "OK", QByteArray(64 * 1024, 'b')) };
            if (ARequest.Path == "/to-http.png")
                return { TestHttpResponse(302, "Found", QByteArray(),
                    "Location: http://127.0.0.1:" + QByteArray::number(FServer.Port()) + "/ok.png\r\n") };
            return { TestHttpResponse(404, "Not Found", "not found") };
        };
        FCache.SetSslConfiguration(FServer.Trusting());
        // /big.png has 65536 bytes against this cap of 16384, while the 50 by 50 picture is 10000
        // bytes even as raw 32-bit pixels.
        FCache.MaxSize = 16 * 1024;
        FCache.Timeout = 5000;
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer png(&FImage);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }

    // Asks for AUrl and waits for its fetch to end; the bytes known afterwards.
    QByteArray Fetch(const QUrl& AUrl)
    {
        QByteArray bytes = FCache.Image(AUrl);
        // Wait only while a fetch is under way: for a cached or refused address no signal would
        // come, and the loop would run until the timer ends it.
        if (FCache.State(AUrl) == TURLImageCache::isPending) {
            QEventLoop loop;
            QObject::connect(&FCache, &TURLImageCache::Fetched, &loop, &QEventLoop::quit);
            // The guard is longer than the cache's own timeout of 5000 ms, so a stalled fetch
            // should end by the cache's rule first.
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            if (FCache.State(AUrl) == TURLImageCache::isReady) // asking again would refetch a failure
                bytes = FCache.Image(AUrl);
        }
        return bytes;
    }

    QUrl Url(const char* APath) const { return QUrl(FServer.Url(APath)); }

    QByteArray FImage;
    TTestHttpsServer FServer;
    // Declared after the server and so destroyed before it.
    TURLImageCache FCache;
};

} // namespace

TEST_F(URLImageCacheTest, AnImageIsFetchedOnceAndThenServedFromTheCache)
{
    EXPECT_EQ(Fetch(Url("/ok.png")), FImage);
    EXPECT_EQ(FCache.Image(Url("/ok.png")), FImage);
    EXPECT_EQ(FServer.Requests.size(), 1);
    EXPECT_EQ(FCache.FetchCount(), 1);
}

// A 404 leaves the state at isNone, not isRefused, so the second Fetch sends a new request and the
// server sees two.
TEST_F(URLImageCacheTest, AMissingImageIsAskedAgainNextTime)
{
    EXPECT_TRUE(Fetch(Url("/missing.png")).isEmpty());
    EXPECT_EQ(FCache.State(Url("/missing.png")), TURLImageCache::isNone);
    EXPECT_TRUE(Fetch(Url("/missing.png")).isEmpty());
    EXPECT_EQ(FServer.Requests.size(), 2);
}

TEST_F(URLImageCacheTest, RefusedAddressesStayRefused)
{
    struct Case {
        const char* Name;
        QUrl Url;
    };
    const Case cases[] = {
        { "redirect to http", Url("/to-http.png") },
        { "larger than the cap", Url("/big.png") },
        { "another scheme", QUrl("ftp://127.0.0.1/a.png") },
        { "no host", QUrl("https:///a.png") },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Fetch(c.Url).isEmpty()) << c.Name;
        EXPECT_EQ(FCache.State(c.Url), TURLImageCache::isRefused) << c.Name;
        // The count is taken after the first attempt, so the check holds whether or not that
        // attempt needed a request.
        const int fetches = FCache.FetchCount();
        EXPECT_TRUE(FCache.Image(c.Url).isEmpty()) << c.Name;
        EXPECT_EQ(FCache.FetchCount(), fetches) << c.Name;
    }
}

TEST_F(URLImageCacheTest, AnUntrustedCertificateGivesNoImage)
{
    FCache.SetSslConfiguration(QSslConfiguration::defaultConfiguration());
    EXPECT_TRUE(Fetch(Url("/ok.png")).isEmpty());
}

TEST_F(URLImageCacheTest, APreviewShowsTheImageOnceItArrives)
{
    TMarkdownPreview preview;
    preview.SetImageCache(&FCache);
    preview.SetShowURLImages(true);
    preview.resize(300, 300);
    preview.show(); // images are asked for when the text is laid out
    const QUrl url = Url("/ok.png");
    preview.SetPreviewHtml(QStringLiteral("<p><img src=\"%1\"></p>").arg(url.toString()));
    QCoreApplication::processEvents();
    const qreal before = preview.ContentHeight();
    // Still pending means that the height above was measured without the image and that the signal
    // awaited below is yet to come.
    ASSERT_EQ(FCache.State(url), TURLImageCache::isPending);
    QEventLoop loop;
    // Queued, so that quit runs only after the slots connected directly to Fetched have returned.
    QObject::connect(&FCache, &TURLImageCache::Fetched, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GT(preview.ContentHeight(), before + 30); // laid out with the 50-pixel image
    EXPECT_EQ(FCache.FetchCount(), 1);
}

// The case of the extension and a query after it don't matter; a path that merely ends in "png"
// without a dot has no extension.
TEST(PreviewImageAddressTest, OnlyImageExtensionsCountedLowerCased)
{
    EXPECT_TRUE(IsPreviewImageAddress(QUrl("https://x.org/a.PNG")));
    EXPECT_TRUE(IsPreviewImageAddress(QUrl("https://x.org/a.jpeg?size=2")));
    EXPECT_FALSE(IsPreviewImageAddress(QUrl("https://x.org/a.svg")));
    EXPECT_FALSE(IsPreviewImageAddress(QUrl("https://x.org/png")));
}
