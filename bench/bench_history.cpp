// An employee's payment history over 999 list files of 100 employees each (the lists folder and
// the archive), against reading the same files' bytes whole.
#include "BenchSupport.h"
#include "history/PaymentHistory.h"
#include "listfiles/BankListFile.h"

#include <QDir>
#include <QFile>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

constexpr int kFiles = 999;
constexpr int kRows = 100;
const char* kAccount = "40817810000000010050";

// One list written through the writer, copied under every list number: two thirds in ZELVO/,
// the rest in the archive's year folder. Every file pays the employee looked for once.
QStringList makeLists(const ProgramFolder& folder) {
    QDir().mkpath(folder.lists());
    QDir().mkpath(folder.archiveYear(2023));
    const QString first = folder.lists() + bankListFileName("f", "1234", 1);
    writeSampleList(first, kRows);
    QStringList paths{first};
    for (int n = 2; n <= kFiles; ++n) {
        const QString dir = n <= kFiles * 2 / 3 ? folder.lists() : folder.archiveYear(2023);
        paths << dir + bankListFileName("f", "1234", n);
        QFile::copy(first, paths.back());
    }
    return paths;
}

void BM_PaymentHistory(benchmark::State& state) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QStringList paths = makeLists(folder);
    const PaymentQuery query{kAccount, surname(50), QString::fromUtf8("Иван"), QString::fromUtf8("Петрович")};
    PaymentHistory h = readPaymentHistory(folder, query, "7701");  // warm: files in the page cache
    readWhole(paths);

    double sum = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        base += readWhole(paths);
        QElapsedTimer t;
        t.start();
        h = readPaymentHistory(folder, query, "7701");
        const double ms = msSince(t);
        state.SetIterationTime(ms / 1000);
        sum += ms;
        ++n;
    }
    if (h.files != kFiles || h.payments.size() != size_t(kFiles) || h.damaged != 0)
        state.SkipWithError("the history did not find the payment in every file");
    report(state, sum / n, base / n);
    summary(
        "payment history of one employee over 999 lists of 100 rows (baseline = QFile::readAll of every "
        "file)",
        sum / n, base / n, "<= 1 s");
}
BENCHMARK(BM_PaymentHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

ZORVIK_BENCH_MAIN()
