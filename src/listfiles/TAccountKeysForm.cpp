/*
 * Builds the dialog that lists the accounts with a wrong control key and asks whether to go on.
 * The constructor does all the work: it fills the list from failures and ties the two buttons to
 * accept() and reject(). FormingCommands::FormList runs it modally before anything is written, and
 * continues only when the result is Accepted.
 */
#include "listfiles/TAccountKeysForm.h"

#include "platform/Text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvik {

TAccountKeysForm::TAccountKeysForm(const QString& bik, const std::vector<AccountKeyFailure>& failures,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName("TAccountKeysForm");
    setWindowTitle(u("Проверка номеров счетов"));
    resize(560, 380);

    Label1 = new QLabel(u("У этих номеров счетов не сходится контрольный ключ с БИК банка %1 (%2 из "
                          "списка). Банк не зачислит деньги на неверный счёт. Сформировать список "
                          "всё равно?")
                            .arg(bik.trimmed())
                            .arg(failures.size()),
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setAccessibleName(u("Счета с неверным контрольным ключом"));
    ListView1->setHeaderLabels({u("Фамилия"), u("Номер счёта")});
    ListView1->setRootIsDecorated(false);
    // With uniform heights the tree need not measure every row, which keeps a long list quick.
    ListView1->setUniformRowHeights(true);
    ListView1->setColumnWidth(0, 260);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(failures.size()));
    for (const AccountKeyFailure& f : failures) items << new QTreeWidgetItem(QStringList{f.who, f.account});
    // Added in one call, so the view takes in the rows together; the tree owns the items from here
    // on.
    ListView1->addTopLevelItems(items);
    Label1->setBuddy(ListView1);

    BitBtn1 = new QPushButton(u("Сформировать всё равно"), this);
    BitBtn1->setObjectName("BitBtn1");
    // Push buttons in a dialog are auto-default and take over Enter when focused; this one must
    // not, so Enter goes to BitBtn2 even then.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(u("Отмена"), this);
    BitBtn2->setObjectName("BitBtn2");
    // The safe answer is the one Enter gives.
    BitBtn2->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(ListView1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    lay->addLayout(buttons);
    ListView1->setFocus();
}

}  // namespace zorvik
