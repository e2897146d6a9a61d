#include "lists_window/TForm10.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/Version.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include <algorithm>

namespace zorvik {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption, int top) {
    auto* b = new QPushButton(u(caption), parent);
    b->setObjectName(name);
    b->setAccessibleName(u(caption));
    b->setAutoDefault(false);
    b->setGeometry(0, top, 170, 30);
    return b;
}

QAction* action(QMenu* menu, const char* name, const char* caption) {
    auto* a = new QAction(u(caption), menu);
    a->setObjectName(name);
    menu->addAction(a);
    return a;
}

TListFileInfo infoOf(const QTreeWidgetItem* item) {
    TListFileInfo r;
    r.fileName = item->text(colFileName);
    r.listNumber = item->text(colListNumber);
    r.orderNumber = item->text(colOrderNumber);
    r.orderDate = item->text(colOrderDate);
    r.employeeCount = item->text(colEmployeeCount);
    r.total = item->text(colTotal);
    r.kind = item->text(colKind);
    r.path = item->text(colPath);
    return r;
}

}  // namespace

TForm10::TForm10(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName("TForm10");
    setWindowTitle(u("Открыть файл З/П"));
    resize(950, 420);

    auto* lay = new QHBoxLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setAccessibleName(u("Файлы списков"));
    ListView1->setColumnCount(listColumnCount);
    QStringList titles;
    for (int c = 0; c < listColumnCount; ++c) titles << listColumnTitle(c);
    ListView1->setHeaderLabels(titles);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setAlternatingRowColors(true);  // the rows stay apart without grid lines
    QHeaderView* header = ListView1->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    const int widths[listColumnCount] = {120, 75, 70, 90, 135, 110, 110, 0};
    for (int c = 0; c < listColumnCount; ++c) ListView1->setColumnWidth(c, widths[c]);
    ListView1->setColumnHidden(colPath, true);
    lay->addWidget(ListView1, 1);

    buttons_ = new QWidget(this);
    buttons_->setFixedWidth(170);
    Button3 = button(buttons_, "Button3", "Открыть", 0);
    Button6 = button(buttons_, "Button6", "Копировать", 40);
    Button1 = button(buttons_, "Button1", "Отправить в архив", 80);
    Button5 = button(buttons_, "Button5", "Удалить", 120);
    button2Top_ = 160;
    Button2 = button(buttons_, "Button2", "Извлеч из архива", button2Top_);
    Button4 = button(buttons_, "Button4", "Закрыть", 220);
    lay->addWidget(buttons_);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N4 = action(PopupMenu1, "N4", "Копировать");
    N1 = action(PopupMenu1, "N1", "Открыть");
    N2 = action(PopupMenu1, "N2", "Удалить");
    N3 = action(PopupMenu1, "N3", "Отправить список в архив");
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    MenuItem1 = action(PopupMenu2, "MenuItem1", "Извлеч из архива");
    N5 = action(PopupMenu2, "N5", "Удалить файл");

    Prompter& p = main_.prompter();
    onClick(Button1, this, p, [this] { Button1Click(); });
    onClick(Button2, this, p, [this] { Button2Click(); });
    onClick(Button3, this, p, [this] { Button3Click(); });
    onClick(Button4, this, p, [this] { Button4Click(); });
    onClick(Button5, this, p, [this] { Button5Click(); });
    onClick(Button6, this, p, [this] { N4Click(); });
    onTrigger(N1, this, p, [this] { Button3Click(); });
    onTrigger(N2, this, p, [this] { Button5Click(); });
    onTrigger(N3, this, p, [this] { Button1Click(); });
    onTrigger(N4, this, p, [this] { N4Click(); });
    onTrigger(MenuItem1, this, p, [this] { Button2Click(); });
    onTrigger(N5, this, p, [this] { N5Click(); });
    connect(header, &QHeaderView::sectionClicked, this,
            [this, &p](int column) { runGuarded(p, [this, column] { ListView1ColumnClick(column); }); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this,
            [this, &p] { runGuarded(p, [this] { ListView1DblClick(); }); });
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = mode_ == 0 ? PopupMenu1 : PopupMenu2;
        menu->popup(ListView1->viewport()->mapToGlobal(at));
    });
    applyMode();
}

