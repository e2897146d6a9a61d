#pragma once
// A table view: a snapshot of one table under the current sort and filter, with a cursor.
// Every post reaches the database at once; the snapshot is kept in step with it.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace zorvik {

class DataStoreError : public std::runtime_error {
public:
    explicit DataStoreError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct TableSchema {
    QString table;
    QStringList fields;     // in table order; field 0 is "key 1"
    QVector<bool> numeric;  // per field: REAL (true) or text
};

class TTableView : public QObject {
    Q_OBJECT
public:
    struct Row {
        QVector<QVariant> values;  // values[0] is "key 1"
        qint64 key = 0;            // the same "key 1" as a number
        bool complete = true;      // false: only the fields read at load are in values
        QString sortKey;           // of "Фамилия": sorted and searched on (russianSortKey)
    };

    TTableView(TableSchema schema, QObject* parent = nullptr);
    ~TTableView() override;

    const TableSchema& schema() const { return schema_; }
    QString TableName() const { return schema_.table; }
    int FieldIndex(const QString& name) const;  // -1 when the table has no such field

    // Open / close on a connection (deactivate and activate around compaction).
    void Activate(sqlite3* db);
    void Deactivate();
    // Around work on the database file itself (compaction): the connection goes, the rows stay,
    // and the view takes up the new connection with them. Only for a file with the same rows.
    void Detach();
    void Reattach(sqlite3* db);
    bool Active() const { return db_ != nullptr; }
    // Why the last reading of the table stopped short (a damaged file open read-only); empty
    // when every row was read.
    const QString& ReadProblem() const { return readProblem_; }

    int RecordCount() const { return int(visible_.size()); }
    int RecNo() const { return visible_.isEmpty() ? 0 : cur_ + 1; }
    bool Eof() const { return eof_; }
    void MoveTo(int recNo);  // 1-based, clamped
    void First();
    void Next();  // on the last record sets Eof
    void Prior();
    void Last();

    QVariant Value(int pos) const;
    QVariant Value(const QString& field) const { return Value(checkedIndex(field)); }
    QString Text(int pos) const;
    QString Text(const QString& field) const { return Text(checkedIndex(field)); }
    double Number(int pos) const;
    double Number(const QString& field) const { return Number(checkedIndex(field)); }
    qint64 Key() const;

    // Editing: Insert or Edit, SetValue..., Post (or Cancel).
    void Insert();
    void Edit();
    bool Editing() const { return state_ != State::Browse; }
    void SetValue(int pos, const QVariant& v);
    void SetValue(const QString& field, const QVariant& v) { SetValue(checkedIndex(field), v); }
    void Post();
    void Cancel();
    void Delete();

    // Sort text: "Фамилия ASC" (Russian order, ties by "key 1") or empty (table order).
    void SetSort(const QString& sort);
    // Puts the rows in the order of "Фамилия ASC" ahead of SetSort. Touches nothing but this
    // view's rows: it may run on another thread while nothing else uses this view.
    void PrepareOrder() const { ensureOrder(); }
    // The surname search: surnames containing the text, case-insensitive, "ё" as "е", literal.
    // Empty clears. A text that extends the previous one narrows the previous result.
    void SetSurnameFilter(const QString& text);
    // Rows whose account number is exactly this text.
    void SetAccountFilter(const QString& account);
    void ClearFilter();
    bool Filtered() const { return filter_ != Filter::None; }

    // Sets the field of every visible row at once: row i (0-based, in the current order) gets
    // values[i]. Only the rows whose value differs are written, in one transaction; the cursor
    // stays where it is. The same as moving to each row, editing, setting the value and posting.
    void SetColumn(int pos, const QVector<QVariant>& values);
    // Running numbers: from now on field pos of visible row i (0-based) reads as the text of i + 1,
    // however rows are added, removed or sorted (filtered, a row reads as its place in the list
    // the view shows unfiltered), at no cost per row. The file gets them by WriteNumbers.
    void NumberRows(int pos);
    // Brings the running numbers into the file and into visibleRow: only the rows whose number
    // differs are written, by one statement; nothing is written when every number is right.
    // Whatever reads the rows whole or the file itself calls it first. Returns the rows written.
    int WriteNumbers();
    bool NumbersOwed() const { return numberField_ > 0 && numbersOwed_; }

