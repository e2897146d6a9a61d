#include "store/TDataStore.h"

#include "platform/Files.h"
#include "store/Fields.h"
#include "store/SqliteErrors.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <future>
#include <sys/mman.h>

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

}  // namespace

// The quick check of a copy of the file, made on a thread of its own while the views read the
// file, under the connection's exclusive lock and before anything is written. The copy is read
// through the connection's own handle (another handle on the file, once closed, would drop the
// process's locks on it) into memory of its own, which goes back to the system whole at the end.
class TDataStore::PageCheck {
public:
    // False when there is no copy to check: commits in the write-ahead journal beside the file
    // (after a killed run), or a file too large to copy. The file is then checked itself.
    bool start(sqlite3* db, const QString& path) {
        if (QFileInfo(path + "-wal").size() > 0) return false;
        sqlite3_file* file = nullptr;
        sqlite3_int64 size = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
            !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 100 ||
            size > kMostCopied)
            return false;
        try {
            running_ = std::async(std::launch::async, [file, size] { return check(file, size); });
        } catch (const std::system_error&) {
            found_ = check(file, size);  // no thread to be had: checked here
        }
        return true;
    }
    // What the check found: empty when the file is sound, none when its copy could not be made
    // or checked. Waits for it.
    std::optional<QString> found() {
        if (running_.valid()) found_ = running_.get();
        return found_;
    }

private:
    static constexpr sqlite3_int64 kMostCopied = sqlite3_int64(256) << 20;

    // Reads only: the views read the same handle meanwhile, each at its own offsets.
    static std::optional<QString> check(sqlite3_file* file, sqlite3_int64 size) {
        void* at = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return std::nullopt;
        auto* image = static_cast<unsigned char*>(at);
        std::optional<QString> found;
        bool copied = true;
        constexpr sqlite3_int64 kPiece = sqlite3_int64(1) << 24;
        for (sqlite3_int64 from = 0; copied && from < size; from += kPiece)
            copied = file->pMethods->xRead(file, image + from, int(std::min(kPiece, size - from)), from) ==
                     SQLITE_OK;
        // The copy is read as a file of its own, without a journal beside it.
        if (image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;
        sqlite3* copy = nullptr;
        if (copied &&
            sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
                SQLITE_OK &&
            sqlite3_deserialize(copy, "main", image, size, size, SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
            // The pages are read where they lie in the copy, not copied again into a cache.
            const QByteArray mapped = "PRAGMA mmap_size=" + QByteArray::number(size);
            sqlite3_exec(copy, mapped.constData(), nullptr, nullptr, nullptr);
            found = quickCheck(copy);
        }
        sqlite3_close(copy);
        munmap(at, size_t(size));
        return found;
    }
    std::future<std::optional<QString>> running_;
    std::optional<QString> found_;
};

namespace {

// The text of a pragma's one answer, empty when it has none.
QString pragmaText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    QString text;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return text;
}

bool damageCode(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

[[noreturn]] void throwDamaged(const QString& name, const QString& found) {
    throw DataStoreDamaged(tr8("Файл базы данных %1 повреждён: проверка нашла в нём ошибки. Программа "
                               "ничего в него не записала.")
                               .arg(name),
                           found);
}

}  // namespace

// A database in WAL mode keeps its journal beside it (-wal) and, for connections that share it,
// the journal's index (-shm). A connection that writes nothing (a check, read-only browsing, a
// damaged file) may still make them, empty: those go again when it closes, so that it leaves the
// folder as it found it.
TDataStore::Companions::Companions(const QString& path) : path_(path) {
    for (int i = 0; i < 3; ++i) had_[i] = QFileInfo::exists(path + kJournalSuffixes[i]);
}

void TDataStore::Companions::removeMade() const {
    for (int i = 0; i < 3; ++i) {
        const QString file = path_ + kJournalSuffixes[i];
        // A journal with something in it could hold rows: only the index, or an empty journal.
        const bool index = QLatin1String(kJournalSuffixes[i]) == QLatin1String("-shm");
        if (!had_[i] && (index || QFileInfo(file).size() == 0)) QFile::remove(file);
    }
}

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
      zarplata_(payrollSchema(), this) {
    // The duplicate question of every addition asks it, the first one right after a reading too;
    // the list's total is of its amounts in kopecks.
    zarplata_.KeepAccountIndex();
    zarplata_.KeepRoundedSum(zarplata_.FieldIndex(tr8("Сумма")), 0.01);
}

TDataStore::~TDataStore() { Close(); }

void TDataStore::exec(const char* sql) {
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw sqliteError(db_, rc);
}

QString TDataStore::CheckFile(const QString& path) {
    if (const QString kind = fileKindProblem(fileKindOf(path)); !kind.isEmpty()) return kind;
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    const Companions companions(path);
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString found = rc == SQLITE_OK ? quickCheck(db) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    companions.removeMade();
    return found;
}

void TDataStore::Open(OpenMode mode) {
    if (db_) return;
    mode_ = mode;
    connect(true);
    try {
        bookName_.Activate(db_);
        // The directory is put in order while the payroll is read: the two views share nothing
        // but the connection, which the ordering does not use. Nothing is connected to the views
        // yet. Without a thread to spare the order is made here, after the payroll.
        std::future<void> ordered =
            std::async(std::launch::async | std::launch::deferred, [this] { bookName_.PrepareOrder(); });
        zarplata_.Activate(db_);
        ordered.get();
    } catch (...) {
        // A page the views could not read is what the check finds: damage is told as damage.
        settleCheck();
        throw;
    }
    settleCheck();
}

void TDataStore::settleCheck() {
    if (!checking_) return;
    std::optional<QString> found = checking_->found();
    checking_.reset();
    if (!found) found = quickCheck(db_);  // no copy was checked: the file itself is
    try {
        if (!found->isEmpty()) throwDamaged(QFileInfo(path_).fileName(), *found);
        useWriteAheadJournal();
    } catch (...) {
        bookName_.Deactivate();  // their statements go before the connection
        zarplata_.Deactivate();
        closeWithoutWriting();
        throw;
    }
}

void TDataStore::useWriteAheadJournal() {
    // Commits go to the write-ahead journal, synced only when it is folded into the file: a
    // commit costs no wait for the disk and survives the program being killed at any moment; a
    // power cut may take the last commits, never the file's soundness. Under the exclusive lock
    // the journal's index stays in memory. Set after the check: nothing is written first.
    if (pragmaText(db_, "PRAGMA journal_mode=WAL") == QLatin1String("wal")) exec("PRAGMA synchronous=NORMAL");
    companions_.reset();  // the engine removes its journal itself when it closes the file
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
    closeConnection();
}

void TDataStore::Resume() {
    if (db_) return;
    // The file is the one this run opened and checked, or the engine's own compacted copy of it:
    // the check need not read every page again.
    connect(false);
    bookName_.Reattach(db_);
    zarplata_.Reattach(db_);
}

void TDataStore::connect(bool check) {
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
    companions_ = Companions(path_);
    // The connection lives on the window thread alone: the engine need not lock it on every call
    // (a start reads a few hundred thousand values one call each).
    const int flags =
        SQLITE_OPEN_NOMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        companions_.reset();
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
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            companions_.reset();  // what lies beside the file is the other copy's
            throw DataStoreError(tr8("База данных %1 уже используется другой копией программы.").arg(name));
        }
        if (damageCode(rc)) throwDamaged(name, QString::fromUtf8(sqlite3_errmsg(db_)));
        if (rc != SQLITE_OK) throw DataStoreError(sqliteErrorText(db_, rc) + leftAlone);
        // Nothing is written before the engine has looked at every page: a damaged database
        // written to (the renumbering at start) would spread the damage past recovery. The check
        // reads a copy of the file while the views read the file; what writes waits for it.
        if (check && size > 0) {
            checking_ = std::make_unique<PageCheck>();
            if (!checking_->start(db_, path_)) {
                checking_.reset();
                if (const QString found = quickCheck(db_); !found.isEmpty()) throwDamaged(name, found);
            }
        }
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
        if (!checking_) useWriteAheadJournal();
    } catch (...) {
        checking_.reset();  // waits for a check under way: it reads through this connection
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        closeWithoutWriting();
        throw;
    }
}

