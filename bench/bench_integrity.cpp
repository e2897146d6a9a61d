// The engine's quick check at open, at 100,000 employees and 50,000 payroll rows: the open with
// it against the same open without it (read-only browsing reads the views the same way and runs
// no check), and the check alone on a connection of its own against the same.
#include "BenchSupport.h"
#include "store/TDataStore.h"

#include <QFile>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

double openMs(const QString& path, TDataStore::OpenMode mode) {
    QElapsedTimer t;
    t.start();
    TDataStore s(path);
    s.Open(mode);
    return msSince(t);
}

void BM_QuickCheckAtOpen(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/baza.mdb";
    populate(path, 100000, 50000);
    openMs(path, TDataStore::OpenMode::ReadWrite);  // warm, as the later starts are
    double alone = 1e18, checked = 1e18, unchecked = 1e18;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!TDataStore::CheckFile(path).isEmpty()) state.SkipWithError("the database is damaged");
        alone = std::min(alone, msSince(t));
        const double with = openMs(path, TDataStore::OpenMode::ReadWrite);
        checked = std::min(checked, with);
        unchecked = std::min(unchecked, openMs(path, TDataStore::OpenMode::ReadOnly));
        state.SetIterationTime(with / 1000);
    }
    report(state, checked, unchecked);
    summary(
        "open with its quick check, 100000 employees + 50000 payroll (baseline = the same open without "
        "the check), best of 5",
        checked, unchecked, "-");
    summary("the quick check alone, on a connection of its own (baseline = the open without the check)",
            alone, unchecked, "-");
}
BENCHMARK(BM_QuickCheckAtOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

ZORVIK_BENCH_MAIN()
