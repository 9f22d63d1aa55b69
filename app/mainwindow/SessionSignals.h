#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM and SIGHUP reach the user-interface thread through a self-pipe: the signal
// handler only writes one byte, the notifier then calls OnSignal in the event loop.
class TSessionSignals : public QObject {
    Q_OBJECT
public:
    explicit TSessionSignals(QObject* AParent = nullptr);
    ~TSessionSignals() override;

    std::function<void(int)> OnSignal; // the signal number

private:
    QSocketNotifier* FNotifier = nullptr;
};
