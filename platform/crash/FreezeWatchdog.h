#pragma once

#include <QString>

#include <chrono>
#include <memory>

class QObject;

// Watches the thread that creates it (the window thread, which runs an event loop): a
// small task is posted to it every so often, and when one has waited ATimeout without
// being run, the thread's stack is taken (a signal makes the thread itself record it
// with safe_dump_to) and written as "freeze-<seconds>-<pid>.txt" into AReportFolder. The
// program goes on; one report per freeze, the next only after the thread has answered.
class TFreezeWatchdog {
public:
    explicit TFreezeWatchdog(
        const QString& AReportFolder, std::chrono::milliseconds ATimeout = std::chrono::seconds(10));
    ~TFreezeWatchdog();
    Q_DISABLE_COPY(TFreezeWatchdog)

    // The last report written, empty before the first; any thread.
    QString LastReport() const;

private:
    struct TState;
    std::shared_ptr<TState> FState;
};
