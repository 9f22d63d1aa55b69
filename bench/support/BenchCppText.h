#pragma once

// The 33 MB C++ text that the export and control benchmarks share: the C++ standard
// library headers concatenated in name order and repeated up to the size. Header-only,
// so that a benchmark needs no further library for it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

constexpr qint64 BenchCppTextSize = 33 * 1000 * 1000;

// Writes the text to AFileName unless a file of at least that size is there already
// (kept between runs); returns AFileName, or an empty string when there are no headers
// to build it from.
inline QString BenchGenerateCppText(const QString& AFileName)
{
    if (QFileInfo(AFileName).size() >= BenchCppTextSize)
        return AFileName;
    QStringList headers;
    QDirIterator it(QStringLiteral("/usr/include/c++"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        headers << it.next();
    headers.sort();
    QFile out(AFileName);
    if (headers.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    qint64 written = 0;
    while (written < BenchCppTextSize)
        for (const QString& header : headers) {
            QFile in(header);
            if (in.open(QIODevice::ReadOnly))
                written += out.write(in.readAll());
            if (written >= BenchCppTextSize)
                break;
        }
    return AFileName;
}
