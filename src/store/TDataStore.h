#pragma once
// baza.mdb on SQLite: the tables "Список" and "Зарплата" and their two views.
#include "store/TTableView.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace zorvik {

// One new row of "Список" ("key 1" is given by the table).
struct TEmployeeRec {
    QString surname, name, patronymic, note, account;
};

// One new row of "Зарплата".
struct TPayrollRec {
    QString surname, name, patronymic;
    double amount = 0;
    QString account, number, note;
};

// A database the engine finds damaged (its check fails, or a page cannot be read). Nothing was
// written to it; detail is the engine's first finding, for the detail line.
class DataStoreDamaged : public DataStoreError {
public:
    DataStoreDamaged(const QString& message, QString detail)
        : DataStoreError(message), detail_(std::move(detail)) {}
    const QString& detail() const { return detail_; }

private:
    QString detail_;
};

class TDataStore : public QObject {
    Q_OBJECT
public:
    enum class OpenMode {
        ReadWrite,  // the run's normal mode; a damaged file raises DataStoreDamaged
        ReadOnly,   // browsing a damaged file: the engine refuses every change, nothing is written
    };

    explicit TDataStore(QString path, QObject* parent = nullptr);
    ~TDataStore() override;

    static TableSchema employeesSchema();  // "Список"
    static TableSchema payrollSchema();    // "Зарплата"

    // Opens the database, creating a missing file with empty tables, and activates both views.
    // An unreadable, locked or foreign file, or anything that is not a regular file, raises
    // DataStoreError with a clear message and is left untouched. A damaged one (the engine's
    // quick check runs before anything is written) raises DataStoreDamaged.
    void Open(OpenMode mode = OpenMode::ReadWrite);
    bool ReadOnly() const { return mode_ == OpenMode::ReadOnly; }
    // Caps the file at so many pages, so that a write fails as on a full disk (for fault tests).
    void LimitPages(int pages);
    // The engine's quick check of a database file, on a read-only connection of its own. Empty
    // when the file is sound, else what was found, in the engine's words.
    static QString CheckFile(const QString& path);
    void Close();
    // A copy of the open database as a new file target (a backup), with every committed row,
    // those still in the journal too; never replaces a file. Empty on success, else the reason.
    QString BackupTo(const QString& target) const;
    // Puts into the file what the views keep back (the running numbers of "Зарплата"): before
    // anything reads the file's rows (a backup); Close and Suspend do it themselves.
    void WritePending();
    // Closes the connection for work on the file itself; the views keep their rows. Resume opens
    // it again and hands it to the views, which must then hold the file's rows (compaction keeps
    // every row and its "key 1"). Resume does not run the quick check again: the file must be the
    // one Open checked or one the engine made from it.
    void Suspend();
    void Resume();
    bool Connected() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    TTableView& BookName() { return bookName_; }
    TTableView& Zarplata() { return zarplata_; }

    // "DELETE From Зарплата", then the payroll view is deactivated and activated again.
    void DeleteAllPayroll();

    // Many rows at once (an import): one prepared statement in one transaction, so either every
    // row is in the table or, on any failure, none is; then the view reads its table again.
    void InsertEmployees(const QVector<TEmployeeRec>& rows);
    // Empties "Зарплата" and fills it with the rows, all in one transaction.
    void ReplacePayroll(const QVector<TPayrollRec>& rows);
    // Every "Номер счёта" of "Список", whatever filter its view has on.
    QStringList EmployeeAccounts() const;

    // The data sources of the grids (off during compaction: the grids show nothing).
    void SetDataSourcesEnabled(bool enabled);
    bool DataSourcesEnabled() const { return sourcesEnabled_; }

    // The files the engine may keep beside a database file, named after it: its rollback
    // journal, write-ahead journal and the journal's index. They belong to that file.
    static constexpr const char* kJournalSuffixes[3] = {"-journal", "-wal", "-shm"};

    // Compacts database file source into a new file target with the engine's own VACUUM INTO,
    // on a connection of its own (call it while the store is closed). Empty on success.
    static QString CompactFile(const QString& source, const QString& target);

signals:
    void dataSourcesChanged(bool enabled);

private:
    void exec(const char* sql);
    void requireOpen() const;
    // Runs fill inside a savepoint (joins a batch in progress), rolled back when it throws.
    void inSavepoint(const std::function<void()>& fill);
    void connect(bool check);  // opens the file, with the engine's quick check if asked; sets db_
    // Waits for the check connect started: a damaged file is closed without writing and raises
    // DataStoreDamaged; a sound one is given its journal mode.
    void settleCheck();
    void useWriteAheadJournal();
    void closeConnection();
    void closeWithoutWriting();

    // The journal files beside a database that were not there before a connection opened it.
    class Companions {
    public:
        explicit Companions(const QString& path);
        void removeMade() const;

    private:
        QString path_;
        bool had_[3] = {};
    };
    // Set while the connection must leave no journal files of its own (read-only, or opening).
    std::optional<Companions> companions_;
    OpenMode mode_ = OpenMode::ReadWrite;
    class PageCheck;
    std::unique_ptr<PageCheck> checking_;  // the quick check under way while the views read
    QString path_;
    sqlite3* db_ = nullptr;
    TTableView bookName_;
    TTableView zarplata_;
    bool sourcesEnabled_ = true;
};

}  // namespace zorvik
