/*
 * Decides whether a starting process becomes the listening instance or passes its texts to the one
 * already running. DecideInstanceRole probes the socket under a lock file and then either listens
 * or sends. On the receiving side Accept checks the peer, Read cuts the byte stream into frames
 * and answers them, and Deliver calls the handlers later from the event loop. FPending holds the
 * unfinished bytes of each connection, while FTaken queues the answered frames of all connections
 * in one order.
 */
#include "app/mainwindow/InstanceChannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace InstanceChannel {

QString SocketPath()
{
    // The home folder stands in when the system names no runtime folder, so the result is a full
    // path either way.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("scrivelle-instance"));
}

// The length counts the kind byte but not itself: kind 'T' with "ab" gives a payload of 3 and a
// frame of 7 bytes, 00 00 00 03 'T' 'a' 'b'. A restore frame without text has length 1.
QByteArray Frame(char AKind, const QString& AText)
{
    QByteArray payload(1, AKind);
    payload += AText.toUtf8();
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

} // namespace InstanceChannel

namespace {

// The kernel supplies the peer's user id, so it does not depend on anything the peer sends. If the
// query fails, the peer counts as foreign.
bool PeerIsOurUser(QLocalSocket* ASocket)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(ASocket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

TInstanceServer::TInstanceServer(QObject* AParent)
    : QObject(AParent)
    , FServer(new QLocalServer(this))
{
    // Has to be set before listen(), which creates the socket with these access rights.
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TInstanceServer::Accept);
}

TInstanceServer::~TInstanceServer()
{
    FServer->close();
}

QString TInstanceServer::Path() const
{
    return FServer->fullServerName();
}

// Call it with the instance lock held, as DecideInstanceRole does: between the probe and
// removeServer another start could begin to listen, and its live socket would then be removed as
// stale.
bool TInstanceServer::Listen(const QString& APath, QString& AError)
{
    if (InstanceRunning(APath)) {
        AError = tr("Another instance listens on \"%1\".").arg(APath);
        return false;
    }
    // Nobody answers: what is left there is a stale socket of a run that ended badly.
    QLocalServer::removeServer(APath);
    if (!FServer->listen(APath)) {
        AError = tr("Cannot listen on \"%1\": %2").arg(APath, FServer->errorString());
        return false;
    }
    return true;
}

void TInstanceServer::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        if (!PeerIsOurUser(socket)) {
            qWarning("Refused a hand-over from another user.");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            FPending.remove(socket); // a torn frame is dropped unread
            socket->deleteLater();
        });
        // Bytes that came in before readyRead was connected raise no signal of their own, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void TInstanceServer::Read(QLocalSocket* ASocket)
{
    FPending[ASocket] += ASocket->readAll();
    for (;;) {
        // Looked up afresh in each round, because writing the answer can end the connection, and
        // the disconnected handler then removes this entry.
        const auto it = FPending.find(ASocket);
        if (it == FPending.end() || it->size() < 4)
            return;
        QByteArray& buffer = *it;
        const quint32 length = qFromBigEndian<quint32>(buffer.constData());
        // With exactly four bytes the kind has not arrived yet and passes for now; from the fifth
        // byte on a wrong kind is refused without waiting for the rest.
        const bool knownKind
            = buffer.size() == 4 || buffer[4] == InstanceChannel::KindRestore || buffer[4] == InstanceChannel::KindText;
        if (length < 1 || length > quint32(InstanceChannel::MaxFrameLength) || !knownKind) {
            qWarning("Dropped a hand-over connection with a bad frame (length %u).", length);
            FPending.erase(it);
            ASocket->abort();
            return;
        }
        // For "ab" the length is 3: the frame is complete at 7 bytes, the text is the 2 bytes from
        // offset 5, and whatever follows byte 7 stays for the next round.
        if (quint32(buffer.size()) < 4 + length)
            return; // the rest of the frame is still on its way
        const char kind = buffer[4];
        const QString text = QString::fromUtf8(buffer.constData() + 5, int(length) - 1);
        buffer.remove(0, int(4 + length));
        // The frame is answered as soon as it is taken and handled afterwards, in order:
        // handling may show a message box ("File not found.") that stays open for as long
        // as the user likes, and the second start waiting for the answer must not give up
        // and start a window of its own meanwhile.
        ASocket->write(QByteArray(1, InstanceChannel::Answer));
        ASocket->flush();
        FTaken.append({ kind, text });
        // Queued, so no handler runs inside this loop while it still works on the buffer.
        QMetaObject::invokeMethod(this, &TInstanceServer::Deliver, Qt::QueuedConnection);
    }
}

