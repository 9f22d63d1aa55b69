// Formatting 20,000 generated PostgreSQL statements (about 2.4 MB) with FormatSQL and
// with pg_format on the same file (ours the best of three runs, pg_format one run, as it
// takes minutes), and the ratio.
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

// -1 when the tool is missing or fails.
double PgFormatOnce(const QString& AProgram, const QString& AFileName)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(AProgram, { QStringLiteral("-o"), QStringLiteral("/dev/null"), AFileName });
    if (!process.waitForFinished(30 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString fileName = BenchScratchDir() + QStringLiteral("/statements.sql");
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(fileName));
        file.write(GenerateSQLStatements(StatementCount).toUtf8());
        std::printf("  (%lld bytes of SQL)\n", static_cast<long long>(file.size()));
    }

    double ours = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run)
        ours = std::min(ours, FormatOnce(fileName));
    BenchReport("sql_format_2_4mb", ours, "ms");

    const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_format"));
    if (program.isEmpty()) {
        std::printf("  (pg_format not found: install pgformatter for the comparison)\n");
        return 0;
    }
    // One run: the anchor needs minutes for this file, far beyond any noise of the run.
    const double theirs = PgFormatOnce(program, fileName);
    if (theirs < 0) {
        std::printf("  (pg_format failed on the file)\n");
        return 1;
    }
    BenchReport("pg_format_2_4mb", theirs, "ms");
    BenchReport("sql_format_speedup_vs_pg_format", theirs / ours, "x");
    return 0;
}
