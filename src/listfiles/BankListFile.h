#pragma once
// The bank list file: the one place that knows its name, its rows and its columns.
//
// Seven character fields "A" to "G" of 30 bytes, language byte 0x65, text in the DOS code page.
// Rows: 1 bank, 2 payment order, 3 kind of credit and currency, 4 organization, 5 contract,
// 6 column headings, 7 .. 6+N one per employee, 7+N the total.
#include "listfiles/dbf/TDBF.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace zorvik {

class TSettingsStore;

constexpr int kBankListCellWidth = 30;
constexpr int kBankListHeadRows = 6;

// The list number a file name is built with: 0, negatives and 1000 and above become 1.
int bankListNumber(int listNumber);
// filial letter + branch number as typed + three-digit list number + ".dbf": "f1234001.dbf".
QString bankListFileName(const QString& filial, const QString& branch, int listNumber);
// The lists folder + the file name, the filial letter from the settings key "filial" (default "f").
QString bankListPath(const ProgramFolder& folder, const TSettingsStore& settings, const QString& branch,
                     int listNumber);

// What the clerk is told of a list file that could not be read: its name, and why (the reason as
// it is when it names the file itself).
QString unreadableListMessage(const QString& fileName, const QString& reason);

// The header rows' values: the organization settings and the payment order details.
struct BankListHeader {
    QString bankName;            // "Название банка"
    QString paymentOrderNumber;  // number of the payment order
    QString paymentOrderDate;    // dd.mm.yyyy
    QString kindCode;            // "01" .. "07"
    QString currency;            // "Валюта"
    QString organization;        // "Название организации"
    QString ogrn;                // "ОГРН"
    QString account;             // "Номер счёта в банке"
    QString contractNumber;      // "№ Договора"
    QString contractDate;        // dd.mm.yyyy
};

// One payroll row, in the order it goes into the list.
struct BankListRow {
    QString number;  // running number
    QString account;
    QString surname;
    QString name;
    QString patronymic;
    double amount = 0.0;
};

// A payroll row as references into the caller's data, for long lists that are not worth copying.
// The texts must outlive the call that takes them.
struct BankListRowRef {
    const QString* number;
    const QString* account;
    const QString* surname;
    const QString* name;
    const QString* patronymic;
    double amount = 0.0;
};

// Empty when every value fits its cell; otherwise a message for the clerk naming the first value
// whose DOS code page form is longer than 30 bytes (the setting, or the employee and the column).
QString checkBankList(const BankListHeader& header, const std::vector<BankListRow>& rows);
QString checkBankListRefs(const BankListHeader& header, const std::vector<BankListRowRef>& rows);

// Writes the list file to path: checks the values first (EDBFError with the message of
// checkBankList), writes a temporary file beside it through TDBF and renames it into place, so an
// old list stays intact until the new one is complete and a failure leaves no partial list.
// Every failure is an EDBFError. clock gives the header date (null: the system clock).
void writeBankList(const QString& path, const BankListHeader& header, const std::vector<BankListRow>& rows,
                   const Clock* clock = nullptr);
// The written temporary file is read back with verifyBankList before it takes the list's name; a
// difference is an EDBFError and the old list stays. afterWrite, when set, runs on the temporary
// file just before that check (tests change the file there).
void writeBankListRefs(const QString& path, const BankListHeader& header,
                       const std::vector<BankListRowRef>& rows, const Clock* clock = nullptr,
                       const std::function<void(const QString&)>& afterWrite = {});

// The writing itself, on the given table and file name, without the check and the temporary file:
// CreateTable, Close, the language byte, Open, rows 1-6, the employee rows (each filled as it is
// appended), then the total; Post, Close.
void formBankList(TDBF& table, const QString& tableName, const BankListHeader& header,
                  const std::vector<BankListRow>& rows);
void formRows(TDBF& table, const QString& tableName, const BankListHeader& header,
              const std::vector<BankListRowRef>& rows);

// What a list file says, read back through TDBF (text already decoded from the DOS code page).
// Only a file of more than 7 records holds a list: of a shorter one only recordCount is read and
// the rest stays empty.
struct BankListInfo {
    qint32 recordCount = 0;
    QString paymentOrderNumber;                     // row 2, field 2
    QString paymentOrderDate;                       // row 2, field 4
    QString kindCode;                               // row 3, field 2
    std::vector<std::array<QString, 7>> employees;  // rows 7 .. RecordCount - 1, fields 1..7
    QString lastEmployeeNumber;                     // field 1 of the second-to-last row
    QString total;                                  // last row, field 6
    int employeeCount = 0;                          // RecordCount - 7, never below 0

    // Rows 1 to 6 and the last row, fields 1..7 (read with the employees).
    std::vector<std::array<QString, 7>> head;
    std::array<QString, 7> totalRow;
    // The employee rows' amounts (field 6) summed as forming sums them; rowsSumReadable is false
    // when one of them is not a number.
    double rowsSum = 0.0;
    bool rowsSumReadable = true;

    bool hasEmployees() const { return recordCount > 7; }
    // The rows' sum and the file's own total row say the same (a file without employee rows
    // has nothing to disagree about).
    bool totalAgrees() const;
};

// Opens the file exclusively and reads it; TDBF's errors pass through. withEmployees = false
// leaves employees empty (the rest is read all the same), for windows that list many files.
BankListInfo readBankList(const QString& path, bool withEmployees = true);

// The clerk's message for a list whose rows do not add up to its total row, naming the file, the
// rows' sum and the total; empty when they agree.
QString totalMismatchText(const QString& fileName, const BankListInfo& info);

// Reads the written file back through readBankList and compares every cell, the record count,
// the total and the number of employees with what was meant to be written. Empty when they
// agree; otherwise the first difference, for the clerk.
QString verifyBankList(const QString& path, const BankListHeader& header,
                       const std::vector<BankListRowRef>& rows);

}  // namespace zorvik
