// Find all on the shared 100 MB text against `grep -c` on the same file (our time / grep's,
// best of three runs each), and a caret move with matching-pair highlighting in the middle
// of that text in the control.
#include "bench/support/BenchReport.h"
#include "bench/support/BenchText.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkoryNormalSearch.h"
#include "inkory/addons/search/InkoryRegexSearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryMatchingPairs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace {

// The start value of 1e9 seconds lies above any real run, so the first run replaces it. Nothing is
// reset between the three runs: work that changes state has to put it back itself.
template <typename F> double BestSeconds(F AWork)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        AWork();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

double GrepSeconds(const QStringList& AArguments)
{
    // Each run starts a new process, so the figure includes process start and reading the file,
    // while SearchAll works on text already in memory. The -1 waits without the default limit of
    // 30 seconds.
    return BestSeconds([&] {
        QProcess grep;
        grep.start(QStringLiteral("grep"), AArguments);
        grep.waitForFinished(-1);
    });
}

void Compare(const char* AName, TInkorySearchBase& AEngine, const QString& AText, const QStringList& AGrep)
{
    // Overwritten by each run, so the printed figure is the count of the last one and not a sum of
    // three.
    int count = 0;
    const double ours = BestSeconds([&] { count = AEngine.SearchAll(AText); });
    const double grep = GrepSeconds(AGrep);
    // Below 1 means ours is faster: 50 ms against 100 ms reports 0.500.
    BenchReport(AName, ours / grep, "x");
    std::printf("  (%d hits in %.0f ms; grep %.0f ms)\n", count, ours * 1000, grep * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString fileName = BenchGenerateText(BenchScratchDir() + "/buffer-100mb.txt");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    const QString text = QString::fromUtf8(file.readAll());

    TInkoryNormalSearch literal(false, QStringLiteral("\n"));
    literal.SetCaseSensitive(true);
    literal.SetPattern(QStringLiteral("value"));
    Compare("search_literal_vs_grep", literal, text, { QStringLiteral("-c"), QStringLiteral("value"), fileName });

    TInkoryNormalSearch caseless(false, QStringLiteral("\n"));
    caseless.SetPattern(QStringLiteral("Value"));
    Compare("search_ignore_case_vs_grep", caseless, text,
        { QStringLiteral("-ci"), QStringLiteral("value"), fileName });

    TInkoryRegexSearch regex;
    regex.SetCaseSensitive(true);
    // Perl syntax on grep's side (-P) lets both engines take the same pattern string, \b and \s
    // included.
    regex.SetPattern(QStringLiteral("\\bvalue\\s*="));
    Compare("search_regex_vs_grep", regex, text, { QStringLiteral("-cP"), QStringLiteral("\\bvalue\\s*="), fileName });

    // Caret moves along a line of brackets in the middle of two million lines.
    TInkory editor;
    editor.resize(1920, 1080);
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.show();
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_DATA "/Highlighters/C++.json"));
    editor.LoadFromFile(fileName);
    editor.MatchingPairs()->SetActive(true);
    const int middle = editor.Lines()->Count() / 2;
    editor.InsertLine(middle + 1, QStringLiteral("if (a[i] == f(b, (c + d) * e)) { g(h[j]); }"));
    editor.SetTextPosition({ 1, middle });
    // The bracket line has 43 characters, so 40 steps from position 1 end at 41, still inside it.
    constexpr int Moves = 40;
    const double seconds = BestSeconds([&] {
        // Without this the second run would begin where the first one ended.
        editor.SetTextPosition({ 1, middle });
        for (int i = 0; i < Moves; ++i)
            editor.CommandProcessor(TKeyCommands::Right, QChar(), nullptr);
    });
    // Microseconds for one move: 0.002 s for the 40 moves gives 50.
    BenchReport("matching_pair_caret_move", seconds / Moves * 1e6, "us");
    // The worst case: an unmatched bracket, whose partner is looked for in the whole window.
    editor.InsertLine(middle + 1, QStringLiteral("(((((((((("));
    const double unmatched = BestSeconds([&] {
        editor.SetTextPosition({ 1, middle });
        editor.ScanMatchingPair();
    });
    BenchReport("matching_pair_unmatched_scan", unmatched * 1e6, "us");
    return 0;
}