// ---- showing ----

void TForm10::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;  // restored from the task bar: nothing to rebuild
    runGuarded(main_.prompter(), [this] { FormShow(); });
}

void TForm10::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) direction_ = 1;
}

void TForm10::FormShow() {
    mode_ = main_.ListMode == 1 ? 1 : 0;
    applyMode();
    sweepArchive(main_.folder());
    if (mode_ == 0)
        fillLists();
    else
        fillArchive();
    // The top row has the focus for the arrow keys, but a command waits for a row the clerk picks.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->selectionModel()->setCurrentIndex(ListView1->model()->index(0, 0),
                                                     QItemSelectionModel::NoUpdate);
    ListView1->setFocus();
}

void TForm10::applyMode() {
    const bool lists = mode_ == 0;
    setWindowTitle(lists ? u("Открыть файл З/П") : u("Архив"));
    for (QPushButton* b : {Button1, Button3, Button5, Button6}) b->setVisible(lists);
    Button2->setVisible(!lists);
    Button2->move(Button2->x(), lists ? button2Top_ : Button3->y());
    ListView1->setAccessibleName(lists ? u("Файлы списков") : u("Архив файлов списков"));
}

void TForm10::fillLists() {
    ListView1->clear();
    addRows(main_.folder().lists());
    showNewestFirst();
}

void TForm10::fillArchive() {
    ListView1->clear();
    for (int year : archiveYears(main_.folder())) addRows(main_.folder().archiveYear(year));
    showNewestFirst();
}

void TForm10::addRows(const QString& folder) {
    Prompter& p = main_.prompter();
    const std::vector<TListFileInfo> rows = readListFolder(
        folder, [&p](const EDBFError& e) { p.message(e.message(), u(ZORVIK_PRODUCT_NAME), MsgIcon::Error); });
    const bool checks = mode_ == 1;
    QList<QTreeWidgetItem*> items;
    items.reserve(int(rows.size()));
    for (const TListFileInfo& r : rows) {
        QStringList texts;
        for (int c = 0; c < listColumnCount; ++c) texts << listColumnText(r, c);
        auto* item = new QTreeWidgetItem(texts);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                       (checks ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
        if (checks) item->setCheckState(colFileName, Qt::Unchecked);
        items << item;
    }
    ListView1->addTopLevelItems(items);
}

// The newest list on top after every fill, whatever the header clicks before it.
void TForm10::showNewestFirst() {
    direction_ = 1;
    sortBy(colListNumber);
}

// ---- sorting ----

void TForm10::ListView1ColumnClick(int column) { sortBy(column); }

void TForm10::sortBy(int column) {
    direction_ = -direction_;
    if (!sortsBy(column)) return;
    QTreeWidgetItem* current = ListView1->currentItem();
    struct Entry {
        TListFileInfo info;
        QTreeWidgetItem* item;
    };
    std::vector<Entry> entries;
    entries.reserve(ListView1->topLevelItemCount());
    while (ListView1->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = ListView1->takeTopLevelItem(0);
        entries.push_back({infoOf(item), item});
    }
    const int d = direction_;
    std::stable_sort(entries.begin(), entries.end(), [column, d](const Entry& a, const Entry& b) {
        return compareRows(a.info, b.info, column, d) < 0;
    });
    QList<QTreeWidgetItem*> items;
    for (const Entry& e : entries) items << e.item;
    ListView1->addTopLevelItems(items);
    if (current) ListView1->setCurrentItem(current);
}

std::vector<TListFileInfo> TForm10::Rows() const {
    std::vector<TListFileInfo> rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        rows.push_back(infoOf(ListView1->topLevelItem(i)));
    return rows;
}

std::optional<TListFileInfo> TForm10::selected() const {
    const QList<QTreeWidgetItem*> sel = ListView1->selectedItems();
    if (sel.isEmpty()) return std::nullopt;
    return infoOf(sel.first());
}

std::vector<QString> TForm10::checkedPaths() const {
    std::vector<QString> paths;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->checkState(colFileName) == Qt::Checked) paths.push_back(item->text(colPath));
    }
    return paths;
}

