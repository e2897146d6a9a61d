// The register the lists window writes is read back by the payroll import as the same payments.
#include "import/XmlRegister.h"
#include "lists_window/XmlRegister.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// Fills one register with a header and three employees, turns it into XML bytes the way the lists
// window does and feeds those bytes straight to the payroll import. The imported rows must give
// the employees back in the same order, names with an apostrophe or quotes unchanged.
TEST(RegisterRoundTrip, WrittenByTheListsWindowReadByThePayrollImport) {
    XmlRegister reg;
    reg.formedOn = "2024-03-06";
    reg.contractNumber = "15/2";
    reg.contractDate = "2003-02-28";
    reg.organization = u("ООО \"Ёлка\" & сыновья");
    reg.inn = "7707083893";
    reg.account = "40702810900000000001";
    reg.bik = "044525225";
    reg.number = "7";
    reg.date = "2024-03-06";
    reg.employees = {
        {u("Ёлкина"), u("Анна"), u("Петровна"), "8606", "40817810000000000001", 1500.5},
        {u("О'Брайен"), u("Шон"), u("\"Мл.\""), "8606", "40817810000000000002", 0.01},
        {u("Иванов"), u("Иван"), u("Иванович"), "8606", "40817810000000000003", 1234567.89},
    };
    // Run without and with an XML namespace: the import must find the same elements either way.
    for (const QString& xmlns : {QString(), u("urn:example:salary")}) {
        SCOPED_TRACE(xmlns.toStdString());
        reg.xmlns = xmlns;
        const ImportTable t = readRegister(xmlRegisterBytes(reg));
        ASSERT_EQ(t.rows.size(), 1 + qsizetype(reg.employees.size()));
        for (size_t i = 0; i < reg.employees.size(); ++i) {
            const XmlRegister::Employee& e = reg.employees[i];
            // Row 0 holds no employee, hence the 1 added to the count and to the index.
            const ImportRow& r = t.rows[qsizetype(i) + 1];
            ASSERT_EQ(r.cells.size(), 5);
            EXPECT_EQ(r.cells[0].text, e.surname);
            EXPECT_EQ(r.cells[1].text, e.name);
            EXPECT_EQ(r.cells[2].text, e.patronymic);
            EXPECT_EQ(r.cells[3].text, e.account);
            // The import gives amounts as text with two decimals: 1500.5 must arrive as 1500.50.
            EXPECT_EQ(r.cells[4].text, QString::number(e.amount, 'f', 2));
        }
    }
}

}  // namespace
}  // namespace zorvik
