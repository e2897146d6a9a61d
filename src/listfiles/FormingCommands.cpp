/*
 * Forms the bank's list file from the payroll table after asking for the payment order, and prints
 * the list. Forming runs from BitBtn12Click through the modal TForm9, whose answer comes back in
 * the main window's Confirmed, to FormList and then PrintList. The confirmed order is kept in
 * formedOrders_ under the list number, where BitBtn10Click looks it up to print the list again.
 * Both slots must build that key alike, from the trimmed text of Label8.
 */
#include "listfiles/FormingCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "listfiles/TAccountKeysForm.h"
#include "listfiles/TForm9.h"
#include "listfiles/TGridReport.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace zorvik {
namespace {

// The sizes follow the DBF layout: a 32-byte file header, a 32-byte descriptor for each of seven
// fields and a terminator byte, 257 in all. A record is a one-byte deletion mark and seven cells
// of equal width.
constexpr qint64 kHeaderBytes = 32 + 7 * 32 + 1;
constexpr qint64 kRecordBytes = 1 + 7 * kBankListCellWidth;

}  // namespace

Organization organizationOf(const TForm1& main) {
    Organization o;
    const TForm2* f = main.Form2;
    // Without the settings window the caller gets a default-constructed Organization.
    if (!f) return o;
    o.name = f->LabeledEdit1->text();
    o.ogrn = f->LabeledEdit12->text();
    o.bank = f->LabeledEdit5->text();
    o.account = f->LabeledEdit7->text();
    o.currency = f->LabeledEdit6->text();
    o.branch = f->LabeledEdit3->text();
    o.contractNumber = f->LabeledEdit4->text();
    o.contractDate = f->MaskEdit1->shownText();
    o.chiefAccountant = f->LabeledEdit9->text();
    o.payrollAccountant = f->LabeledEdit10->text();
    o.bik = f->LabeledEdit14->text();
    return o;
}

PaymentOrder paymentOrderOf(const TForm9& form9) {
    return {form9.OrderNumber(), form9.OrderDate(), form9.KindCode};
}

FormingCommands::FormingCommands(TForm1& main, TForm9& form9, TGridReport& report)
    : f1_(main), form9_(form9), report_(report) {
    onClick(f1_.BitBtn12, this, f1_.prompter(), [this] { BitBtn12Click(); });
    onClick(f1_.BitBtn10, this, f1_.prompter(), [this] { BitBtn10Click(); });
}

void FormingCommands::BitBtn12Click() {
    if (f1_.Zarplata().RecordCount() == 0) return;
    // Reset before the window opens: Button1Click of the payment order window sets Confirmed, and
    // an answer left from an earlier forming must not count for this one.
    f1_.Confirmed = OrderAnswer::Cancelled;
    f1_.platform().modal->exec(form9_);
    if (f1_.Confirmed != OrderAnswer::Confirmed) return;
    const PaymentOrder order = paymentOrderOf(form9_);
    if (!FormList(order)) return;
    // Reached only when the list file was written; forming the same number again replaces its
    // order.
    formedOrders_.insert(f1_.Label8->text().trimmed(), order);
    // The list is on the disk: a failure of the printout must not keep it from being recorded.
    runGuarded(f1_.prompter(), [&] { PrintList(order); });
    TSettingsStore(f1_.folder().settings()).setOption("sformirovan", f1_.Label8->text());
}

bool FormingCommands::FormList(const PaymentOrder& order) {
    Prompter& p = f1_.prompter();
    const ProgramFolder& folder = f1_.folder();
    const TSettingsStore ini(folder.settings());
    const Organization org = organizationOf(f1_);

    bool isNumber = false;
    // A label that is not a whole number counts as list number 0.
    const int number = f1_.Label8->text().trimmed().toInt(&isNumber);
    const QString fileName = bankListFileName(ini.option("filial", "f"), org.branch, isNumber ? number : 0);
    if (QString bad = checkListFileName(fileName); !bad.isEmpty()) {
        p.message(bad, u("Внимание"), MsgIcon::Warning);
        return false;
    }
    const QString path = folder.lists() + fileName;

    // Every value is checked before anything on the disk is touched.
    const PayrollRefs payroll = payrollRefs(f1_.Zarplata());
    // rows refers into payroll, so payroll must live until the file is written.
    const std::vector<BankListRowRef>& rows = payroll.rows;
    const BankListHeader header = bankListHeader(org, order);
    if (QString problem = checkBankListRefs(header, rows); !problem.isEmpty()) {
        p.message(problem, u("Внимание"), MsgIcon::Warning);
        return false;
    }

    // Accounts the bank would reject, the organization's own among them, before anything is written.
    if (const std::vector<AccountKeyFailure> bad = accountKeyFailures(org, rows); !bad.empty()) {
        TAccountKeysForm keys(org.bik, bad, &f1_);
        if (f1_.platform().modal->exec(keys) != QDialog::Accepted) return false;
    }

    // The old list is replaced only once the new one is complete.
    if (QFileInfo::exists(path) && !p.okCancel(u("Файл списка с таким номером уже существует. Заменить?"),
                                               u("Внимание"), MsgIcon::Warning))
        return false;

    ensureFolder(folder.lists());
    try {
        writeBankListRefs(path, header, rows, f1_.platform().clock);
    } catch (const EDBFError& e) {
        // The estimated file size handed to writeFailureReason: for 100 employees it counts 107
        // records, the header and one closing byte. When no reason comes back, the exception's own
        // message is shown.
        const qint64 bytes = kHeaderBytes + qint64(rows.size() + 7) * kRecordBytes + 1;
        QString reason = writeFailureReason(folder.lists(), bytes);
        if (reason.isEmpty()) reason = e.message();
        p.message(u("Список не сформирован: не удалось записать файл %1.\rПричина: %2")
                      .arg(QDir::toNativeSeparators(path), reason),
                  u("Ошибка"), MsgIcon::Error);
        return false;
    }
    return true;
}

void FormingCommands::BitBtn10Click() {
    if (f1_.Zarplata().RecordCount() == 0) {
        f1_.prompter().message(u("Список сотрудников на заработную плату пуст: печатать нечего."),
                               u("Внимание"), MsgIcon::Information);
        return;
    }
    // For a number not in the hash, value() gives a default-constructed order; ReportPages prints
    // underscores for an empty number or date.
    PrintList(formedOrders_.value(f1_.Label8->text().trimmed()));
}

void FormingCommands::PrintList(const PaymentOrder& order) {
    report_.SetData(report_.Collect(order.number, order.date, order.kindCode));
    report_.Preview();
}

}  // namespace zorvik
