#pragma once
// The commands of the payroll tab that make a list for the bank: "Сформировать список" (BitBtn12)
// and "Печать" (BitBtn10).
#include "listfiles/Forming.h"

#include <QHash>
#include <QObject>

namespace zorvik {

class TForm1;
class TForm9;
class TGridReport;

// The organization's details from the fields of the settings window.
Organization organizationOf(const TForm1& main);
// The payment order as the fields of the payment order window show it.
PaymentOrder paymentOrderOf(const TForm9& form9);

class FormingCommands : public QObject {
    Q_OBJECT
public:
    FormingCommands(TForm1& main, TForm9& form9, TGridReport& report);

    // Writes the list file of the payroll with this payment order: the file name from the list
    // number, the checks, the replace question, the file. True when the file was written; every
    // refusal and failure has been shown to the clerk.
    bool FormList(const PaymentOrder& order);

public slots:
    void BitBtn12Click();  // "Сформировать список"
    void BitBtn10Click();  // "Печать"

private:
    void PrintList(const PaymentOrder& order);
    TForm1& f1_;
    TForm9& form9_;
    TGridReport& report_;
    // The payment orders of the lists formed in this run, by list number: each is printed with
    // its own list only. A list never formed prints a blank line to fill in by hand.
    QHash<QString, PaymentOrder> formedOrders_;
};

}  // namespace zorvik
