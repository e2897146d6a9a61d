// The organization window's "ИНН" and "БИК банка": optional, checked on saving only when filled
// in, written to their own keys.
#include "app/OrganizationCommands.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"
#include "support/SettingsFill.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {}  // namespace

TEST(BankCodesSettings, FreshSettingsShowBothEmptyBesideTheirNeighbours) {
    ProgramFixture fx;
    fx.start();
    TForm2& f = fx.f2();
    EXPECT_EQ(f.LabeledEdit13->text(), "");
    EXPECT_EQ(f.LabeledEdit14->text(), "");
    EXPECT_EQ(f.LabeledEdit13->EditLabel()->text(), u("ИНН"));
    EXPECT_EQ(f.LabeledEdit14->EditLabel()->text(), u("БИК банка"));
    EXPECT_EQ(f.LabeledEdit13->y(), f.LabeledEdit12->y());  // beside "ОГРН"
    // The last pixel column of LabeledEdit12 is x + width - 1, so the field may start right at its
    // edge but not overlap it: at x 10 and width 100, 110 passes and 109 fails.
    EXPECT_GT(f.LabeledEdit13->x(), f.LabeledEdit12->x() + f.LabeledEdit12->width() - 1);
}

TEST(BankCodesSettings, SaveChecksTheCodesOnlyWhenFilledIn) {
    // The two ten-digit codes differ only in the check digit. For 770708389 the weights 2, 4, 10,
    // 3, 5, 9, 4, 6, 8 give 267, and 267 mod 11 is 3, so the code ending in 3 passes and the one
    // ending in 4 is refused. The bank code ending in a letter has nine characters, so counting
    // the length alone would let it through.
    struct Case {
        const char* inn;
        const char* bik;
        const char* message;  // nullptr: saved
    } cases[] = {
        {"", "", nullptr},
        {"7707083893", "044525225", nullptr},
        {"500100732259", "", nullptr},
        {"", "04452522", "В поле \"БИК банка\" должно быть ровно 9 цифр (или оставьте его пустым)"},
        {"", "04452522А", "В поле \"БИК банка\" должно быть ровно 9 цифр (или оставьте его пустым)"},
        {"7707083894", "044525225",
         "В поле \"ИНН\" должно быть 10 цифр (организация) или 12 цифр с верными "
         "контрольными цифрами (или оставьте его пустым)"},
        {"77070838", "", "В поле \"ИНН\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inn) + " / " + c.bik);
        // A new fixture for each case keeps a file saved by one case from upsetting the check that
        // a refused save leaves none.
        ProgramFixture fx;
        fx.start();
        TForm2& f = fx.f2();
        fillRequired(f);
        f.LabeledEdit13->setText(c.inn);
        f.LabeledEdit14->setText(c.bik);
        // The answer is queued before the click because the message comes up while BitBtn1Click is
        // still running.
        if (c.message) fx.prompter().answer(Ok);
        const bool saved = fx.program().organization().BitBtn1Click();
        TSettingsStore ini(fx.folder.path("zelvo.ini"));
        if (!c.message) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(fx.prompter().records().isEmpty());
            // The default "missing" makes a key that was never written fail the comparison, even
            // where the code was left empty.
            EXPECT_EQ(ini.option("inn", "missing"), c.inn);
            EXPECT_EQ(ini.option("bik", "missing"), c.bik);
            // Without this change the last comparison would pass even if FormShow loaded nothing.
            fx.f2().LabeledEdit13->setText("changed");
            fx.program().organization().FormShow();  // loaded again from the file
            EXPECT_EQ(fx.f2().LabeledEdit13->text(), c.inn);
        } else {
            EXPECT_FALSE(saved);
            ASSERT_EQ(fx.prompter().records().size(), 1);
            // Comparing only the start lets the last case name just the field.
            EXPECT_TRUE(fx.prompter().records()[0].text.startsWith(u(c.message)))
                << fx.prompter().records()[0].text.toStdString();
            EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
            EXPECT_FALSE(fx.folder.exists("zelvo.ini"));  // nothing written
        }
    }
}

TEST(BankCodesSettings, TheRequiredFieldsAreCheckedFirst) {
    ProgramFixture fx;
    fx.start();
    TForm2& f = fx.f2();
    fillRequired(f);
    f.LabeledEdit1->clear();
    // Two fields are now wrong, and the single message expected below shows that checking stops at
    // the first.
    f.LabeledEdit14->setText("1");
    fx.prompter().answer(Ok);
    EXPECT_FALSE(fx.program().organization().BitBtn1Click());
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Не заполнено поле \"Название организации\""));
}

TEST(BankCodesSettings, BothFieldsTakeDigitsOnly) {
    ProgramFixture fx;
    fx.start();
    fx.f2().show();
    for (TLabeledEdit* e : {fx.f2().LabeledEdit13, fx.f2().LabeledEdit14}) {
        e->clear();
        for (QString ch : {u("0"), u("4"), u("й"), u("4"), u("a"), u("5")}) {
            // Each press carries its character as text and goes straight to the field, so of the
            // six sent only 0, 4, 4 and 5 remain.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(e, &press);
        }
        EXPECT_EQ(e->text(), "0445") << e->objectName().toStdString();
    }
    fx.f2().hide();
}
