#include "store/TTableView.h"

#include "platform/Prefetch.h"
#include "store/Collation.h"
#include "store/SqliteErrors.h"

#include <QCoreApplication>
#include <QHash>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace zorvik {
namespace {

QString quoted(const QString& name) { return "\"" + QString(name).replace("\"", "\"\"") + "\""; }

constexpr int kTextLimit = 50;

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const QString& sql) {
        QByteArray u = sql.toUtf8();
        if (const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &s, nullptr); rc != SQLITE_OK)
            throw sqliteError(db, rc);
    }
    ~Stmt() { sqlite3_finalize(s); }
};

void bindValue(sqlite3_stmt* s, int i, const QVariant& v, bool numeric) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(s, i);
    } else if (numeric) {
        sqlite3_bind_double(s, i, v.toDouble());
    } else {
        QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

// Runs a cached statement to its end and resets it at once, so it holds no lock and an
// implicit transaction commits.
void stepDone(sqlite3* db, sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const DataStoreError e = sqliteError(db, rc);
        sqlite3_reset(s);
        throw e;
    }
    sqlite3_reset(s);
}

}  // namespace

TTableView::TTableView(TableSchema schema, QObject* parent) : QObject(parent), schema_(std::move(schema)) {
    surnameField_ = FieldIndex(QString::fromUtf8("Фамилия"));
    accountField_ = FieldIndex(QString::fromUtf8("Номер счёта"));
    // Read at load: what the sort, the counts, the numbering, the total and the account check
    // use. The directory has no amounts: there only the key and the surname.
    eager_.fill(false, schema_.fields.size());
    eager_[0] = true;
    if (surnameField_ > 0) eager_[surnameField_] = true;
    if (const int amount = FieldIndex(QString::fromUtf8("Сумма")); amount > 0) {
        eager_[amount] = true;
        if (accountField_ > 0) eager_[accountField_] = true;
        if (const int number = FieldIndex(QString::fromUtf8("№ п/п")); number > 0) eager_[number] = true;
    }
    for (int i = 0; i < eager_.size(); ++i)
        if (eager_[i]) eagerWidth_ = i + 1;
}

TTableView::~TTableView() { finalizeStatements(); }

sqlite3_stmt* TTableView::statement(sqlite3_stmt*& cached, const std::function<QString()>& sql) {
    if (!cached) {
        QByteArray u = sql().toUtf8();
        if (const int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &cached, nullptr);
            rc != SQLITE_OK) {
            cached = nullptr;
            throw sqliteError(db_, rc);
        }
    } else {
        sqlite3_clear_bindings(cached);
    }
    return cached;
}

