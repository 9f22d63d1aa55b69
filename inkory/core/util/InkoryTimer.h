#pragma once

#include <QTimer>

// A timer whose full interval can be started again.
class TInkoryTimer : public QTimer {
public:
    using QTimer::QTimer;

    void Restart()
    {
        stop();
        start();
    }
};
