// Compaction with its backup on 20,000 employees, against copying the database file twice.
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
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace zorvik;

namespace {

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

QString surnameOf(int i) {
    static const char* roots[] = {"Иван", "Петр", "Сидор", "Кузнец", "Смирн", "Попов", "Волк", "Соколов",
                                  "Лебед", "Козл", "Новик", "Мороз", "Ёлкин", "Жук", "Щукин", "Яковл"};
    static const char* ends[] = {"ов", "ова", "ин", "ина", "ский", "ская", "ев", "ёв"};
    QRandomGenerator g(quint32(i) * 2654435761u);
    return QString::fromUtf8(roots[g.bounded(16)]) + QString::fromUtf8(ends[g.bounded(8)]) +
           QString::number(g.bounded(1000));
}

// 20,000 employees and a payroll list of 1,000, then a quarter of the employees deleted, so
// the file has free pages to reclaim.
void populate(const QString& path) {
    { TDataStore s(path); s.Open(); }
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"Список\" (\"Фамилия\",\"Имя\",\"Отчество\",\"Примечание\",\"Номер счёта\") "
                       "VALUES (?,?,?,?,?)", -1, &st, nullptr);
    auto text = [](sqlite3_stmt* s, int i, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    for (int i = 0; i < 25000; ++i) {
        text(st, 1, surnameOf(i));
        text(st, 2, QString::fromUtf8("Иван"));
        text(st, 3, QString::fromUtf8("Иванович"));
        text(st, 4, i % 7 == 0 ? QString::fromUtf8("карточка") : QString());
        text(st, 5, QString("408178100%1").arg(i, 11, 10, QChar('0')));
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "DELETE FROM \"Список\" WHERE \"key 1\" % 5 = 0", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO \"Зарплата\" (\"Фамилия\",\"Имя\",\"Отчество\",\"Сумма\",\"Номер счёта\",\"№ п/п\") "
                 "SELECT \"Фамилия\",\"Имя\",\"Отчество\",15000.5,\"Номер счёта\",'' FROM \"Список\" LIMIT 1000",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
        // The baseline: the same file copied twice, as a backup and a rebuilt copy would be.
        const QString a = dir.path() + "/copy1.mdb", b = dir.path() + "/copy2.mdb";
        QFile::remove(a);
        QFile::remove(b);
        QElapsedTimer c;
        c.start();
        QFile::copy(folder.database(), a);
        QFile::copy(folder.database(), b);
        baseline += msSince(c);

        sp.clock.advance(1);  // a backup name of its own each time
        QElapsedTimer t;
        t.start();
        f1.N13->trigger();
        const double ms = msSince(t);
        state.SetIterationTime(ms / 1000);
        figure += ms;
        ++n;
    }
    if (sp.prompter.texts().count(QString::fromUtf8("БД сжата успешно")) != n) state.SkipWithError("compaction failed");
    state.counters["figure_ms"] = figure / n;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["ratio"] = figure / baseline;
    std::printf("RESULT | compaction with backup, 20000 employees (%.1f MB before, %.1f MB after) vs copying the file "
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
        const QString a = dir.path() + "/copy1.mdb", b = dir.path() + "/copy2.mdb";
        QFile::remove(a);
        QFile::remove(b);
        QElapsedTimer c;
        c.start();
        QFile::copy(folder.database(), a);
        QFile::copy(folder.database(), b);
        baseline += msSince(c);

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
    std::printf("RESULT | compaction file work only (backup copy, VACUUM INTO, rename), 20000 employees vs copying "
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