void TTableView::finalizeStatements() {
    for (sqlite3_stmt** st : {&insertStmt_, &deleteStmt_, &fetchStmt_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    for (sqlite3_stmt* st : std::as_const(updateStmts_)) sqlite3_finalize(st);
    updateStmts_.clear();
}

void TTableView::emitCurrentChanged() {
    if (controlsDisabled_ > 0)
        pendingCurrent_ = true;
    else
        emit currentChanged(currentIndex());
}

namespace {
// The decimal text of n, written backwards from end; returns its start.
char16_t* decimal(int n, char16_t* end) {
    char16_t* p = end;
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    return p;
}
}  // namespace

void TTableView::emitRowChanged(int index) {
    if (controlsDisabled_ > 0)
        pendingRows_ = true;
    else
        emit rowChanged(index);
}

void TTableView::DisableControls() { ++controlsDisabled_; }

void TTableView::EnableControls() {
    if (controlsDisabled_ == 0 || --controlsDisabled_ > 0) return;
    const bool rows = pendingRows_, current = pendingCurrent_;
    pendingRows_ = pendingCurrent_ = false;
    if (rows) emit reset();
    if (rows || current) emit currentChanged(currentIndex());
}

void TTableView::ShowHeldBack() {
    if (controlsDisabled_ == 0) return;
    const bool rows = pendingRows_, current = pendingCurrent_;
    pendingRows_ = pendingCurrent_ = false;
    if (rows) emit reset();
    if (rows || current) emit currentChanged(currentIndex());
}

void TTableView::ShowInserted(qint64 key) {
    if (controlsDisabled_ == 0) return;
    const int at = IndexOfKey(key);
    if (at < 0) return ShowHeldBack();
    pendingRows_ = pendingCurrent_ = false;
    emit rowInserted(at);
    emit currentChanged(currentIndex());
}

int TTableView::FieldIndex(const QString& name) const {
    for (int i = 0; i < schema_.fields.size(); ++i)
        if (schema_.fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TTableView::checkedIndex(const QString& field) const {
    int i = FieldIndex(field);
    if (i < 0) throw DataStoreError(QString::fromUtf8("Поле не найдено: ") + field);
    return i;
}

void TTableView::requireActive() const {
    if (!db_) throw DataStoreError(QString::fromUtf8("Таблица «%1» закрыта").arg(schema_.table));
}

void TTableView::Activate(sqlite3* db) {
    db_ = db;
    if (functionName_.isEmpty()) functionName_ = "zorvik_new_value_" + QByteArray::number(quintptr(this), 16);
    sqlite3_create_function_v2(db_, functionName_.constData(), 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, this,
                               &TTableView::columnValueFunction, nullptr, nullptr, nullptr);
    state_ = State::Browse;
    load();
    rebuild(-1);
}

void TTableView::Deactivate() {
    finalizeStatements();
    db_ = nullptr;
    orderValid_ = false;
    visibleExact_ = false;
    forgetSearches();
    order_.clear();
    rows_.clear();
    dropIndexes();
    clearBlocks();
    visible_.clear();
    numbersOwed_ = false;
    cur_ = 0;
    state_ = State::Browse;
    emit reset();
}

void TTableView::Detach() {
    if (Editing()) Cancel();
    WriteNumbers();  // the file is about to be read by itself
    // The fields not yet read stay in the file: the one the view is given back holds the same
    // rows under the same keys, and nothing shows them meanwhile (a row read then is empty).
    finalizeStatements();
    db_ = nullptr;
}

void TTableView::Reattach(sqlite3* db) {
    db_ = db;
    emit reset();
    emit currentChanged(currentIndex());
}

void TTableView::setKeys(Row& r, TextBlocks* blocks) const {
    r.key = r.values[0].toLongLong();
    if (!blocks || surnameField_ < 0) {
        r.sortKey = sortKeyOf(r);
        return;
    }
    const QVariant& v = r.values[surnameField_];
    if (v.typeId() != QMetaType::QString) {
        r.sortKey = sortKeyOf(r);
        return;
    }
    const QString& surname = *static_cast<const QString*>(v.constData());
    char16_t* at = blocks->room(surname.size());
    russianFold(surname, at);
    r.sortKey = blocks->take(at, surname.size());
}

namespace {
constexpr qsizetype kBlockUnits = 32768;
}  // namespace

char16_t* TTableView::TextBlocks::room(qsizetype units) {
    if (units > left) {
        const qsizetype size = std::max(units, kBlockUnits);
        blocks.push_back(std::make_unique<char16_t[]>(size_t(size)));
        free = blocks.back().get();
        left = size;
    }
    return free;
}

QString TTableView::TextBlocks::take(char16_t* at, qsizetype units) {
    // at is what room gave: the free space starts there.
    free = at + units;
    left -= units;
    return QString::fromRawData(reinterpret_cast<const QChar*>(at), units);
}

void TTableView::clearBlocks() { blocks_.clear(); }

namespace {
// A text that points into blocks_ becomes a copy of its own; any other value stays as it is.
void own(QVariant& v) {
    if (v.typeId() != QMetaType::QString) return;
    QString& t = *static_cast<QString*>(v.data());
    if (!t.data_ptr().isMutable() && !t.isEmpty()) t.detach();
}
}  // namespace

void TTableView::ownTexts(Row& r) const {
    for (int i = 0; i < r.values.size(); ++i)
        if (eager_[i]) own(r.values[i]);
}

QString TTableView::sortKeyOf(const Row& r) const {
    return surnameField_ < 0 ? QString() : russianSortKey(r.values[surnameField_].toString());
}

namespace {
// Decodes UTF-8 made of one- and two-byte sequences only (Latin and Cyrillic texts) into out and
// returns the code units written; -1 for anything else, which QString::fromUtf8 decodes instead.
qsizetype shortUtf8(const char* bytes, int length, char16_t* out) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype n = 0;
    for (int i = 0; i < length;) {
        const unsigned c = b[i];
        if (c < 0x80) {
            out[n++] = char16_t(c);
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < length && (b[i + 1] & 0xC0) == 0x80) {
            out[n++] = char16_t(((c & 0x1F) << 6) | (b[i + 1] & 0x3F));
            i += 2;
        } else {
            return -1;
        }
    }
    return n;
}
}  // namespace

TTableView::Cell TTableView::cellOf(sqlite3_stmt* st, int column) {
    // The column is looked up once and read through its value: each column call looks it up
    // again (a start reads several hundred thousand cells). The value is only read here, on the
    // connection's one thread, before the statement steps on.
    sqlite3_value* v = sqlite3_column_value(st, column);
    Cell c;
    c.type = sqlite3_value_type(v);
    switch (c.type) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            c.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_value_double(v);
            break;
        default:
            c.bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
            c.length = sqlite3_value_bytes(v);
    }
    return c;
}

QVariant TTableView::cellValue(const Cell& c, int field, QHash<QByteArray, QString>* texts,
                               TextBlocks* blocks) const {
    switch (c.type) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return field == 0               ? QVariant(c.integer)
                   : schema_.numeric[field] ? QVariant(double(c.integer))
                                            : QVariant(QString::number(c.integer));
        case SQLITE_FLOAT:
            return schema_.numeric[field] ? QVariant(c.real) : QVariant(QString::number(c.real, 'g', 15));
        default: {
            const char* bytes = c.bytes ? c.bytes : "";
            const int length = c.length;
            if (texts && !schema_.numeric[field] && length <= 64) {
                auto it = texts->constFind(QByteArray::fromRawData(bytes, length));
                if (it != texts->constEnd()) return *it;
                if (texts->size() < 50000)
                    return *texts->insert(QByteArray(bytes, length), QString::fromUtf8(bytes, length));
            }
            if (blocks && !schema_.numeric[field]) {
                // UTF-8 takes at least as many bytes as UTF-16 takes code units.
                char16_t* at = blocks->room(length);
                qsizetype units = shortUtf8(bytes, length, at);
                if (units < 0) {
                    const QString t = QString::fromUtf8(bytes, length);
                    units = t.size();
                    std::copy_n(t.utf16(), units, at);
                }
                return blocks->take(at, units);
            }
            QString t = QString::fromUtf8(bytes, length);
            if (schema_.numeric[field]) {
                bool ok = false;
                double d = t.replace(',', '.').toDouble(&ok);
                return ok ? QVariant(d) : QVariant();
            }
            return t;
        }
    }
}

namespace {
// First names, patronymics and notes repeat from row to row: the rows share one copy of each
// text (a large directory holds a few hundred distinct first names).
bool repeats(const QString& field) {
    return field == QString::fromUtf8("Имя") || field == QString::fromUtf8("Отчество") ||
           field == QString::fromUtf8("Примечание");
}
}  // namespace

// A stretch of rows as the file gave them: width cells a row, the texts' bytes copied out of the
// engine into bytes (a text cell's integer is where its bytes start there).
struct TTableView::Read {
    std::vector<Cell> cells;
    std::string bytes;
    int rows = 0;
};

struct TTableView::Made {
    std::vector<Row> rows;
    TextBlocks blocks;
};

TTableView::Made TTableView::makeRows(const Read& read, const QVector<int>& fieldOf,
                                      const QVector<bool>& shared) const {
    const int n = int(schema_.fields.size());
    const int width = int(fieldOf.size());
    const bool complete = width == n;
    Made made;
    made.rows.reserve(size_t(read.rows));
    QHash<QByteArray, QString> texts;
    for (int i = 0; i < read.rows; ++i) {
        Row r;
        r.complete = complete;
        r.values.resize(complete ? n : eagerWidth_);
        for (int c = 0; c < width; ++c) {
            Cell cell = read.cells[size_t(i) * size_t(width) + size_t(c)];
            if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB)
                cell.bytes = read.bytes.data() + cell.integer;
            const int field = fieldOf[c];
            r.values[field] = shared[field]
                                  ? cellValue(cell, field, &texts, nullptr)
                                  : cellValue(cell, field, nullptr, complete ? nullptr : &made.blocks);
        }
        setKeys(r, complete ? nullptr : &made.blocks);
        made.rows.push_back(std::move(r));
    }
    return made;
}

namespace {
// The threads that make rows at load. They stay for the whole run, each with its own heap, so
// the rows of one reading are freed into the heaps the next reading allocates from (threads
// made anew each time would take fresh heaps and leave the old ones' memory out of use). Not a
// QThreadPool: when it cannot start a thread the task waits in its queue for good, and the
// reading with it; here a thread that cannot be had makes the rows on the reading thread.
class RowMakers {
public:
    static constexpr size_t kThreads = 2;
    static RowMakers& instance() {
        static RowMakers* makers = new RowMakers;  // never destroyed: its threads wait to the end
        return *makers;
    }
    // Runs work on one of the threads; false when there is no thread to be had (also in a
    // process forked from this one, which has none of them).
    bool run(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (QCoreApplication::applicationPid() != pid_) return false;
        if (threads_.size() < kThreads) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                if (threads_.empty()) return false;
            }
        }
        queue_.push_back(std::move(work));
        ready_.notify_one();
        return true;
    }

private:
    void serve() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty(); });
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }
    const qint64 pid_ = QCoreApplication::applicationPid();
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
};
}  // namespace

