/*
 * Runs a finder on a pool thread while a local event loop keeps the calling thread's windows
 * responsive, so Execute still looks like a plain blocking call. Cancel reaches the worker through
 * a shared atomic flag, percentages come back as queued calls, and the errors are read only after
 * the worker has ended.
 */
#include "app/search/duplicates/FindDuplicatesRun.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>

#include <atomic>

TFindDuplicatesRun::TFindDuplicatesRun(const QStringList& AFilenames, const TFindDuplicatesOptions& AOptions)
    : FFilenames(AFilenames)
    , FOptions(AOptions)
{
}

QString TFindDuplicatesRun::Execute(QWidget* AParent)
{
    if (FFilenames.size() < 2)
        return {}; // no pair
    QProgressDialog progress(QObject::tr("Finding duplicates..."), QObject::tr("Cancel"), 0, 100, AParent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    auto cancel = std::make_shared<std::atomic_bool>(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [cancel] { *cancel = true; });

    // The worker holds this by reference, so it must not go out of scope before the result has
    // arrived.
    TFindDuplicates finder(FFilenames, FOptions);
    QFutureWatcher<QString> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
    QPointer<QProgressDialog> shown(&progress);
    watcher.setFuture(QtConcurrent::run([&finder, cancel, shown] {
        return finder.Execute(cancel.get(), [shown](qint64 ADone, qint64 ATotal) {
            const int percent = ATotal > 0 ? int(ADone * 100 / ATotal) : 100;
            QMetaObject::invokeMethod(
                qApp,
                [shown, percent] {
                    // A queued call may still run after Execute has returned; the guarded pointer
                    // is null by then.
                    if (shown)
                        shown->setValue(percent);
                },
                Qt::QueuedConnection);
        });
    }));
    if (!watcher.isFinished())
        loop.exec();
    const QString report = watcher.result();
    FCancelled = *cancel;
    FErrors = finder.Errors();
    return report;
}
