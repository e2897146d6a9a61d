// Forming a 10,000-row list through TDBF, against writing the same bytes once with buffered writes.
// Prints each figure, the baseline and the ratio (target: forming within 3x of the baseline).
#include "listfiles/BankListFile.h"
#include "listfiles/dbf/TDBF.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using namespace zorvik;

namespace {

constexpr int kRows = 10000;

struct Data {
    QTemporaryDir dir;
    BankListHeader header;
    std::vector<BankListRow> rows;
    QByteArray bytes;  // the formed file, for the baseline

    Data() {
        header.bankName = QString::fromUtf8("ПАО «Сбербанк России»");
        header.paymentOrderNumber = "125";
        header.paymentOrderDate = "05.03.2024";
        header.kindCode = "01";
        header.currency = "810";
        header.organization = QString::fromUtf8("ООО «Ромашка-Север»");
        header.ogrn = "1027700132195";
        header.account = "40702810900000001234";
        header.contractNumber = QString::fromUtf8("45/ЗП");
        header.contractDate = "01.02.2023";
        const char* surnames[] = {"Иванов", "Петрова", "Сидоренко", "Ёлкин", "Кузнецова-Щербакова"};
        const char* names[] = {"Иван", "Мария", "Алексей", "Пётр", "Анастасия"};
        const char* patronymics[] = {"Иванович", "Сергеевна", "Петрович", "Ильич", "Александровна"};
        for (int i = 0; i < kRows; ++i)
            rows.push_back({QString::number(i + 1), QString("408178100000%1").arg(i, 8, 10, QChar('0')),
                            QString::fromUtf8(surnames[i % 5]), QString::fromUtf8(names[i % 7 % 5]),
                            QString::fromUtf8(patronymics[i % 3]), 1000.0 + i * 1.37});
        TDBF t;
        formBankList(t, path("seed.dbf"), header, rows);
        QFile f(path("seed.dbf"));
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    QString path(const char* name) const { return dir.path() + "/" + name; }
};

Data& data() {
    static Data d;
    return d;
}

// The same bytes, written once, a record at a time through a buffered file.
void baselineWrite(const Data& d, const QString& path, bool sync) {
    const int headerLength = 257, recordLength = 211;
    QFile::remove(path);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(d.bytes.constData(), headerLength);
    for (qsizetype at = headerLength; at + recordLength <= d.bytes.size(); at += recordLength)
        f.write(d.bytes.constData() + at, recordLength);
    f.write("\x1A", 1);
    f.flush();
#if defined(Q_OS_UNIX)
    if (sync) ::fsync(f.handle());
#else
    (void)sync;
#endif
    f.close();
}

using Clk = std::chrono::steady_clock;
double msSince(Clk::time_point t) {
    return std::chrono::duration<double, std::milli>(Clk::now() - t).count();
}

// The last (longest) run of each benchmark, printed at the end.
struct Result {
    double figure, baseline;
};
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

// Figure and baseline alternate within one run, so both see the same machine.
void report(benchmark::State& state, double figure, double baseline, const char* what) {
    const double n = double(state.iterations());
    state.counters["figure_ms"] = figure / n;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["ratio"] = figure / baseline;
    results()[what] = {figure / n, baseline / n};
}

// Forming through TDBF (the table's file name, no temporary file) against the plain write.
void BM_FormingThroughTDBF(benchmark::State& state) {
    Data& d = data();
    TDBF t;
    double figure = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clk::now();
        formBankList(t, d.path("f1234001.dbf"), d.header, d.rows);
        figure += msSince(t0);
        auto t1 = Clk::now();
        baselineWrite(d, d.path("baseline.dbf"), false);
        baseline += msSince(t1);
    }
    report(state, figure, baseline, "forming a 10,000-row list through TDBF");
}

// The whole of writeBankList (checks, a temporary file synced to the disk, the rename) against
// the plain write synced to the disk.
void BM_WriteBankList(benchmark::State& state) {
    Data& d = data();
    double figure = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clk::now();
        writeBankList(d.path("f1234002.dbf"), d.header, d.rows);
        figure += msSince(t0);
        auto t1 = Clk::now();
        baselineWrite(d, d.path("baseline2.dbf"), true);
        baseline += msSince(t1);
    }
    report(state, figure, baseline, "writeBankList (temporary file, sync, rename)");
}

BENCHMARK(BM_FormingThroughTDBF)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteBankList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    data();
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [what, r] : results())
        std::printf(
            "RESULT | %s vs the same bytes written once | figure %.2f ms | baseline %.2f ms | ratio %.2f | "
            "target ratio <= 3\n",
            what.c_str(), r.figure, r.baseline, r.figure / r.baseline);
    benchmark::Shutdown();
    return 0;
}
