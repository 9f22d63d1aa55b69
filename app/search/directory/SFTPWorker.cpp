/*
 * Runs the calls of an SFTP session on a thread of their own and hands the outcome back to the
 * user-interface thread. Post queues jobs to an object living on that thread, so they run one at a
 * time in posting order; RunAndWait builds on Post and spins a local event loop until the job's
 * end is reported. The counters and the cancel flag are atomics because both threads touch them.
 */
#include "app/search/directory/SFTPWorker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

TSFTPWorker::TSFTPWorker(QObject* AParent)
    : QObject(AParent)
    , FContext(new QObject)
    , FSession(std::make_unique<TSftpSession>())
{
    FContext->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FContext, &QObject::deleteLater);
    FThread.start();
    // Both hooks are called on the worker; they hand over to the user-interface thread.
    FSession->OnVerifyHostKey = [this](const THostKeyQuestion& AQuestion) {
        bool accepted = false;
        // The worker blocks here until the question is answered, so the captured references stay
        // valid; with no hook set the key is refused.
        QMetaObject::invokeMethod(
            this, [&] { accepted = OnVerifyHostKey && OnVerifyHostKey(AQuestion); }, Qt::BlockingQueuedConnection);
        return accepted;
    };
    FSession->OnMessage = [this](const QString& AText) {
        QMetaObject::invokeMethod(
            this,
            [this, AText] {
                if (OnMessage)
                    OnMessage(AText);
            },
            Qt::QueuedConnection);
    };
}

TSFTPWorker::~TSFTPWorker()
{
    // Makes the callback from Progress return false, which asks a running job to stop.
    FCancel = true;
    QMetaObject::invokeMethod(
        FContext, [this] { FSession->Disconnect(); }, Qt::QueuedConnection);
    FThread.quit();
    // A host-key question may be waiting for this (the user-interface) thread.
    while (!FThread.wait(20))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FSession.reset();
}

void TSFTPWorker::Post(std::function<void(TSftpSession&)> AJob, std::function<void()> ADone)
{
    QPointer<TSFTPWorker> self(this);
    QMetaObject::invokeMethod(
        FContext,
        [this, self, job = std::move(AJob), done = std::move(ADone)] {
            job(*FSession);
            if (done)
                QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

TSftpSession::TProgress TSFTPWorker::Progress()
{
    return [this](qint64 ADone, qint64 ATotal) {
        FDone = ADone;
        FTotal = ATotal;
        return !FCancel.load();
    };
}

bool TSFTPWorker::RunAndWait(
    const std::function<bool(TSftpSession&, QString&)>& AJob, QString& AError, const QString& AProgressLabel)
{
    auto finished = std::make_shared<std::atomic_bool>(false);
    auto result = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    // Reset before posting, so that a cancel or a count left by an earlier run does not reach this
    // job.
    FCancel = false;
    FDone = 0;
    FTotal = -1;
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    Post([AJob, result, error](TSftpSession& ASession) { *result = AJob(ASession, *error); },
        [finished, waiting] {
            *finished = true;
            if (waiting)
                waiting->quit();
        });
    std::unique_ptr<QProgressDialog> progress;
    // Declared after the dialog and so destroyed before it, because its handler refers to the
    // dialog.
    QTimer ticker;
    if (!AProgressLabel.isEmpty()) {
        progress = std::make_unique<QProgressDialog>(AProgressLabel, tr("Cancel"), 0, 100);
        progress->setMinimumDuration(500);
        progress->setAutoClose(false);
        progress->setWindowModality(Qt::ApplicationModal);
        connect(progress.get(), &QProgressDialog::canceled, this, [this] { FCancel = true; });
        connect(&ticker, &QTimer::timeout, this, [this, &progress] {
            const qint64 total = FTotal.load();
            // A total not yet known (-1) gives the range 0 to 0, Qt's busy indicator; 50 done of
            // 200 shows 25.
            progress->setMaximum(total > 0 ? 100 : 0);
            if (total > 0)
                progress->setValue(int(FDone.load() * 100 / total));
        });
        ticker.start(100);
    }
    // Without a dialog, user input is held back so that no click starts another call meanwhile;
    // with one, Cancel needs it.
    if (!*finished)
        loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    AError = *error;
    return *result;
}
