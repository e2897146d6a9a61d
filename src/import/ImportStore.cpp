/*
 * Converts between imported people and the store's records. Each writing function builds its full
 * list first and passes it to the store in one call; neither looks at canTake, so the caller must
 * choose the rows.
 */
#include "import/ImportStore.h"

namespace zorvik {

QSet<QString> directoryAccounts(TDataStore& store) {
    QSet<QString> out;
    if (!store.Connected()) return out;
    // Normalized as in readAccount, so a stored number with blanks still matches the file's.
    for (const QString& account : store.EmployeeAccounts()) out.insert(normalizedAccount(account));
    return out;
}

int addToDirectory(TDataStore& store, const QVector<ImportPerson>& people) {
    QVector<TEmployeeRec> rows;
    rows.reserve(people.size());
    for (const ImportPerson& p : people)
        rows.push_back({p.surname, p.name, p.patronymic, QString(), p.account});
    store.InsertEmployees(rows);
    return int(rows.size());
}

void replacePayroll(TDataStore& store, const QVector<ImportPerson>& people) {
    QVector<TPayrollRec> rows;
    rows.reserve(people.size());
    for (const ImportPerson& p : people) {
        TPayrollRec r;
        r.surname = p.surname;
        r.name = p.name;
        r.patronymic = p.patronymic;
        r.amount = p.amount;
        r.account = p.account;
        rows.push_back(r);
    }
    store.ReplacePayroll(rows);
}

}  // namespace zorvik