void TInstanceServer::Deliver()
{
    // One at a time: a text that arrives while the handler of the one before shows a box
    // waits until that handler has returned.
    if (FDelivering)
        return;
    FDelivering = true;
    // Resets the flag even when a handler throws; otherwise no later text would be delivered.
    const auto done = qScopeGuard([this] { FDelivering = false; });
    while (!FTaken.isEmpty()) {
        // Taken out before the handler runs, since a nested event loop may let Read append to the
        // list meanwhile.
        const auto [kind, text] = FTaken.takeFirst();
        if (kind == InstanceChannel::KindRestore) {
            if (OnRestore)
                OnRestore();
        } else if (OnText)
            OnText(text);
    }
}

// The probe connects and leaves without sending a byte, so the listening side sees a connection
// with no frame.
bool InstanceRunning(const QString& APath, int ATimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(APath);
    const bool running = socket.waitForConnected(ATimeoutMs);
    socket.abort();
    return running;
}

bool SendToRunningInstance(const QString& APath, const QStringList& ATexts, QString& AError, int ATimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(APath);
    if (!socket.waitForConnected(ATimeoutMs)) {
        AError = socket.errorString();
        return false;
    }
    QList<QByteArray> frames { InstanceChannel::Frame(InstanceChannel::KindRestore) };
    for (const QString& text : ATexts)
        frames.append(InstanceChannel::Frame(InstanceChannel::KindText, text));
    for (const QByteArray& frame : frames) {
        // The same limit as the receiver's, applied to the payload without the 4 length bytes.
        if (frame.size() - 4 > InstanceChannel::MaxFrameLength) {
            AError = QObject::tr("A text is too long to hand over.");
            return false;
        }
        socket.write(frame);
        // A false result with nothing left to write is no failure: the bytes have already gone
        // out.
        if (!socket.waitForBytesWritten(ATimeoutMs) && socket.bytesToWrite() > 0) {
            AError = socket.errorString();
            return false;
        }
        // The next frame goes out only after this one's answer, which keeps the texts in order.
        // The time limit applies to each wait, not to the whole hand-over.
        while (socket.bytesAvailable() < 1)
            if (!socket.waitForReadyRead(ATimeoutMs)) {
                AError = QObject::tr("The running instance did not answer: %1").arg(socket.errorString());
                return false;
            }
        char answer = 0;
        if (!socket.getChar(&answer) || answer != InstanceChannel::Answer) {
            AError = QObject::tr("The running instance gave an unexpected answer.");
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

TInstanceRole DecideInstanceRole(const QString& APath, const QStringList& ATexts,
    std::unique_ptr<TInstanceServer>& AServer, QString& AError, int ATimeoutMs)
{
    QLockFile lock(APath + QStringLiteral(".lock"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            QThread::msleep(200);
        if (!lock.tryLock(3000)) {
            AError = QObject::tr("The instance lock \"%1\" is held too long.").arg(lock.fileName());
            continue;
        }
        if (InstanceRunning(APath)) {
            // Released before sending, because a hand-over can wait longer than the 3 seconds
            // another start allows for the lock.
            lock.unlock();
            if (SendToRunningInstance(APath, ATexts, AError, ATimeoutMs))
                return TInstanceRole::HandedOver;
            continue;
        }
        auto server = std::make_unique<TInstanceServer>();
        const bool listening = server->Listen(APath, AError);
        // Held until listen() has returned, so the next start to get the lock finds this instance
        // answering.
        lock.unlock();
        if (listening) {
            AServer = std::move(server);
            return TInstanceRole::First;
        }
    }
    return TInstanceRole::First;
}
