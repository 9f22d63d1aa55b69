#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One writer of the exit state (options, open documents, panels, window settings).
struct TExitWriter {
    QString Name;
    std::function<void()> Write;
};

// Runs every writer in order, also after one failed, so a bad writer costs only its own
// part of the state. Answers one "name: reason" line per failure: an exception, or a
// settings store that could not write.
QStringList RunExitWriters(const QList<TExitWriter>& AWriters);