void TTableView::load() {
    // The rows are replaced: nothing shown refers to the old ones any more.
    visible_.clear();
    cur_ = 0;
    rows_.clear();
    dropIndexes();
    clearBlocks();
    fetched_ = 0;
    readProblem_.clear();
    orderValid_ = false;
    visibleExact_ = false;
    forgetSearches();
    numbersOwed_ = true;
    const int n = int(schema_.fields.size());
    QStringList cols;
    QVector<int> fieldOf;  // column of the statement -> field
    for (int i = 0; i < n; ++i)
        if (eager_[i]) {
            cols << quoted(schema_.fields[i]);
            fieldOf << i;
        }
    int expected = 0;
    {
        Stmt count(db_, "SELECT count(*) FROM " + quoted(schema_.table));
        if (sqlite3_step(count.s) == SQLITE_ROW) expected = sqlite3_column_int(count.s, 0);
    }
    rows_.reserve(expected);
    Stmt st(db_, "SELECT " + cols.join(",") + " FROM " + quoted(schema_.table) + " ORDER BY 1");
    QVector<bool> shared(n);
    for (int i = 0; i < n; ++i) shared[i] = repeats(schema_.fields[i]);
    // This thread walks the file, the engine's work, and only copies out what it reads; the
    // values and sort keys are made from the copies on other threads, a stretch of rows each,
    // while the walk goes on. A small table, or a machine of one core, makes them here.
    constexpr int kStretch = 4096;
    const bool spread = expected >= 2 * kStretch && std::thread::hardware_concurrency() > 1;
    const int width = int(fieldOf.size());
    // A few stretches at a time: more threads would not keep up with one walk any better.
    constexpr size_t kMaking = 2;
    std::deque<std::future<Made>> making;
    // However the reading ends, no stretch is left being made from what goes with it.
    struct WaitForAll {
        std::deque<std::future<Made>>& making;
        ~WaitForAll() {
            for (auto& f : making)
                if (f.valid()) f.wait();
        }
    } waitForAll{making};
    auto adopt = [this](Made made) {
        for (Row& r : made.rows) rows_.push_back(std::move(r));
        for (auto& b : made.blocks.blocks) blocks_.push_back(std::move(b));
    };
    // The stretches come back in the order they were read: the rows stay in "key 1" order.
    auto adoptMade = [&](size_t keep) {
        while (making.size() > keep) {
            adopt(making.front().get());
            making.pop_front();
        }
    };
    Read read;
    auto handOver = [&] {
        if (read.rows == 0) return;
        auto stretch = std::make_shared<const Read>(std::exchange(read, Read{}));
        if (spread) {
            adoptMade(kMaking - 1);
            auto task = std::make_shared<std::packaged_task<Made()>>(
                [this, stretch, &fieldOf, &shared] { return makeRows(*stretch, fieldOf, shared); });
            making.push_back(task->get_future());
            if (RowMakers::instance().run([task] { (*task)(); })) return;
            making.pop_back();  // no thread to be had: the rows are made here
        }
        adoptMade(0);
        adopt(makeRows(*stretch, fieldOf, shared));
    };
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        if (read.cells.empty()) read.cells.reserve(size_t(kStretch) * size_t(width));
        for (int c = 0; c < width; ++c) {
            Cell cell = cellOf(st.s, c);
            if (cell.bytes) {
                cell.integer = qint64(read.bytes.size());
                read.bytes.append(cell.bytes, size_t(cell.length));
                cell.bytes = nullptr;
            }
            read.cells.push_back(cell);
        }
        if (++read.rows == kStretch) handOver();
    }
    handOver();
    adoptMade(0);
    // A page that cannot be read ends the reading with an error, never silently with fewer rows;
    // a damaged file open only for browsing shows the rows that could be read, and says so.
    if (rc != SQLITE_DONE) {
        if (sqlite3_db_readonly(db_, "main") == 1) {
            readProblem_ = sqliteErrorText(db_, rc);
            return;
        }
        rows_.clear();
        clearBlocks();
        throw sqliteError(db_, rc);
    }
    // What is kept of the rows is made on another thread while the order they are shown in is
    // made here: the accounts and amounts are read at load, so both only read the rows, and each
    // fills members of its own (what the index holds stays for as long as the rows do).
    const bool index = keepAccounts_ && accountField_ > 0;
    if (index && !eager_[accountField_]) buildAccounts();  // reads the file: here, alone
    const bool indexAside = index && eager_[accountField_];
    const bool sumAside = kept_.field > 0 && eager_[kept_.field];
    if (!indexAside && !sumAside) return;
    std::future<void> kept = std::async(std::launch::async | std::launch::deferred, [=, this] {
        if (indexAside) buildAccounts();
        if (sumAside) sumKept();
    });
    ensureOrder();
    kept.get();
}

const TTableView::Row& TTableView::fetch(int row) const {
    Row& r = rows_[row];
    if (!db_) return r;  // no file to read from: the row shows what it has
    if (++fetched_ > 256) {
        // The rows are being walked through: the whole table in one pass is cheaper.
        materializeAll();
        return r;
    }
    auto* self = const_cast<TTableView*>(this);
    sqlite3_stmt* st = self->statement(self->fetchStmt_, [&] {
        QStringList cols;
        for (const QString& f : schema_.fields) cols << quoted(f);
        return "SELECT " + cols.join(",") + " FROM " + quoted(schema_.table) + " WHERE " +
               quoted(schema_.fields[0]) + "=?";
    });
    sqlite3_bind_int64(st, 1, r.key);
    const int n = int(schema_.fields.size());
    r.values.resize(n);
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < n; ++i)
            if (!eager_[i]) r.values[i] = columnValue(st, i, i, nullptr);
    sqlite3_reset(st);
    ownTexts(r);
    r.complete = true;
    return r;
}

void TTableView::materializeAll() const {
    if (!db_) return;
    bool any = false;
    for (const Row& r : std::as_const(rows_)) any = any || !r.complete;
    if (!any) return;
    QStringList cols;
    for (const QString& f : schema_.fields) cols << quoted(f);
    Stmt st(db_, "SELECT " + cols.join(",") + " FROM " + quoted(schema_.table) + " ORDER BY 1");
    const int n = int(schema_.fields.size());
    QHash<QByteArray, QString> texts;
    QVector<bool> shared(n);
    for (int i = 0; i < n; ++i) shared[i] = repeats(schema_.fields[i]);
    // Both are in "key 1" order: one walk over the two.
    int at = 0;
    while (sqlite3_step(st.s) == SQLITE_ROW && at < rows_.size()) {
        const qint64 key = sqlite3_column_int64(st.s, 0);
        while (at < rows_.size() && rows_[at].key < key) ++at;
        if (at >= rows_.size() || rows_[at].key != key) continue;
        Row& r = rows_[at++];
        if (r.complete) continue;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            if (!eager_[i]) r.values[i] = columnValue(st.s, i, i, shared[i] ? &texts : nullptr);
        ownTexts(r);
        r.complete = true;
    }
    // A row the file no longer has (it cannot happen while this view is the only writer) still
    // gets its fields, empty.
    for (Row& r : rows_)
        if (!r.complete) {
            r.values.resize(n);
            ownTexts(r);
            r.complete = true;
        }
}

bool TTableView::passes(int row) const {
    const Row& r = filter_ == Filter::Account ? materialized(row) : rows_[row];
    switch (filter_) {
        case Filter::None:
            return true;
        case Filter::Surname:
            return surnameField_ >= 0 && r.sortKey.contains(filterLower_);
        case Filter::Account:
            return accountField_ >= 0 && r.values[accountField_].toString() == filterText_;
    }
    return true;
}

bool TTableView::before(int a, int b) const {
    const Row& ra = rows_[a];
    const Row& rb = rows_[b];
    int c = ra.sortKey.compare(rb.sortKey);
    if (c != 0) return c < 0;
    return ra.key < rb.key;
}

