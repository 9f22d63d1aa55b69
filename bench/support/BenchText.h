#pragma once

// The generated 100 MB text of about two million lines that the buffer, control and
// paint benchmarks share: mixed line lengths of 0 to 100 characters, some indented
// with tabs, now and then a non-ASCII word; deterministic. Header-only, so that a
// benchmark needs no further library for it.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <iterator>
#include <random>

constexpr qint64 BenchTextSize = 100 * 1000 * 1000;

// Writes the text to AFileName unless a file of that size is there already (kept
// between runs); returns AFileName.
inline QString BenchGenerateText(const QString& AFileName)
{
    QFileInfo info(AFileName);
    if (info.exists() && info.size() >= BenchTextSize && info.size() < BenchTextSize + 200)
        return AFileName;
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(AFileName));
    std::mt19937 random(20261216);
    static const char* const words[] = { "int", "return", "value", "buffer", "line", "for", "if", "else", "count",
        "while", "x", "= 0;", "{", "}", "text", "// note", "QString", "index" };
    static const char* const foreign[]
        = { "gr\xC3\xBC\xC3\x9F", "\xE2\x82\xAC", "na\xC3\xAFve", "\xE6\x97\xA5\xE6\x9C\xAC" };
    QByteArray chunk;
    qint64 written = 0;
    while (written < BenchTextSize) {
        QByteArray line;
        line.append(QByteArray(int(random() % 4), '\t'));
        const int length = int(random() % 101);
        while (line.size() < length) {
            line.append(random() % 150 == 0 ? foreign[random() % 4] : words[random() % std::size(words)]);
            line.append(' ');
        }
        line.append('\n');
        if (written + line.size() > BenchTextSize)
            line = QByteArray(BenchTextSize - written - 1, 'z') + '\n';
        chunk.append(line);
        written += line.size();
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return AFileName;
}
