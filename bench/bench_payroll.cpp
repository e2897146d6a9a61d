#include "BenchSupport.h"
// Composing a payroll list at the largest real sizes: one employee added to lists of 10,000 to 200,000,
// "Добавить всех" over 1,000 employees, a search keystroke over 20,000 employees. Each figure is
// printed with the baseline it is measured against in the same run.
#include "app/TForm1.h"
#include "payroll/TForm3.h"
#include "platform/Text.h"
#include "program/Program.h"
#include "store/TDataStore.h"
#include "support/ScriptedPlatform.h"
#include "widgets/TRxCalcEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

using namespace zorvik;

namespace {

// Russian-looking surnames, repeatable.
QStringList surnames(int n) {
    const char* stems[] = {"Иван", "Петр",   "Сидор",  "Кузнец", "Смирн",   "Поп",   "Васил", "Михайл",
                           "Нов",  "Федор",  "Мороз",  "Волк",   "Алексе",  "Лебед", "Семен", "Егор",
                           "Павл", "Козл",   "Степан", "Никол",  "Орл",     "Андре", "Макар", "Захар",
                           "Зайц", "Соловь", "Борис",  "Яковл",  "Григорь", "Роман"};
    const char* ends[] = {"ов", "ев", "ин", "енко", "ский", "ук", "ович", "ёв"};
    std::mt19937 rng(20120417);
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << u(stems[rng() % 30]) + u(ends[rng() % 8]) + (rng() % 3 == 0 ? u("а") : QString());
    return out;
}

void execSql(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
}

void bindText(sqlite3_stmt* s, int i, const QString& t) {
    QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// The INSERT of one payroll row the baselines make, with surname, amount, account and number to
// bind (bindPayrollRow).
sqlite3_stmt* preparePayrollInsert(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Зарплата\" (\"Фамилия\",\"Имя\",\"Отчество\",\"Сумма\",\"Номер счёта\",\"№ п/п\") "
        "VALUES (?,?,?,?,?,?)",
        -1, &st, nullptr);
    return st;
}

void bindPayrollRow(sqlite3_stmt* st, const QString& surname, double amount, const QString& account,
                    const QString& number) {
    bindText(st, 1, surname);
    bindText(st, 2, u("Иван"));
    bindText(st, 3, u("Иванович"));
    sqlite3_bind_double(st, 4, amount);
    bindText(st, 5, account);
    bindText(st, 6, number);
}

// Fills the tables of a fresh database file through the store's bulk inserts.
void seed(const QString& path, int employees, int payroll) {
    TDataStore store(path);
    store.Open();
    const QStringList names = surnames(std::max(employees, payroll));
    QVector<TEmployeeRec> e;
    for (int i = 0; i < employees; ++i)
        e.push_back({names[i], u("Иван"), u("Иванович"), QString(),
                     QString("40817810%1").arg(i, 12, 10, QChar('0'))});
    store.InsertEmployees(e);
    QVector<TPayrollRec> p;
    for (int i = 0; i < payroll; ++i) {
        TPayrollRec r;
        r.surname = names[i];
        r.name = u("Пётр");
        r.patronymic = u("Петрович");
        r.amount = 1000 + i * 0.37;
        r.account = QString("40817810%1").arg(900000 + i, 12, 10, QChar('0'));
        p.push_back(r);
    }
    store.ReplacePayroll(p);
    store.Close();
}

// baza.mdb in dir seeded with payroll rows, opened directly and held exclusively, as the
// baselines use it.
sqlite3* seededDatabase(const QTemporaryDir& dir, int payroll) {
    const QString path = dir.path() + "/baza.mdb";
    seed(path, 0, payroll);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    execSql(db, "PRAGMA locking_mode=EXCLUSIVE");
    return db;
}

// The whole program on a temporary folder, shown on the payroll tab.
struct Session {
    QTemporaryDir dir;
    std::unique_ptr<ScriptedPlatform> sp;
    std::unique_ptr<Program> program;

