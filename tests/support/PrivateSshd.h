/*
 * The constructor does the work in order: it finds the programs, makes the keys in a temporary
 * folder, writes authorized_keys and the config there, starts the server and waits until its port
 * takes connections. A missing program, a failed key or a server that does not come up stores a
 * reason and returns early with the availability flag still false, so ask for that flag before
 * using the port or the keys.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A private sshd on 127.0.0.1 for one test: its own host key, a client key with a pass
// phrase and one without (for tools that cannot ask) in AuthorizedKeys, the SFTP subsystem inside the server. Never the
// system's server; stopped by its own process when the object goes. Available() is false (with Reason()) when sshd or
// ssh-keygen is missing.
class TPrivateSshd {
public:
    static constexpr const char* Passphrase = "test phrase";

    TPrivateSshd()
    {
        // sshd insists on being started by an absolute path, and /usr/sbin is often not in an
        // ordinary user's PATH, so that place is tried first.
        const QString sshd = QFile::exists("/usr/sbin/sshd") ? QStringLiteral("/usr/sbin/sshd")
                                                             : QStandardPaths::findExecutable("sshd");
        const QString keygen = QStandardPaths::findExecutable("ssh-keygen");
        if (sshd.isEmpty() || keygen.isEmpty()) {
            FReason = QStringLiteral("sshd or ssh-keygen is not installed (openssh-server, openssh-client)");
            return;
        }
        // other_host_key goes into neither the config nor authorized_keys, so the server never
        // presents it.
        if (!FDir.isValid() || !MakeKey(keygen, "host_key", "") || !MakeKey(keygen, "client_key", Passphrase)
            || !MakeKey(keygen, "other_host_key", "") || !MakeKey(keygen, "plain_client_key", "")) {
            FReason = QStringLiteral("ssh-keygen failed");
            return;
        }
        QFile keys(Path("authorized_keys"));
        keys.open(QIODevice::WriteOnly);
        // ssh-keygen ends each .pub file with a newline, so plain concatenation gives one key per
        // line.
        for (const char* name : { "client_key.pub", "plain_client_key.pub" }) {
            QFile key(Path(name));
            key.open(QIODevice::ReadOnly);
            keys.write(key.readAll());
        }
        keys.close();
        if (geteuid() == 0)
            QDir().mkpath("/run/sshd"); // the server's privilege separation folder
        FPort = FreePort();
        QFile config(Path("sshd_config"));
        config.open(QIODevice::WriteOnly);
        // StrictModes is off because sshd would otherwise refuse authorized_keys under a
        // world-writable folder such as /tmp. The three-string arg() fills %2 to %4 in one pass,
        // so a percent sign in a path is not expanded again.
        config.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nAuthorizedKeysFile %3\n"
                                    "PidFile %4\nStrictModes no\nUsePAM no\nPasswordAuthentication no\n"
                                    "KbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
                                    "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\n"
                                    "LogLevel ERROR\n")
                         .arg(FPort)
                         .arg(Path("host_key"), Path("authorized_keys"), Path("sshd.pid"))
                         .toUtf8());
        config.close();
        FServer.setProgram(sshd);
        // -D keeps sshd in the foreground, so FServer stays the listening process and can be
        // stopped through it; -e sends its log to the forwarded error channel.
        FServer.setArguments({ "-D", "-e", "-f", Path("sshd_config") });
        FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FServer.start();
        if (!FServer.waitForStarted(5000) || !WaitForPort()) {
            FReason = QStringLiteral("the private sshd did not start");
            return;
        }
        FAvailable = true;
    }
    // Runs before the members are destroyed, so the server is stopped before FDir removes its keys
    // and config.
    ~TPrivateSshd()
    {
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            if (!FServer.waitForFinished(3000)) {
                FServer.kill();
                FServer.waitForFinished(3000);
            }
        }
    }

    bool Available() const { return FAvailable; }
    QString Reason() const { return FReason; }
    int Port() const { return FPort; }
    QString Path(const QString& AName) const { return FDir.path() + u'/' + AName; }
    QString User() const { return qEnvironmentVariable("USER", geteuid() == 0 ? "root" : QString()); }

private:
    // An empty APhrase makes an unencrypted key; passing -N even then keeps ssh-keygen from
    // prompting.
    bool MakeKey(const QString& AKeygen, const char* AName, const char* APhrase)
    {
        QProcess keygen;
        keygen.start(AKeygen, { "-q", "-t", "ed25519", "-N", APhrase, "-C", "test", "-f", Path(AName) });
        return keygen.waitForFinished(20000) && keygen.exitCode() == 0;
    }
    // Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back.
    static int FreePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        const int port = ntohs(address.sin_port);
        close(fd);
        return port;
    }
    // Tries up to 100 times with 50 ms pauses, about 5 seconds in all, since a started process may
    // not be listening yet.
    bool WaitForPort() const
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (FServer.state() != QProcess::Running)
                return false;
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(uint16_t(FPort));
            const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            close(fd);
            if (ok)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir FDir;
    QProcess FServer;
    QString FReason;
    int FPort = 0;
    bool FAvailable = false;
};
