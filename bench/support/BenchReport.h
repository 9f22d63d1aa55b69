#pragma once

#include <QString>

#include <cstdint>

// Benchmarks report each figure as one line "BENCH <name> <value> <unit>", so that
// runs can be compared by scripts; ratios use the unit "x".
void BenchReport(const char* AName, double AValue, const char* AUnit);

// Resident set size of this process in bytes (from /proc/self/statm).
std::int64_t BenchResidentBytes();

// A scratch folder for generated inputs, created on first use and reused by later
// runs (large generated files are kept between runs to save time).
QString BenchScratchDir();