    Session(int employees, int payroll) {
        ProgramFolder folder(dir.path() + "/");
        seed(folder.database(), employees, payroll);
        sp = std::make_unique<ScriptedPlatform>(folder);
        program = std::make_unique<Program>(sp->platform());
        f1().show();
        f1().PageControl1->setCurrentIndex(1);
        QApplication::processEvents();
    }
    ~Session() {
        f1().close();
        program.reset();
    }
    TForm1& f1() { return program->form1(); }
    TForm3& form3() { return *f1().findChild<TForm3*>("TForm3"); }
    // The clerk's answer in the amount window. With paint, the script first lets the window's
    // event loop run as a real one would (the main window and the amount window are repainted).
    void scriptAmount(const QString& text, bool paint = false) {
        sp->modal.then([text, paint](QDialog& d) {
            if (paint) QApplication::processEvents();
            auto& f = static_cast<TForm3&>(d);
            f.RxCalcEdit1->setText(text);
            f.Button1->click();
        });
    }
};

// ---- adding one employee to a list of 10,000 ----

// position 0: a surname that sorts first, so every running number after it moves (the worst
// case); position 1: one from the middle of the list, half of the numbers move (the usual case).
void BM_AddOneEmployee(benchmark::State& state) {
    const int size = int(state.range(1));
    Session s(100, size);
    TTableView& b = s.f1().BookName();
    TTableView& z = s.f1().Zarplata();
    QString surname = u("Аааронов");
    if (state.range(0) == 1) {
        z.MoveTo(z.RecordCount() / 2);
        surname = z.Text(u("Фамилия"));
    }
    b.Insert();
    b.SetValue(u("Фамилия"), surname);
    b.SetValue(u("Имя"), u("Иван"));
    b.SetValue(u("Отчество"), u("Иванович"));
    b.SetValue(u("Номер счёта"), u("40817810999999999999"));
    b.Post();
    b.SetSort(u("Фамилия ASC"));
    const int employee = b.RecNo();
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::processEvents();
        b.MoveTo(employee);
        s.scriptAmount("1500,50");
        state.ResumeTiming();
        s.f1().BitBtn14->click();
        state.PauseTiming();
        if (z.RecordCount() != size + 1) state.SkipWithError("the employee was not added");
        // Take the new row off again (the last one with this account) and renumber.
        const int account = z.FieldIndex(u("Номер счёта"));
        int row = z.RecordCount();
        while (row > 1 && z.visibleRow(row - 1).values[account].toString() != u("40817810999999999999"))
            --row;
        z.MoveTo(row);
        z.Delete();
        s.f1().RenumberPayroll();
        state.ResumeTiming();
    }
}

