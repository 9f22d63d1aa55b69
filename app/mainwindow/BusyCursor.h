#pragma once

#include <QApplication>

// The hourglass for the length of a scope, given back whatever ends it (exceptions too).
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY(TBusyCursor)
};