namespace {
// Sixteen code units of a sort key from position at as four numbers (missing ones as 0), and how
// many of the key's units are left from there (17 for more than sixteen): two keys whose sixteen
// units differ compare as those do, and equal units with the key ending among them decide by
// length. Sixteen hold a whole surname as a rule, so one sort orders nearly every row.
constexpr qsizetype kPrefixUnits = 16;
struct KeyPrefix {
    std::array<quint64, kPrefixUnits / 4> part{};
    int rest = 0;
    bool operator==(const KeyPrefix&) const = default;
};
KeyPrefix keyPrefix(const QString& k, qsizetype at) {
    KeyPrefix p;
    const qsizetype n = k.size();
    const char16_t* d = reinterpret_cast<const char16_t*>(k.constData());
    for (qsizetype i = 0; i < kPrefixUnits; ++i)
        p.part[size_t(i / 4)] = (p.part[size_t(i / 4)] << 16) | (at + i < n ? d[at + i] : 0u);
    p.rest = int(std::min<qsizetype>(n - at, kPrefixUnits + 1));
    return p;
}
}  // namespace

// The order of before(), sixteen code units at a time: the rows are sorted by their first
// sixteen units as numbers; rows whose units are equal and whose keys go on are sorted again by
// the next sixteen. No text is compared as a whole.
void TTableView::ensureOrder() const {
    if (orderValid_) return;
    struct Item {
        KeyPrefix prefix;
        int row;
    };
    std::vector<Item> items(size_t(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) items[size_t(i)].row = i;
    const auto sortFrom = [this](auto& self, Item* first, Item* last, qsizetype at) -> void {
        for (Item* i = first; i != last; ++i) i->prefix = keyPrefix(rows_[i->row].sortKey, at);
        std::sort(first, last, [this](const Item& a, const Item& b) {
            for (size_t i = 0; i < a.prefix.part.size(); ++i)
                if (a.prefix.part[i] != b.prefix.part[i]) return a.prefix.part[i] < b.prefix.part[i];
            // Equal units: a key that ends among them comes first, the shorter one first; equal
            // keys by "key 1". Keys that both go on are sorted by the next units below.
            if (a.prefix.rest != b.prefix.rest) return a.prefix.rest < b.prefix.rest;
            return a.prefix.rest <= kPrefixUnits && rows_[a.row].key < rows_[b.row].key;
        });
        for (Item* run = first; run != last;) {
            Item* end = run + 1;
            while (end != last && end->prefix == run->prefix) ++end;
            if (run->prefix.rest > kPrefixUnits && end - run > 1) self(self, run, end, at + kPrefixUnits);
            run = end;
        }
    };
    sortFrom(sortFrom, items.data(), items.data() + items.size(), 0);
    order_.resize(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) order_[i] = items[size_t(i)].row;
    orderValid_ = true;
}

void TTableView::rebuild(qint64 keepKey) {
    QVector<int> v;
    if (!sort_.isEmpty()) {
        ensureOrder();
        if (filter_ == Filter::None)
            v = order_;
        else {
            v.reserve(order_.size());
            for (int i : order_)
                if (passes(i)) v.push_back(i);
        }
    } else {
        v.reserve(rows_.size());
        for (int i = 0; i < rows_.size(); ++i)
            if (passes(i)) v.push_back(i);
    }
    replaceVisible(std::move(v), keepKey);
}

void TTableView::beginVisibleChange() {
    if (controlsDisabled_ == 0) emit layoutAboutToChange();
}

void TTableView::endVisibleChange() {
    if (controlsDisabled_ > 0) {
        pendingRows_ = true;
        return;
    }
    emit layoutChanged();
    emitCurrentChanged();
}

void TTableView::replaceVisible(QVector<int> newVisible, qint64 keepKey) {
    beginVisibleChange();
    visible_ = std::move(newVisible);
    visibleExact_ = true;
    numbersOwed_ = true;
    cur_ = keepKey >= 0 ? std::max(0, visiblePosition(keepKey)) : 0;
    eof_ = visible_.isEmpty();
    endVisibleChange();
}

int TTableView::IndexOfKey(qint64 key) const { return visiblePosition(key); }

int TTableView::visiblePosition(qint64 key) const {
    const PairIndex& x = index_;
    if (x.usable && x.keysAscending && visibleExact_ && !sort_.isEmpty()) {
        // The visible rows are then a part of order_ in its order: the row is found by halving
        // the table by key and the visible rows by place in the order.
        const auto row = std::lower_bound(rows_.cbegin(), rows_.cend(), key,
                                          [](const Row& r, qint64 k) { return r.key < k; });
        if (row == rows_.cend() || row->key != key) return -1;
        const int rank = x.rank[int(row - rows_.cbegin())];
        const auto at = std::lower_bound(visible_.cbegin(), visible_.cend(), rank,
                                         [&x](int v, int r) { return x.rank[v] < r; });
        return at != visible_.cend() && x.rank[*at] == rank ? int(at - visible_.cbegin()) : -1;
    }
    if (visibleExact_) {
        // The visible rows are in the sort order (ascending, unsorted): halved as well.
        const int row = rowOfKey(key);
        if (row < 0) return -1;
        const auto at = sort_.isEmpty() ? std::lower_bound(visible_.cbegin(), visible_.cend(), row)
                                        : std::lower_bound(visible_.cbegin(), visible_.cend(), row,
                                                           [this](int a, int b) { return before(a, b); });
        return at != visible_.cend() && *at == row ? int(at - visible_.cbegin()) : -1;
    }
    for (int i = 0; i < visible_.size(); ++i)
        if (rows_[visible_[i]].key == key) return i;
    return -1;
}

int TTableView::rowOfKey(qint64 key) const {
    const auto row =
        std::lower_bound(rows_.cbegin(), rows_.cend(), key, [](const Row& r, qint64 k) { return r.key < k; });
    // rows_ ascend by key: read in key order, and a new row gets a key above every other.
    return row != rows_.cend() && row->key == key ? int(row - rows_.cbegin()) : -1;
}

namespace {
// Code units told apart by the pair index: more than real surnames hold.
constexpr int kMaxLetters = 255;
constexpr int kPairWidth = kMaxLetters + 1;  // pair of units a, b: a * kPairWidth + b
}  // namespace

void TTableView::buildIndex() {
    PairIndex& x = index_;
    x = {};
    x.built = true;
    if (sort_.isEmpty() || surnameField_ < 0) return;
    ensureOrder();
    // The keys are copied once into one block, walked as the rows lie in memory; a search puts
    // its rows in the order through their rank. Each key's text sits apart on the heap: the copy
    // asks for the keys a little ahead of need.
    const QVector<Row>& rows = rows_;
    const int n = int(rows.size());
    x.keyStart.resize(n + 1);
    qsizetype total = 0;
    for (int row = 0; row < n; ++row) total += rows[row].sortKey.size();
    x.keys.resize(total);
    char16_t* const keys = x.keys.data();
    int* const keyStart = x.keyStart.data();
    qsizetype at = 0;
    for (int row = 0; row < n; ++row) {
        constexpr int kAhead = 16;
        if (row + kAhead < n) prefetch(rows[row + kAhead].sortKey.constData());
        const QString& k = rows[row].sortKey;
        keyStart[row] = int(at);
        std::copy_n(reinterpret_cast<const char16_t*>(k.constData()), k.size(), keys + at);
        at += k.size();
    }
    keyStart[n] = int(at);
    x.letter.fill(0, 0x10000);
    quint16* const letter = x.letter.data();
    int letters = 0;
    constexpr int pairs = kPairWidth * kPairWidth;
    QVector<int> stamp(pairs, -1);
    int* const seen = stamp.data();
    x.start.fill(0, pairs + 1);
    int* const start = x.start.data();
    // Counts each pair once per row, numbering the units as they come.
    for (int row = 0; row < n; ++row) {
        int prev = 0;
        for (int i = keyStart[row]; i < keyStart[row + 1]; ++i) {
            quint16& l = letter[keys[i]];
            if (l == 0) {
                if (letters == kMaxLetters) {
                    x = {};
                    x.built = true;
                    return;
                }
                l = quint16(++letters);
            }
            const int pair = prev * kPairWidth + l;
            if (seen[pair] != row) {
                seen[pair] = row;
                ++start[pair + 1];
            }
            prev = l;
        }
    }
    for (int i = 0; i < pairs; ++i) start[i + 1] += start[i];
    x.rows.resize(start[pairs]);
    QVector<int> next(start, start + pairs);
    int* const fill = next.data();
    int* const entries = x.rows.data();
    stamp.fill(-1);
    for (int row = 0; row < n; ++row) {
        int prev = 0;
        for (int i = keyStart[row]; i < keyStart[row + 1]; ++i) {
            const int l = letter[keys[i]];
            const int pair = prev * kPairWidth + l;
            if (seen[pair] != row) {
                seen[pair] = row;
                entries[fill[pair]++] = row;
            }
            prev = l;
        }
    }
    x.rank.resize(n);
    for (int pos = 0; pos < n; ++pos) x.rank[order_[pos]] = pos;
    x.keysAscending = true;
    for (int i = 1; i < n && x.keysAscending; ++i) x.keysAscending = rows[i - 1].key < rows[i].key;
    x.usable = true;
}

bool TTableView::indexedSearch(const QString& folded, const QVector<int>* base, QVector<int>& found) {
    if (sort_.isEmpty()) return false;
    if (!index_.built) buildIndex();
    const PairIndex& x = index_;
    if (!x.usable) return false;
    found.clear();
    QVarLengthArray<int, 64> letters;
    for (const QChar c : folded) {
        const int l = x.letter[c.unicode()];
        if (l == 0) return true;  // no key holds this unit
        letters.push_back(l);
    }
    const int* const start = x.start.constData();
    const int* const entries = x.rows.constData();
    const int* const rank = x.rank.constData();
    auto holds = [&x, &folded](int row) {
        const int from = x.keyStart[row];
        return QStringView(x.keys.constData() + from, x.keyStart[row + 1] - from).contains(folded);
    };
    // The rows found are put in the order through one bit per place in it.
    QVector<quint64> bits((order_.size() + 63) / 64, 0);
    quint64* const b = bits.data();
    auto mark = [b, rank](int row) { b[rank[row] >> 6] |= quint64(1) << (rank[row] & 63); };
    if (letters.size() == 1) {
        // Every row holding the unit: the rows of the pairs that end in it.
        for (int a = 0; a <= kMaxLetters; ++a) {
            const int pair = a * kPairWidth + letters[0];
            for (int i = start[pair]; i < start[pair + 1]; ++i) mark(entries[i]);
        }
    } else {
        // The rows of the text's rarest pair are the only candidates (a text of two units is
        // that pair); an earlier result with fewer rows is read instead, already in the order.
        int best = -1;
        for (int i = 1; i < letters.size(); ++i) {
            const int pair = letters[i - 1] * kPairWidth + letters[i];
            if (best < 0 || start[pair + 1] - start[pair] < start[best + 1] - start[best]) best = pair;
        }
        if (base && base->size() < start[best + 1] - start[best]) {
            found.reserve(base->size());
            for (const int row : *base)
                if (holds(row)) found.push_back(row);
            return true;
        }
        const bool exact = letters.size() == 2;
        for (int i = start[best]; i < start[best + 1]; ++i)
            if (exact || holds(entries[i])) mark(entries[i]);
    }
    qsizetype count = 0;
    for (const quint64 w : std::as_const(bits)) count += std::popcount(w);
    found.reserve(count);
    const int* const order = order_.constData();
    for (int w = 0; w < bits.size(); ++w)
        for (quint64 v = b[w]; v != 0; v &= v - 1) found.push_back(order[w * 64 + std::countr_zero(v)]);
    return true;
}

void TTableView::setCurrent(int index) {
    if (visible_.isEmpty()) {
        cur_ = 0;
        eof_ = true;
        return;
    }
    int clamped = std::clamp(index, 0, int(visible_.size()) - 1);
    eof_ = false;
    if (clamped != cur_) {
        cur_ = clamped;
        emitCurrentChanged();
    }
}

void TTableView::MoveTo(int recNo) {
    if (Editing()) Post();
    setCurrent(recNo - 1);
}
void TTableView::First() { MoveTo(1); }
void TTableView::Last() { MoveTo(RecordCount()); }
void TTableView::Prior() { MoveTo(RecNo() - 1); }
void TTableView::Next() {
    if (Editing()) Post();
    if (visible_.isEmpty() || cur_ + 1 >= visible_.size()) {
        eof_ = true;
        return;
    }
    setCurrent(cur_ + 1);
}

QVariant TTableView::Value(int pos) const {
    if (pos < 0 || pos >= schema_.fields.size())
        throw DataStoreError(QString::fromUtf8("Неверный номер поля: %1").arg(pos));
    if (state_ != State::Browse) return pending_.values[pos];
    if (visible_.isEmpty()) return {};
    QVariant v = valueAt(cur_, pos);
    own(v);
    return v;
}

QString TTableView::Text(int pos) const {
    QVariant v = Value(pos);
    if (!v.isValid() || v.isNull()) return {};
    if (schema_.numeric[pos] || pos == 0) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double TTableView::Number(int pos) const {
    QVariant v = Value(pos);
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        double d = v.toString().trimmed().replace(',', '.').toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}

qint64 TTableView::Key() const { return Value(0).toLongLong(); }

void TTableView::Insert() {
    requireActive();
    if (Editing()) Post();
    pending_ = Row();
    pending_.values.resize(schema_.fields.size());
    state_ = State::Insert;
}

void TTableView::Edit() {
    requireActive();
    if (state_ != State::Browse) return;
    if (visible_.isEmpty()) throw DataStoreError(QString::fromUtf8("Нет текущей записи"));
    pending_ = materialized(visible_[cur_]);
    state_ = State::Edit;
}

void TTableView::SetValue(int pos, const QVariant& v) {
    if (state_ == State::Browse) Edit();
    pending_.values[pos] = stored(pos, v);
}

QVariant TTableView::stored(int pos, const QVariant& v) const {
    if (pos <= 0 || pos >= schema_.fields.size())
        throw DataStoreError(QString::fromUtf8("Поле «%1» нельзя изменять")
                                 .arg(pos == 0 ? schema_.fields[0] : QString::number(pos)));
    if (!schema_.numeric[pos] && v.typeId() == QMetaType::QString &&
        static_cast<const QString*>(v.constData())->size() <= kTextLimit)
        return v;  // a text that fits: kept as it is
    QVariant value = v;
    if (schema_.numeric[pos]) {
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            QString t = v.toString().trimmed();
            double d = QString(t).replace(',', '.').toDouble(&ok);
            if (!t.isEmpty() && !ok)
                throw DataStoreError(QString::fromUtf8("«%1» не является числом").arg(t));
            value = t.isEmpty() ? QVariant() : QVariant(d);
        } else if (v.isValid() && !v.isNull()) {
            value = QVariant(v.toDouble());
        }
    } else if (v.isValid() && !v.isNull()) {
        QString t = v.toString();
        if (t.size() > kTextLimit)
            throw DataStoreError(QString::fromUtf8("Значение поля «%1» длиннее %2 символов")
                                     .arg(schema_.fields[pos])
                                     .arg(kTextLimit));
        value = t;
    }
    return value;
}

void TTableView::exec(const char* sql) {
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw sqliteError(db_, rc);
}

// A batch also holds back the grids' signals: a thousand inserts are shown once, at the end.
void TTableView::BeginBatch() {
    requireActive();
    // Both views share one connection: inside the other view's batch this one joins it.
    if (batchDepth_ == 0) {
        ownsTransaction_ = sqlite3_get_autocommit(db_) != 0;
        if (ownsTransaction_) exec("BEGIN");
    }
    ++batchDepth_;
    DisableControls();
}

void TTableView::EndBatch() {
    if (batchDepth_ == 0) return;
    struct Enable {
        TTableView* v;
        ~Enable() { v->EnableControls(); }
    } enable{this};
    if (--batchDepth_ == 0 && db_ && ownsTransaction_) exec("COMMIT");
}

void TTableView::CancelBatch() noexcept {
    if (batchDepth_ == 0) return;
    state_ = State::Browse;
    const int depth = batchDepth_;
    batchDepth_ = 0;
    try {
        if (db_) {
            if (ownsTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            const qint64 keep = visible_.isEmpty() ? -1 : rows_[visible_[cur_]].key;
            orderValid_ = false;
            load();
            rebuild(keep);
        }
    } catch (...) {
        // The view keeps what it had; the database has rolled back.
    }
    controlsDisabled_ = std::max(0, controlsDisabled_ - depth);
    pendingRows_ = pendingCurrent_ = false;
    if (controlsDisabled_ == 0) {
        emit reset();
        emit currentChanged(currentIndex());
    }
}

void TTableView::Post() {
    if (state_ == State::Browse) return;
    requireActive();
    const int n = int(schema_.fields.size());
    if (state_ == State::Insert) {
        sqlite3_stmt* st = statement(insertStmt_, [&] {
            QStringList cols, marks;
            for (int i = 1; i < n; ++i) {
                cols << quoted(schema_.fields[i]);
                marks << "?";
            }
            return "INSERT INTO " + quoted(schema_.table) + " (" + cols.join(",") + ") VALUES (" +
                   marks.join(",") + ")";
        });
        for (int i = 1; i < n; ++i) bindValue(st, i, pending_.values[i], schema_.numeric[i]);
        stepDone(db_, st);
        pending_.values[0] = qint64(sqlite3_last_insert_rowid(db_));
        setKeys(pending_);
        rows_.push_back(pending_);
        follow(pending_, 1);
        const int added = int(rows_.size()) - 1;
        if (orderValid_) {
            auto at = std::lower_bound(order_.begin(), order_.end(), added,
                                       [this](int a, int b) { return before(a, b); });
            order_.insert(at, added);
        }
        // The new row shows at the end until the view is sorted again.
        beginVisibleChange();
        visible_.push_back(added);
        visibleExact_ = false;
        numbersOwed_ = true;
        forgetSearches();
        state_ = State::Browse;
        cur_ = int(visible_.size()) - 1;
        eof_ = false;
        endVisibleChange();
        return;
    }
    int rowIndex = visible_[cur_];
    materialized(rowIndex);
    Row& row = rows_[rowIndex];
    state_ = State::Browse;
    // Only the fields that changed are written (renumbering touches one field of every row).
    quint32 changed = 0;
    for (int i = 1; i < n; ++i)
        if (row.values[i] != pending_.values[i]) changed |= 1u << i;
    if (changed == 0) return;  // nothing changed: nothing to write
    if (numberField_ > 0 && (changed & (1u << numberField_))) numbersOwed_ = true;
    sqlite3_stmt*& cached = updateStmts_[changed];
    sqlite3_stmt* st = statement(cached, [&] {
        QStringList sets;
        for (int i = 1; i < n; ++i)
            if (changed & (1u << i)) sets << quoted(schema_.fields[i]) + "=?";
        return "UPDATE " + quoted(schema_.table) + " SET " + sets.join(",") + " WHERE " +
               quoted(schema_.fields[0]) + "=?";
    });
    int param = 0;
    for (int i = 1; i < n; ++i)
        if (changed & (1u << i)) bindValue(st, ++param, pending_.values[i], schema_.numeric[i]);
    sqlite3_bind_int64(st, ++param, pending_.values[0].toLongLong());
    stepDone(db_, st);
    setKeys(pending_);
    if (pending_.sortKey != row.sortKey) {
        // Its place in the order moves, and it may leave or join the search result.
        orderValid_ = false;
        visibleExact_ = false;
        forgetSearches();
    }
    follow(row, -1);
    row = pending_;
    follow(row, 1);
    emitRowChanged(cur_);
}

// fn(key, 0): 1 when the row with that key gets a new value; fn(key, 1): the new value.
void TTableView::columnValueFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* self = static_cast<TTableView*>(sqlite3_user_data(ctx));
    const ColumnChange* c = self->columnChange_;
    const qint64 key = sqlite3_value_int64(argv[0]);
    int at = -1;
    if (c) {
        // The UPDATE walks the table in key order: the next key is almost always the one asked.
        int h = c->hint;
        if (h < c->keys.size() && c->keys[h] == key)
            at = h;
        else {
            auto it = std::lower_bound(c->keys.begin(), c->keys.end(), key);
            if (it != c->keys.end() && *it == key) at = int(it - c->keys.begin());
        }
        if (at >= 0 && sqlite3_value_int(argv[1]) == 1) const_cast<ColumnChange*>(c)->hint = at + 1;
    }
    if (sqlite3_value_int(argv[1]) == 0) {
        sqlite3_result_int(ctx, at >= 0 ? 1 : 0);
        return;
    }
    if (at < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QVariant& v = c->values[at];
    if (!v.isValid() || v.isNull())
        sqlite3_result_null(ctx);
    else if (c->numeric)
        sqlite3_result_double(ctx, v.toDouble());
    else {
        // A text value is a QString (see stored()); it outlives the statement.
        const QString& t = *static_cast<const QString*>(v.constData());
        sqlite3_result_text16(ctx, t.utf16(), int(t.size() * sizeof(char16_t)), SQLITE_STATIC);
    }
}

namespace {
// Equal values as the view keeps them; texts compared directly (the common case, and the fast one).
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    return a == b;
}
}  // namespace

void TTableView::SetColumn(int pos, const QVector<QVariant>& values) {
    requireActive();
    if (Editing()) Post();
    if (pos <= 0 || pos >= schema_.fields.size() || values.size() != visible_.size())
        throw DataStoreError(QString::fromUtf8("Неверные данные для поля %1").arg(pos));
    // The rows whose value moves, in "key 1" order (the order of rows_), with the values as the
    // field keeps them (the same conversion and checks as SetValue).
    QVector<int> target(rows_.size(), -1);  // rows_ index -> position of its value
    for (int i = 0; i < visible_.size(); ++i) target[visible_[i]] = i;
    QVector<int> changedRows;
    QVector<QVariant> changedValues;
    changedRows.reserve(visible_.size());
    changedValues.reserve(visible_.size());
    for (int r = 0; r < rows_.size(); ++r) {
        if (target[r] < 0) continue;
        QVariant value = stored(pos, values[target[r]]);
        if (sameValue(value, materialized(r).values[pos])) continue;
        changedRows.push_back(r);
        changedValues.push_back(std::move(value));
    }
    writeColumn(pos, changedRows, std::move(changedValues));
}

void TTableView::writeColumn(int pos, const QVector<int>& rows, QVector<QVariant> values) {
    if (rows.isEmpty()) return;
    ColumnChange change;
    change.numeric = schema_.numeric[pos];
    change.keys.reserve(rows.size());
    for (int r : rows) change.keys.push_back(rows_[r].key);
    change.values = std::move(values);
    BeginBatch();
    try {
        if (rows.size() * 16 < rows_.size()) {
            // A few rows: one keyed UPDATE each.
            sqlite3_stmt* st = statement(updateStmts_[1u << pos], [&] {
                return "UPDATE " + quoted(schema_.table) + " SET " + quoted(schema_.fields[pos]) +
                       "=? WHERE " + quoted(schema_.fields[0]) + "=?";
            });
            for (int i = 0; i < rows.size(); ++i) {
                bindValue(st, 1, change.values[i], change.numeric);
                sqlite3_bind_int64(st, 2, change.keys[i]);
                stepDone(db_, st);
            }
        } else {
            // Many rows: one UPDATE over the table is twice as fast as one statement per row.
            sqlite3_stmt* st = statement(updateStmts_[(1u << pos) | (1u << 31)], [&] {
                const QString fn = QString::fromLatin1(functionName_);
                const QString key = quoted(schema_.fields[0]);
                return "UPDATE " + quoted(schema_.table) + " SET " + quoted(schema_.fields[pos]) + "=" + fn +
                       "(" + key + ",1) WHERE " + fn + "(" + key + ",0)=1";
            });
            columnChange_ = &change;
            try {
                stepDone(db_, st);
            } catch (...) {
                columnChange_ = nullptr;
                throw;
            }
            columnChange_ = nullptr;
        }
    } catch (...) {
        // Nothing of this column is taken as written: the table view reloads what the file holds.
        EndBatch();
        const qint64 keep = visible_.isEmpty() ? -1 : Key();
        load();
        rebuild(keep);
        throw;
    }
    EndBatch();
    for (int i = 0; i < rows.size(); ++i) {
        Row& row = rows_[rows[i]];
        follow(row, -1);
        row.values[pos] = change.values[i];
        follow(row, 1);
        if (pos == surnameField_) {
            setKeys(row);
            orderValid_ = false;
            visibleExact_ = false;
            forgetSearches();
        }
    }
    if (pos == numberField_) numbersOwed_ = true;
    emitRowChanged(-1);
}

void TTableView::Cancel() { state_ = State::Browse; }

quint64 TTableView::AccountIndex::digestOf(QStringView text) {
    const quint64 d = qHash(text, size_t(0x9E3779B97F4A7C15ull));
    return d ? d : 1;
}

const TTableView::AccountIndex::Slot* TTableView::AccountIndex::find(quint64 digest) const {
    if (table.empty()) return nullptr;
    const size_t mask = table.size() - 1;
    for (size_t i = digest & mask;; i = (i + 1) & mask) {
        const Slot& s = table[i];
        if (s.digest == 0) return nullptr;
        if (s.digest == digest) return s.count > 0 ? &s : nullptr;
    }
}

void TTableView::AccountIndex::reserve(int rows) {
    size_t size = 16;
    while (size * 7 < size_t(rows) * 10 + 10) size *= 2;  // at most 70 % of the table taken
    if (size <= table.size()) return;
    std::vector<Slot> old(size);
    old.swap(table);
    used = 0;
    const size_t mask = size - 1;
    for (const Slot& s : old) {
        if (s.count == 0) continue;  // the rows with it are gone: the slot is dropped
        size_t i = s.digest & mask;
        while (table[i].digest != 0) i = (i + 1) & mask;
        table[i] = s;
        ++used;
    }
}

void TTableView::AccountIndex::add(quint64 digest, qint64 key) {
    reserve(used + 1);
    const size_t mask = table.size() - 1;
    size_t i = digest & mask;
    while (table[i].digest != 0 && table[i].digest != digest) i = (i + 1) & mask;
    Slot& s = table[i];
    if (s.digest == 0) ++used;
    s.digest = digest;
    s.key = key;
    ++s.count;
}

void TTableView::AccountIndex::remove(quint64 digest) {
    if (table.empty()) return;
    const size_t mask = table.size() - 1;
    for (size_t i = digest & mask; table[i].digest != 0; i = (i + 1) & mask)
        if (table[i].digest == digest) {
            if (table[i].count > 0) --table[i].count;
            return;
        }
}

namespace {
// The text of an account value without a copy: a text as it is, anything else as toString.
QStringView accountText(const QVariant& v, QString& spare) {
    if (v.typeId() == QMetaType::QString) return *static_cast<const QString*>(v.constData());
    spare = v.toString();
    return spare;
}
}  // namespace

void TTableView::buildAccounts() const {
    accounts_ = {};
    accounts_.reserve(int(rows_.size()));
    QString spare;
    for (int r = 0; r < rows_.size(); ++r)
        accounts_.add(AccountIndex::digestOf(accountText(storedValue(r, accountField_), spare)),
                      rows_[r].key);
    accountsValid_ = true;
}

bool TTableView::HasAccount(const QString& account) const {
    if (accountField_ <= 0) return false;
    if (!accountsValid_) buildAccounts();
    const AccountIndex::Slot* s = accounts_.find(AccountIndex::digestOf(account));
    if (!s) return false;
    QString spare;
    if (const int row = rowOfKey(s->key);
        row >= 0 && accountText(storedValue(row, accountField_), spare) == account)
        return true;
    // The row that brought the digest is gone or holds another text with the same digest.
    for (int r = 0; r < rows_.size(); ++r)
        if (accountText(storedValue(r, accountField_), spare) == account) return true;
    return false;
}

bool TTableView::roundedUnits(const QVariant& v, qint64& units) const {
    units = 0;
    if (!v.isValid() || v.isNull()) return true;  // an empty value adds nothing
    // A stored amount is a double: read it in place, not through the variant's conversions (the
    // first total after the rows are read goes through every row).
    const double d =
        v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble();
    const double q = std::nearbyint(d / kept_.unit);
    if (!(std::fabs(q) <= double(qint64(1) << 50))) return false;  // not a number or too large
    units = qint64(q);
    return true;
}

void TTableView::sumKept() const {
    kept_.sum = 0;
    kept_.wild = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        qint64 units = 0;
        if (roundedUnits(storedValue(r, kept_.field), units))
            kept_.sum += units;
        else
            ++kept_.wild;
    }
    keptValid_ = true;
}

