// Tokenizes a generated 20 MB text per language family with a shipped definition, and
// in the same run lets kate-syntax-highlighter (the anchor, run as a program only)
// highlight the same file with its output discarded and its start-up on a tiny file
// subtracted. Both sides are timed from reading the file to the last token, best of a
// few runs. Each family takes the first of its definitions that is shipped; the text is
// the snippet of that definition's table file repeated.
#include "bench/support/BenchReport.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Compares tokenizing speed across language families and against an external program on identical
// input. For each family, main picks a usable definition, writes a large sample and a tiny one
// from its snippet, times the highlighter in this process, then times the other program on both
// files. The tiny run gives the start-up cost that is subtracted from the large one. The lowest
// rate and lowest speed-up are carried through the loop and reported at the end. Measuring
// functions return a negative number on failure, which Best passes on.
constexpr qint64 SampleBytes = 20 * 1024 * 1024;
const QString DataDir = QStringLiteral(SCRIVELLE_DATA);
const QString TableDir = QStringLiteral(SCRIVELLE_FIXTURES "/highlighters");

// Definition names both the .json definition and the .tokens table file, so it must match those
// file names exactly. KateSyntax is passed to the other program as its syntax name.
struct TCandidate {
    const char* Definition;
    const char* KateSyntax;
};

struct TFamily {
    const char* Name;
    std::vector<TCandidate> Candidates; // in order of preference
};

// The "C++" definition name is also compared in main to find the reference rate, so renaming it
// here drops the ratio to C++ from the report.
const std::vector<TFamily> Families {
    { "c_like", { { "C++", "C++" } } },
    { "pascal_like", { { "Object Pascal", "Pascal" }, { "Free Pascal", "Pascal" } } },
    { "scripting", { { "Python", "Python" }, { "Bash", "Bash" } } },
    { "markup_scripts", { { "HTML with Scripts", "HTML" }, { "PHP", "PHP (HTML)" }, { "ASP", "ASP" } } },
    { "sql", { { "SQL - Standard", "SQL" } } },
    { "data_config", { { "JSON", "JSON" }, { "YAML", "YAML" } } },
    { "lisp_like", { { "Lisp", "Common Lisp" }, { "Clojure", "Clojure" } } },
    { "assembler", { { "Assembler - 6502", "Asm6502" } } },
};

// Serves included definitions from the shipped folder.
class TDataHost : public TInkoryHighlighterHost {
public:
    std::unique_ptr<QIODevice> CreateHighlighterStream(const QString& AName) override
    {
        // Names with a separator or a leading dot are refused, so a name cannot lead out of the
        // Highlighters folder. A refused name and a file that does not open both give a null
        // stream; otherwise the caller owns the open file.
        if (AName.contains(u'/') || AName.contains(u'\\') || AName.startsWith(u'.'))
            return nullptr;
        auto file = std::make_unique<QFile>(DataDir + "/Highlighters/" + AName + ".json");
        if (!file->open(QIODevice::ReadOnly))
            return nullptr;
        return file;
    }
};

QString Snippet(const QString& ADefinition)
{
    QFile file(TableDir + "/" + ADefinition + ".tokens");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    // The snippet is what precedes the first "====" line. Taking end + 1 keeps its line break, so
    // repeated copies do not run together: for "a;\n====\n" end is 2 and the result is "a;\n". A
    // missing file or separator gives an empty string, which main treats as unusable.
    const int end = text.indexOf(QStringLiteral("\n====\n"));
    return end < 0 ? QString() : text.left(end + 1);
}

// Writes the snippet repeated to at least ABytes (once at least) into AFileName.
bool WriteSample(const QString& AFileName, const QString& ASnippet, qint64 ABytes)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray chunk = ASnippet.toUtf8();
    // Whole snippets only, so the file can exceed ABytes by less than one snippet, and ABytes = 1
    // writes exactly one. ASnippet must not be empty, or written would never grow. The file is
    // closed on return, before anything reads it.
    for (qint64 written = 0; written < ABytes; written += chunk.size())
        file.write(chunk);
    return true;
}

