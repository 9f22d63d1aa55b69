#pragma once

#include "platform/secrets/SecretStore.h"

// The desktop's secret service through QtKeychain. Its jobs are asynchronous: each call
// runs a local event loop until the job ends or ATimeoutMs passes; a time-out, or a
// desktop without a secret service, answers srUnavailable.
class TKeychainSecretStore : public TSecretStore {
public:
    explicit TKeychainSecretStore(QString AService, int ATimeoutMs = 5000);
    TResult Read(const QString& AName, QByteArray& AValue, QString& AError) override;
    TResult Write(const QString& AName, const QByteArray& AValue, QString& AError) override;

private:
    QString FService;
    int FTimeoutMs;
};
