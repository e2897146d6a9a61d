#include "store/TDataStore.h"

#include "platform/Files.h"
#include "store/Fields.h"
#include "store/SqliteErrors.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace zorvik {
namespace {

using namespace fields;

const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS \"Список\" ("
    "\"key 1\" INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\"Фамилия\" VARCHAR(50), \"Имя\" VARCHAR(50), \"Отчество\" VARCHAR(50), "
    "\"Примечание\" VARCHAR(50), \"Номер счёта\" VARCHAR(50));"
    "CREATE TABLE IF NOT EXISTS \"Зарплата\" ("
    "\"key 1\" INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\"Фамилия\" VARCHAR(50), \"Имя\" VARCHAR(50), \"Отчество\" VARCHAR(50), "
    "\"Сумма\" REAL, \"Номер счёта\" VARCHAR(50), \"№ п/п\" VARCHAR(50), \"Примечание\" VARCHAR(50));";

QString tr8(const char* s) { return QString::fromUtf8(s); }

QStringList columnsOf(sqlite3* db, const QString& table) {
    QStringList cols;
    sqlite3_stmt* st = nullptr;
    QByteArray sql = ("PRAGMA table_info(\"" + table + "\")").toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return cols;
    while (sqlite3_step(st) == SQLITE_ROW)
        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return cols;
}

// The first finding of the engine's quick check; empty when the file is sound.
QString quickCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    QString found;
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        found = QString::fromUtf8(t ? t : "");
        if (found == QLatin1String("ok")) found.clear();
    } else {
        found = QString::fromUtf8(sqlite3_errmsg(db));
        if (found.isEmpty()) found = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_finalize(st);
    return found;
}

bool damageCode(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

[[noreturn]] void throwDamaged(const QString& name, const QString& found) {
    throw DataStoreDamaged(tr8("Файл базы данных %1 повреждён: проверка нашла в нём ошибки. Программа "
                               "ничего в него не записала.")
                               .arg(name),
                           found);
}

}  // namespace

TableSchema TDataStore::employeesSchema() {
    return {
        tr8("Список"),
        {tr8("key 1"), tr8("Фамилия"), tr8("Имя"), tr8("Отчество"), tr8("Примечание"), tr8("Номер счёта")},
        {false, false, false, false, false, false}};
}

TableSchema TDataStore::payrollSchema() {
    return {tr8("Зарплата"),
            {tr8("key 1"), tr8("Фамилия"), tr8("Имя"), tr8("Отчество"), tr8("Сумма"), tr8("Номер счёта"),
             tr8("№ п/п"), tr8("Примечание")},
            {false, false, false, false, true, false, false, false}};
}

TDataStore::TDataStore(QString path, QObject* parent)
    : QObject(parent),
      path_(std::move(path)),
      bookName_(employeesSchema(), this),
      zarplata_(payrollSchema(), this) {}

TDataStore::~TDataStore() { Close(); }

void TDataStore::exec(const char* sql) {
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw sqliteError(db_, rc);
}

QString TDataStore::CheckFile(const QString& path) {
    if (const QString kind = fileKindProblem(fileKindOf(path)); !kind.isEmpty()) return kind;
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString found = rc == SQLITE_OK ? quickCheck(db) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    return found;
}

void TDataStore::Open(OpenMode mode) {
    if (db_) return;
    mode_ = mode;
    connect();
    bookName_.Activate(db_);
    zarplata_.Activate(db_);
}

void TDataStore::WritePending() {
    if (!db_ || ReadOnly()) return;
    bookName_.WriteNumbers();
    zarplata_.WriteNumbers();
}

void TDataStore::Suspend() {
    if (!db_) return;
    bookName_.Detach();  // each writes what it keeps back first
    zarplata_.Detach();
    sqlite3_close(db_);
    db_ = nullptr;
}

void TDataStore::Resume() {
    if (db_) return;
    connect();
    bookName_.Reattach(db_);
    zarplata_.Reattach(db_);
}