// The timer covers reading, decoding and splitting as well as tokenizing, because the other
// program's run includes reading its file too. ATokens is set back to zero on each call, so after
// several runs it holds the count of the last one, not a sum.
double TokenizeSeconds(TInkoryHighlighter& AHighlighter, const QString& AFileName, qint64& ATokens)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    ATokens = 0;
    // The same highlighter is used for repeated runs, so it must drop the state left at the end of
    // the previous one.
    AHighlighter.ResetRange();
    for (const QString& line : lines) {
        AHighlighter.SetLine(line);
        while (!AHighlighter.EndOfLine()) {
            ++ATokens;
            AHighlighter.Next();
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

// Wall time of one anchor run with its output discarded; negative when it failed.
double KateSeconds(const QString& AProgram, const QString& ASyntax, const QString& AFileName)
{
    QProcess process;
    // Sending output to the null device means no pipe has to be drained by this process while the
    // clock runs.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(AProgram, { QStringLiteral("-s"), ASyntax, QStringLiteral("-f"), QStringLiteral("ansi"), AFileName });
    // The -1 waits without a time limit. A program that cannot start, crashes or exits with a
    // nonzero code gives no figure.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

// Keeps the shortest run, which is the one least disturbed by other load. One negative result ends
// the series and returns -1, so a failure cannot pass as the smallest time.
template <typename F> double Best(int ARuns, F AMeasure)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < ARuns; ++i) {
        const double seconds = AMeasure();
        if (seconds < 0)
            return -1;
        best = std::min(best, seconds);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString kate = QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    if (kate.isEmpty())
        std::fprintf(stderr,
            "kate-syntax-highlighter not found (package libkf5syntaxhighlighting-tools); "
            "only our own figures are printed\n");
    const double megabytes = SampleBytes / 1048576.0;
    double minSpeedup = std::numeric_limits<double>::max();
    double minRate = std::numeric_limits<double>::max();
    double cppRate = 0;
    for (const TFamily& family : Families) {
        // A candidate counts only if both its definition and a nonempty snippet exist. The search
        // stops at the first match, which makes the list order the preference order.
        const auto found = std::find_if(family.Candidates.begin(), family.Candidates.end(), [](const TCandidate& C) {
            return QFile::exists(DataDir + "/Highlighters/" + C.Definition + ".json")
                && !Snippet(C.Definition).isEmpty();
        });
        if (found == family.Candidates.end()) {
            std::fprintf(stderr, "%s: no shipped definition with a table file, family skipped\n", family.Name);
            continue;
        }
        const QString definition = QString::fromUtf8(found->Definition);
        const QString sample = BenchScratchDir() + "/family_" + family.Name + ".txt";
        const QString tiny = BenchScratchDir() + "/family_" + family.Name + "_tiny.txt";
        const QString snippet = Snippet(definition);
        if (!WriteSample(sample, snippet, SampleBytes) || !WriteSample(tiny, snippet, 1)) {
            std::fprintf(stderr, "%s: cannot write the sample\n", family.Name);
            return 1;
        }

        // The host is declared before the highlighter that holds its address, so it is destroyed
        // after it. Both are new for each family.
        TDataHost host;
        TInkoryHighlighter highlighter(&host);
        highlighter.LoadFromFile(DataDir + "/Highlighters/" + definition + ".json");
        qint64 tokens = 0;
        const double ours = Best(3, [&] { return TokenizeSeconds(highlighter, sample, tokens); });
        // Uses the nominal 20 MB, not the slightly larger written size: 0.5 s gives 40 MB/s.
        const double rate = megabytes / ours;
        std::printf("# %s: %s, %lld tokens\n", family.Name, qPrintable(definition), tokens);
        BenchReport(qPrintable(QStringLiteral("highlighter_family_%1_throughput").arg(family.Name)), rate, "MB/s");
        minRate = std::min(minRate, rate);
        if (definition == QLatin1String("C++"))
            cppRate = rate;
        if (kate.isEmpty())
            continue;

        const QString syntax = QString::fromUtf8(found->KateSyntax);
        // The tiny file holds one snippet, so this time is nearly all process start and syntax
        // loading.
        const double startup = Best(3, [&] { return KateSeconds(kate, syntax, tiny); });
        const double theirs = Best(2, [&] { return KateSeconds(kate, syntax, sample); });
        if (startup < 0 || theirs < 0) {
            std::fprintf(stderr, "%s: kate-syntax-highlighter failed on syntax %s\n", family.Name, qPrintable(syntax));
            return 1;
        }
        // The floor keeps the divisor positive if timing noise makes the start-up run as long as
        // the full one. With 6.3 s in full, 0.3 s start-up and 0.5 s for ours, the anchor is 6.0 s
        // and the speed-up 12.
        const double anchor = std::max(theirs - startup, 1e-9);
        const double speedup = anchor / ours;
        BenchReport(qPrintable(QStringLiteral("highlighter_family_%1_kate_throughput").arg(family.Name)),
            megabytes / anchor, "MB/s");
        BenchReport(qPrintable(QStringLiteral("highlighter_family_%1_speedup_vs_kate").arg(family.Name)), speedup, "x");
        minSpeedup = std::min(minSpeedup, speedup);
    }
    // The rate stays 0 if the C++ family was skipped, and then there is nothing to divide by.
    // Since C++ itself takes part in the minimum, the ratio is at most 1.
    if (cppRate > 0)
        BenchReport("highlighter_families_min_throughput_vs_cpp", minRate / cppRate, "x");
    // An untouched maximum means no family was compared, so no figure is reported.
    if (!kate.isEmpty() && minSpeedup < std::numeric_limits<double>::max())
        BenchReport("highlighter_families_min_speedup_vs_kate", minSpeedup, "x");
    return 0;
}
