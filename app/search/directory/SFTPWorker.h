#pragma once

#include "platform/sftp/SftpSession.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// The thread of one SFTP tab: it owns the tab's session, and every call on the session
// runs there, one after the other in the order given. Questions about host keys are
// asked on the user-interface thread; log lines arrive there too.
class TSFTPWorker : public QObject {
    Q_OBJECT
public:
    explicit TSFTPWorker(QObject* AParent = nullptr);
    ~TSFTPWorker() override; // waits for the running call, then disconnects

    // Runs AJob on the worker; ADone (if any) afterwards on the user-interface thread.
    void Post(std::function<void(TSftpSession&)> AJob, std::function<void()> ADone = {});
    // Runs AJob on the worker and waits for it, keeping the user interface responsive.
    // With AProgressLabel, a progress dialog with Cancel shows after a moment; the job
    // reports through Progress() and stops when Cancelled().
    bool RunAndWait(const std::function<bool(TSftpSession&, QString&)>& AJob, QString& AError,
        const QString& AProgressLabel = QString());
    TSftpSession::TProgress Progress();

    std::function<bool(const THostKeyQuestion&)> OnVerifyHostKey; // user-interface thread
    std::function<void(const QString&)> OnMessage; // user-interface thread

private:
    QThread FThread;
    QObject* FContext; // lives on FThread
    std::unique_ptr<TSftpSession> FSession; // used on FThread only
    std::atomic<qint64> FDone { 0 };
    std::atomic<qint64> FTotal { -1 };
    std::atomic_bool FCancel { false };
};
