#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// The single-instance hand-over between two processes of one user. The running instance
// listens on a local socket in the user's runtime folder (0700); a second start sends
// one frame per text and waits for each answer, so the texts are handled in order.
//
// Frame: a 4-byte big-endian payload length, then the payload: one kind byte ('R' restore,
// 'T' text) and, for a text, its UTF-8 bytes. The receiver answers each frame with one
// byte (0x06) as soon as it has taken it, and handles it afterwards.
namespace InstanceChannel {
constexpr int MaxFrameLength = 64 * 1024; // a path or one command line; anything larger is refused
constexpr char KindRestore = 'R';
constexpr char KindText = 'T';
constexpr char Answer = 0x06;

// The socket path: a full path in the per-user runtime folder, never a bare name.
QString SocketPath();
QByteArray Frame(char AKind, const QString& AText = QString());
} // namespace InstanceChannel

// The receiving side. Only peers of our own user id are served; a frame that is too
// long, empty or of an unknown kind closes that connection only.
class TInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TInstanceServer(QObject* AParent = nullptr);
    ~TInstanceServer() override;

    // Takes the socket over when no instance answers on it (a stale socket of a crashed
    // run); false, with AError, when another instance runs or listening failed.
    bool Listen(const QString& APath, QString& AError);
    QString Path() const;

    std::function<void()> OnRestore;
    std::function<void(const QString&)> OnText;

private:
    void Accept();
    void Read(QLocalSocket* ASocket);
    void Deliver();

    QLocalServer* FServer;
    QHash<QLocalSocket*, QByteArray> FPending; // bytes of a frame not yet complete
    QList<std::pair<char, QString>> FTaken; // answered frames not yet handled, in order
    bool FDelivering = false;
};

// True when an instance answers on APath.
bool InstanceRunning(const QString& APath, int ATimeoutMs = 200);

// Sends the restore request, then each text, waiting for each answer. False, with
// AError, when no instance answered or a frame was not answered in time.
bool SendToRunningInstance(const QString& APath, const QStringList& ATexts, QString& AError, int ATimeoutMs = 5000);

enum class TInstanceRole { First, HandedOver };

// Check-and-listen runs under a lock file, so two starts at once cannot both listen. A
// start that finds an instance but cannot hand over retries; when none takes the texts
// in the end it is the first instance itself (AServer stays empty, AError says why)
// rather than drop its files. On success as first instance AServer listens on APath.
TInstanceRole DecideInstanceRole(const QString& APath, const QStringList& ATexts,
    std::unique_ptr<TInstanceServer>& AServer, QString& AError, int ATimeoutMs = 5000);
