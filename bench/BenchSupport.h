#pragma once
// Shared pieces of the benchmarks: populated program folders and a main with a QApplication.
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace zorvik::bench {

// Fills baza.mdb in folder with employees and payroll rows (one transaction, random Russian
// names); payroll running numbers are scrambled so renumbering has to write every row.
void populate(const QString& databasePath, int employees, int payroll);

// A Russian surname-like text for row i.
QString surname(int i);

// Writes a bank list file of rows employees to path through the writer, with the sample header:
// employee i (from 1) is surname(i) with account "408178100000000" + (10000 + i).
void writeSampleList(const QString& path, int rows);

// Records the figure, its baseline measured in the same run, and their ratio.
void report(benchmark::State& state, double figureMs, double baselineMs);

inline double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The time of reading every file of paths whole: the least any reader of them does.
double readWhole(const QStringList& paths);

// The summary line every benchmark prints at the end.
void summary(const char* scenario, double figureMs, double baselineMs, const char* target);

// The fitted growth exponent of the times over the sizes (least squares on the logarithms):
// 1 is linear.
double growthExponent(const std::vector<double>& sizes, const std::vector<double>& ms);
// "RESULT | <scenario>: growth exponent ...": the exponent of the figures and of their baselines.
void growth(const char* scenario, const std::vector<double>& sizes, const std::vector<double>& ms,
            const std::vector<double>& baselineMs);

// "RESULT | peak resident memory | ... MB": the most this process held at once.
void printPeakMemory();

}  // namespace zorvik::bench

#define ZORVIK_BENCH_MAIN()                      \
    int main(int argc, char** argv) {            \
        qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);            \
        ::benchmark::Initialize(&argc, argv);    \
        ::benchmark::RunSpecifiedBenchmarks();   \
        ::benchmark::Shutdown();                 \
        ::zorvik::bench::printPeakMemory();      \
        return 0;                                \
    }