    // Whether some row of the table, whatever the filter, has exactly this account number: an
    // index kept from the first question on, so a question costs nothing per row.
    bool HasAccount(const QString& account) const;
    // From now on the account index is built as the rows are read, so that even the first
    // question after a reading of the table costs nothing per row.
    void KeepAccountIndex() { keepAccounts_ = true; }
    // From now on field pos is summed in units of unit as the rows are read (as RoundedSum would
    // sum it), so that even the first total after a reading of the table costs nothing per row.
    void KeepRoundedSum(int pos, double unit) {
        if (pos > 0 && pos < schema_.fields.size() && schema_.numeric[pos] && unit > 0)
            kept_ = {pos, unit, 0, 0};
    }
    // Field pos (numeric) kept summed over the table at no cost per row, each value first rounded
    // to a whole number of units (unit 0.01: kopecks), exactly. RoundedSum gives the sum of the
    // visible rows and the rounded value of the last of them; false while a filter is on or a value
    // is too large or not a number to be summed so (the caller then adds the rows up itself).
    bool RoundedSum(int pos, double unit, qint64& sum, qint64& last) const;

    // Posts inside a batch reach the database in one transaction, committed by EndBatch.
    void BeginBatch();
    void EndBatch();
    // Undoes the batch in progress (every level of it): the database rolls back and the view
    // reads the table again.
    void CancelBatch() noexcept;

    // While controls are disabled, cursor moves, changed values, inserts and deletes are not
    // signalled one by one; the last EnableControls signals them once.
    void DisableControls();
    void EnableControls();
    // While they are disabled: tells the grids now what has been held back, so they show the rows
    // as they are while the program waits for the clerk; later changes are held back again.
    void ShowHeldBack();
    // While they are disabled, when the only change held back is the row with this key, inserted
    // and sorted into its place: tells the grids of that one row (and of the cursor), so they show
    // the rows as they are without reading and laying out all of them again.
    void ShowInserted(qint64 key);

public:
    // The visible rows in order, as the file holds them: the running numbers only once
    // WriteNumbers has put them there.
    const Row& visibleRow(int index) const { return materialized(visible_[index]); }
    // One field of a visible row as the view shows it; reads the rest of the row only when the
    // field needs it. A text of a row not read whole points into the view's own blocks (see
    // blocks_): copy it (QString::detach) to keep it past the next reading of the table.
    QVariant valueAt(int index, int pos) const {
        if (pos == numberField_) return runningNumber(index);
        return storedValue(visible_[index], pos);
    }
    int currentIndex() const { return visible_.isEmpty() ? -1 : cur_; }

