// Forming a list of 10,000 payroll rows, from "Зарплата" to the list file renamed into place,
// against writing the same bytes once with buffered writes.
#include "BenchSupport.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "listfiles/FormingCommands.h"
#include "listfiles/TForm9.h"
#include "listfiles/TGridReport.h"
#include "program/Program.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"

#include <QFile>
#include <QLabel>

#include <cstdio>
#include <unistd.h>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

// The same bytes, record by record through the C library's buffer, to a new file; with durable,
// also made to reach the disk before the file is closed, as a list file is before it is renamed.
double writeOnceBuffered(const QByteArray& bytes, const QString& path, bool durable = false) {
    QFile::remove(path);
    QElapsedTimer t;
    t.start();
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f) return 0;
    const qint64 header = 257, record = 211;
    std::fwrite(bytes.constData(), 1, header, f);
    for (qint64 at = header; at < bytes.size(); at += record)
        std::fwrite(bytes.constData() + at, 1, size_t(std::min(record, bytes.size() - at)), f);
    if (durable) {
        std::fflush(f);
        ::fsync(::fileno(f));
    }
    std::fclose(f);
    return msSince(t);
}

void BM_Forming10000Rows(benchmark::State& state) {
    QTemporaryDir dir;
    populate(dir.path() + "/baza.mdb", 100, 10000);
    ScriptedPlatform sp{ProgramFolder(dir.path())};
    Program program(sp.platform());
    TForm1& f1 = program.form1();
    TForm2& f2 = program.form2();
    f2.LabeledEdit1->setText(QString::fromUtf8("ООО «Ромашка»"));
    f2.LabeledEdit5->setText(QString::fromUtf8("Сбербанк России"));
    f2.LabeledEdit3->setText("1234");
    f2.MaskEdit1->setShownText("01.02.2023");
    f1.Label8->setText("1");
    // The real forming code, with the printed list left out: it is the clerk's to look at.
    FormingCommands forming(f1, *f1.findChild<TForm9*>("TForm9"), *f1.findChild<TGridReport*>("TGridReport"));
    const PaymentOrder order{"17", "05.03.2024", "01"};
    const QString list = sp.platform().folder.lists() + "f1234001.dbf";
    const QString plain = sp.platform().folder.lists() + "plain.dbf";

    double sum = 0, base = 0, durableBase = 0;
    int n = 0;
    for (auto _ : state) {
        QFile::remove(list);
        QElapsedTimer t;
        t.start();
        const bool formed = forming.FormList(order);
        const double ms = msSince(t);
        if (!formed || sp.prompter.records().size()) state.SkipWithError("forming failed");
        QFile formedFile(list);
        formedFile.open(QIODevice::ReadOnly);
        const QByteArray bytes = formedFile.readAll();
        base += writeOnceBuffered(bytes, plain);
        durableBase += writeOnceBuffered(bytes, plain, true);
        state.SetIterationTime(ms / 1000);
        sum += ms;
        ++n;
    }
    report(state, sum / n, base / n);
    state.counters["durable_baseline_ms"] = durableBase / n;
    summary("forming a list of 10000 rows vs writing its bytes once, buffered", sum / n, base / n,
            "ratio <= 3");
    summary("the same vs writing its bytes once, buffered, then to the disk (fsync) as forming does", sum / n,
            durableBase / n, "for comparison");
}
BENCHMARK(BM_Forming10000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

ZORVIK_BENCH_MAIN()