bool TTableView::RoundedSum(int pos, double unit, qint64& sum, qint64& last) const {
    if (filter_ != Filter::None || pos <= 0 || pos >= schema_.fields.size() || !schema_.numeric[pos] ||
        !(unit > 0))
        return false;
    if (!keptValid_ || kept_.field != pos || kept_.unit != unit) {
        kept_ = {pos, unit, 0, 0};
        sumKept();
    }
    if (kept_.wild > 0 || std::abs(kept_.sum) > (qint64(1) << 50)) return false;
    sum = kept_.sum;
    return visible_.isEmpty() ? (last = 0, true) : roundedUnits(storedValue(visible_.back(), pos), last);
}

void TTableView::follow(const Row& r, int sign) {
    if (accountsValid_) {
        if (accountField_ >= r.values.size() || !(r.complete || eager_[accountField_])) {
            accountsValid_ = false;  // a row without its account read: asked again, built again
            accounts_ = {};
        } else {
            QString spare;
            const quint64 d = AccountIndex::digestOf(accountText(r.values[accountField_], spare));
            if (sign > 0)
                accounts_.add(d, r.key);
            else
                accounts_.remove(d);
        }
    }
    if (keptValid_) {
        qint64 units = 0;
        if (kept_.field >= r.values.size() || !(r.complete || eager_[kept_.field]))
            keptValid_ = false;
        else if (roundedUnits(r.values[kept_.field], units))
            kept_.sum += sign * units;
        else
            kept_.wild += sign;
    }
}

