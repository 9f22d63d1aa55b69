/*
 * Runs blocking file operations on a remote server over one SSH connection and its SFTP channel,
 * through libssh. Connect sets the options, connects, checks the host key, authenticates, opens
 * the channel and starts SFTP, in that order, and tears everything down when a step fails. Both
 * handles live in TPrivate, and the public remote operations test Sftp before they use it. Errors
 * come back as false plus a text, which Fail mostly builds from libssh's current error state, so
 * it has to run before Disconnect frees that state. Log lines reach OnMessage through a
 * thread-local target that TLogScope sets during a call.
 */
#include "platform/sftp/SftpSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QSaveFile>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// The buffer size of both transfer loops. Progress is reported and cancelling is possible once per
// chunk, so a larger value makes both coarser. A 150000-byte local file typically goes up as
// 65536, 65536 and 18928 bytes.
constexpr int ChunkSize = 64 * 1024;

// OpenSSH's server answers a directory read with up to 100 names.
constexpr int FirstBatchSize = 100;

// libssh logs through one callback for the process; each thread routes the lines of the
// call it is in to that call's session.
thread_local TSftpSession* LoggingSession = nullptr;
// Points at a session's OnMessage member, not at a copy, so it must not outlive the call that set
// it; TLogScope sees to that.
thread_local std::function<void(const QString&)>* LoggingTarget = nullptr;

void LogCallback(int, const char*, const char* ABuffer, void*)
{
    // Both tests are needed: the pointer is null outside a TLogScope, and OnMessage itself may be
    // unset, in which case calling it would throw through libssh's C code.
    if (LoggingTarget && *LoggingTarget)
        (*LoggingTarget)(QString::fromUtf8(ABuffer) + u'\n');
}

void InitLibrary()
{
    // Each session's constructor comes here, possibly from several threads; the flag lets a single
    // ssh_init run and makes the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { ssh_init(); });
}

// Sets the thread's log target for the length of one call.
struct TLogScope {
    TLogScope(TSftpSession* ASession, std::function<void(const QString&)>* ATarget)
        : FPreviousSession(LoggingSession)
        , FPreviousTarget(LoggingTarget)
    {
        ssh_set_log_callback(LogCallback); // the callback is per thread

        LoggingSession = ASession;
        LoggingTarget = ATarget;
    }
    ~TLogScope()
    {
        // Putting back the previous values, rather than null, lets scopes nest: when a progress or
        // batch callback uses a second session on the same thread, the outer call's lines go to
        // their own target again afterwards.
        LoggingSession = FPreviousSession;
        LoggingTarget = FPreviousTarget;
    }
    TSftpSession* FPreviousSession;
    std::function<void(const QString&)>* FPreviousTarget;
};

// Returns the SHA-256 fingerprint as text, or an empty string for a null key or a failed hash. The
// caller keeps ownership of the key; the hash and the text are libssh allocations, each freed here
// by its own function.
QString KeyFingerprint(ssh_key AKey)
{
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (!AKey || ssh_get_publickey_hash(AKey, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK)
        return {};
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    const QString result = QString::fromLatin1(text);
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
    return result;
}

// The stored keys of the host (as "[host]:port" for ports other than 22) in AFile.
// How a known-hosts line names a host.
QByteArray KnownHostName(const QString& AHost, int APort)
{
    // For example, "example.org" stays as it is for port 22 and becomes "[example.org]:2222" for
    // port 2222. Lookup and removal both use this form, so they agree on which lines belong to the
    // host.
    return APort == 22 ? AHost.toUtf8() : QStringLiteral("[%1]:%2").arg(AHost).arg(APort).toUtf8();
}

QStringList StoredFingerprints(const QString& AFile, const QString& AHost, int APort)
{
    QStringList result;
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray host = KnownHostName(AHost, APort);
    while (!file.atEnd()) {
        // A usable line has at least three fields: the comma-separated host names, the key type
        // and the base64 key. Collapsing the white space first also drops the line end and makes
        // the field positions reliable.
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 3 || fields[0].startsWith('#'))
            continue;
        if (fields[0].split(',').contains(host))
            result << TSftpSession::FingerprintOfBase64(fields[1], fields[2]);
    }
    return result;
}

