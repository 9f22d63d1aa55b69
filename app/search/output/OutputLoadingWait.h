#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtConcurrent>

#include <memory>

class TProgressDialog;
class QWidget;

// A "Please wait" window that appears only once a piece of work has taken longer than a
// delay. Run does the slow part on a worker and serves the interface meanwhile; Step,
// called between the parts done on this thread, keeps the shown window alive.
class TDelayedProgress {
public:
    TDelayedProgress(QWidget* AOwner, const QString& AMessage, int ADelayMilliseconds);
    ~TDelayedProgress();

    template <typename F> auto Run(F AWork)
    {
        using TResult = decltype(AWork());
        QFutureWatcher<TResult> watcher;
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(50);
        QObject::connect(&watcher, &QFutureWatcher<TResult>::finished, &loop, &QEventLoop::quit);
        QObject::connect(&tick, &QTimer::timeout, [this] { ShowWhenDue(); });
        watcher.setFuture(QtConcurrent::run(std::move(AWork)));
        tick.start();
        if (!watcher.isFinished())
            loop.exec();
        return watcher.result();
    }
    void Step();
    bool Shown() const;

private:
    void ShowWhenDue();
    QPointer<QWidget> FOwner;
    QString FMessage;
    int FDelay;
    QElapsedTimer FClock;
    std::unique_ptr<TProgressDialog> FDialog;
};