void TTableView::Delete() {
    requireActive();
    state_ = State::Browse;
    if (visible_.isEmpty()) return;
    int rowIndex = visible_[cur_];
    sqlite3_stmt* st = statement(deleteStmt_, [&] {
        return "DELETE FROM " + quoted(schema_.table) + " WHERE " + quoted(schema_.fields[0]) + "=?";
    });
    sqlite3_bind_int64(st, 1, rows_[rowIndex].key);
    stepDone(db_, st);
    beginVisibleChange();
    forgetSearches();
    numbersOwed_ = true;
    follow(rows_[rowIndex], -1);
    rows_.removeAt(rowIndex);
    visible_.removeAt(cur_);
    for (int& v : visible_)
        if (v > rowIndex) --v;
    if (orderValid_) {
        order_.removeOne(rowIndex);
        for (int& v : order_)
            if (v > rowIndex) --v;
    }
    if (cur_ >= visible_.size()) cur_ = std::max(0, int(visible_.size()) - 1);
    eof_ = visible_.isEmpty();
    endVisibleChange();
}

void TTableView::SetSort(const QString& sort) {
    if (Editing()) Post();
    // Sorting again what is sorted already changes nothing (start-up and every add sort).
    if (sort == sort_ && visibleExact_ && (sort_.isEmpty() || orderValid_)) return;
    if (sort.isEmpty() != sort_.isEmpty()) forgetSearches();
    sort_ = sort;
    rebuild(visible_.isEmpty() ? -1 : Key());
}