// Takes the host out of the known-hosts file: a line that names only it goes, one that
// names other hosts too keeps them. Written through a temporary file, so a failure
// leaves the file as it was.
bool ForgetHost(const QString& AFile, const QString& AHost, int APort, QString& AError)
{
    // The whole file is read into memory before anything is written, because the result replaces
    // the file under the same name.
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly)) {
        AError = QStringLiteral("%1 could not be read: %2").arg(AFile, file.errorString());
        return false;
    }
    const QByteArray host = KnownHostName(AHost, APort);
    QByteArray kept;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        const QByteArray trimmed = line.trimmed();
        const qsizetype space = trimmed.indexOf(' ');
        // Comments, blank lines and lines without a space after the first word skip this block and
        // are kept byte for byte.
        if (!trimmed.startsWith('#') && space > 0) {
            QList<QByteArray> names = trimmed.left(space).split(',');
            if (names.removeAll(host) > 0) {
                if (names.isEmpty())
                    continue;
                // The remainder starts at the space, so the separator is kept. Removing "a" from
                // "a,b ssh-ed25519 KEY" gives "b ssh-ed25519 KEY", while a line naming just "a"
                // was dropped above.
                line = names.join(',') + trimmed.mid(space) + '\n';
            }
        }
        kept += line;
    }
    file.close();
    QSaveFile out(AFile);
    // The checks run in order: a short write skips the commit, and only a successful commit
    // replaces the old file.
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit()) {
        AError = QStringLiteral("%1 could not be written: %2").arg(AFile, out.errorString());
        return false;
    }
    return true;
}

// Runs a non-blocking libssh step until it stops answering SSH_AGAIN (which it still
// answers when ATimeoutSeconds have passed). Before each wait the socket is told to
// acknowledge at once: after authentication OpenSSH's server sends its notices and its
// answer as separate small writes with Nagle's algorithm on, so the answer waits for the
// acknowledgement of the notices, which our side would otherwise delay by some 40 ms.
int RunUntilDone(ssh_session ASession, const std::function<int()>& AStep, int ATimeoutSeconds)
{
    const socket_t socket = ssh_get_fd(ASession);
    // A timeout of zero or less counts as one second, so a step gets some time to finish.
    const QDeadlineTimer deadline(qint64(std::max(ATimeoutSeconds, 1)) * 1000);
    for (;;) {
        const int result = AStep();
        if (result != SSH_AGAIN)
            return result;
        // The step is tried before the deadline is looked at, so an answer that arrived during the
        // last wait still counts.
        if (deadline.hasExpired())
            return SSH_AGAIN;
        if (socket == SSH_INVALID_SOCKET)
            return SSH_ERROR;
        // Linux does not keep this option set for good, so it is switched on again before every
        // wait.
        const int quickAck = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &quickAck, sizeof(quickAck));
        // Waits for input, and for room to send only while libssh has unsent data; asking for
        // POLLOUT all the time would make poll return at once and turn the loop into a busy one.
        pollfd wait { socket, short(POLLIN | ((ssh_get_poll_flags(ASession) & SSH_WRITE_PENDING) ? POLLOUT : 0)), 0 };
        // One wait lasts at most a second, or less near the deadline. A timeout of poll or an
        // interrupting signal just leads to another try of the step.
        if (poll(&wait, 1, int(std::min<qint64>(deadline.remainingTime(), 1000))) < 0 && errno != EINTR)
            return SSH_ERROR;
    }
}

} // namespace

// Keeps the libssh types out of the header. Sftp depends on Session, so it is created after it and
// freed before it.
struct TSftpSession::TPrivate {
    ssh_session Session = nullptr;
    sftp_session Sftp = nullptr;
};

TSftpSession::TSftpSession()
    : d(std::make_unique<TPrivate>())
{
    InitLibrary();
}

TSftpSession::~TSftpSession()
{
    Disconnect();
}

QString TSftpSession::FingerprintOfBase64(const QByteArray& AType, const QByteArray& ABase64)
{
    ssh_key key = nullptr;
    // The import creates a key that this function owns and frees once the fingerprint is taken.
    if (ssh_pki_import_pubkey_base64(ABase64.constData(), ssh_key_type_from_name(AType.constData()), &key) != SSH_OK)
        return {};
    const QString result = KeyFingerprint(key);
    ssh_key_free(key);
    return result;
}

bool TSftpSession::Connected() const
{
    return d->Sftp != nullptr;
}

