#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

// The user's protected storage of small secrets by name. Implementations: the desktop
// keychain, an encrypted per-user file for machines without one, and memory for tests.
// User-interface thread only.
class TSecretStore {
public:
    enum TResult { srOk, srNotFound, srUnavailable, srFailed };

    virtual ~TSecretStore() = default;
    virtual TResult Read(const QString& AName, QByteArray& AValue, QString& AError) = 0;
    virtual TResult Write(const QString& AName, const QByteArray& AValue, QString& AError) = 0;
};

class TMemorySecretStore : public TSecretStore {
public:
    TResult Read(const QString& AName, QByteArray& AValue, QString& AError) override;
    TResult Write(const QString& AName, const QByteArray& AValue, QString& AError) override;

private:
    QHash<QString, QByteArray> FValues;
};

// Secrets sealed with AES-256-GCM in the file "secrets" of AFolder, under a random key
// kept in "secrets.key" beside it. Folder 0700, both files 0600, created that way (never
// readable by others, not even for a moment) and replaced atomically.
class TFileSecretStore : public TSecretStore {
public:
    explicit TFileSecretStore(QString AFolder);
    TResult Read(const QString& AName, QByteArray& AValue, QString& AError) override;
    TResult Write(const QString& AName, const QByteArray& AValue, QString& AError) override;

    QString SecretsFilename() const;
    QString KeyFilename() const;

private:
    bool LoadKey(bool ACreate, QByteArray& AKey, QString& AError) const;
    bool LoadEntries(const QByteArray& AKey, QHash<QString, QByteArray>& AEntries, QString& AError) const;

    QString FFolder;
};

// The keychain first; once it does not answer (no secret service, time-out), every
// later call goes to the fallback, and AOnFallback is called that one time.
class TFallbackSecretStore : public TSecretStore {
public:
    TFallbackSecretStore(std::unique_ptr<TSecretStore> APrimary, std::unique_ptr<TSecretStore> AFallback,
        std::function<void()> AOnFallback);
    TResult Read(const QString& AName, QByteArray& AValue, QString& AError) override;
    TResult Write(const QString& AName, const QByteArray& AValue, QString& AError) override;
    bool UsingFallback() const { return FUsingFallback; }

private:
    std::unique_ptr<TSecretStore> FPrimary;
    std::unique_ptr<TSecretStore> FFallback;
    std::function<void()> FOnFallback;
    bool FUsingFallback = false;
};

// Writes ABytes to AFilename through a 0600 temporary file and a rename; false with
// AError when any step fails (the old file then stays as it was).
bool WritePrivateFile(const QString& AFilename, const QByteArray& ABytes, QString& AError);
