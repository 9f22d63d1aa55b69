/*
 * Keeps named secrets in memory or in an encrypted file, or chooses between two stores. The file
 * store caches nothing: each call loads the key and then the whole table, and Write seals the
 * complete changed table again and replaces the file through WritePrivateFile. The fallback store
 * asks its primary until that answers srUnavailable, and from then on uses only the second store.
 */
#include "platform/secrets/SecretStore.h"

#include "platform/secrets/AesGcm.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TSecretStore::TResult TMemorySecretStore::Read(const QString& AName, QByteArray& AValue, QString&)
{
    const auto it = FValues.constFind(AName);
    if (it == FValues.constEnd())
        return srNotFound;
    AValue = *it;
    return srOk;
}

TSecretStore::TResult TMemorySecretStore::Write(const QString& AName, const QByteArray& AValue, QString&)
{
    FValues.insert(AName, AValue);
    return srOk;
}

bool WritePrivateFile(const QString& AFilename, const QByteArray& ABytes, QString& AError)
{
    const QByteArray target = QFile::encodeName(AFilename);
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and can replace the target in one step.
    const QByteArray temporary = target + ".tmp";
    auto fail = [&](const char* AStep) {
        AError = QStringLiteral("%1: %2 (%3)")
                     .arg(AFilename, QString::fromLatin1(AStep), QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(temporary.constData());
        return false;
    };
    ::unlink(temporary.constData());
    // O_EXCL refuses a name that already exists, even a symbolic link, so the descriptor belongs
    // to a file made by this call. The unlink above clears a leftover of an interrupted run, which
    // would otherwise block every later write.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail("cannot create");
    qsizetype written = 0;
    // A write may take only part of the bytes: after 60 of 100, the next starts at offset 60. An
    // interrupted call counts nothing and is repeated.
    while (written < ABytes.size()) {
        const ssize_t n = ::write(fd, ABytes.constData() + written, size_t(ABytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return fail("cannot write");
        }
        written += n;
    }
    // The process's umask can take bits from the mode given to open, so it is set again exactly.
    // The fsync comes before the rename, so that after a crash the target name does not stand for
    // data that never reached the disk.
    if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot write");
    }
    // Closing can still report a write error, so it is checked while the old file is in place.
    if (::close(fd) != 0)
        return fail("cannot write");
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail("cannot replace");
    return true;
}

TFileSecretStore::TFileSecretStore(QString AFolder)
    : FFolder(std::move(AFolder))
{
}

QString TFileSecretStore::SecretsFilename() const
{
    return FFolder + QStringLiteral("/secrets");
}

QString TFileSecretStore::KeyFilename() const
{
    return FFolder + QStringLiteral("/secrets.key");
}

// Gives the stored key, or makes one when there is no key file and ACreate is set. Without ACreate
// a missing file is no error: the result is true with an empty key, which LoadEntries accepts only
// while there is no secrets file.
bool TFileSecretStore::LoadKey(bool ACreate, QByteArray& AKey, QString& AError) const
{
    QFile file(KeyFilename());
    if (file.open(QIODevice::ReadOnly)) {
        AKey = file.readAll();
        // A key file of another size is an error even with ACreate; a new key in its place could
        // not open the existing secrets.
        if (AKey.size() == AesGcm::KeySize)
            return true;
        AError = QStringLiteral("%1: not a key file").arg(KeyFilename());
        return false;
    }
    // A key file that exists but cannot be opened must not pass for a missing one, or a new key
    // would replace it.
    if (file.exists()) {
        AError = QStringLiteral("%1: %2").arg(KeyFilename(), file.errorString());
        return false;
    }
    if (!ACreate) {
        AKey.clear();
        return true;
    }
    if (!QDir().mkpath(FFolder)) {
        AError = QStringLiteral("Can't create path %1").arg(FFolder);
        return false;
    }
    ::chmod(QFile::encodeName(FFolder).constData(), 0700);
    AKey = AesGcm::RandomBytes(AesGcm::KeySize);
    if (AKey.isEmpty()) {
        AError = QStringLiteral("No random key could be made");
        return false;
    }
    // The key is on disk before the caller gets true, so Write does not seal secrets under a key
    // that was never stored.
    return WritePrivateFile(KeyFilename(), AKey, AError);
}

bool TFileSecretStore::LoadEntries(const QByteArray& AKey, QHash<QString, QByteArray>& AEntries, QString& AError) const
{
    AEntries.clear();
    QFile file(SecretsFilename());
    // No secrets file means an empty table, as before the first Write.
    if (!file.exists())
        return true;
    QByteArray plain;
    // An empty key at this point means that the secrets file has outlived its key file.
    if (AKey.isEmpty() || !file.open(QIODevice::ReadOnly) || !AesGcm::Open(AKey, file.readAll(), plain)) {
        AError = QStringLiteral("%1 cannot be read with its key").arg(SecretsFilename());
        return false;
    }
    QDataStream stream(plain);
    stream >> AEntries;
    if (stream.status() != QDataStream::Ok) {
        AError = QStringLiteral("%1 is damaged").arg(SecretsFilename());
        return false;
    }
    return true;
}

TSecretStore::TResult TFileSecretStore::Read(const QString& AName, QByteArray& AValue, QString& AError)
{
    QByteArray key;
    QHash<QString, QByteArray> entries;
    // Reading creates nothing on disk: in a new folder both loads succeed with nothing in them,
    // and the answer is srNotFound.
    if (!LoadKey(false, key, AError) || !LoadEntries(key, entries, AError))
        return srFailed;
    const auto it = entries.constFind(AName);
    if (it == entries.constEnd())
        return srNotFound;
    AValue = *it;
    return srOk;
}

TSecretStore::TResult TFileSecretStore::Write(const QString& AName, const QByteArray& AValue, QString& AError)
{
    QByteArray key;
    QHash<QString, QByteArray> entries;
    // A secrets file that cannot be opened is never overwritten: it may hold other secrets.
    if (!LoadKey(true, key, AError) || !LoadEntries(key, entries, AError))
        return srFailed;
    // An existing secret of the same name is replaced; the others are sealed again unchanged.
    entries.insert(AName, AValue);
    QByteArray plain;
    QDataStream stream(&plain, QIODevice::WriteOnly);
    stream << entries;
    QByteArray sealed;
    if (!AesGcm::Seal(key, plain, sealed)) {
        AError = QStringLiteral("The secrets could not be encrypted");
        return srFailed;
    }
    return WritePrivateFile(SecretsFilename(), sealed, AError) ? srOk : srFailed;
}

TFallbackSecretStore::TFallbackSecretStore(
    std::unique_ptr<TSecretStore> APrimary, std::unique_ptr<TSecretStore> AFallback, std::function<void()> AOnFallback)
    : FPrimary(std::move(APrimary))
    , FFallback(std::move(AFallback))
    , FOnFallback(std::move(AOnFallback))
{
}

TSecretStore::TResult TFallbackSecretStore::Read(const QString& AName, QByteArray& AValue, QString& AError)
{
    if (!FUsingFallback) {
        const TResult result = FPrimary->Read(AName, AValue, AError);
        // Only srUnavailable leads on to the fallback. A secret that the primary does not have is
        // answered with srNotFound, without asking the second store.
        if (result != srUnavailable)
            return result;
        // Set before the callback, so that a call to this store from inside it already goes to the
        // fallback.
        FUsingFallback = true;
        if (FOnFallback)
            FOnFallback();
    }
    return FFallback->Read(AName, AValue, AError);
}

TSecretStore::TResult TFallbackSecretStore::Write(const QString& AName, const QByteArray& AValue, QString& AError)
{
    if (!FUsingFallback) {
        const TResult result = FPrimary->Write(AName, AValue, AError);
        // The write that found the primary unavailable is repeated on the fallback, so its value
        // is not lost. Secrets already in the primary are not copied over, and later reads through
        // this object no longer see them.
        if (result != srUnavailable)
            return result;
        FUsingFallback = true;
        if (FOnFallback)
            FOnFallback();
    }
    return FFallback->Write(AName, AValue, AError);
}