// Builds the error text for ACall and always returns false, so callers can write "return
// Fail(...)". The prefix of ACall chooses the error source: "sftp_" names ask the SFTP channel
// while there is one, others ask the SSH session.
bool TSftpSession::Fail(const char* ACall, QString& AError, const QString& AExtra)
{
    QString server;
    int code = 0;
    if (d->Sftp && QByteArray(ACall).startsWith("sftp_")) {
        code = sftp_get_error(d->Sftp);
        // Indexed by the SFTP status code, so the order matters: code 3 on an unlink gives
        // "sftp_unlink: Error 3, Permission denied".
        static const char* const sftpErrors[] = { "OK", "End of file", "No such file", "Permission denied", "Failure",
            "Bad message", "No connection", "Connection lost", "Operation unsupported", "Invalid handle",
            "No such path", "File already exists", "Write protected", "No media" };
        if (code >= 0 && code < int(std::size(sftpErrors)))
            server = QString::fromLatin1(sftpErrors[code]);
    }
    // Also reached when an "sftp_" call has no channel yet or its code lies outside the table; the
    // number and text are then both the session's.
    if (server.isEmpty() && d->Session) {
        code = ssh_get_error_code(d->Session);
        server = QString::fromUtf8(ssh_get_error(d->Session));
    }
    // The caller's explanation goes before the server's text. With no session at all it stands
    // alone, as in "sftp_opendir: Error 0, Not connected."
    if (!AExtra.isEmpty())
        server = server.isEmpty() ? AExtra : AExtra + u' ' + server;
    AError = server.isEmpty() ? QStringLiteral("%1: Unknown Error.").arg(QLatin1String(ACall))
                              : QStringLiteral("%1: Error %2, %3").arg(QLatin1String(ACall)).arg(code).arg(server);
    return false;
}

bool TSftpSession::Connect(QString& AError)
{
    // Drops an earlier connection first, so Connect can be called again on the same object without
    // leaking its handles.
    Disconnect();
    TLogScope log(this, &OnMessage);
    d->Session = ssh_new();
    if (!d->Session)
        return Fail("ssh_new", AError);
    ssh_session s = d->Session;
    // Nothing of the user's own ssh set-up: no config files, our known-hosts file only.
    const int processConfig = 0;
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    const QByteArray knownHosts = QFile::encodeName(KnownHostsFile);
    const QByteArray sshDir = QFile::encodeName(QFileInfo(KnownHostsFile).absolutePath());
    ssh_options_set(s, SSH_OPTIONS_SSH_DIR, sshDir.constData());
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts.constData());
    ssh_options_set(s, SSH_OPTIONS_HOST, HostName.toUtf8().constData());
    ssh_options_set(s, SSH_OPTIONS_USER, UserName.toUtf8().constData());
    // ssh_options_set reads numbers through an untyped pointer, so each variable must have exactly
    // the type libssh expects: unsigned int for the port, long for the timeout, int for the flags.
    const unsigned int port = unsigned(Port);
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    const long timeout = TimeoutSeconds;
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &timeout);
    // Each request waits for its answer: with Nagle's algorithm a small request sits out the
    // peer's delayed acknowledgement (some 40 ms) on every exchange of the handshake and listing.
    const int noDelay = 1;
    ssh_options_set(s, SSH_OPTIONS_NODELAY, &noDelay);
    const int verbosity = Verbose ? SSH_LOG_PROTOCOL : SSH_LOG_WARNING;
    ssh_options_set(s, SSH_OPTIONS_LOG_VERBOSITY, &verbosity);
    // The error text is taken before Disconnect, which frees the session it is read from.
    if (ssh_connect(s) != SSH_OK) {
        Fail("ssh_connect", AError);
        Disconnect();
        return false;
    }
    // The host key comes first, so that a password is not sent to a server whose key was refused.
    // Both methods fill AError themselves.
    if (!CheckHostKey(AError) || !Authenticate(AError)) {
        Disconnect();
        return false;
    }
    if (!OpenSftpChannel(AError)) {
        Disconnect();
        return false;
    }
    // The channel is open at this point; this negotiates the SFTP protocol on it, and file
    // operations need that.
    if (sftp_init(d->Sftp) != SSH_OK) {
        Fail("sftp_init", AError);
        Disconnect();
        return false;
    }
    return true;
}

