// Compaction with its backup on 20,000 employees, against copying the database file twice.
#include "BenchSupport.h"
#include "app/TForm1.h"
#include "maintenance/Backups.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "store/TDataStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace zorvik;

namespace {

using bench::msSince;

// 25,000 employees and a payroll list of 1,000, then a fifth of the employees deleted (20,000
// left), so the file has free pages to reclaim.
void populate(const QString& path) {
    zorvik::bench::populate(path, 25000, 1000);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "DELETE FROM \"Список\" WHERE \"key 1\" % 5 = 0", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The baseline: the database copied twice into dir, as a backup and a rebuilt copy would be;
// the time of the copies.
double copyTwice(const QString& database, const QString& dir) {
    const QString a = dir + "/copy1.mdb", b = dir + "/copy2.mdb";
    QFile::remove(a);
    QFile::remove(b);
    QElapsedTimer c;
    c.start();
    QFile::copy(database, a);
    QFile::copy(database, b);
    return msSince(c);
}

void BM_CompactionWithBackup(benchmark::State& state) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path() + "/");
    populate(folder.database());
    const qint64 before = QFileInfo(folder.database()).size();
    ScriptedPlatform sp(folder);
    Program program(sp.platform());
    TForm1& f1 = program.form1();

    double figure = 0, baseline = 0;
    int n = 0;
    for (auto _ : state) {
        baseline += copyTwice(folder.database(), dir.path());

        sp.clock.advance(1);  // a backup name of its own each time
        QElapsedTimer t;
        t.start();
        f1.N13->trigger();
        const double ms = msSince(t);
        state.SetIterationTime(ms / 1000);
        figure += ms;
        ++n;
    }
    if (sp.prompter.texts().count(QString::fromUtf8("БД сжата успешно")) != n)
        state.SkipWithError("compaction failed");
    state.counters["figure_ms"] = figure / n;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["ratio"] = figure / baseline;
    std::printf(
        "RESULT | compaction with backup, 20000 employees (%.1f MB before, %.1f MB after) vs copying the "
        "file "
        "twice | figure %.2f ms | baseline %.2f ms | ratio %.2f | target ratio <= 2\n",
        before / 1048576.0, QFileInfo(folder.database()).size() / 1048576.0, figure / n, baseline / n,
        figure / baseline);
    std::fflush(stdout);
}
BENCHMARK(BM_CompactionWithBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The file work alone (the backup copy, the engine's compaction into the scratch file, the
// replacing rename), without closing and reopening the tables.
void BM_CompactionFileWork(benchmark::State& state) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path() + "/");
    populate(folder.database());
    QDir().mkdir(folder.backup());
    double figure = 0, baseline = 0;
    int n = 0;
    for (auto _ : state) {
        baseline += copyTwice(folder.database(), dir.path());

        const QString backup = folder.backup() + QString("b%1.mdb").arg(n);
        QElapsedTimer t;
        t.start();
        copyFileSafely(folder.database(), backup, false);
        const QString error = TDataStore::CompactFile(folder.database(), folder.scratchDatabase());
        syncFileToDisk(folder.scratchDatabase());
        replaceFile(folder.scratchDatabase(), folder.database());
        const double ms = msSince(t);
        if (!error.isEmpty()) state.SkipWithError("compaction failed");
        state.SetIterationTime(ms / 1000);
        figure += ms;
        ++n;
    }
    state.counters["figure_ms"] = figure / n;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["ratio"] = figure / baseline;
    std::printf(
        "RESULT | compaction file work only (backup copy, VACUUM INTO, rename), 20000 employees vs copying "
        "the file twice | figure %.2f ms | baseline %.2f ms | ratio %.2f | target ratio <= 2\n",
        figure / n, baseline / n, figure / baseline);
    std::fflush(stdout);
}
BENCHMARK(BM_CompactionFileWork)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
