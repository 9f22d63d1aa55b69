/*
 * Builds large JSON and XML files from a head, numbered records and a tail, and reuses a file that
 * is already big enough. The two public functions differ only in the record function, the head and
 * the tail they pass on.
 */
#include "bench/support/FormatterSamples.h"

#include "bench/support/BenchReport.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

constexpr qint64 SampleBytes = 50 * 1024 * 1024;

QString WriteGenerated(const QString& AFileName, const std::function<QByteArray(int)>& ARecord, const QByteArray& AHead,
    const QByteArray& ATail)
{
    if (QFileInfo(AFileName).size() >= SampleBytes)
        return AFileName; // kept from an earlier run
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(AHead);
    qint64 written = AHead.size();
    // The size is checked between records, so the last one is written whole and the file ends
    // somewhat above SampleBytes, which the check at the top accepts next time.
    for (int i = 0; written < SampleBytes; ++i)
        written += file.write(ARecord(i));
    file.write(ATail);
    return AFileName;
}

QByteArray JsonRecord(int AIndex)
{
    // The raw string keeps its backslashes, so \" reaches the file as a JSON escape.
    return QStringLiteral(
        R"({"id": %1, "name": "item \"%1\", with, commas", "tags": ["a", "b", {"k": [1, 2.5, true, null]}],
 "path": "c:\\dir\\%1", "nested": {"x": %1, "y": [ ], "z": {}}},
)")
        .arg(AIndex)
        .toUtf8();
}

QByteArray XmlRecord(int AIndex)
{
    return QStringLiteral("  <record id=\"%1\" kind=\"sample &amp; test\">\n"
                          "    <name>Item %1</name>\n"
                          "    <text>Some <b>mixed</b> content, number %1.</text>\n"
                          "    <values><v>1</v><v>2</v><v>3</v></values>\n"
                          "    <!-- comment %1 -->\n"
                          "    <empty/>\n"
                          "  </record>\n")
        .arg(AIndex)
        .toUtf8();
}

} // namespace

QString FormatterJSONSample()
{
    // Each record ends with a comma; the empty object in the tail follows the last one and keeps
    // the array valid.
    return WriteGenerated(BenchScratchDir() + QStringLiteral("/formatters-50mb.json"), JsonRecord, "[\n", "{}]\n");
}

QString FormatterXMLSample()
{
    return WriteGenerated(BenchScratchDir() + QStringLiteral("/formatters-50mb.xml"), XmlRecord,
        "<?xml version=\"1.0\"?>\n<records>\n", "</records>\n");
}