bool TSftpSession::OpenSftpChannel(QString& AError)
{
    ssh_session s = d->Session;
    ssh_channel channel = ssh_channel_new(s);
    if (!channel)
        return Fail("sftp_new", AError);
    // Non-blocking mode makes the two channel calls return SSH_AGAIN instead of waiting inside
    // libssh, which is what lets RunUntilDone set the socket option between tries.
    ssh_set_blocking(s, 0);
    const int timeout = TimeoutSeconds;
    int result = RunUntilDone(
        s, [channel] { return ssh_channel_open_session(channel); }, timeout);
    // The subsystem can be requested only on an open channel. Each of the two steps gets the full
    // timeout, so together they may take twice as long.
    if (result == SSH_OK)
        result = RunUntilDone(
            s, [channel] { return ssh_channel_request_subsystem(channel, "sftp"); }, timeout);
    // Restored on success and failure alike, because the SFTP calls elsewhere in this class expect
    // blocking behaviour.
    ssh_set_blocking(s, 1);
    if (result == SSH_OK)
        d->Sftp = sftp_new_channel(s, channel); // owns the channel from here on
    // Covers a failed step as well as a failed sftp_new_channel. The channel was not handed over
    // in either case, so it is freed here. As Sftp is null, Fail reports the session's error.
    if (!d->Sftp) {
        Fail(
            "sftp_new", AError, result == SSH_AGAIN ? QStringLiteral("The server did not answer in time.") : QString());
        ssh_channel_free(channel);
        return false;
    }
    return true;
}

bool TSftpSession::CheckHostKey(QString& AError)
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(d->Session, &key) != SSH_OK)
        return Fail("ssh_get_server_publickey", AError);
    THostKeyQuestion question;
    question.Host = HostName;
    question.Port = Port;
    // The fingerprint is a copy, so the key can be freed before the question is asked.
    question.Fingerprint = KeyFingerprint(key);
    question.KnownHostsFile = KnownHostsFile;
    ssh_key_free(key);
    const ssh_known_hosts_e status = ssh_session_is_known_server(d->Session);
    switch (status) {
    case SSH_KNOWN_HOSTS_OK:
        return true;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER: {
        question.Status
            = status == SSH_KNOWN_HOSTS_CHANGED ? THostKeyQuestion::hkChanged : THostKeyQuestion::hkOtherType;
        question.StoredFingerprints = StoredFingerprints(KnownHostsFile, HostName, Port);
        // Without a handler nobody can accept the key, so the connection is refused. The message
        // is composed here because libssh reported no failure of a call.
        if (!OnVerifyHostKey || !OnVerifyHostKey(question)) {
            AError = QStringLiteral("The host key of %1, port %2, has changed: the server offers %3, while %4 holds "
                                    "%5. The connection was refused.")
                         .arg(HostName)
                         .arg(Port)
                         .arg(question.Fingerprint, KnownHostsFile,
                             question.StoredFingerprints.join(QStringLiteral(", ")));
            return false;
        }
        // The user trusts the new key: it takes the old ones' place, so that the next
        // connection is neither asked about nor refused again.
        if (!ForgetHost(KnownHostsFile, HostName, Port, AError))
            return false;
        // Must follow ForgetHost: this adds the offered key to the file, and old lines left beside
        // it would still count for the host.
        if (ssh_session_update_known_hosts(d->Session) != SSH_OK)
            return Fail("ssh_session_update_known_hosts", AError);
        return true;
    }
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        // The question keeps its default status, hkUnknown, and an empty list of stored
        // fingerprints, since there is nothing to compare with.
        if (!OnVerifyHostKey || !OnVerifyHostKey(question)) {
            AError = QStringLiteral("The host key of %1 was not accepted.").arg(HostName);
            return false;
        }
        // On first use the folder may not exist yet, and the key file is written into it next.
        QDir().mkpath(QFileInfo(KnownHostsFile).absolutePath());
        if (ssh_session_update_known_hosts(d->Session) != SSH_OK)
            return Fail("ssh_session_update_known_hosts", AError);
        return true;
    case SSH_KNOWN_HOSTS_ERROR:
    default:
        return Fail("ssh_session_is_known_server", AError);
    }
}

