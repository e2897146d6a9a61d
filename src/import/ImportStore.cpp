#include "import/ImportStore.h"

#include "platform/Text.h"

#include <sqlite3.h>

namespace zorvik {
namespace {

// A batch of posts on one view that is undone, in the database and in the view, unless it was
// committed.
class ViewTransaction {
public:
    explicit ViewTransaction(TTableView& view) : view_(view) { view_.BeginBatch(); }
    ~ViewTransaction() {
        if (!committed_) view_.CancelBatch();
    }
    ViewTransaction(const ViewTransaction&) = delete;
    ViewTransaction& operator=(const ViewTransaction&) = delete;

    void commit() {
        view_.EndBatch();
        committed_ = true;
    }

private:
    TTableView& view_;
    bool committed_ = false;
};

}  // namespace

QSet<QString> directoryAccounts(TDataStore& store) {
    QSet<QString> out;
    sqlite3* db = store.handle();
    if (!db) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT \"Номер счёта\" FROM \"Список\"", -1, &st, nullptr) != SQLITE_OK)
        throw DataStoreError(u("Ошибка базы данных: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (text) out.insert(normalizedAccount(QString::fromUtf8(text, sqlite3_column_bytes(st, 0))));
    }
    sqlite3_finalize(st);
    return out;
}

int addToDirectory(TDataStore& store, const QVector<ImportPerson>& people) {
    TTableView& v = store.BookName();
    ViewTransaction tx(v);
    for (const ImportPerson& p : people) {
        v.Insert();
        v.SetValue(u("Фамилия"), p.surname);
        v.SetValue(u("Имя"), p.name);
        v.SetValue(u("Отчество"), p.patronymic);
        v.SetValue(u("Примечание"), QString());
        v.SetValue(u("Номер счёта"), p.account);
        v.Post();
    }
    tx.commit();
    return int(people.size());
}

void replacePayroll(TDataStore& store, const QVector<ImportPerson>& people) {
    TTableView& z = store.Zarplata();
    ViewTransaction tx(z);
    store.DeleteAllPayroll();  // inside the transaction: undone with it
    for (const ImportPerson& p : people) {
        z.Insert();
        z.SetValue(u("Фамилия"), p.surname);
        z.SetValue(u("Имя"), p.name);
        z.SetValue(u("Отчество"), p.patronymic);
        z.SetValue(u("Сумма"), p.amount);
        z.SetValue(u("Номер счёта"), p.account);
        z.Post();
    }
    tx.commit();
}

}  // namespace zorvik