// What the database itself needs for the worst case: the INSERT and one UPDATE that gives all
// 10,000 rows a new number, in one transaction.
void BM_AddOneEmployee_SqlFloor(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = seededDatabase(dir, 10000);
    sqlite3_stmt* ins = preparePayrollInsert(db);
    sqlite3_stmt* up = nullptr;
    sqlite3_prepare_v2(db, "UPDATE \"Зарплата\" SET \"№ п/п\"=\"key 1\"+?", -1, &up, nullptr);
    int shift = 0;
    for (auto _ : state) {
        execSql(db, "BEGIN");
        bindPayrollRow(ins, u("Аааронов"), 1500.5, u("40817810999999999999"), u("1"));
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sqlite3_bind_int(up, 1, ++shift % 2);
        sqlite3_step(up);
        sqlite3_reset(up);
        execSql(db, "COMMIT");
        state.PauseTiming();
        execSql(db, "DELETE FROM \"Зарплата\" WHERE \"Фамилия\"='Аааронов'");
        state.ResumeTiming();
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(up);
    sqlite3_close(db);
}

// Renumbering 10,000 rows whose numbers are all wrong: TForm1::RenumberPayroll and the writing of
// the numbers that anything reading the rows or the file does first.
void BM_Renumber(benchmark::State& state) {
    Session s(0, 10000);
    TTableView& z = s.f1().Zarplata();
    const int field = z.FieldIndex(u("№ п/п"));
    QVector<QVariant> wrong(z.RecordCount());
    for (int i = 0; i < wrong.size(); ++i) wrong[i] = QString::number(i + 2);
    for (auto _ : state) {
        state.PauseTiming();
        z.SetColumn(field, wrong);
        state.ResumeTiming();
        s.f1().RenumberPayroll();
        z.WriteNumbers();
    }
}

// One SQL UPDATE of all 10,000 rows in one transaction.
void BM_Renumber_Baseline(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = seededDatabase(dir, 10000);
    int shift = 0;
    for (auto _ : state) {
        const QByteArray sql = QString("BEGIN; UPDATE \"Зарплата\" SET \"№ п/п\"=\"key 1\"+%1; COMMIT")
                                   .arg(++shift % 2)
                                   .toUtf8();
        execSql(db, sql.constData());
    }
    sqlite3_close(db);
}

// The bare statement: one INSERT into a table of 10,000 rows, committed.
void BM_AddOneEmployee_Baseline(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = seededDatabase(dir, 10000);
    sqlite3_stmt* st = preparePayrollInsert(db);
    for (auto _ : state) {
        bindPayrollRow(st, u("Аааронов"), 1500.5, u("40817810999999999999"), u("1"));
        sqlite3_step(st);
        sqlite3_reset(st);
        state.PauseTiming();
        execSql(db, "DELETE FROM \"Зарплата\" WHERE \"Фамилия\"='Аааронов'");
        state.ResumeTiming();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// ---- "Добавить всех" over 1,000 employees ----

// range 0: the amounts as the scripted modal runner gives them (the program's own work);
// range 1: with the repaints a real amount window's event loop makes at every employee.
void BM_AddAll(benchmark::State& state) {
    Session s(1000, 0);
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::processEvents();
        s.f1().store().DeleteAllPayroll();
        s.f1().BookName().MoveTo(1);
        for (int i = 0; i < 1000; ++i) s.scriptAmount(QString::number(1000 + i) + ",25", state.range(0) == 1);
        state.ResumeTiming();
        s.f1().Button13->click();
        state.PauseTiming();
        if (s.f1().Zarplata().RecordCount() != 1000) state.SkipWithError("not every employee was added");
        state.ResumeTiming();
    }
}

// The same 1,000 rows written by bare INSERTs in one transaction.
void BM_AddAll_Baseline(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = seededDatabase(dir, 0);
    const QStringList names = surnames(1000);
    sqlite3_stmt* st = preparePayrollInsert(db);
    for (auto _ : state) {
        execSql(db, "BEGIN");
        for (int i = 0; i < 1000; ++i) {
            bindPayrollRow(st, names[i], 1000 + i + 0.25, QString("40817810%1").arg(i, 12, 10, QChar('0')),
                           QString::number(i + 1));
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        execSql(db, "COMMIT");
        state.PauseTiming();
        execSql(db, "DELETE FROM \"Зарплата\"");
        state.ResumeTiming();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// ---- a search keystroke over 20,000 employees ----

const char* const kKeystrokes[] = {"и", "ив", "ива", "ив", "и", ""};  // typing and backspacing

void BM_SearchKeystroke(benchmark::State& state) {
    Session s(20000, 0);
    QLineEdit* search = s.f1().Edit10;
    size_t k = 0;
    for (auto _ : state) {
        search->setText(u(kKeystrokes[k]));
        k = (k + 1) % std::size(kKeystrokes);
    }
}

// A plain in-memory filter of the same surnames.
void BM_SearchKeystroke_Baseline(benchmark::State& state) {
    const QStringList names = surnames(20000);
    size_t k = 0;
    for (auto _ : state) {
        const QString text = u(kKeystrokes[k]);
        QVector<int> hits;
        hits.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            if (text.isEmpty() || names[i].contains(text, Qt::CaseInsensitive)) hits.push_back(i);
        benchmark::DoNotOptimize(hits.data());
        k = (k + 1) % std::size(kKeystrokes);
    }
}

BENCHMARK(BM_AddOneEmployee)
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->Args({1, 100000})
    ->Args({1, 200000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK(BM_AddOneEmployee_Baseline)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_AddOneEmployee_SqlFloor)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Renumber_Baseline)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_AddAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddAll_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SearchKeystroke_Baseline)->Unit(benchmark::kMillisecond)->MinTime(1);

// Keeps each benchmark's time per iteration for the summary.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        if (!m.contains("propagateSizeHints") && previous) previous(t, c, m);
    });
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collector c;
    benchmark::RunSpecifiedBenchmarks(&c);
    // A target is either a time (ms) or, for renumbering, a ratio to its baseline.
    struct Line {
        const char* what;
        const char* figure;
        const char* baseline;
        double targetMs;
        double targetRatio;
    };
    const Line lines[] = {
        {"add one, first of 10,000 (worst)", "BM_AddOneEmployee/0/10000/min_time:1.000",
         "BM_AddOneEmployee_Baseline/min_time:1.000", 10, 0},
        {"  the same against the SQL floor", "BM_AddOneEmployee/0/10000/min_time:1.000",
         "BM_AddOneEmployee_SqlFloor/min_time:1.000", 10, 0},
        {"add one, middle of 10,000 (usual)", "BM_AddOneEmployee/1/10000/min_time:1.000",
         "BM_AddOneEmployee_Baseline/min_time:1.000", 10, 0},
        {"add one, middle of 100,000", "BM_AddOneEmployee/1/100000/min_time:1.000",
         "BM_AddOneEmployee_Baseline/min_time:1.000", 10, 0},
        {"add one, middle of 200,000", "BM_AddOneEmployee/1/200000/min_time:1.000",
         "BM_AddOneEmployee_Baseline/min_time:1.000", 10, 0},
        {"renumber 10,000 rows", "BM_Renumber/min_time:1.000", "BM_Renumber_Baseline/min_time:1.000", 0, 5},
        {"add all, 1,000 employees", "BM_AddAll/0/iterations:3", "BM_AddAll_Baseline/iterations:3", 500, 0},
        {"  the same, repainting every time", "BM_AddAll/1/iterations:3", "BM_AddAll_Baseline/iterations:3",
         500, 0},
        {"search keystroke, 20,000 employees", "BM_SearchKeystroke/min_time:2.000",
         "BM_SearchKeystroke_Baseline/min_time:1.000", 20, 0},
    };
    std::printf("\n%-36s %12s %12s %8s %10s\n", "scenario", "figure ms", "baseline ms", "ratio", "target");
    for (const Line& l : lines) {
        if (!c.ms.count(l.figure) || !c.ms.count(l.baseline)) continue;
        const double f = c.ms[l.figure], b = c.ms[l.baseline];
        const double ratio = b > 0 ? f / b : 0.0;
        char target[32];
        if (l.targetRatio > 0)
            std::snprintf(target, sizeof target, "<=%.0fx", l.targetRatio);
        else
            std::snprintf(target, sizeof target, "%.0f ms", l.targetMs);
        const bool ok = l.targetRatio > 0 ? ratio <= l.targetRatio : f <= l.targetMs;
        std::printf("%-36s %12.3f %12.3f %8.1f %10s %s\n", l.what, f, b, ratio, target, ok ? "ok" : "MISSED");
    }
    for (const Line& l : lines) {
        if (!c.ms.count(l.figure) || !c.ms.count(l.baseline)) continue;
        char target[32];
        if (l.targetRatio > 0)
            std::snprintf(target, sizeof target, "ratio <= %.0f", l.targetRatio);
        else
            std::snprintf(target, sizeof target, "<= %.0f ms", l.targetMs);
        zorvik::bench::summary(l.what, c.ms[l.figure], c.ms[l.baseline], target);
    }
    {
        std::vector<double> sizes, ms;
        for (int n : {10000, 100000, 200000}) {
            const std::string name = "BM_AddOneEmployee/1/" + std::to_string(n) + "/min_time:1.000";
            if (!c.ms.count(name)) continue;
            sizes.push_back(n);
            ms.push_back(c.ms[name]);
        }
        if (sizes.size() == 3)
            zorvik::bench::growth("add one employee to the middle of the list", sizes, ms, {});
    }
    zorvik::bench::printPeakMemory();
    benchmark::Shutdown();
    return 0;
}
