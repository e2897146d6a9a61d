/*
 * Builds a window with a table of payments above a table of year totals, fills both from a
 * PaymentHistory and remembers the payment picked. Each payment row carries its path in a hidden
 * column and its archive flag as data of that same column, so choose() needs nothing but the
 * current row. ShowHistory has to run before the window is shown for another employee, as it
 * resets the choice and refills both tables.
 */
#include "history/THistoryForm.h"

#include "platform/Money.h"
#include "platform/Text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvik {
namespace {

QTreeWidget* list(QWidget* parent, const char* name, const char* accessible, const QStringList& titles) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(name);
    l->setAccessibleName(u(accessible));
    l->setHeaderLabels(titles);
    // With no root decoration and no expanding, the tree widget looks and acts like a flat table.
    // Uniform row heights spare Qt measuring each row, which holds as long as the rows are all
    // equally high.
    l->setRootIsDecorated(false);
    l->setItemsExpandable(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setAlternatingRowColors(true);
    return l;
}

// Amounts line up on the right.
QTreeWidgetItem* rightAligned(QTreeWidgetItem* item, int column) {
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

THistoryForm::THistoryForm(QWidget* parent) : QDialog(parent) {
    setObjectName("THistoryForm");
    setWindowTitle(u("История выплат"));
    resize(820, 520);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    ListView1 = list(this, "ListView1", "Выплаты сотруднику",
                     {u("Дата"), u("№ списка"), u("П/П №"), u("Вид зачисления"), u("Сумма"), u("Подписан"),
                      u("Файл"), u("Путь")});
    // One width for each Column value, in the order of the enum. The loop runs up to ColPath, so a
    // new column needs an entry here and a title above, at the same position.
    const int widths[] = {90, 75, 70, 110, 120, 90, 120, 0};
    for (int c = 0; c <= ColPath; ++c) ListView1->setColumnWidth(c, widths[c]);
    ListView1->setColumnHidden(ColPath, true);
    ListView2 = list(this, "ListView2", "Итоги по годам", {u("Год"), u("Выплат"), u("Сумма")});
    ListView2->setColumnWidth(ColYear, 80);
    ListView2->setColumnWidth(ColPayments, 70);
    ListView2->setMaximumHeight(140);
    auto* years = new QLabel(u("Итоги по годам:"), this);
    years->setBuddy(ListView2);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Button1 = new QPushButton(u("Закрыть"), this);
    Button1->setObjectName("Button1");
    // Push buttons in a QDialog are auto-default, so Enter pressed in the table could press this
    // one. Enter is meant to choose a payment.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Both signals lead to choose(), which reads the current row instead of the signal's
    // arguments. Where the platform activates items by double click, it can run twice for one
    // click and stores the same row both times.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    connect(ListView1, &QTreeWidget::itemActivated, this, [this] { choose(); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(ListView1, 1);
    lay->addWidget(years);
    lay->addWidget(ListView2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2, 1);
    bottom->addWidget(Button1);
    lay->addLayout(bottom);
}

void THistoryForm::ShowHistory(const QString& who, const PaymentHistory& h) {
    // Reset before anything else, so that a choice from an earlier showing cannot be taken for a
    // new one.
    chosenPath_.clear();
    chosenArchived_ = false;
    Label1->setText(u("Выплаты сотруднику: %1").arg(who));
    Label1->setBuddy(ListView1);
    setWindowTitle(u("История выплат - %1").arg(who));

    ListView1->clear();
    QList<QTreeWidgetItem*> items;
    for (const Payment& p : h.payments) {
        auto* item = new QTreeWidgetItem(QStringList{
            p.date, p.listNumber, p.orderNumber, p.kind, amountScreenText(p.amount),
            signaturesText(p.signatures), (p.archived ? u("архив: ") : QString()) + p.fileName, p.path});
        // Kept as a bool so that choose() need not take the archive prefix of the file name apart.
        item->setData(ColPath, Qt::UserRole, p.archived);
        items << rightAligned(item, ColAmount);
    }
    ListView1->addTopLevelItems(items);

    ListView2->clear();
    QList<QTreeWidgetItem*> years;
    for (const YearTotal& y : h.years)
        years << rightAligned(
            new QTreeWidgetItem(QStringList{y.year ? QString::number(y.year) : u("без даты"),
                                            QString::number(y.payments), amountScreenText(y.total)}),
            ColYearTotal);
    ListView2->addTopLevelItems(years);

    QString info = h.payments.empty() ? u("Выплат этому сотруднику в файлах списков не найдено. ")
                                      : u("Выплат: %1. ").arg(h.payments.size());
    info += u("Просмотрено файлов списков: %1").arg(h.files);
    // The count of files includes the damaged ones: 10 looked at with 2 skipped means that 8 were
    // read.
    if (h.damaged > 0) info += u(", из них пропущено повреждённых: %1").arg(h.damaged);
    info += '.';
    Label2->setText(info);
    // A current row lets Enter work at once; payments come newest first, so it is the latest one.
    // An empty table has no row to take.
    if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
    ListView1->setFocus();
}

void THistoryForm::choose() {
    QTreeWidgetItem* item = ListView1->currentItem();
    // Without a current row nothing is stored and the window stays open.
    if (!item) return;
    chosenPath_ = item->text(ColPath);
    chosenArchived_ = item->data(ColPath, Qt::UserRole).toBool();
    accept();
}

}  // namespace zorvik
