// Formats generated 50 MB JSON and XML files with our routines and, in the same run,
// with the anchors: jq . for FormatJSON, xmllint --format for FormatXML and
// xmllint --noblanks for MinifyXML. Both sides are timed from reading the file to the
// output written (ours to /dev/null, the anchors' through a pipe that is discarded),
// best of three runs.
#include "app/foundation/text/StringUtils.h"
#include "bench/support/BenchReport.h"
#include "bench/support/FormatterSamples.h"
#include "bench/support/PipedRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

double OursSeconds(const QString& AFileName, const std::function<QString(const QString&)>& AFormat)
{
    QElapsedTimer timer;
    timer.start();
    QFile in(AFileName);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(in.readAll());
    const QByteArray result = AFormat(text).toUtf8();
    QFile out(QStringLiteral("/dev/null"));
    if (!out.open(QIODevice::WriteOnly) || out.write(result) != result.size())
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void Compare(const char* AName, const char* AAnchorName, const QString& AFileName,
    const std::function<QString(const QString&)>& AOurs, const QString& AProgram, const QStringList& AArguments)
{
    const double ours = BestOfThree([&] { return OursSeconds(AFileName, AOurs); });
    if (ours < 0) {
        std::fprintf(stderr, "%s failed\n", AName);
        return;
    }
    BenchReport((QByteArray(AName) + "_ms").constData(), ours * 1000, "ms");
    if (AProgram.isEmpty())
        return;
    const double anchor = BestOfThree([&] { return PipedRunSeconds(AProgram, AArguments); });
    if (anchor <= 0) {
        std::fprintf(stderr, "%s failed\n", AAnchorName);
        return;
    }
    BenchReport((QByteArray(AName) + "_anchor_ms").constData(), anchor * 1000, "ms");
    BenchReport((QByteArray(AName) + "_vs_" + AAnchorName).constData(), ours / anchor, "x");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString json = FormatterJSONSample();
    const QString xml = FormatterXMLSample();
    if (json.isEmpty() || xml.isEmpty()) {
        std::fprintf(stderr, "cannot write the generated inputs\n");
        return 1;
    }
    const QString jq = QStandardPaths::findExecutable(QStringLiteral("jq"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (jq.isEmpty() || xmllint.isEmpty())
        std::fprintf(stderr, "jq or xmllint not found (packages jq, libxml2-utils); only our figures are printed\n");

    Compare("format_json", "jq", json, [](const QString& AText) { return FormatJSON(AText, 2, QStringLiteral("\n")); },
        jq, { QStringLiteral("."), json });
    Compare("format_xml", "xmllint", xml, [](const QString& AText) { return FormatXML(AText); }, xmllint,
        { QStringLiteral("--format"), xml });
    Compare("minify_xml", "xmllint", xml, [](const QString& AText) { return MinifyXML(AText); }, xmllint,
        { QStringLiteral("--noblanks"), xml });
    return 0;
}