void TDataStore::closeWithoutWriting() {
    // A journal left by a killed run stays beside a damaged file and moves with it, unfolded.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
    if (companions_) companions_->removeMade();
    companions_.reset();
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
    closeConnection();
}

void TDataStore::closeConnection() {
    if (companions_) {
        closeWithoutWriting();  // read-only browsing
        return;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

QString TDataStore::BackupTo(const QString& target) const {
    requireOpen();
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) return tr8("файл уже существует");
    QString error;
    const QString temp = reserveFileBeside(target, ".part", &error);
    if (temp.isEmpty()) return error;
    sqlite3* copy = nullptr;
    const QByteArray t = temp.toUtf8();
    if (sqlite3_open_v2(t.constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The copy is written whole into a file of its own, then synced and renamed into place.
        sqlite3_exec(copy, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(copy, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // The engine's own copy reads the rows as this connection sees them, the journal's too.
        sqlite3_backup* b = sqlite3_backup_init(copy, "main", db_, "main");
        const int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(copy);
        if (b) sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) error = sqliteErrorText(copy, rc);
    } else {
        error = sqliteErrorText(copy, sqlite3_errcode(copy));
    }
    sqlite3_close(copy);
    if (error.isEmpty()) error = syncFileToDisk(temp);
    if (error.isEmpty() && !moveFileNoReplace(temp, target)) error = tr8("файл уже существует");
    if (!error.isEmpty()) QFile::remove(temp);
    if (error.isEmpty()) syncFolderOf(target);
    return error;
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
    // Alone on the file, as the store: no shared-memory index beside it.
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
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
    if (!err.isEmpty()) return err;
    // The new file goes in the store's journal mode, so that opening it writes nothing.
    const QByteArray t = target.toUtf8();
    if (sqlite3_open_v2(t.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (pragmaText(db, "PRAGMA journal_mode=WAL") != QLatin1String("wal"))
            err = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        err = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    // The new file takes the old one's place: a journal still beside either would be replayed
    // into a file it does not belong to. Closing folds each into its file and removes it.
    for (const QString& f : {source, target})
        for (const char* suffix : kJournalSuffixes)
            if (err.isEmpty() && QFileInfo::exists(f + suffix))
                err = tr8("журнал базы данных не перенесён в файл %1").arg(QFileInfo(f).fileName());
    return err;
}

}  // namespace zorvik