bool TSftpSession::Authenticate(QString& AError)
{
    ssh_session s = d->Session;
    // A key file decides the method: Password is then its pass phrase, and a rejected key does not
    // fall back to password login.
    if (!KeyFile.isEmpty()) {
        ssh_key key = nullptr;
        const QByteArray phrase = Password.toUtf8();
        if (ssh_pki_import_privkey_file(QFile::encodeName(KeyFile).constData(),
                phrase.isEmpty() ? nullptr : phrase.constData(), nullptr, nullptr, &key)
            != SSH_OK) {
            AError = QStringLiteral("The private key file %1 could not be read: the pass phrase is wrong, or the "
                                    "file is in a format that cannot be read here (such as a .ppk file; convert it "
                                    "to the OpenSSH format).")
                         .arg(KeyFile);
            return false;
        }
        const int result = ssh_userauth_publickey(s, nullptr, key);
        ssh_key_free(key);
        // Anything but full success is a failure, including a server that accepts the key but asks
        // for a further method.
        if (result != SSH_AUTH_SUCCESS)
            return Fail("ssh_userauth_publickey", AError, QStringLiteral("The key was not accepted."));
        return true;
    }
    const int result = ssh_userauth_password(s, nullptr, Password.toUtf8().constData());
    if (result != SSH_AUTH_SUCCESS)
        return Fail("ssh_userauth_password", AError, QStringLiteral("Access denied."));
    return true;
}

void TSftpSession::Disconnect()
{
    // The channel goes before the session it runs on. Nulling both handles makes a repeated call
    // harmless, which Connect's error paths and the destructor rely on.
    if (d->Sftp) {
        sftp_free(d->Sftp);
        d->Sftp = nullptr;
    }
    if (d->Session) {
        ssh_disconnect(d->Session);
        ssh_free(d->Session);
        d->Session = nullptr;
    }
}

QByteArray TSftpSession::HomeFolder()
{
    if (!d->Sftp)
        return {};
    // Asks the server to resolve ".", and answers "/" if it cannot. The returned path is libssh's
    // allocation and is copied before it is freed.
    char* path = sftp_canonicalize_path(d->Sftp, ".");
    QByteArray result(path ? path : "/");
    ssh_string_free_char(path);
    return result;
}

bool TSftpSession::ListDir(const QByteArray& APath, const std::function<void(std::vector<TSftpEntry>&&)>& ABatch,
    QString& AError, int ABatchSize)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp)
        return Fail("sftp_opendir", AError, QStringLiteral("Not connected."));
    sftp_dir dir = sftp_opendir(d->Sftp, APath.constData());
    if (!dir)
        return Fail("sftp_opendir", AError);
    std::vector<TSftpEntry> batch;
    // The first batch is about one answer of the server, so the first rows show after one
    // round trip; later batches are bigger.
    int batchSize = std::min(ABatchSize, FirstBatchSize);
    while (sftp_attributes attributes = sftp_readdir(d->Sftp, dir)) {
        // Everything needed is copied into the entry, since the attributes are freed before the
        // loop goes on.
        TSftpEntry entry;
        entry.Name = attributes->name;
        entry.Permissions = attributes->permissions;
        // If the type is known but the mode lacks its type bits, they are added so that IsFolder
        // works: 0755 becomes 0040755.
        if (attributes->type == SSH_FILEXFER_TYPE_DIRECTORY && !(entry.Permissions & 0170000))
            entry.Permissions |= 0040000;
        entry.Size = qint64(attributes->size);
        entry.ModifiedTime = qint64(attributes->mtime);
        sftp_attributes_free(attributes);
        if (entry.Name == "." || entry.Name == "..")
            continue;
        batch.push_back(std::move(entry));
        // With the default size of 500, a folder of 730 entries arrives as batches of 100, 500 and
        // 130; "." and ".." are not counted.
        if (int(batch.size()) >= batchSize) {
            ABatch(std::move(batch));
            // A moved-from vector has no guaranteed content, so it is reset before it is filled
            // again.
            batch = {};
            batchSize = ABatchSize;
        }
    }
    // sftp_readdir returns null both at the end and on an error; this tells them apart and has to
    // be asked before sftp_closedir frees the handle.
    const bool complete = sftp_dir_eof(dir);
    sftp_closedir(dir);
    // Entries read before an error are delivered too, so a caller may have received rows although
    // the result is false. An empty folder makes no ABatch call.
    if (!batch.empty())
        ABatch(std::move(batch));
    return complete ? true : Fail("sftp_readdir", AError);
}

