#pragma once
// An employee's payment history: every payment to one person found in the list files of ZELVO/
// and of the archive, read as the list files window reads them. Pure logic, no widgets.
#include "platform/Paths.h"

#include <QDate>
#include <QString>

#include <vector>

namespace zorvik {

// Whom to look for: rows with an account are matched by it; rows without one by the full name
// (letter case and "ё"/"е" not told apart).
struct PaymentQuery {
    QString account;
    QString surname, name, patronymic;
};

struct Payment {
    QString path;  // the list file
    QString fileName;
    bool archived = false;  // in ARCHIV/
    QString date;           // the payment order's date as the file has it
    QDate day;              // the same as a date; invalid when it is not one
    QString listNumber;     // from the file name: "001"
    QString orderNumber;    // "П/П №"
    QString kind;           // "Вид зачисления" as the list files window shows it
    double amount = 0.0;
    QString amountText;  // as the file has it
    int signatures = 0;  // 0, 1 or 2 (more is shown as 2)
};

struct YearTotal {
    int year = 0;  // 0: payments whose date is not a date
    int payments = 0;
    double total = 0.0;
};

struct PaymentHistory {
    std::vector<Payment> payments;  // newest first
    std::vector<YearTotal> years;   // newest year first
    int files = 0;                  // list files looked at
    int damaged = 0;                // of them, skipped as unreadable
};

// Looks through ZELVO/, ARCHIV/ itself and every year folder of the archive. A file that cannot
// be read (or whose matching row has an amount that is not a number) is skipped and counted,
// never fatal. id1 is the organization identifier prefix that signatures are found by.
PaymentHistory readPaymentHistory(const ProgramFolder& folder, const PaymentQuery& query, const QString& id1);

// "Подписан": "нет", "1 подпись", "2 подписи".
QString signaturesText(int signatures);

}  // namespace zorvik