void TTableView::SetSurnameFilter(const QString& text) {
    if (Editing()) Post();
    if (text.isEmpty()) {
        ClearFilter();
        return;
    }
    const QString folded = russianSortKey(text);
    const qint64 keep = visible_.isEmpty() ? -1 : Key();
    const bool searching = filter_ == Filter::Surname;
    filterText_ = text;
    if (searching && folded == filterLower_ && visibleExact_) return;  // the same result
    // The result to start from: rows that contain a part of the text are the only candidates.
    const QVector<int>* base = nullptr;
    qsizetype longest = -1;
    if (visibleExact_ && searching && folded.contains(filterLower_)) {
        base = &visible_;
        longest = filterLower_.size();
    }
    for (const Search& s : std::as_const(searches_)) {
        if (s.folded == folded) {
            filter_ = Filter::Surname;
            filterLower_ = folded;
            replaceVisible(s.visible, keep);
            return;
        }
        if (s.folded.size() > longest && folded.contains(s.folded)) {
            base = &s.visible;
            longest = s.folded.size();
        }
    }
    filter_ = Filter::Surname;
    filterLower_ = folded;
    if (QVector<int> found; indexedSearch(folded, base, found)) {
        replaceVisible(std::move(found), keep);
    } else if (!base) {
        rebuild(keep);
    } else {
        QVector<int> v;
        v.reserve(base->size());
        for (int i : *base)
            if (rows_[i].sortKey.contains(folded)) v.push_back(i);
        replaceVisible(std::move(v), keep);
    }
    if (searches_.size() >= 6) searches_.removeFirst();
    searches_.push_back({folded, visible_});
}

