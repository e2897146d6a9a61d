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

    // Damaged, incomplete and too long rows cannot be taken at all; duplicates can, on purpose.
    bool canTake() const {
        return problem == RowProblem::None || problem == RowProblem::InDirectory ||
               problem == RowProblem::RepeatedInFile;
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

// Reads every row after the header; blank rows, total lines ("Итого", "Всего") and repeated
// header rows are left out. With amounts, a row without a valid positive amount is marked.
QVector<ImportPerson> readPeople(const ImportTable& table, const ColumnMap& map, bool withAmounts);

// Marks rows whose account is already in the directory or came earlier in the file.
void markDuplicates(QVector<ImportPerson>& people, const QSet<QString>& directoryAccounts);

}  // namespace zorvik