bool TSftpSession::Stat(const QByteArray& APath, TSftpEntry& AEntry, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp)
        return Fail("sftp_stat", AError, QStringLiteral("Not connected."));
    sftp_attributes attributes = sftp_stat(d->Sftp, APath.constData());
    if (!attributes)
        return Fail("sftp_stat", AError);
    // The part after the last slash: "/etc/hosts" gives "hosts". Without a slash lastIndexOf is
    // -1, so the whole path is the name.
    AEntry.Name = APath.mid(APath.lastIndexOf('/') + 1);
    AEntry.Permissions = attributes->permissions;
    AEntry.Size = qint64(attributes->size);
    AEntry.ModifiedTime = qint64(attributes->mtime);
    sftp_attributes_free(attributes);
    return true;
}

bool TSftpSession::Exists(const QByteArray& APath)
{
    if (!d->Sftp)
        return false;
    // Looks at the entry itself rather than a link's target, so a link that points nowhere still
    // counts as existing.
    sftp_attributes attributes = sftp_lstat(d->Sftp, APath.constData());
    if (!attributes)
        return false;
    sftp_attributes_free(attributes);
    return true;
}

bool TSftpSession::Download(const QByteArray& APath, QIODevice& ATarget, const TProgress& AProgress, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp)
        return Fail("sftp_open", AError, QStringLiteral("Not connected."));
    sftp_file file = sftp_open(d->Sftp, APath.constData(), O_RDONLY, 0);
    if (!file)
        return Fail("sftp_open", AError);
    // Stays -1 when the server gives no attributes; the download goes on and the progress callback
    // gets an unknown total.
    qint64 total = -1;
    if (sftp_attributes attributes = sftp_fstat(file)) {
        total = qint64(attributes->size);
        sftp_attributes_free(attributes);
    }
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    qint64 done = 0;
    bool ok = true;
    for (;;) {
        const ssize_t read = sftp_read(file, buffer.data(), size_t(buffer.size()));
        if (read < 0) {
            ok = Fail("sftp_read", AError);
            break;
        }
        if (read == 0)
            break;
        // A short write counts as a failure, for instance on a full disk. The text comes from the
        // target device, as the SFTP side had no error.
        if (ATarget.write(buffer.constData(), read) != read) {
            AError = QStringLiteral("sftp_read: %1").arg(ATarget.errorString());
            ok = false;
            break;
        }
        done += read;
        if (AProgress && !AProgress(done, total)) {
            AError = QStringLiteral("Cancelled.");
            ok = false;
            break;
        }
    }
    sftp_close(file);
    return ok;
}

// The copy loop shared by Upload and SaveBack, which check the connection and set the log scope
// first. AMode applies if the file is created. Opening empties an existing file, which is why
// SaveBack passes a temporary path.
bool TSftpSession::WriteFile(
    const QByteArray& APath, QIODevice& ASource, const TProgress& AProgress, int AMode, QString& AError)
{
    sftp_file file = sftp_open(d->Sftp, APath.constData(), O_WRONLY | O_CREAT | O_TRUNC, mode_t(AMode));
    if (!file)
        return Fail("sftp_open", AError);
    // A random-access source is sent from its start wherever it stands; a sequential one is read
    // from its current position and its total is unknown.
    if (!ASource.isSequential())
        ASource.seek(0);
    const qint64 total = ASource.isSequential() ? -1 : ASource.size();
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    qint64 done = 0;
    bool ok = true;
    for (;;) {
        const qint64 read = ASource.read(buffer.data(), buffer.size());
        if (read < 0) {
            AError = QStringLiteral("sftp_write: %1").arg(ASource.errorString());
            ok = false;
            break;
        }
        if (read == 0)
            break;
        if (sftp_write(file, buffer.constData(), size_t(read)) != read) {
            ok = Fail("sftp_write", AError);
            break;
        }
        done += read;
        if (AProgress && !AProgress(done, total)) {
            AError = QStringLiteral("Cancelled.");
            ok = false;
            break;
        }
    }
    // The handle is closed on every path, and a failed close makes the write fail as well. An
    // earlier error keeps its text.
    if (sftp_close(file) != SSH_NO_ERROR && ok)
        ok = Fail("sftp_close", AError);
    return ok;
}

bool TSftpSession::Upload(const QByteArray& APath, QIODevice& ASource, const TProgress& AProgress, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp)
        return Fail("sftp_open", AError, QStringLiteral("Not connected."));
    return WriteFile(APath, ASource, AProgress, 0644, AError);
}

