#pragma once
// Forming a list: what goes into the list file and the printed list, taken from the payroll table
// and the organization's details, without any window.
#include "listfiles/BankListFile.h"
#include "listfiles/Report.h"

#include <QString>

#include <deque>
#include <vector>

namespace zorvik {

class TTableView;

// The organization's details as the settings window holds them.
struct Organization {
    QString name, ogrn, bank, account, currency, branch, contractNumber, contractDate;
    QString chiefAccountant, payrollAccountant;
    QString bik;  // "БИК банка": empty when the accounts are not checked
};

// The payment order the list goes with.
struct PaymentOrder {
    QString number, date, kindCode;
};

// The list file's head rows.
BankListHeader bankListHeader(const Organization& org, const PaymentOrder& order);

// The rows of "Зарплата" for the list file, in the table's current order, as references into the
// table view's rows: valid while the view is not changed. The cursor does not move. Both this and
// payrollRows first bring the running numbers into the table, so the list and the file agree.
struct PayrollRefs {
    std::vector<BankListRowRef> rows;
    std::deque<QString> texts;  // values that were not text in the table, as text
};
PayrollRefs payrollRefs(TTableView& zarplata);

// The rows of "Зарплата" for the printed list, in the table's current order; the cursor does not
// move.
std::vector<ReportRow> payrollRows(TTableView& zarplata);
// The printed list: amounts rounded, the total summed as in the list file, the kind's text.
ReportData reportData(const Organization& org, const PaymentOrder& order, std::vector<ReportRow> rows,
                      bool filial);

// An account whose control key does not match the bank's BIC: who holds it, and the account.
struct AccountKeyFailure {
    QString who;  // the employee's surname, or the organization
    QString account;
};
// The organization's own account first, then every payroll row whose account fails the check
// against org.bik, in list order; empty when org.bik is not nine digits.
std::vector<AccountKeyFailure> accountKeyFailures(const Organization& org,
                                                  const std::vector<BankListRowRef>& rows);

// Empty when the file name built from the filial letter and the branch number names a file in the
// lists folder; otherwise the message for the clerk.
QString checkListFileName(const QString& fileName);

// After a failed write of about bytes into folder: the system's reason, found by writing as much
// into a scratch file there (removed again); empty when that write succeeds.
QString writeFailureReason(const QString& folder, qint64 bytes);

}  // namespace zorvik
