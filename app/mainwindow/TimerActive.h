/*
 * Starts or stops a timer by a flag; true restarts a timer already running.
 */
#pragma once

#include <QTimer>

inline void SetTimerActive(QTimer* ATimer, bool AActive)
{
    if (AActive)
        ATimer->start();
    else
        ATimer->stop();
}
