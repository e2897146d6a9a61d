#pragma once
// The people of an import file: names, account and amount read from the mapped columns, each row
// marked with what keeps it from being taken as it is.
#include "employees/EmployeeRules.h"
#include "import/Columns.h"
#include "import/ImportTable.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace zorvik {

enum class RowProblem {
    None,
    BreaksCardRule,  // what the employee card refuses: a name missing, a control character, an
                     // account that is not 20 digits (see `rule`)
    DamagedAccount,  // a spreadsheet number: digits lost
    BadAmount,
    Hidden,          // hidden or filtered out in the workbook: may be meant to be left out
    InDirectory,     // the account is already in "Список"
    RepeatedInFile,  // the account came earlier in the same file
};

struct ImportPerson {
    int line = 0;
    QString filial, surname, name, patronymic, account, kind, currency;
    double amount = 0;  // rounded to hundredths
    RowProblem problem = RowProblem::None;
    EmployeeRule rule = EmployeeRule::Fine;  // with BreaksCardRule: which one
    QString remark;                          // for the clerk: why the row is marked

    // Rows the card refuses and damaged ones cannot be taken at all; duplicates and hidden rows
    // can, on purpose.
    bool canTake() const {
        return problem == RowProblem::None || problem == RowProblem::InDirectory ||
               problem == RowProblem::RepeatedInFile || problem == RowProblem::Hidden;
    }
    bool takenAtFirst() const { return problem == RowProblem::None; }
};

// An account number as the program keeps it: blanks inside dropped (control characters are kept,
// for the rules to refuse).
QString normalizedAccount(const QString& text);

// A name as the program keeps it: blanks at the ends dropped and runs of blanks inside made one;
// control characters are kept, for the rules to refuse.
QString nameText(const ImportCell& cell);

// A text fit to be shown in a list or a message: control characters as "�".
QString shownText(const QString& text);

struct AccountReading {
    QString text;  // what is kept, or what the clerk sees in the spreadsheet when damaged
    bool damaged = false;
    QString why;
};
// A number of 16 digits or more has lost every digit after the 15th to the spreadsheet, and a
// text in the exponent form ("4,08178E+19") has lost them too: neither is an account any more.
AccountReading readAccount(const ImportCell& cell);

// True for a total line: a name cell that says "Итого", "Всего" (any case, with a colon or a
// count after it), or a cell holding a sum or count over the list.
bool isTotalRow(const ImportRow& row, const ColumnMap& map);

// Reads every row after the header; blank rows, total lines and repeated header rows are left
// out (totalRows, when given, counts the total lines). With amounts, a row without a valid
// positive amount is marked; a row hidden in the workbook is marked "скрыта в книге".
QVector<ImportPerson> readPeople(const ImportTable& table, const ColumnMap& map, bool withAmounts,
                                 int* totalRows = nullptr);

// Marks rows whose account is already in the directory or came earlier in the file.
void markDuplicates(QVector<ImportPerson>& people, const QSet<QString>& directoryAccounts);

// What the import window tells of the people read from table with map, checked of them ticked and
// totalRows total lines left out.
QString importSummary(const ImportTable& table, const ColumnMap& map, const QVector<ImportPerson>& people,
                      int checked, int totalRows);

}  // namespace zorvik
