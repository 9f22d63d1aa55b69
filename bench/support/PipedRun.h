#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>

// Seconds an anchor program takes with its output read through a pipe, as an editor
// would read it; -1 when it failed or wrote nothing.
inline double PipedRunSeconds(const QString& AProgram, const QStringList& AArguments)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(AProgram, AArguments);
    if (!process.waitForStarted(-1))
        return -1;
    qint64 received = 0;
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(-1);
        received += process.readAllStandardOutput().size();
    }
    received += process.readAllStandardOutput().size();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || received == 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

// The best of three measures; -1 as soon as one fails.
template <typename F> double BestOfThree(F AMeasure)
{
    double best = -1;
    for (int i = 0; i < 3; ++i) {
        const double value = AMeasure();
        if (value < 0)
            return -1;
        best = best < 0 ? value : std::min(best, value);
    }
    return best;
}
