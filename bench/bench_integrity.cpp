// The engine's quick check at open, at 100,000 employees and 50,000 payroll rows, against
// opening the same database without it (the connection, the schema and both views read).
#include "BenchSupport.h"
#include "store/TDataStore.h"

#include <QFile>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

void BM_QuickCheckAtOpen(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/baza.mdb";
    populate(path, 100000, 50000);
    double check = 0, open = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QString found = TDataStore::CheckFile(path);
        const double ms = msSince(t);
        if (!found.isEmpty()) state.SkipWithError("the database is damaged");
        t.restart();
        {
            TDataStore s(path);
            s.Open();  // with its own check
        }
        open += msSince(t) - ms;  // the open without the check
        state.SetIterationTime(ms / 1000);
        check += ms;
        ++n;
    }
    report(state, check / n, open / n);
    summary("quick check at open, 100000 employees + 50000 payroll (baseline = the open without it)",
            check / n, open / n, "-");
}
BENCHMARK(BM_QuickCheckAtOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

ZORVIK_BENCH_MAIN()
