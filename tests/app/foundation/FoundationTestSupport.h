/*
 * Gives the foundation tests a collector for reported errors and two helpers that move raw bytes
 * to and from files.
 */
#pragma once

#include "app/foundation/ErrorReport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// Collects the errors the foundation reports while it lives, instead of showing them.
class TErrorCollector {
public:
    TErrorCollector()
    {
        // The function captures this object, so the destructor must withdraw it.
        SetReportErrorProc([this](const QString& AMessage, QWidget*) { Messages.append(AMessage); });
    }
    ~TErrorCollector() { SetReportErrorProc(nullptr); }

    QStringList Messages;
};

inline void WriteBytes(const QString& AFileName, const QByteArray& ABytes)
{
    QFile file(AFileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(ABytes);
}

inline QByteArray ReadBytes(const QString& AFileName)
{
    QFile file(AFileName);
    // A file that cannot be opened looks the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
