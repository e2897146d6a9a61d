#include "employees/EmployeeCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "employees/EmployeeRules.h"
#include "platform/BankCodes.h"
#include "platform/Text.h"
#include "store/Fields.h"
#include "widgets/TLabeledEdit.h"

#include <QLineEdit>
#include <QPushButton>

namespace zorvik {
namespace {

using namespace fields;
constexpr const char* kSort = kSortBySurname;

constexpr int kNameLimit = kEmployeeNameLimit;  // Edit1..Edit4
constexpr int kNoteLimit = 50;                  // Edit8: the column's own width

// A name field shows an empty text as "0" and a missing value as nothing.
QString nameFieldText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    const QString t = v.toString();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// setText cuts a text to the field's limit; a longer name already in the table (an import can
// bring up to 50 characters) is shown whole so that saving does not shorten it.
void showWhole(QLineEdit* e, const QString& text, int limit) {
    e->setMaxLength(std::max(limit, int(text.size())));
    e->setText(text);
}

}  // namespace

bool EmployeeCommands::AccountKeyAccepted() {
    const QString bik = f1_.Form2 ? f1_.Form2->LabeledEdit14->text().trimmed() : QString();
    const QString account = f1_.Edit4->text().trimmed();
    if (!accountKeyFails(bik, account)) return true;
    if (f1_.prompter().yesNo(u("У номера счёта %1 не сходится контрольный ключ с БИК банка %2: в номере, "
                               "скорее всего, ошибка, и банк не зачислит на него деньги. Всё равно "
                               "сохранить?")
                                 .arg(account, bik),
                             u("Внимание"), MsgIcon::Warning))
        return true;
    f1_.Edit4->setFocus();
    f1_.Edit4->selectAll();
    return false;
}

EmployeeCommands::EmployeeCommands(TForm1& f1) : QObject(&f1), f1_(f1) {
    Prompter& p = f1.prompter();
    onClick(f1.BitBtn7, this, p, [this] { BitBtn7Click(); });
    onClick(f1.BitBtn2, this, p, [this] { BitBtn2Click(); });
    onClick(f1.BitBtn6, this, p, [this] { BitBtn6Click(); });
    onClick(f1.BitBtn8, this, p, [this] { BitBtn8Click(); });
    onClick(f1.BitBtn1, this, p, [this] { BitBtn1Click(); });
    onTrigger(f1.N3, this, p, [this] { N3Click(); });
    onTrigger(f1.N4, this, p, [this] { N4Click(); });
    connect(f1.RxDBGrid1, &TRxDBGrid::cellClicked, this,
            [this, &p] { runGuarded(p, [this] { RxDBGrid1CellClick(); }); });
    // Moving off the employee being changed (arrow keys, a search, an import) gives the change
    // up, as a click in the grid does: the card must never be saved into another employee.
    connect(&f1.BookName(), &TTableView::currentChanged, this, [this, &p] {
        if (Changing() && (f1_.BookName().RecordCount() == 0 || f1_.BookName().Key() != changingKey_))
            runGuarded(p, [this] { BitBtn8Click(); });
    });
}

void EmployeeCommands::ClearFields() {
    for (QLineEdit* e : {f1_.Edit1, f1_.Edit2, f1_.Edit3, f1_.Edit4, f1_.Edit8}) e->clear();
    for (QLineEdit* e : {f1_.Edit1, f1_.Edit2, f1_.Edit3, f1_.Edit4}) e->setMaxLength(kNameLimit);
    f1_.Edit8->setMaxLength(kNoteLimit);
}

void EmployeeCommands::ShowBrowsing() {
    changingKey_ = -1;
    f1_.BitBtn6->hide();
    f1_.BitBtn8->hide();
    f1_.BitBtn7->show();
    f1_.BitBtn2->setEnabled(true);
}

void EmployeeCommands::ShowChanging() {
    f1_.BitBtn8->move(f1_.BitBtn7->pos());
    f1_.BitBtn6->show();
    f1_.BitBtn8->show();
    f1_.BitBtn7->hide();
    f1_.BitBtn2->setEnabled(false);
}

void EmployeeCommands::PostFields() {
    TTableView& b = f1_.BookName();
    try {
        b.SetValue(u(kSurname), f1_.Edit1->text());
        b.SetValue(u(kName), f1_.Edit2->text());
        b.SetValue(u(kPatronymic), f1_.Edit3->text());
        b.SetValue(u(kNote), f1_.Edit8->text());
        b.SetValue(u(kAccount), f1_.Edit4->text());
        b.Post();
    } catch (...) {
        b.Cancel();
        throw;
    }
}

void EmployeeCommands::BitBtn7Click() {
    if (!hasRequiredFields({f1_.Edit1->text(), f1_.Edit2->text(), f1_.Edit3->text(), f1_.Edit4->text()})) {
        f1_.prompter().message(u("Заполнены не все необходимые данные сотрудника"), u("Предупреждение"),
                               MsgIcon::Warning);
        return;
    }
    if (!AccountKeyAccepted()) return;
    TTableView& b = f1_.BookName();
    b.Insert();
    PostFields();
    // Focus only after the post: a grid taking the focus may move the cursor, which would post
    // a half-filled row.
    f1_.RxDBGrid1->setFocus();
    b.SetSort(u(kSort));
    ClearFields();
    f1_.UpdateEmployeeCount();
}

void EmployeeCommands::BitBtn2Click() {
    TTableView& b = f1_.BookName();
    if (b.RecordCount() == 0) {
        f1_.prompter().message(u("Нечего менять"), u("Ошибка"), MsgIcon::Warning);
        return;
    }
    // The row itself is written only when the change is saved.
    showWhole(f1_.Edit1, nameFieldText(b.Value(u(kSurname))), kNameLimit);
    showWhole(f1_.Edit2, nameFieldText(b.Value(u(kName))), kNameLimit);
    showWhole(f1_.Edit3, nameFieldText(b.Value(u(kPatronymic))), kNameLimit);
    showWhole(f1_.Edit4, nameFieldText(b.Value(u(kAccount))), kNameLimit);
    showWhole(f1_.Edit8, b.Text(u(kNote)), kNoteLimit);
    changingKey_ = b.Key();
    ShowChanging();
}

void EmployeeCommands::BitBtn6Click() {
    TTableView& b = f1_.BookName();
    if (!Changing() || b.RecordCount() == 0 || b.Key() != changingKey_) {
        BitBtn8Click();
        return;
    }
    if (!AccountKeyAccepted()) return;
    b.Edit();
    PostFields();
    changingKey_ = -1;
    b.SetSort(u(kSort));
    ClearFields();
    ShowBrowsing();
}

void EmployeeCommands::BitBtn8Click() {
    if (f1_.BookName().Editing()) f1_.BookName().Cancel();
    ClearFields();
    ShowBrowsing();
}

void EmployeeCommands::RxDBGrid1CellClick() { BitBtn8Click(); }

void EmployeeCommands::BitBtn1Click() {
    TTableView& b = f1_.BookName();
    if (b.RecordCount() == 0) {
        f1_.prompter().message(u("Нечего удалять"), u("Ошибка"), MsgIcon::Warning);
        return;
    }
    if (f1_.prompter().yesNo(u("Действительно хотите удалить сотрудника?"), u("Подтвердите удаление"),
                             MsgIcon::Question)) {
        changingKey_ = -1;
        b.Delete();
        ClearFields();
        ShowBrowsing();
    }
    f1_.UpdateEmployeeCount();
    f1_.Edit1->setFocus();
}

void EmployeeCommands::N3Click() { f1_.BitBtn2->click(); }
void EmployeeCommands::N4Click() { f1_.BitBtn1->click(); }

}  // namespace zorvik