// ---- commands ----

void TForm10::ListView1DblClick() {
    if (Button5->isVisibleTo(this)) Button3Click();
}

void TForm10::Button4Click() { close(); }

void TForm10::Button5Click() {
    if (ListView1->topLevelItemCount() == 0) return;
    QList<QTreeWidgetItem*> sel = ListView1->selectedItems();
    if (sel.isEmpty()) return;
    if (!main_.prompter().yesNo(u("Действительно хотите удалить файл списка?"), u("Подтвердите удаление"),
                                MsgIcon::Question))
        return;
    const QString path = main_.folder().lists() + sel.first()->text(colFileName);
    QFile::remove(path);
    // A file that would not go keeps its row: the list shows what is really there.
    if (!QFileInfo::exists(path)) delete sel.first();
}

void TForm10::Button1Click() {
    if (ListView1->topLevelItemCount() == 0) return;
    const std::optional<TListFileInfo> row = selected();
    if (!row) return;
    const QString name = row->fileName;
    if (!main_.prompter().yesNo(u("Действительно хотите отправить файл списка в архив?"),
                                u("Подтвердите отправку"), MsgIcon::Question))
        return;
    ensureFolder(main_.folder().archive());
    // Never over a namesake in the archive: the list then stays where it is.
    moveFileNoReplace(main_.folder().lists() + name, main_.folder().archive() + name);
    fillLists();
}

void TForm10::Button2Click() {
    const std::vector<QString> paths = checkedPaths();
    if (paths.empty()) return;
    if (!main_.prompter().yesNo(u("Действительно хотите извлеч из архива файл списка?"),
                                u("Подтвердите восстановление"), MsgIcon::Question))
        return;
    ensureFolder(main_.folder().lists());
    for (const QString& path : paths)
        moveFileNoReplace(path, main_.folder().lists() + QFileInfo(path).fileName());
    fillArchive();
}

void TForm10::N5Click() {
    const std::vector<QString> paths = checkedPaths();
    if (paths.empty()) return;
    if (!main_.prompter().yesNo(u("Действительно хотите удалить файл списка?"),
                                u("Подтвердите восстановление"), MsgIcon::Question))
        return;
    for (const QString& path : paths) QFile::remove(path);
    fillArchive();
}

void TForm10::Button3Click() { loadList(false); }

void TForm10::N4Click() {
    if (ListView1->topLevelItemCount() == 0) return;
    loadList(true);
}

void TForm10::loadList(bool copy) {
    const std::optional<TListFileInfo> row = selected();
    if (!row || !row->complete()) return;
    if (!main_.prompter().yesNo(
            u("Будет потерян набранный список сотрудников на заработную плату. Продолжить?"), u("Внимание"),
            MsgIcon::Warning))
        return;
    // The whole file is read before the payroll is emptied: a file that cannot be read leaves
    // the list being composed as it was.
    const LoadedList list = readListForPayroll(main_.folder().lists() + row->fileName);

    main_.store().DeleteAllPayroll();
    main_.ShowEmptyPayroll();
    TSettingsStore settings(main_.folder().settings());
    if (copy) {
        main_.Label8->setText(QString::number(copyListNumber(settings)));
    } else {
        markReopened(settings, list.listNumber);
        main_.Label8->setText(QString::number(list.listNumber));
    }
    main_.RxDBGrid3->setFocus();
    loadIntoPayroll(main_.Zarplata(), list);
    main_.SortBoth();
    main_.RenumberPayroll();
    main_.RecomputeTotal();
    main_.UpdatePayrollCount();
    accept();
}

}  // namespace zorvik