void TTableView::SetAccountFilter(const QString& account) {
    if (Editing()) Post();
    filter_ = Filter::Account;
    filterText_ = account;
    rebuild(visible_.isEmpty() ? -1 : Key());
}

void TTableView::ClearFilter() {
    if (Editing()) Post();
    if (filter_ == Filter::None) return;
    filter_ = Filter::None;
    filterText_.clear();
    filterLower_.clear();
    rebuild(visible_.isEmpty() ? -1 : Key());
}

void TTableView::NumberRows(int pos) {
    if (Editing()) Post();
    if (pos <= 0 || pos >= schema_.fields.size() || schema_.numeric[pos])
        throw DataStoreError(QString::fromUtf8("Неверное поле для номеров: %1").arg(pos));
    if (pos == numberField_) return;
    numberField_ = pos;
    numbersOwed_ = true;
    emitRowChanged(-1);
}

QVector<int> TTableView::unfilteredRows() const {
    if (filter_ == Filter::None) return visible_;
    if (!sort_.isEmpty()) {
        ensureOrder();
        return order_;
    }
    QVector<int> all(rows_.size());
    for (int i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

QString TTableView::runningNumber(int index) const {
    if (filter_ == Filter::None) return QString::number(index + 1);
    const int row = visible_[index];
    if (sort_.isEmpty()) return QString::number(row + 1);
    ensureOrder();
    auto at =
        std::lower_bound(order_.cbegin(), order_.cend(), row, [this](int a, int b) { return before(a, b); });
    return QString::number(int(at - order_.cbegin()) + 1);
}

int TTableView::WriteNumbers() {
    if (numberField_ <= 0 || !numbersOwed_) return 0;
    requireActive();
    if (Editing()) Post();
    // The rows whose number is not right yet, found without building any text, in "key 1" order.
    const QVector<int> list = unfilteredRows();
    QVector<int> number(rows_.size(), 0);  // rows_ index -> its new number, 0: right already
    char16_t digits[16];
    char16_t* const end = digits + 16;
    int changedCount = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QVariant& v = storedValue(list[i], numberField_);
        const char16_t* start = decimal(i + 1, end);
        if (v.typeId() == QMetaType::QString &&
            QStringView(*static_cast<const QString*>(v.constData())) == QStringView(start, end))
            continue;
        number[list[i]] = i + 1;
        ++changedCount;
    }
    QVector<int> changedRows;
    QVector<QVariant> values;
    changedRows.reserve(changedCount);
    values.reserve(changedCount);
    for (int r = 0; r < number.size(); ++r)
        if (number[r] > 0) {
            changedRows.push_back(r);
            values.push_back(QString::number(number[r]));
        }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // Browsing a file that may not be written: what reads the numbers still gets them right.
        for (int i = 0; i < changedRows.size(); ++i) rows_[changedRows[i]].values[numberField_] = values[i];
        numbersOwed_ = false;
        return changedCount;
    }
    writeColumn(numberField_, changedRows, std::move(values));
    numbersOwed_ = false;
    return changedCount;
}

}  // namespace zorvik
