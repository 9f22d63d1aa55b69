// Formats generated 50 MB JSON and XML files with our routines and, in the same run,
// with the anchors: jq . for FormatJSON, xmllint --format for FormatXML and
// xmllint --noblanks for MinifyXML. Both sides are timed from reading the file to the
// output written (ours to /dev/null, the anchors' through a pipe that is discarded),
// best of three runs.
#include "app/foundation/text/StringUtils.h"
#include "bench/support/BenchReport.h"
#include "bench/support/FormatterSamples.h"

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

// The anchor's output goes through a pipe, as an editor would read it.
double AnchorSeconds(const QString& AProgram, const QStringList& AArguments)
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
    return timer.nsecsElapsed() / 1e9;
}

template <typename F> double Best(F AMeasure)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        const double seconds = AMeasure();
        if (seconds < 0)
            return -1;
        best = std::min(best, seconds);
    }
    return best;
}

void Compare(const char* AName, const char* AAnchorName, const QString& AFileName,
    const std::function<QString(const QString&)>& AOurs, const QString& AProgram, const QStringList& AArguments)
{
    const double ours = Best([&] { return OursSeconds(AFileName, AOurs); });
    if (ours < 0) {
        std::fprintf(stderr, "%s failed\n", AName);
        return;
    }
    BenchReport((QByteArray(AName) + "_ms").constData(), ours * 1000, "ms");
    if (AProgram.isEmpty())
        return;
    const double anchor = Best([&] { return AnchorSeconds(AProgram, AArguments); });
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
