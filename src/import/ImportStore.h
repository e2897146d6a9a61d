#pragma once
// Putting imported people into the tables, each time in one transaction: when anything fails on
// the way the table is as it was before.
#include "import/ImportRows.h"
#include "store/TDataStore.h"

#include <QSet>
#include <QVector>

namespace zorvik {

// Every account number of "Список", whatever filter its view has on.
QSet<QString> directoryAccounts(TDataStore& store);

// Adds the people to "Список"; returns how many were added.
int addToDirectory(TDataStore& store, const QVector<ImportPerson>& people);

// Empties "Зарплата" and fills it with the people and their amounts.
void replacePayroll(TDataStore& store, const QVector<ImportPerson>& people);

}  // namespace zorvik
