// Formatting 20,000 generated PostgreSQL statements (about 2.4 MB) with FormatSQL, and
// 2,000 of them (about 0.25 MB) with FormatSQL and with pg_format on the same file, and
// the ratio of the two on that file. pg_format's time grows faster than the size of its
// input (about 16 s for the small file, 9 minutes for the large one), so the comparison
// runs on the small file, where both sides meet the same input; ours is the best of three
// runs, pg_format one run, far beyond any noise of the run.
#include "app/viewers/sqlformatter/FormatSQL.h"
#include "bench/support/BenchReport.h"
#include "bench/support/SQLBenchText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <limits>

namespace {

constexpr int StatementCount = 20000;
constexpr int AnchorStatementCount = 2000;

// Writes ACount generated statements to AFileName in the scratch folder; answers its path.
QString WriteStatements(const QString& AFileName, int ACount)
{
    const QString path = BenchScratchDir() + QLatin1Char('/') + AFileName;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(GenerateSQLStatements(ACount).toUtf8());
    std::printf("  (%lld bytes of SQL in %s)\n", static_cast<long long>(file.size()), qPrintable(AFileName));
    return path;
}

double FormatOnce(const QString& AFileName)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(AFileName));
    const QString text = QString::fromUtf8(file.readAll());
    const TSQLFormatterOptionsContainer settings;
    const QString result = FormatSQL(text, dbPostgreSQL, settings);
    QFile sink(QStringLiteral("/dev/null"));
    if (sink.open(QIODevice::WriteOnly))
        sink.write(result.toUtf8());
    return timer.nsecsElapsed() / 1e6;
}

double BestFormatOfThree(const QString& AFileName)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run)
        best = std::min(best, FormatOnce(AFileName));
    return best;
}

// -1 when the tool is missing or fails.
double PgFormatOnce(const QString& AProgram, const QString& AFileName)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(AProgram, { QStringLiteral("-o"), QStringLiteral("/dev/null"), AFileName });
    if (!process.waitForFinished(5 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    BenchReport(
        "sql_format_2_4mb", BestFormatOfThree(WriteStatements(QStringLiteral("statements.sql"), StatementCount)), "ms");

    const QString anchorFile = WriteStatements(QStringLiteral("statements-anchor.sql"), AnchorStatementCount);
    const double ours = BestFormatOfThree(anchorFile);
    BenchReport("sql_format_0_25mb", ours, "ms");

    const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_format"));
    if (program.isEmpty()) {
        std::printf("  (pg_format not found: install pgformatter for the comparison)\n");
        return 0;
    }
    const double theirs = PgFormatOnce(program, anchorFile);
    if (theirs < 0) {
        std::printf("  (pg_format failed on the file)\n");
        return 1;
    }
    BenchReport("pg_format_0_25mb", theirs, "ms");
    BenchReport("sql_format_speedup_vs_pg_format", theirs / ours, "x");
    return 0;
}
