// Forming a 10,000-row list through TDBF, against writing the same bytes once with buffered writes.
// Prints each figure, the baseline and the ratio (target: forming within 3x of the baseline).
#include "listfiles/BankListFile.h"
#include "listfiles/dbf/TDBF.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void BM_FormingThroughTDBF(benchmark::State& state) {
    Data& d = data();
    TDBF t;
    const QString path = d.path("f1234001.dbf");
    for (auto _ : state) formBankList(t, path, d.header, d.rows);
    state.counters["rows"] = kRows;
}

// The same bytes, written once, a record at a time through a buffered file.
void BM_BaselineBufferedWrite(benchmark::State& state) {
    Data& d = data();
    const QString path = d.path("baseline.dbf");
    const int headerLength = 257, recordLength = 211;
    for (auto _ : state) {
        QFile::remove(path);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(d.bytes.constData(), headerLength);
        for (qsizetype at = headerLength; at + recordLength <= d.bytes.size(); at += recordLength)
            f.write(d.bytes.constData() + at, recordLength);
        f.write("\x1A", 1);
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}

// The whole of writeBankList: checks, a temporary file synced to the disk, the rename.
void BM_WriteBankList(benchmark::State& state) {
    Data& d = data();
    const QString path = d.path("f1234002.dbf");
    for (auto _ : state) writeBankList(path, d.header, d.rows);
}

// Its baseline: the same bytes through a buffered file, synced to the disk.
void BM_BaselineBufferedWriteSynced(benchmark::State& state) {
    Data& d = data();
    const QString path = d.path("baseline2.dbf");
    for (auto _ : state) {
        QFile::remove(path);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (qsizetype at = 0; at < d.bytes.size(); at += 211) f.write(d.bytes.constData() + at, std::min<qsizetype>(211, d.bytes.size() - at));
        f.flush();
#if defined(Q_OS_UNIX)
        ::fsync(f.handle());
#endif
        f.close();
    }
}

BENCHMARK(BM_FormingThroughTDBF)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BaselineBufferedWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteBankList)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BaselineBufferedWriteSynced)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each benchmark's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                // names carry their options after a "/"
                ms[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
    }
};

void printRatio(const RatioReporter& r, const char* what, const char* figure, const char* baseline, double target) {
    auto f = r.ms.find(figure), b = r.ms.find(baseline);
    if (f == r.ms.end() || b == r.ms.end() || b->second <= 0) return;
    double ratio = f->second / b->second;
    std::printf("%s: %.2f ms, baseline %.2f ms, ratio %.2fx (target <= %.0fx) %s\n", what, f->second, b->second,
                ratio, target, ratio <= target ? "OK" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    data();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "forming a 10,000-row list through TDBF", "BM_FormingThroughTDBF", "BM_BaselineBufferedWrite",
               3);
    printRatio(reporter, "writeBankList (temporary file, sync, rename)", "BM_WriteBankList",
               "BM_BaselineBufferedWriteSynced", 3);
    benchmark::Shutdown();
    return 0;
}
