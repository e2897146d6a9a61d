#pragma once
// The program with an organization filled in and a payroll, and a way to form its list with the
// payment order window and the printed list played by the test.
#include "listfiles/Report.h"
#include "listfiles/TForm9.h"
#include "listfiles/TGridReport.h"
#include "platform/Text.h"
#include "support/ProgramFixture.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace zorvik::test {

struct PayrollEntry {
    QString surname, name, patronymic;
    double amount;
    QString account;
};

class FormingFixture : public ProgramFixture {
public:
    FormingFixture();

    // The organization's fields of the settings window (the values forming reads), branch 1234.
    void fillOrganization();
    // Adds the entries to "Зарплата", sorted and numbered as the payroll tab keeps them, with the
    // numbers in the file.
    void addPayroll(const std::vector<PayrollEntry>& entries);

    TForm9& form9();
    TGridReport& report();

    // Presses "Сформировать список"; the payment order window is given number, kind (1..7) and
    // OK, or Cancel when confirm is false. The printed list that follows OK is captured and closed.
    void form(const QString& number = "17", int kind = 1, bool confirm = true);
    // The same with OK, for a forming that stops after the payment order window (a refused
    // question, a value that does not fit, a failed write): no printed list may follow.
    void formStopping(const QString& number = "17");

    QString listPath(const char* name = "f1234001.dbf") const {
        return folder.path(QString("ZELVO/") + name);
    }
    // Files in ZELVO/, hidden ones included.
    QStringList listsFolder() const;
    QString setting(const char* key) const;

private:
    void pressForm(const QString& number, int kind, bool confirm, bool printing);

public:
    std::optional<ReportData> printed;  // what the last printed list showed
    int printedCount = 0;
    int orderShown = 0;                   // times the payment order window was shown by form()
    std::function<void()> whilePrinting;  // runs while the printed list is shown
};

}  // namespace zorvik::test
