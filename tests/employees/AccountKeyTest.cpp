// Adding or changing an employee with the bank's BIC set: an account whose control key does not
// match is saved only on "Да"; "Нет" keeps the card and returns to the account field.
#include "app/TForm2.h"
#include "platform/Text.h"
#include "support/ProgramFixture.h"
#include "widgets/TLabeledEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

const char* kBik = "044525225";
// The key covers the last three BIC digits followed by the account, with weights 7, 1, 3
// repeating; the last digits of the products must add up to a multiple of ten. With 225 in front
// this number gives 90, while the changed digit in kBad gives 91.
const char* kGood = "40817810438040123456";
const char* kBad = "40817810438040123457";  // the last digit changed

class EmployeeAccountKey : public ::testing::Test {
public:
    void SetUp() override {
        fx.start();
        // Comes after start() because the field belongs to a form of the running program. A BIC
        // here is what makes the key check possible.
        fx.f2().LabeledEdit14->setText(kBik);
    }
    QLineEdit* edit(const char* name) { return fx.find<QLineEdit>(name); }
    void fill(const char* account) {
        edit("Edit1")->setText(u("Ёлкина"));
        edit("Edit2")->setText(u("Алёна"));
        edit("Edit3")->setText(u("Петровна"));
        edit("Edit4")->setText(account);
    }
    // The BIC in the text comes from the constant, so it matches the program's question only while
    // LabeledEdit14 still holds kBik.
    QString question(const char* account) const {
        return u("У номера счёта %1 не сходится контрольный ключ с БИК банка %2: в номере, скорее всего, "
                 "ошибка, и банк не зачислит на него деньги. Всё равно сохранить?")
            .arg(account, kBik);
    }
    ProgramFixture fx;
};

}  // namespace

TEST_F(EmployeeAccountKey, AddingAsksAboutABadKeyAndNoReturnsToTheField) {
    fill(kBad);
    fx.prompter().answer(No);
    fx.f1().BitBtn7->click();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    const PromptRecord& r = fx.prompter().records()[0];
    EXPECT_EQ(r.text, question(kBad));
    EXPECT_EQ(r.caption, u("Внимание"));
    EXPECT_EQ(r.buttons, Yes | No);
    EXPECT_EQ(fx.f1().BookName().RecordCount(), 0);
    EXPECT_EQ(edit("Edit4")->text(), kBad);  // the card stays for correcting
    EXPECT_EQ(edit("Edit1")->text(), u("Ёлкина"));
    EXPECT_EQ(QApplication::focusWidget(), edit("Edit4"));

    // The card is not filled again: this click saves what "Нет" left in it. One single row
    // afterwards also proves that the refused attempt stored nothing.
    fx.prompter().answer(Yes);
    fx.f1().BitBtn7->click();
    EXPECT_EQ(fx.employeeColumn("Номер счёта"), QStringList{kBad});
    EXPECT_EQ(edit("Edit4")->text(), "");
}

TEST_F(EmployeeAccountKey, GoodKeysShortAccountsAndNoBicAskNothing) {
    // The second and third accounts have 10 and 8 digits, too short for a key, so they are saved
    // as typed.
    const char* accounts[] = {kGood, "1234567890", "42307810"};
    for (const char* a : accounts) {
        fill(a);
        fx.f1().BitBtn7->click();
    }
    // With no BIC there is nothing to check against, so even kBad goes in: three rows from the
    // loop plus this one make 4.
    fx.f2().LabeledEdit14->clear();
    fill(kBad);
    fx.f1().BitBtn7->click();
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    EXPECT_EQ(fx.f1().BookName().RecordCount(), 4);
}

TEST_F(EmployeeAccountKey, ChangingAsksTooAndNoKeepsTheChangeOpen) {
    fx.addEmployee(u("Ёлкина"), u("Алёна"), u("Петровна"), kGood);
    fx.f1().BitBtn2->click();
    edit("Edit4")->setText(kBad);
    fx.prompter().answer(No);
    fx.f1().BitBtn6->click();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, question(kBad));
    // The typed kBad is still only in the card; the row keeps kGood until "Да".
    EXPECT_EQ(fx.employeeColumn("Номер счёта"), QStringList{kGood});
    EXPECT_TRUE(fx.f1().BitBtn6->isVisible());  // still changing
    EXPECT_EQ(QApplication::focusWidget(), edit("Edit4"));

    fx.prompter().answer(Yes);
    fx.f1().BitBtn6->click();
    EXPECT_EQ(fx.employeeColumn("Номер счёта"), QStringList{kBad});
    EXPECT_FALSE(fx.f1().BitBtn6->isVisible());
}
