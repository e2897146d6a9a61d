// The employee import with the bank's BIC set: a row whose account fails the control key comes
// unticked, the reason in its own column; it can still be ticked on purpose.
#include "ImportTestSupport.h"
#include "app/TForm2.h"
#include "import/TForm5.h"
#include "platform/Text.h"
#include "support/ProgramFixture.h"
#include "widgets/TLabeledEdit.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

TEST(ImportAccountKey, AFailingKeyComesUntickedWithItsReason) {
    struct Case {
        const char* bik;
        Qt::CheckState first;
        const char* reason;
    } cases[] = {
        {"044525225", Qt::Unchecked, "не сходится с БИК 044525225"},
        {"040305000", Qt::Checked, ""},  // the same account is right for this settlement centre
        {"", Qt::Checked, ""},           // no BIC: nothing is checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bik);
        ProgramFixture fx;
        fx.start();
        fx.f2().LabeledEdit14->setText(c.bik);
        TForm5& f5 = *fx.f1().findChild<TForm5*>();
        fx.sp.files.next(importFixture(u("employees.xlsx")));
        fx.modal().then([&](QDialog&) {
            f5.BitBtnOpen->click();
            QTreeWidget* lv = f5.ListViewImport;
            EXPECT_EQ(lv->headerItem()->text(TForm5::ColKey), u("Контрольный ключ"));
            ASSERT_GT(lv->topLevelItemCount(), 0);
            QTreeWidgetItem* first = lv->topLevelItem(0);
            EXPECT_EQ(first->text(TForm5::ColAccount), "40817810099910004312");
            EXPECT_EQ(first->checkState(TForm5::ColCheck), c.first);
            EXPECT_TRUE(first->flags() & Qt::ItemIsUserCheckable);  // the clerk may still take it
            EXPECT_EQ(first->text(TForm5::ColKey), u(c.reason));
            EXPECT_EQ(first->text(TForm5::ColRemark), QString());  // the card rules have no objection
        });
        fx.f1().BitBtn3->click();
    }
}
