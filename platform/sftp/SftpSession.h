#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// One entry of a remote folder. Names are the server's bytes (UTF-8 by convention).
struct TSftpEntry {
    QByteArray Name;
    std::uint32_t Permissions = 0; // the file-mode bits, type included (0040000 for folders)
    qint64 Size = 0;
    qint64 ModifiedTime = 0; // seconds since the epoch
    bool IsFolder() const { return (Permissions & 0170000) == 0040000; }
};

// What the user is asked about a server's host key. Fingerprints are "SHA256:..." texts.
struct THostKeyQuestion {
    enum TStatus : std::uint8_t { hkUnknown, hkChanged, hkOtherType };
    QString Host;
    int Port = 22;
    QString Fingerprint; // the key the server offers
    QStringList StoredFingerprints; // of hkChanged and hkOtherType
    QString KnownHostsFile;
    TStatus Status = hkUnknown;
};

// One SSH connection with its SFTP channel, over libssh. The user's ssh configuration,
// keys, agent and known-hosts files are never read: host keys are checked against
// KnownHostsFile only. Not thread-safe: one thread uses a session at a time (the thread
// that logs through OnMessage is the one inside a call). Remote paths use "/".
class TSftpSession {
public:
    TSftpSession();
    ~TSftpSession();
    TSftpSession(const TSftpSession&) = delete;
    TSftpSession& operator=(const TSftpSession&) = delete;

    QString HostName;
    QString UserName;
    int Port = 22;
    QString Password; // or the pass phrase of KeyFile
    QString KeyFile;
    QString KnownHostsFile; // our own; created when a key is accepted
    bool Verbose = false; // protocol-level log lines through OnMessage
    int TimeoutSeconds = 20;

    // An unknown key, a changed one or one of another type (Status, with the stored
    // fingerprints): answer true to accept it; it is then stored, in place of the stored
    // ones of this host. A refused changed key makes an error that names both fingerprints.
    std::function<bool(const THostKeyQuestion&)> OnVerifyHostKey;
    std::function<void(const QString& AText)> OnMessage;
    // Transfers: bytes done and total (-1 when unknown); answer false to cancel.
    using TProgress = std::function<bool(qint64 ADone, qint64 ATotal)>;

    bool Connect(QString& AError);
    void Disconnect();
    bool Connected() const;

    QByteArray HomeFolder(); // the login folder ("." resolved), ending without "/"
    bool ListDir(const QByteArray& APath, const std::function<void(std::vector<TSftpEntry>&&)>& ABatch, QString& AError,
        int ABatchSize = 500);
    bool Stat(const QByteArray& APath, TSftpEntry& AEntry, QString& AError);
    bool Exists(const QByteArray& APath);
    bool Download(const QByteArray& APath, QIODevice& ATarget, const TProgress& AProgress, QString& AError);
    // Writes APath (replacing it) from ASource's start.
    bool Upload(const QByteArray& APath, QIODevice& ASource, const TProgress& AProgress, QString& AError);
    // Writes a temporary file beside APath, gives it APath's mode, then puts it in place:
    // a failed transfer leaves APath as it was.
    bool SaveBack(const QByteArray& APath, QIODevice& ASource, const TProgress& AProgress, QString& AError);
    bool MakeDir(const QByteArray& APath, QString& AError);
    bool RemoveDir(const QByteArray& APath, QString& AError);
    bool DeleteFile(const QByteArray& APath, QString& AError);
    // Never replaces an existing entry.
    bool Move(const QByteArray& AFrom, const QByteArray& ATo, QString& AError);
    // The time goes to the server as seconds since the epoch (UTC), whatever ATime's zone.
    bool SetModifiedDate(const QByteArray& APath, const QDateTime& ATime, QString& AError);

    // "SHA256:..." of the key in an OpenSSH public key line's base64 part; empty if unreadable.
    static QString FingerprintOfBase64(const QByteArray& AType, const QByteArray& ABase64);

private:
    struct TPrivate;
    bool Fail(const char* ACall, QString& AError, const QString& AExtra = QString());
    bool CheckHostKey(QString& AError);
    bool OpenSftpChannel(QString& AError); // the session channel with the sftp subsystem
    bool Authenticate(QString& AError);
    bool WriteFile(const QByteArray& APath, QIODevice& ASource, const TProgress& AProgress, int AMode, QString& AError);
    std::unique_ptr<TPrivate> d;
};
