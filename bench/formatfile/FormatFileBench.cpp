// Formatting a whole document in place, as the Format commands do: the text taken out of
// the editor control, formatted, and put back as one undo step, on the generated 50 MB
// JSON and XML files. Against, in the same run, jq (". " indented, "-c ." on one line)
// and xmllint (--format, --noblanks) reading the file and writing through a pipe. Ours
// starts with the document open and ends when the control holds the result. Best of
// three runs each.
#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "bench/support/BenchReport.h"
#include "bench/support/DocumentsWindow.h"
#include "bench/support/FormatterSamples.h"
#include "bench/support/PipedRun.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/HeapTuning.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Milliseconds of FormatFile on a freshly opened document; -1 when it changed nothing.
double OurMs(const QString& AFileName, TFormatType AType)
{
    TBenchDocumentsWindow window;
    window.Editor->Open(AFileName);
    TInkory* editor = window.Editor->GetActiveEditor();
    if (!editor)
        return -1;
    const int linesBefore = editor->Lines()->Count();
    QElapsedTimer clock;
    clock.start();
    window.Editor->FormatFile(AType);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (editor->Lines()->Count() == linesBefore || !editor->Modified())
        return -1;
    return ms;
}

// Prints ours, the anchor's and their ratio; returns the ratio (-1 when not measured).
double Compare(const char* AName, const QString& AFileName, TFormatType AType, const QString& AProgram,
    const QStringList& AArguments)
{
    const double ours = BestOfThree([&] { return OurMs(AFileName, AType); });
    if (ours < 0) {
        std::fprintf(stderr, "%s: the format command changed nothing\n", AName);
        return -1;
    }
    BenchReport((QByteArray(AName) + "_ms").constData(), ours, "ms");
    if (AProgram.isEmpty())
        return -1;
    const double anchor = BestOfThree([&] { return PipedRunSeconds(AProgram, AArguments) * 1000; });
    if (anchor <= 0) {
        std::fprintf(stderr, "%s: the anchor failed\n", AName);
        return -1;
    }
    BenchReport((QByteArray(AName) + "_anchor_ms").constData(), anchor, "ms");
    BenchReport((QByteArray(AName) + "_ratio").constData(), ours / anchor, "x");
    return ours / anchor;
}

} // namespace

int main(int argc, char** argv)
{
    KeepLargeBlocksInHeap(); // as the program does before anything else
    QApplication app(argc, argv);
    AppParams.IniPath = BenchScratchDir() + "/formatfile-settings";
    QDir().mkpath(AppParams.IniPath);
    OptionsContainer()->NoIni();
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

    // "json" or "xml" as the argument runs only that half.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    double indented = -1, compact = -1, xmlIndented = -1, xmlCompact = -1;
    if (only != QLatin1String("xml")) {
        indented = Compare("format_file_json_indent2", json, ftJSON2, jq, { ".", json });
        compact = Compare("format_file_json_minify", json, ftJSON, jq, { "-c", ".", json });
    }
    if (only != QLatin1String("json")) {
        xmlIndented = Compare("format_file_xml_format", xml, ftXML, xmllint, { "--format", xml });
        xmlCompact = Compare("format_file_xml_minify", xml, ftXMLMinify, xmllint, { "--noblanks", xml });
    }
    // The headline is the slower of each pair.
    if (indented > 0 && compact > 0)
        BenchReport("format_file_json_vs_jq", std::max(indented, compact), "x");
    if (xmlIndented > 0 && xmlCompact > 0)
        BenchReport("format_file_xml_vs_xmllint", std::max(xmlIndented, xmlCompact), "x");
    return 0;
}
