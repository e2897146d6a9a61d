// Start-up with 20,000 employees and 10,000 payroll rows, and a search keystroke on 20,000.
#include "BenchSupport.h"
#include "app/TForm1.h"
#include "program/Program.h"

#include <QFile>
#include <QLineEdit>

#include <sqlite3.h>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

struct Folder {
    QTemporaryDir dir;
    QString pristine;
    Folder(int employees, int payroll) {
        pristine = dir.path() + "/pristine.mdb";
        populate(pristine, employees, payroll);
    }
    QString fresh() {
        const QString work = dir.path() + "/baza.mdb";
        QFile::remove(work);
        QFile::copy(pristine, work);
        return work;
    }
    ProgramFolder folder() const { return ProgramFolder(dir.path()); }
};

double oneUpdateOfAllRows(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN; UPDATE \"Зарплата\" SET \"№ п/п\" = CAST(\"key 1\" AS TEXT); COMMIT;", nullptr,
                 nullptr, nullptr);
    double ms = msSince(t);
    sqlite3_close(db);
    return ms;
}

void BM_StartupCreateStep(benchmark::State& state) {
    Folder f(20000, 10000);
    double sum = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        f.fresh();
        ScriptedPlatform sp(f.folder());
        QElapsedTimer t;
        t.start();
        auto program = std::make_unique<Program>(sp.platform());
        double ms = msSince(t);
        state.SetIterationTime(ms / 1000);
        program.reset();
        sum += ms;
        ++n;
    }
    report(state, sum / n, 1000.0);
    summary("start-up create step, 20000 employees + 10000 payroll (baseline = the 1 s budget)", sum / n,
            1000.0, "<= 1000 ms");
    (void)base;
}
BENCHMARK(BM_StartupCreateStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Renumbering(benchmark::State& state) {
    Folder f(20000, 10000);
    double sum = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        base += oneUpdateOfAllRows(f.fresh());
        f.fresh();
        ScriptedPlatform sp(f.folder());
        TForm1 form(sp.platform());
        form.SortBoth();
        QElapsedTimer t;
        t.start();
        form.RenumberPayroll();
        double ms = msSince(t);
        state.SetIterationTime(ms / 1000);
        sum += ms;
        ++n;
    }
    report(state, sum / n, base / n);
    summary("renumbering 10000 payroll rows vs one SQL UPDATE of all rows", sum / n, base / n, "ratio <= 5");
}
BENCHMARK(BM_Renumbering)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchKeystroke(benchmark::State& state) {
    Folder f(20000, 0);
    f.fresh();
    ScriptedPlatform sp(f.folder());
    Program program(sp.platform());
    TForm1& form = program.form1();
    form.show();
    QApplication::processEvents();
    // A plain scan of the same surnames: what any search has to do at least.
    QStringList names;
    for (int i = 0; i < 20000; ++i) names << surname(i);
    const QStringList typed = {QString::fromUtf8("И"),     QString::fromUtf8("Ив"),
                               QString::fromUtf8("Ива"),   QString::fromUtf8("Иван"),
                               QString::fromUtf8("Ивано"), QString()};
    double sum = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        for (const QString& text : typed) {
            QElapsedTimer b;
            b.start();
            int hits = 0;
            for (const QString& s : names) hits += s.contains(text, Qt::CaseInsensitive) ? 1 : 0;
            benchmark::DoNotOptimize(hits);
            base += msSince(b);
            QElapsedTimer t;
            t.start();
            form.Edit10->setText(text);  // the search handler filters the employees view
            if (form.BookName().Filtered() != !text.isEmpty()) form.BookName().SetSurnameFilter(text);
            QApplication::processEvents();
            double ms = msSince(t);
            sum += ms;
            ++n;
        }
        state.SetIterationTime(sum / n / 1000);
    }
    report(state, sum / n, base / n);
    summary("search keystroke on 20000 employees (baseline = a plain scan of the names)", sum / n, base / n,
            "<= 20 ms");
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

ZORVIK_BENCH_MAIN()