    // Position of the row with this "key 1" among the visible rows, -1 when it is not shown.
    int IndexOfKey(qint64 key) const;

signals:
    void reset();                 // the visible rows changed wholesale
    void rowChanged(int index);   // one visible row got new values; -1: any of them
    void rowInserted(int index);  // a row was added at this place; the others keep their order
    void currentChanged(int index);
    // The visible rows are about to change (filtered, sorted, added, removed) and have changed:
    // between the two the rows that stay keep their values and "key 1".
    void layoutAboutToChange();
    void layoutChanged();

private:
    enum class State { Browse, Insert, Edit };
    enum class Filter { None, Surname, Account };
    int checkedIndex(const QString& field) const;
    QVariant stored(int pos, const QVariant& v) const;  // a value as the field keeps it
    void load();
    void rebuild(qint64 keepKey);
    // Puts newVisible in place of the visible rows, the cursor on keepKey (or the first row).
    void replaceVisible(QVector<int> newVisible, qint64 keepKey);
    void beginVisibleChange();
    void endVisibleChange();
    // The earlier results and the pair index go whenever rows, surnames or the order change.
    void forgetSearches() {
        searches_.clear();
        index_ = {};
    }
    // The sorted rows whose surname key contains folded (non-empty), found through the pair
    // index, or by reading base (an earlier result that holds them all) when that is shorter;
    // false when the index cannot answer (no sort, too many distinct code units).
    bool indexedSearch(const QString& folded, const QVector<int>* base, QVector<int>& found);
    void buildIndex();
    // Position among the visible rows of the row with this key, -1 when it is not shown.
    int visiblePosition(qint64 key) const;
    bool passes(int row) const;
    // The row with every field: a row read at load with its key fields only gets the rest from
    // the file now (one statement; many such rows at once read the whole table in one pass).
    const Row& materialized(int row) const { return rows_[row].complete ? rows_[row] : fetch(row); }
    const Row& fetch(int row) const;
    // One field of rows_[row] as the file holds it.
    const QVariant& storedValue(int row, int pos) const {
        const Row& r = rows_[row];
        return pos < r.values.size() && (r.complete || eager_[pos]) ? r.values[pos]
                                                                    : materialized(row).values[pos];
    }
    void materializeAll() const;
    // Blocks of texts read at load (see blocks_), filled from the free end.
    struct TextBlocks {
        std::vector<std::unique_ptr<char16_t[]>> blocks;
        char16_t* free = nullptr;
        qsizetype left = 0;
        char16_t* room(qsizetype units);              // space for so many code units
        QString take(char16_t* at, qsizetype units);  // takes up what room gave
    };
    // One value as the file gives it; a text's bytes are not decoded yet.
    struct Cell {
        int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        qint64 integer = 0;
        double real = 0;
        const char* bytes = nullptr;
        int length = 0;
    };
    struct Made;
    struct Read;
    static Cell cellOf(sqlite3_stmt* st, int column);
    // texts: shared copies of repeated texts; blocks: texts go there (read at load).
    QVariant cellValue(const Cell& c, int field, QHash<QByteArray, QString>* texts, TextBlocks* blocks) const;
    QVariant columnValue(sqlite3_stmt* st, int column, int field, QHash<QByteArray, QString>* texts) const {
        return cellValue(cellOf(st, column), field, texts, nullptr);
    }
    // The rows of one stretch of the table read at load, values and keys made.
    Made makeRows(const Read& read, const QVector<int>& fieldOf, const QVector<bool>& shared) const;
    void ownTexts(Row& r) const;  // the row's texts copied out of blocks_
    void clearBlocks();
    void exec(const char* sql);
    void requireActive() const;
    void setCurrent(int index);
    QString sortKeyOf(const Row& r) const;
    // sortKey and key from the row's values; blocks: the sort key goes there (at load).
    void setKeys(Row& r, TextBlocks* blocks = nullptr) const;
    bool before(int a, int b) const;  // rows_ indexes, in the sort order
    void ensureOrder() const;
    // The visible rows the view shows unfiltered: what the running numbers count.
    QVector<int> unfilteredRows() const;
    QString runningNumber(int index) const;
    int rowOfKey(qint64 key) const;  // rows_ index, -1 when there is none
    // Writes values[i] into field pos of rows_[rows[i]] (rows ascending), in one transaction.
    void writeColumn(int pos, const QVector<int>& rows, QVector<QVariant> values);
    sqlite3_stmt* statement(sqlite3_stmt*& cached, const std::function<QString()>& sql);
    void finalizeStatements();
    void emitCurrentChanged();
    void emitRowChanged(int index);
    static void columnValueFunction(::sqlite3_context* ctx, int argc, ::sqlite3_value** argv);

