// Forming with the bank's BIC set: accounts whose control key does not match are listed in one
// window before anything is written; "Отмена" leaves everything as it was.
#include "FormingFixture.h"
#include "listfiles/BankListFile.h"
#include "listfiles/TAccountKeysForm.h"
#include "settings/TSettingsStore.h"
#include "widgets/TLabeledEdit.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace zorvik;
using namespace zorvik::test;

namespace {

class AccountKeyForming : public ::testing::Test {
protected:
    FormingFixture fx;
    void SetUp() override {
        fx.start();
        fx.fillOrganization();
        fx.f2().LabeledEdit14->setText("044525225");
        // Under this BIC ...0002 and ...123456 are good; ...0001, ...0003 and the organization's
        // own account are not.
        fx.addPayroll({
            {u("Антонова"), u("Инна"), u("Сергеевна"), 100, "40817810000000000001"},
            {u("Борисов"), u("Борис"), u("Борисович"), 200, "40817810000000000002"},
            {u("Васильев"), u("Василий"), u("Васильевич"), 300, "40817810000000000003"},
            {u("Григорьев"), u("Григорий"), u("Григорьевич"), 400, "40817810438040123456"},
        });
    }

    // Presses "Сформировать список" with OK in the payment order window, then lets check look at
    // the accounts window and press one of its buttons; the printed list, when printed is set,
    // follows and is closed.
    void form(const std::function<void(TAccountKeysForm&)>& check, bool printed) {
        fx.modal().then([](QDialog& d) {
            auto* w = qobject_cast<TForm9*>(&d);
            ASSERT_NE(w, nullptr);
            w->Button1->click();
        });
        fx.modal().then([&](QDialog& d) {
            auto* w = qobject_cast<TAccountKeysForm*>(&d);
            ASSERT_NE(w, nullptr) << "the accounts window comes before the file";
            EXPECT_TRUE(fx.listsFolder().isEmpty()) << "nothing is written before the answer";
            check(*w);
        });
        if (printed)
            fx.modal().then([](QDialog& d) {
                auto* r = qobject_cast<TGridReport*>(&d);
                ASSERT_NE(r, nullptr);
                r->CloseButton->click();
            });
        fx.f1().BitBtn12->click();
    }
    static QList<QStringList> rowsOf(const TAccountKeysForm& w) {
        QList<QStringList> rows;
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
            rows << QStringList{w.ListView1->topLevelItem(i)->text(0), w.ListView1->topLevelItem(i)->text(1)};
        return rows;
    }
};

}  // namespace

TEST_F(AccountKeyForming, EveryFailingAccountIsListedAndNoWritesNothing) {
    form(
        [](TAccountKeysForm& w) {
            EXPECT_EQ(rowsOf(w), (QList<QStringList>{
                                     {u("Организация «ООО\u00A0«Ёлочка №1»»"), "40702810900000001234"},
                                     {u("Антонова"), "40817810000000000001"},
                                     {u("Васильев"), "40817810000000000003"},
                                 }));
            EXPECT_TRUE(w.Label1->text().contains(u("не сходится контрольный ключ с БИК банка 044525225")));
            EXPECT_TRUE(w.Label1->text().contains(u("Сформировать список всё равно?")));
            EXPECT_TRUE(w.BitBtn2->isDefault());  // Enter gives the safe answer
            w.BitBtn2->click();
        },
        false);
    EXPECT_TRUE(fx.listsFolder().isEmpty());
    EXPECT_EQ(fx.setting("sformirovan"), "(missing)");
    EXPECT_EQ(fx.modal().shown(), 2);  // no printed list
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST_F(AccountKeyForming, FormingAnywayWritesTheListAsUsual) {
    form([](TAccountKeysForm& w) { w.BitBtn1->click(); }, true);
    EXPECT_EQ(fx.modal().shown(), 3);
    EXPECT_EQ(fx.listsFolder(), QStringList{"f1234001.dbf"});
    EXPECT_EQ(readBankList(fx.listPath()).employeeCount, 4);
    EXPECT_EQ(fx.setting("sformirovan"), fx.f1().Label8->text());
}

TEST_F(AccountKeyForming, GoodAccountsOrNoBicAskNothing) {
    for (const char* bik : {"", "04452522"}) {  // empty, or not nine digits: nothing to check against
        SCOPED_TRACE(bik);
        fx.f2().LabeledEdit14->setText(bik);
        QFile::remove(fx.listPath());
        fx.form();
        EXPECT_EQ(fx.listsFolder(), QStringList{"f1234001.dbf"});
        EXPECT_EQ(fx.orderShown, 1);
        fx.orderShown = 0;
        EXPECT_EQ(fx.modal().unscripted(), 0);
    }
    // Every account right, the organization's too.
    fx.f2().LabeledEdit14->setText("044525225");
    fx.f2().LabeledEdit7->setText("40702810238000001234");
    TTableView& z = fx.f1().Zarplata();
    z.BeginBatch();
    for (int i = 0; i < z.RecordCount(); ++i) {
        z.MoveTo(i + 1);
        z.Edit();
        z.SetValue(u("Номер счёта"), i % 2 ? "40817810000000000002" : "40817810438040123456");
        z.Post();
    }
    z.EndBatch();
    QFile::remove(fx.listPath());
    fx.form();
    EXPECT_EQ(fx.listsFolder(), QStringList{"f1234001.dbf"});
    EXPECT_EQ(fx.modal().unscripted(), 0);
}
