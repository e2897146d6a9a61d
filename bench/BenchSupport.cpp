/*
 * Builds repeatable test data for the benchmarks, times plain file reads and prints the results as
 * RESULT lines. Database rows and list files both take their names from surname, so a benchmark
 * can work out what row i holds without reading it back. A benchmark makes its data first, times
 * its own work and a baseline, then passes both times in milliseconds to report for the library's
 * counters and to summary for the printed line. growth does the same for a series of sizes,
 * through growthExponent.
 */
#include "BenchSupport.h"

#include "listfiles/BankListFile.h"
#include "store/TDataStore.h"
#include "support/BankListSamples.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace zorvik::bench {

QString surname(int i) {
    static const char* roots[] = {"Иван",    "Петр",  "Сидор", "Кузнец", "Смирн",   "Попов", "Волк",
                                  "Соколов", "Лебед", "Козл",  "Новик",  "Мороз",   "Ёлкин", "Жук",
                                  "Щукин",   "Яковл", "Абрам", "Борис",  "Григорь", "Дмитри"};
    static const char* ends[] = {"ов", "ова", "ин", "ина", "ский", "ская", "ев", "ёв"};
    // Seeding from i alone makes the name a pure function of the row number, so bench_history can
    // search for surname(50) in a list written earlier. Names can repeat, as there are only 20 * 8
    // * 1000 = 160,000 combinations.
    QRandomGenerator g(quint32(i) * 2654435761u);
    return QString::fromUtf8(roots[g.bounded(20)]) + QString::fromUtf8(ends[g.bounded(8)]) +
           QString::number(g.bounded(1000));
}

void writeSampleList(const QString& path, int rows) {
    std::vector<BankListRow> list;
    for (int i = 1; i <= rows; ++i)
        list.push_back({QString::number(i), "408178100000000" + QString::number(10000 + i), surname(i),
                        QString::fromUtf8("Иван"), QString::fromUtf8("Петрович"), 1000.0 + i * 0.37});
    writeBankList(path, test::sampleBankListHeader(), list);
}

double readWhole(const QStringList& paths) {
    QElapsedTimer t;
    t.start();
    qint64 bytes = 0;
    for (const QString& path : paths) {
        QFile f(path);
        // A file that does not open adds no bytes and no error, so the time is a fair baseline
        // only if the paths exist.
        if (f.open(QIODevice::ReadOnly)) bytes += f.readAll().size();
    }
    benchmark::DoNotOptimize(bytes);
    return msSince(t);
}

void populate(const QString& databasePath, int employees, int payroll) {
    {
        // The store is closed at the end of this block, before the raw connection below opens the
        // same file and relies on its tables.
        TDataStore s(databasePath);
        s.Open();
    }  // the schema
    sqlite3* db = nullptr;
    sqlite3_open(databasePath.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* e = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Список\" (\"Фамилия\",\"Имя\",\"Отчество\",\"Примечание\",\"Номер счёта\") "
        "VALUES (?,?,?,?,?)",
        -1, &e, nullptr);
    auto text = [](sqlite3_stmt* s, int i, const QString& v) {
        QByteArray b = v.toUtf8();
        // b dies when the lambda returns, before the statement is stepped, so SQLite has to take
        // its own copy.
        sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    for (int i = 0; i < employees; ++i) {
        text(e, 1, surname(i));
        text(e, 2, QString::fromUtf8("Иван"));
        text(e, 3, QString::fromUtf8("Иванович"));
        text(e, 4, QString());
        // Nine fixed digits and i padded to eleven give 20: i = 42 becomes 40817810000000000042.
        // The payroll loop builds the same account and surname for the same i, so rows below both
        // counts belong to one person.
        text(e, 5, QString("408178100%1").arg(i, 11, 10, QChar('0')));
        sqlite3_step(e);
        sqlite3_reset(e);
    }
    sqlite3_finalize(e);
    sqlite3_stmt* z = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Зарплата\" (\"Фамилия\",\"Имя\",\"Отчество\",\"Сумма\",\"Номер счёта\",\"№ п/п\") "
        "VALUES (?,?,?,?,?,?)",
        -1, &z, nullptr);
    for (int i = 0; i < payroll; ++i) {
        text(z, 1, surname(i));
        text(z, 2, QString::fromUtf8("Иван"));
        text(z, 3, QString::fromUtf8("Иванович"));
        sqlite3_bind_double(z, 4, 10000 + (i % 997) * 1.37);
        text(z, 5, QString("408178100%1").arg(i, 11, 10, QChar('0')));
        // Numbers run backwards: with 10,000 rows the first gets 10000 and the last 1.
        text(z, 6, QString::number(payroll - i));
        sqlite3_step(z);
        sqlite3_reset(z);
    }
    sqlite3_finalize(z);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void report(benchmark::State& state, double figureMs, double baselineMs) {
    state.counters["figure_ms"] = figureMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio"] = baselineMs > 0 ? figureMs / baselineMs : 0;
}

void summary(const char* scenario, double figureMs, double baselineMs, const char* target) {
    std::printf("RESULT | %s | figure %.2f ms | baseline %.2f ms | ratio %.2f | target %s\n", scenario,
                figureMs, baselineMs, baselineMs > 0 ? figureMs / baselineMs : 0.0, target);
    std::fflush(stdout);
}

double growthExponent(const std::vector<double>& sizes, const std::vector<double>& ms) {
    // Least squares slope of log(time) over log(size): 1 is linear.
    const std::size_t n = std::min(sizes.size(), ms.size());
    if (n < 2) return 0.0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The floor keeps a time of zero from turning into minus infinity; sizes have no such
        // floor and must be positive.
        const double x = std::log(sizes[i]), y = std::log(std::max(ms[i], 1e-9));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = double(n) * sxx - sx * sx;
    // Sizes 10 and 100 with times 2 and 200 give log 100 / log 10 = 2, quadratic growth. Equal
    // sizes leave d at zero and no slope to fit.
    return d != 0 ? (double(n) * sxy - sx * sy) / d : 0.0;
}

void growth(const char* scenario, const std::vector<double>& sizes, const std::vector<double>& ms,
            const std::vector<double>& baselineMs) {
    QStringList at;
    for (double s : sizes) at << QString::number(qint64(s));
    std::printf(
        "RESULT | %s: growth exponent over %s rows | exponent %.2f | baseline exponent %.2f | - | "
        "target <= 1.1\n",
        scenario, at.join("/").toUtf8().constData(), growthExponent(sizes, ms),
        baselineMs.empty() ? 0.0 : growthExponent(sizes, baselineMs));
    std::fflush(stdout);
}

void printPeakMemory() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kilobytes, so 153600 prints as 150.0 MB.
    std::printf("RESULT | peak resident memory of %s | %.1f MB | target <= 150 MB\n",
                QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8().constData(),
                double(u.ru_maxrss) / 1024.0);
    std::fflush(stdout);
}

}  // namespace zorvik::bench