bool TSftpSession::SaveBack(const QByteArray& APath, QIODevice& ASource, const TProgress& AProgress, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp)
        return Fail("sftp_open", AError, QStringLiteral("Not connected."));
    // Used when the target does not exist or cannot be queried.
    int mode = 0644;
    if (sftp_attributes attributes = sftp_stat(d->Sftp, APath.constData())) {
        // Keeps the permission bits and drops the file type: 0100755 becomes 0755.
        mode = int(attributes->permissions & 07777);
        sftp_attributes_free(attributes);
    }
    // The temporary file gets a hidden, random name in the same folder: "/etc/hosts" leads to
    // "/etc/.hosts.saving-" and a base-36 number. Staying in that folder lets a plain rename put
    // it in place.
    const qsizetype slash = APath.lastIndexOf('/');
    const QByteArray temporary = APath.left(slash + 1) + '.' + APath.mid(slash + 1) + ".saving-"
        + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    if (!WriteFile(temporary, ASource, AProgress, 0600, AError)) {
        sftp_unlink(d->Sftp, temporary.constData());
        return false;
    }
    // The mode of the file it replaces (the temporary one was private meanwhile).
    if (sftp_chmod(d->Sftp, temporary.constData(), mode_t(mode)) != 0) {
        Fail("sftp_chmod", AError);
        sftp_unlink(d->Sftp, temporary.constData());
        return false;
    }
    // SFTP renames refuse an existing target, so the old file goes first; the new text is
    // complete in the temporary file by then, and stays there should the rename fail.
    if (sftp_rename(d->Sftp, temporary.constData(), APath.constData()) != 0) {
        // Reached only if the first rename failed. Here the temporary file is deliberately not
        // removed, because it may be the only complete copy, and the message tells the user where
        // it is.
        if (sftp_unlink(d->Sftp, APath.constData()) != 0
            || sftp_rename(d->Sftp, temporary.constData(), APath.constData()) != 0) {
            return Fail(
                "sftp_rename", AError, QStringLiteral("The new text is in %1.").arg(QString::fromUtf8(temporary)));
        }
    }
    return true;
}

bool TSftpSession::MakeDir(const QByteArray& APath, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp || sftp_mkdir(d->Sftp, APath.constData(), 0755) != 0)
        return Fail("sftp_mkdir", AError);
    return true;
}

bool TSftpSession::RemoveDir(const QByteArray& APath, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp || sftp_rmdir(d->Sftp, APath.constData()) != 0)
        return Fail("sftp_rmdir", AError);
    return true;
}

bool TSftpSession::DeleteFile(const QByteArray& APath, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp || sftp_unlink(d->Sftp, APath.constData()) != 0)
        return Fail("sftp_unlink", AError);
    return true;
}

bool TSftpSession::Move(const QByteArray& AFrom, const QByteArray& ATo, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp)
        return Fail("sftp_rename", AError, QStringLiteral("Not connected."));
    // The message is made here, as no SFTP call has failed that Fail could describe.
    if (Exists(ATo)) {
        AError = QStringLiteral("sftp_rename: %1 already exists").arg(QString::fromUtf8(ATo));
        return false;
    }
    if (sftp_rename(d->Sftp, AFrom.constData(), ATo.constData()) != 0)
        return Fail("sftp_rename", AError);
    return true;
}

bool TSftpSession::SetModifiedDate(const QByteArray& APath, const QDateTime& ATime, QString& AError)
{
    TLogScope log(this, &OnMessage);
    if (!d->Sftp)
        return Fail("sftp_setstat", AError, QStringLiteral("Not connected."));
    sftp_attributes attributes = sftp_stat(d->Sftp, APath.constData());
    if (!attributes)
        return Fail("sftp_stat", AError);
    sftp_attributes_struct change {};
    // This flag covers access and modification time together, so the current access time is read
    // first and sent back unchanged.
    change.flags = SSH_FILEXFER_ATTR_ACMODTIME;
    change.atime = attributes->atime;
    change.mtime = uint32_t(ATime.toSecsSinceEpoch());
    sftp_attributes_free(attributes);
    if (sftp_setstat(d->Sftp, APath.constData(), &change) != 0)
        return Fail("sftp_setstat", AError);
    return true;
}
