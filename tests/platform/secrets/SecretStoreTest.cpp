/*
 * Checks the layers that keep secrets: authenticated encryption, a store in private files, and a
 * wrapper that moves from one store to another. The file tests look at the disk directly, for
 * modes, contents and damage, instead of relying on what the store reports. The wrapper test pairs
 * a store that is always unavailable with one in memory and follows the switch through a counter.
 */
#include "platform/secrets/SecretStore.h"
#include "platform/secrets/AesGcm.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray FileBytes(const QString& AName)
{
    // An unreadable file gives the same empty result as an empty one.
    QFile file(AName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Mode(const QString& AName)
{
    struct stat info { };
    // Permission bits alone, without the file type; -1 on failure equals no expected mode.
    return ::stat(QFile::encodeName(AName).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// A keychain that never answers.
class TSilentStore : public TSecretStore {
public:
    // srUnavailable differs from srNotFound: it says that the store gave no answer, and it is what
    // makes the wrapper switch.
    TResult Read(const QString&, QByteArray&, QString&) override { return srUnavailable; }
    TResult Write(const QString&, const QByteArray&, QString&) override { return srUnavailable; }
};

} // namespace

TEST(AesGcm, SealsWithAFreshNonceAndRefusesAnyChange)
{
    const QByteArray key = AesGcm::RandomBytes(AesGcm::KeySize);
    QByteArray first, second, plain;
    ASSERT_TRUE(AesGcm::Seal(key, "sk-secret", first));
    ASSERT_TRUE(AesGcm::Seal(key, "sk-secret", second));
    // The same key and text must not seal to the same bytes, because GCM loses its protection when
    // a nonce repeats under one key.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains("sk-secret"));
    ASSERT_TRUE(AesGcm::Open(key, first, plain));
    EXPECT_EQ(plain, "sk-secret");

    QByteArray tampered = first;
    // One flipped bit must be enough for the authentication to fail.
    tampered[14] = char(tampered[14] ^ 1);
    EXPECT_FALSE(AesGcm::Open(key, tampered, plain));
    EXPECT_FALSE(AesGcm::Open(AesGcm::RandomBytes(AesGcm::KeySize), first, plain));
    EXPECT_FALSE(AesGcm::Open(key, first.left(20), plain));
}

TEST(FileSecretStore, KeepsSecretsEncryptedInPrivateFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/config");
    QString error;
    {
        TFileSecretStore store(folder);
        QByteArray value;
        EXPECT_EQ(store.Read(QStringLiteral("k"), value, error), TSecretStore::srNotFound);
        ASSERT_EQ(store.Write(QStringLiteral("k"), "plain-key-123", error), TSecretStore::srOk) << error.toStdString();
        // Writing a second name must leave the first readable, as the last check of this test
        // shows.
        ASSERT_EQ(store.Write(QStringLiteral("other"), "2", error), TSecretStore::srOk);
        for (const QString& name : { store.SecretsFilename(), store.KeyFilename() }) {
            EXPECT_EQ(Mode(name), 0600) << name.toStdString();
            EXPECT_FALSE(FileBytes(name).contains("plain-key-123"));
        }
        EXPECT_EQ(Mode(folder), 0700);
    }
    // The first store is gone by now, so the value has to come from the files and not from memory.
    TFileSecretStore again(folder);
    QByteArray value;
    ASSERT_EQ(again.Read(QStringLiteral("k"), value, error), TSecretStore::srOk);
    EXPECT_EQ(value, "plain-key-123");
}

TEST(FileSecretStore, ADamagedFileIsReportedAndNeverOverwritten)
{
    QTemporaryDir dir;
    TFileSecretStore store(dir.path());
    QString error;
    ASSERT_EQ(store.Write(QStringLiteral("k"), "v", error), TSecretStore::srOk);
    QFile file(store.SecretsFilename());
    // Opening for writing alone truncates, so the garbage becomes the whole content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garbage");
    file.close();

    QByteArray value;
    EXPECT_EQ(store.Read(QStringLiteral("k"), value, error), TSecretStore::srFailed);
    EXPECT_FALSE(error.isEmpty());
    // A write must fail too: starting afresh would wipe out whatever else the damaged file held.
    EXPECT_EQ(store.Write(QStringLiteral("k"), "new", error), TSecretStore::srFailed);
    EXPECT_EQ(FileBytes(store.SecretsFilename()), "garbage");
}

TEST(FallbackSecretStore, SwitchesOnceWhenTheKeychainDoesNotAnswer)
{
    int notices = 0;
    TFallbackSecretStore store(
        std::make_unique<TSilentStore>(), std::make_unique<TMemorySecretStore>(), [&notices] { ++notices; });
    QString error;
    QByteArray value;
    // The silent store answers srUnavailable, so the read goes on to the memory store, which is
    // still empty.
    EXPECT_EQ(store.Read(QStringLiteral("k"), value, error), TSecretStore::srNotFound);
    EXPECT_TRUE(store.UsingFallback());
    EXPECT_EQ(store.Write(QStringLiteral("k"), "v", error), TSecretStore::srOk);
    EXPECT_EQ(store.Read(QStringLiteral("k"), value, error), TSecretStore::srOk);
    EXPECT_EQ(value, "v");
    // Three calls were made after the keychain first failed to answer or at that moment, yet the
    // notice came once.
    EXPECT_EQ(notices, 1);
}
