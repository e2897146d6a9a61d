/*
 * Takes the current employee of the directory to the payment history and, when a payment is chosen
 * there, on to the lists window. The windows run one after the other: the path left in the first
 * decides whether the second opens, and the list mode and the list to select are set before it
 * does.
 */
#include "history/HistoryCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "history/THistoryForm.h"
#include "lists_window/TForm10.h"
#include "platform/Text.h"
#include "store/Fields.h"
#include "widgets/TLabeledEdit.h"

#include <QAction>
#include <QPushButton>

namespace zorvik {

// The button and the menu item share one handler. The main form becomes the QObject parent; the
// other two forms are held by reference and must stay alive as long as the handler can run.
HistoryCommands::HistoryCommands(TForm1& f1, THistoryForm& history, TForm10& form10)
    : QObject(&f1), f1_(f1), history_(history), form10_(form10) {
    Prompter& p = f1_.prompter();
    onClick(f1_.BitBtn16, this, p, [this] { BitBtn16Click(); });
    onTrigger(f1_.N16, this, p, [this] { BitBtn16Click(); });
}

void HistoryCommands::BitBtn16Click() {
    using namespace fields;
    TTableView& b = f1_.BookName();
    if (b.RecordCount() == 0) {
        f1_.prompter().message(u("Справочник сотрудников пуст: историю выплат показывать некому."),
                               u("Ошибка"), MsgIcon::Warning);
        return;
    }
    PaymentQuery q;
    q.surname = b.Text(u(kSurname));
    q.name = b.Text(u(kName));
    q.patronymic = b.Text(u(kPatronymic));
    q.account = b.Text(u(kAccount));
    const QString id1 = f1_.Form2 ? f1_.Form2->LabeledEdit8->text() : QString();
    const PaymentHistory h = readPaymentHistory(f1_.folder(), q, id1);
    QStringList who;
    // Blank parts are skipped so that the joined name has no double spaces.
    for (const QString& part : {q.surname, q.name, q.patronymic})
        if (!part.trimmed().isEmpty()) who << part.trimmed();
    if (!q.account.trimmed().isEmpty()) who << u("(счёт %1)").arg(q.account.trimmed());
    history_.ShowHistory(who.join(' '), h);
    f1_.platform().modal->exec(history_);
    // ShowHistory clears the previous choice, so an empty path means that this time no payment was
    // picked.
    if (history_.ChosenPath().isEmpty()) return;
    f1_.ListMode = history_.ChosenArchived() ? ListsShown::Archive : ListsShown::Lists;
    form10_.SelectOnShow = history_.ChosenPath();
    f1_.platform().modal->exec(form10_);
}

}  // namespace zorvik
