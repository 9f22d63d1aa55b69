/*
 * Turns QtKeychain's asynchronous jobs into blocking calls. Read and Write each prepare a job and
 * hand it to RunJob, which starts it, waits in a local event loop and maps the job's error to a
 * TResult. Events other than user input are still handled during the wait, so other code of the
 * program can run before a call returns.
 */
#include "platform/secrets/KeychainSecretStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// What a job left behind; shared with the job's handler, which may run after a time-out.
struct TJobOutcome {
    bool Finished = false;
    QKeychain::Error Error = QKeychain::NoError;
    QString ErrorText;
    QByteArray Data;
};

TSecretStore::TResult RunJob(QKeychain::Job* AJob, int ATimeoutMs, QByteArray* AData, QString& AError)
{
    auto outcome = std::make_shared<TJobOutcome>();
    QEventLoop loop;
    // The handler copies out all that is needed, because the job deletes itself after finishing.
    // AData only tells it whether to fetch data; the caller's array is filled further down, on
    // success.
    QObject::connect(AJob, &QKeychain::Job::finished, AJob, [outcome, AData, &loop](QKeychain::Job* AFinished) {
        outcome->Finished = true;
        outcome->Error = AFinished->error();
        outcome->ErrorText = AFinished->errorString();
        if (AData)
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(AFinished))
                outcome->Data = read->binaryData();
        loop.quit();
    });
    // With the loop as its context, the timer is dropped when the loop goes out of scope and
    // cannot fire into a dead frame.
    QTimer::singleShot(ATimeoutMs, &loop, &QEventLoop::quit);
    AJob->setAutoDelete(true);
    AJob->start();
    // A job may finish inside start(). Its quit() would then come before exec() and have no
    // effect, and the loop would run on until the time-out.
    if (!outcome->Finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!outcome->Finished) {
        // The job deletes itself when it ends; its handler must not reach this frame.
        QObject::disconnect(AJob, &QKeychain::Job::finished, nullptr, nullptr);
        AError = QStringLiteral("The keychain did not answer");
        return TSecretStore::srUnavailable;
    }
    switch (outcome->Error) {
    case QKeychain::NoError:
        if (AData)
            *AData = outcome->Data;
        return TSecretStore::srOk;
    case QKeychain::EntryNotFound:
        return TSecretStore::srNotFound;
    // These errors count as the service being out of reach, the answer on which
    // TFallbackSecretStore changes stores. Other errors, such as a refused access, become srFailed
    // and cause no change.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        AError = outcome->ErrorText;
        return TSecretStore::srUnavailable;
    default:
        AError = outcome->ErrorText;
        return TSecretStore::srFailed;
    }
}

} // namespace

TKeychainSecretStore::TKeychainSecretStore(QString AService, int ATimeoutMs)
    : FService(std::move(AService))
    , FTimeoutMs(ATimeoutMs)
{
}

TSecretStore::TResult TKeychainSecretStore::Read(const QString& AName, QByteArray& AValue, QString& AError)
{
    // The job needs no owner here: RunJob switches on its automatic deletion.
    auto* job = new QKeychain::ReadPasswordJob(FService);
    job->setKey(AName);
    return RunJob(job, FTimeoutMs, &AValue, AError);
}

TSecretStore::TResult TKeychainSecretStore::Write(const QString& AName, const QByteArray& AValue, QString& AError)
{
    auto* job = new QKeychain::WritePasswordJob(FService);
    job->setKey(AName);
    job->setBinaryData(AValue);
    return RunJob(job, FTimeoutMs, nullptr, AError);
}