    TableSchema schema_;
    sqlite3* db_ = nullptr;
    QString readProblem_;
    // The whole table (deleted rows removed), ascending by "key 1". Fields not needed to sort,
    // count, number and total are read when a row is first looked at (a directory of a hundred
    // thousand employees is shown a screen at a time).
    mutable QVector<Row> rows_;
    // The texts read at load (surnames, account numbers, running numbers) and the sort keys of
    // those rows, a few thousand to a block, each a QString::fromRawData into it: one allocation
    // for thousands of texts. The blocks go with the rows (load, Deactivate); a row read whole
    // owns its values again (ownTexts), and Value hands out copies.
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    QVector<bool> eager_;  // per field: read at load
    int eagerWidth_ = 0;   // values of a row read at load: up to the last eager field
    mutable sqlite3_stmt* fetchStmt_ = nullptr;
    mutable int fetched_ = 0;  // rows read one by one since the load
    QVector<int> visible_;     // indexes into rows_
    int cur_ = 0;
    bool eof_ = false;
    State state_ = State::Browse;
    Row pending_;
    QString sort_;
    Filter filter_ = Filter::None;
    QString filterText_;
    QString filterLower_;  // folded as the sort key
    // visible_ is exactly the sorted, filtered table (no row added at the end since).
    bool visibleExact_ = false;
    // Earlier results of the search being typed: a shorter text found again is no new scan.
    struct Search {
        QString folded;
        QVector<int> visible;
    };
    QVector<Search> searches_;
    // Where each pair of adjacent code units of the sort keys occurs, built at the first search
    // after the rows or their order changed: a keystroke reads the rows that hold the text's
    // rarest pair instead of every row. A key's first unit pairs with "start of key" (0), so
    // every unit of every key is the second of some pair.
    struct PairIndex {
        bool built = false;
        bool usable = false;
        QVector<char16_t> keys;      // the rows' sort keys one after another
        QVector<int> keyStart;       // rows_ index -> its key's start in keys (and one past)
        QVector<quint16> letter;     // code unit -> its number (1...), 0: in no key
        QVector<int> start;          // per pair: its first entry in rows
        QVector<int> rows;           // rows_ indexes, ascending within each pair
        QVector<int> rank;           // rows_ index -> position in order_
        bool keysAscending = false;  // rows_ ascend by "key 1": a key is found by halving
    };
    PairIndex index_;
    int surnameField_ = -1, accountField_ = -1;
    int batchDepth_ = 0;
    bool ownsTransaction_ = false;
    // All rows_ indexes in the sort order, kept while it stays valid, so a filter or a new sort
    // with the same text is a pass over it rather than a new sort.
    mutable QVector<int> order_;
    mutable bool orderValid_ = false;
    // The account index (HasAccount) and the kept sum (RoundedSum), built when first asked for
    // and kept in step by every change of a row; a change they cannot follow drops them.
    // A flat open-addressing table of 64-bit digests of the account texts, each with how many rows
    // hold it and the "key 1" of the last row that brought it: a question compares the full text
    // of that row, and reads the rows only when that row is gone or holds another text.
    struct AccountIndex {
        struct Slot {
            quint64 digest = 0;  // 0: empty
            qint64 key = 0;
            int count = 0;  // 0: every row with it is gone
        };
        std::vector<Slot> table;  // a power of two of them
        int used = 0;             // table with a digest
        static quint64 digestOf(QStringView text);
        const Slot* find(quint64 digest) const;
        void add(quint64 digest, qint64 key);
        void remove(quint64 digest);
        void reserve(int rows);
    };
    mutable AccountIndex accounts_;
    mutable bool accountsValid_ = false;
    bool keepAccounts_ = false;
    void buildAccounts() const;
    struct KeptSum {
        int field = -1;
        double unit = 0;
        qint64 sum = 0;
        int wild = 0;  // values not summed: not a number, or too large
    };
    mutable KeptSum kept_;
    mutable bool keptValid_ = false;
    bool roundedUnits(const QVariant& v, qint64& units) const;
    void sumKept() const;  // kept_ over every row, for its field and unit
    // Adds (sign 1) or takes away (sign -1) a row's account and value.
    void follow(const Row& r, int sign);
    void dropIndexes() {
        accountsValid_ = keptValid_ = false;
        accounts_ = {};
    }
    int numberField_ = -1;      // of the running numbers (NumberRows), -1: none
    bool numbersOwed_ = false;  // the file may hold other numbers than the view shows
    // Statements prepared once per activation.
    sqlite3_stmt* insertStmt_ = nullptr;
    QHash<quint32, sqlite3_stmt*> updateStmts_;  // by the set of fields written
    sqlite3_stmt* deleteStmt_ = nullptr;
    // SetColumn with many changes runs one UPDATE over the table; this SQL function of the
    // connection hands it the new value of each row by its key.
    QByteArray functionName_;
    struct ColumnChange {
        QVector<qint64> keys;  // ascending
        QVector<QVariant> values;
        bool numeric = false;
        int hint = 0;
    };
    const ColumnChange* columnChange_ = nullptr;
    int controlsDisabled_ = 0;
    bool pendingCurrent_ = false, pendingRows_ = false;
};

}  // namespace zorvik
