/*
 * Prints result lines, reads this process's memory use from /proc and picks the folder for
 * generated inputs.
 */
#include "bench/support/BenchReport.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <unistd.h>

void BenchReport(const char* AName, double AValue, const char* AUnit)
{
    std::printf("BENCH %s %.3f %s\n", AName, AValue, AUnit);
    std::fflush(stdout);
}

std::int64_t BenchResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    // statm counts pages: 1000 resident pages of 4096 bytes give 4,096,000. An unreadable file
    // gives 0.
    return std::int64_t(resident) * sysconf(_SC_PAGESIZE);
}

QString BenchScratchDir()
{
    QString dir = qEnvironmentVariable("SCRIVELLE_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + "/scrivelle-bench";
    QDir().mkpath(dir);
    return dir;
}
