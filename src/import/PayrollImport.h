#pragma once
// Reading a payroll from a workbook, a text list or a register: the rows that can go into
// "Зарплата" and those that cannot, with the report the clerk gets.
#include "import/ImportRows.h"

#include <QString>
#include <QVector>

namespace zorvik {

struct PayrollReading {
    QString sheet;                   // the sheet read, in a workbook
    QStringList missingColumns;      // titles of the columns the file lacks
    QVector<ImportPerson> rows;      // to be loaded
    QVector<ImportPerson> skipped;   // marked rows, with their remarks
    QVector<ImportPerson> repeated;  // loaded, but their account came earlier in the file
    int totalRows = 0;               // total lines left out
};

PayrollReading readPayroll(const ImportTable& table);
// The first sheet with a payroll's header (or the first sheet).
PayrollReading readPayroll(const ImportBook& book);

// One line per row with its remark ("строка 7, Петров: неверная сумма «абв»"), at most `limit`
// of them, then how many more.
QString remarkedRowsText(const QVector<ImportPerson>& skipped, int limit = 10);

}  // namespace zorvik
