#pragma once

// An HTTPS server on 127.0.0.1 for tests of the program's web clients, with a
// certificate made by openssl for the test run and trusted only through the
// configuration that Trusting() answers. Each request's answer comes from Respond; an
// answer can be delayed or the connection dropped instead.

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

struct TTestHttpRequest {
    QByteArray Method;
    QByteArray Path; // with the query
    QByteArray Head; // request line and headers as received
    QByteArray Body;
};

struct TTestHttpAnswer {
    QByteArray Bytes; // status line, headers and body
    int DelayMs = 0;
    bool Drop = false; // close the connection without an answer
    bool KeepOpen = false; // send the bytes and leave the connection open (a stalled transfer)
};

inline QByteArray TestHttpResponse(
    int AStatus, const QByteArray& AReason, const QByteArray& ABody, const QByteArray& AExtraHeaders = QByteArray())
{
    return "HTTP/1.1 " + QByteArray::number(AStatus) + ' ' + AReason + "\r\nContent-Length: "
        + QByteArray::number(ABody.size()) + "\r\nConnection: close\r\n" + AExtraHeaders + "\r\n" + ABody;
}

class TTestHttpsServer {
public:
    // Makes the certificate (once per process) and listens; false when openssl or the
    // socket failed.
    bool Start()
    {
        if (!MakeCertificate())
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(*Certificate());
        config.setPrivateKey(*Key());
        config.setPeerVerifyMode(QSslSocket::VerifyNone); // the client shows no certificate
        FServer.setSslConfiguration(config);
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, [this] { Accept(); });
        return FServer.listen(QHostAddress::LocalHost);
    }
    QString Url(const char* APath) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(QLatin1String(APath));
    }
    quint16 Port() const { return FServer.serverPort(); }
    // A client configuration that trusts this server's certificate.
    QSslConfiguration Trusting() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        if (Certificate())
            config.addCaCertificate(*Certificate());
        return config;
    }

    std::function<TTestHttpAnswer(const TTestHttpRequest&)> Respond;
    QList<TTestHttpRequest> Requests;

private:
    // Kept to the end of the process and never destroyed: the TLS back end that owns
    // their innards may be gone by the time static objects are torn down.
    static QSslCertificate*& Certificate()
    {
        static QSslCertificate* certificate = nullptr;
        return certificate;
    }
    static QSslKey*& Key()
    {
        static QSslKey* key = nullptr;
        return key;
    }
    static bool MakeCertificate()
    {
        if (Certificate())
            return !Certificate()->isNull();
        QTemporaryDir folder;
        const QString key = folder.filePath(QStringLiteral("key.pem"));
        const QString cert = folder.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" });
        openssl.waitForFinished(30000);
        QFile certFile(cert), keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        Certificate() = new QSslCertificate(certFile.readAll(), QSsl::Pem);
        Key() = new QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
        return !Certificate()->isNull();
    }

    void Accept()
    {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                const qsizetype headEnd = received->indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                TTestHttpRequest request;
                request.Head = received->left(headEnd);
                const QList<QByteArray> words = request.Head.left(request.Head.indexOf("\r\n")).split(' ');
                request.Method = words.value(0);
                request.Path = words.value(1);
                qsizetype length = 0;
                for (const QByteArray& line : request.Head.split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (received->size() - headEnd - 4 < length)
                    return; // the body is still coming
                request.Body = received->mid(headEnd + 4, length);
                received->clear();
                Requests.append(request);
                const TTestHttpAnswer answer
                    = Respond ? Respond(request) : TTestHttpAnswer { TestHttpResponse(404, "Not Found", "not found") };
                auto send = [socket, answer] {
                    if (!answer.Drop)
                        socket->write(answer.Bytes);
                    if (!answer.KeepOpen)
                        socket->disconnectFromHost();
                };
                if (answer.DelayMs > 0)
                    QTimer::singleShot(answer.DelayMs, socket, send);
                else
                    send();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QSslServer FServer;
};
