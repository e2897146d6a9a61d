/*
 * Drives the forming of a list through the program's own windows, as a clerk would. Answers to the
 * modal windows are queued in the order the windows appear, and only then is the main window's
 * button clicked, so the queued steps run during that click. They record what they saw in
 * orderShown, printed and printedCount for the test to check. Results are read back from the
 * folder on disk.
 */
#include "FormingFixture.h"

#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/SettingsFill.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace zorvik::test {

FormingFixture::FormingFixture() = default;

void FormingFixture::fillOrganization() {
    TForm2& f = f2();
    fillRequired(f,
                 {.organization = u("ООО\u00A0«Ёлочка №1»"),  // a no-break space, as pasted from a document
                  .bank = u("Северо-Западный банк ПАО"),
                  .account = "40702810900000001234",
                  .contract = u("12/ЗП-3"),
                  .contractDate = "01.02.2023"});
    f.LabeledEdit9->setText(u("Смирнова А.В."));
    f.LabeledEdit10->setText(u("Кузнецова О.П."));
}

void FormingFixture::addPayroll(const std::vector<PayrollEntry>& entries) {
    for (const PayrollEntry& e : entries)
        ProgramFixture::addPayroll(e.surname, e.name, e.patronymic, e.amount, e.account);
    // Sorted before numbering, so that the numbers follow the sorted order.
    f1().SortBoth();
    f1().RenumberPayroll();
    f1().store().WritePending();  // in the file too, as a list of an earlier run has them
    f1().UpdatePayrollCount();
    f1().RecomputeTotal();
}

TForm9& FormingFixture::form9() { return *f1().findChild<TForm9*>("TForm9"); }
TGridReport& FormingFixture::report() { return *f1().findChild<TGridReport*>("TGridReport"); }

void FormingFixture::form(const QString& number, int kind, bool confirm) {
    // A cancelled order window brings no printed list, so no step is queued for one.
    pressForm(number, kind, confirm, confirm);
}

// Presses OK but queues no answer for a printed list, for a forming that ends before printing.
void FormingFixture::formStopping(const QString& number) { pressForm(number, 1, true, false); }

void FormingFixture::pressForm(const QString& number, int kind, bool confirm, bool printing) {
    modal().then([=, this](QDialog& d) {
        auto* w = qobject_cast<TForm9*>(&d);
        ASSERT_NE(w, nullptr) << "the payment order window comes first";
        ++orderShown;
        w->Edit11->setText(number);
        // Kinds count from 1, the combo box from 0: kind 1 selects index 0.
        w->ComboBox1->setCurrentIndex(kind - 1);
        (confirm ? w->Button1 : w->Button2)->click();
    });
    if (printing)
        modal().then([this](QDialog& d) {
            auto* r = qobject_cast<TGridReport*>(&d);
            ASSERT_NE(r, nullptr) << "the printed list follows the file";
            printed = r->Data();
            ++printedCount;
            // Runs with the report still open and its data already copied.
            if (whilePrinting) whilePrinting();
            r->CloseButton->click();
        });
    f1().BitBtn12->click();
}

QStringList FormingFixture::listsFolder() const {
    // Hidden and system entries count too, so a leftover ".~" temporary shows up.
    return QDir(folder.path("ZELVO")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString FormingFixture::setting(const char* key) const {
    // The fallback tells an absent key from an empty value.
    return TSettingsStore(folder.path("zelvo.ini")).option(key, "(missing)");
}

}  // namespace zorvik::test