void TDataStore::connect() {
    const QString name = QFileInfo(path_).fileName();
    const bool readOnly = mode_ == OpenMode::ReadOnly;
    const bool existed = fileKindOf(path_) != FileKind::Missing || QFileInfo(path_).isSymLink();
    const QString leftAlone = tr8("\rФайл оставлен без изменений.");
    qint64 size = 0;
    if (existed) {
        // Looked at before the engine opens it: a FIFO or a device must never block the start.
        QFile f;
        if (const QString problem = openRegularFile(f, path_, QIODevice::ReadOnly); !problem.isEmpty())
            throw DataStoreError(tr8("Не удаётся открыть базу данных %1: %2.").arg(name, problem) +
                                 leftAlone);
        size = f.size();
        const QByteArray head = f.read(16);
        if (head != QByteArray("SQLite format 3\0", 16))
            throw DataStoreError(tr8("Файл %1 не является базой данных программы или повреждён.").arg(name) +
                                 leftAlone);
    } else if (readOnly) {
        throw DataStoreError(tr8("Не удаётся открыть базу данных %1: файл не найден.").arg(name));
    }
    sqlite3* db = nullptr;
    QByteArray p = path_.toUtf8();
    // The connection lives on the window thread alone: the engine need not lock it on every call
    // (a start reads a few hundred thousand values one call each).
    const int flags =
        SQLITE_OPEN_NOMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = sqliteErrorText(db, rc);
        sqlite3_close(db);
        throw DataStoreError(text + leftAlone);
    }
    db_ = db;
    try {
        sqlite3_busy_timeout(db_, 0);
        if (readOnly) {
            exec("PRAGMA query_only=1");
            const QStringList emp = columnsOf(db_, tr8("Список"));
            const QStringList pay = columnsOf(db_, tr8("Зарплата"));
            if (emp != employeesSchema().fields || pay != payrollSchema().fields)
                throw DataStoreError(
                    tr8("В базе данных %1 нет таблиц «Список» и «Зарплата» нужного вида.").arg(name) +
                    leftAlone);
            return;
        }
        // One program at a time works on the folder: the lock is held for the whole run.
        exec("PRAGMA locking_mode=EXCLUSIVE");
        rc = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw DataStoreError(tr8("База данных %1 уже используется другой копией программы.").arg(name));
        if (damageCode(rc)) throwDamaged(name, QString::fromUtf8(sqlite3_errmsg(db_)));
        if (rc != SQLITE_OK) throw DataStoreError(sqliteErrorText(db_, rc) + leftAlone);
        // Nothing is written before the engine has looked at every page: a damaged database
        // written to (the renumbering at start) would spread the damage past recovery.
        if (size > 0)
            if (const QString found = quickCheck(db_); !found.isEmpty()) throwDamaged(name, found);
        QStringList emp = columnsOf(db_, tr8("Список"));
        QStringList pay = columnsOf(db_, tr8("Зарплата"));
        const bool fresh = emp.isEmpty() && pay.isEmpty();
        if (fresh && size > 0) {
            // A database without our tables is someone else's: leave it alone.
            int userTables = 0;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                userTables = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            if (userTables > 0)
                throw DataStoreError(tr8("Файл %1 не является базой данных программы.").arg(name) +
                                     leftAlone);
        }
        if (fresh) {
            exec(kCreateSql);
        } else if (emp != employeesSchema().fields || pay != payrollSchema().fields) {
            throw DataStoreError(
                tr8("В базе данных %1 нет таблиц «Список» и «Зарплата» нужного вида.").arg(name) + leftAlone);
        }
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

void TDataStore::LimitPages(int pages) {
    if (!db_) return;
    const QByteArray sql = "PRAGMA max_page_count=" + QByteArray::number(pages);
    sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

void TDataStore::Close() {
    if (!db_) return;
    try {
        WritePending();
    } catch (...) {
        // Nothing is lost: the next start numbers the rows again.
    }
    bookName_.Deactivate();
    zarplata_.Deactivate();
    sqlite3_close(db_);
    db_ = nullptr;
}

void TDataStore::DeleteAllPayroll() {
    if (!db_) throw DataStoreError(tr8("База данных закрыта"));
    exec("DELETE FROM \"Зарплата\"");
    zarplata_.Deactivate();
    zarplata_.Activate(db_);
}

void TDataStore::requireOpen() const {
    if (!db_) throw DataStoreError(tr8("База данных закрыта"));
}

namespace {

constexpr int kTextColumnLimit = 50;  // VARCHAR(50)

// A statement prepared once for many rows, finalized however the work ends.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void text(int i, const QString& t, const char* field) {
        if (t.size() > kTextColumnLimit)
            throw DataStoreError(
                tr8("Значение поля «%1» длиннее %2 символов").arg(tr8(field)).arg(kTextColumnLimit));
        const QByteArray b = t.toUtf8();
        sqlite3_bind_text(st_, i, b.isNull() ? "" : b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // A null text is stored as NULL, as a field the views never set.
    void optionalText(int i, const QString& t, const char* field) {
        if (t.isNull())
            sqlite3_bind_null(st_, i);
        else
            text(i, t, field);
    }
    void number(int i, double v) { sqlite3_bind_double(st_, i, v); }
    void run() {
        if (sqlite3_step(st_) != SQLITE_DONE) fail();
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }

private:
    [[noreturn]] void fail() { throw sqliteError(db_, sqlite3_extended_errcode(db_)); }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace

void TDataStore::inSavepoint(const std::function<void()>& fill) {
    // A savepoint starts a transaction of its own, or nests in a batch already open.
    exec("SAVEPOINT zorvik_bulk");
    try {
        fill();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK TO zorvik_bulk", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "RELEASE zorvik_bulk", nullptr, nullptr, nullptr);
        throw;
    }
    exec("RELEASE zorvik_bulk");
}

void TDataStore::InsertEmployees(const QVector<TEmployeeRec>& rows) {
    requireOpen();
    inSavepoint([&] {
        Statement st(db_,
                     "INSERT INTO \"Список\" (\"Фамилия\",\"Имя\",\"Отчество\",\"Примечание\",\"Номер "
                     "счёта\") VALUES (?,?,?,?,?)");
        for (const TEmployeeRec& r : rows) {
            st.text(1, r.surname, kSurname);
            st.text(2, r.name, kName);
            st.text(3, r.patronymic, kPatronymic);
            st.text(4, r.note, kNote);
            st.text(5, r.account, kAccount);
            st.run();
        }
    });
    bookName_.Deactivate();
    bookName_.Activate(db_);
}

void TDataStore::ReplacePayroll(const QVector<TPayrollRec>& rows) {
    requireOpen();
    inSavepoint([&] {
        exec("DELETE FROM \"Зарплата\"");
        Statement st(db_,
                     "INSERT INTO \"Зарплата\" (\"Фамилия\",\"Имя\",\"Отчество\",\"Сумма\",\"Номер "
                     "счёта\",\"№ п/п\",\"Примечание\") VALUES (?,?,?,?,?,?,?)");
        for (const TPayrollRec& r : rows) {
            st.text(1, r.surname, kSurname);
            st.text(2, r.name, kName);
            st.text(3, r.patronymic, kPatronymic);
            st.number(4, r.amount);
            st.text(5, r.account, kAccount);
            st.optionalText(6, r.number, kNumber);
            st.optionalText(7, r.note, kNote);
            st.run();
        }
    });
    zarplata_.Deactivate();
    zarplata_.Activate(db_);
}

QStringList TDataStore::EmployeeAccounts() const {
    requireOpen();
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT \"Номер счёта\" FROM \"Список\"", -1, &st, nullptr) != SQLITE_OK)
        throw DataStoreError(tr8("Ошибка базы данных: ") + QString::fromUtf8(sqlite3_errmsg(db_)));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (text) out << QString::fromUtf8(text, sqlite3_column_bytes(st, 0));
    }
    sqlite3_finalize(st);
    return out;
}

void TDataStore::SetDataSourcesEnabled(bool enabled) {
    sourcesEnabled_ = enabled;
    emit dataSourcesChanged(enabled);
}

QString TDataStore::CompactFile(const QString& source, const QString& target) {
    sqlite3* db = nullptr;
    QByteArray s = source.toUtf8();
    if (sqlite3_open_v2(s.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        QString m = QString::fromUtf8(db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        return m;
    }
    sqlite3_stmt* st = nullptr;
    QString err;
    // The caller makes the new file durable once it is complete; the engine need not sync it.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) != SQLITE_OK) {
        err = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        QByteArray t = target.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) err = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return err;
}

}  // namespace zorvik
