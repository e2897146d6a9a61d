/*
 * Builds the list files window and keeps its rows as plain text items in a tree widget. Rows enter
 * as TListFileInfo, are spread over the columns, and are rebuilt from the column texts when a
 * caller asks for them or a sort needs them, so the widget itself is the store. Mode decides the
 * visible buttons and whether rows get tick boxes, so it must be set before ApplyMode and AddRows
 * run. Showing and hiding are passed on as signals, and the commands behind them live outside the
 * class.
 */
#include "lists_window/TForm10.h"

#include "platform/Text.h"
#include "widgets/Buttons.h"
#include "widgets/Look.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include <algorithm>

namespace zorvik {
namespace {

// Buttons stand at fixed places in the side panel: 30 high at steps of 40 leaves a gap of 10. No
// layout moves them, so a hidden button leaves its place empty.
QPushButton* button(QWidget* parent, const char* name, const char* caption, int top) {
    QPushButton* b = makeQuietButton(parent, name, u(caption));
    b->setGeometry(0, top, 170, 30);
    return b;
}

QAction* action(QMenu* menu, const char* name, const char* caption) {
    return makeAction(menu, name, u(caption));
}

// The reverse of the column loop in AddRows. A column added to the window must be read back here
// too, or its field comes back empty from Selected and Rows.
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
    r.check = item->text(colCheck);
    return r;
}

}  // namespace

TForm10::TForm10(QWidget* parent) : QDialog(parent) {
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
    // With this policy the tree emits customContextMenuRequested, which the commands answer with
    // the menu for the mode.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    showGridLines(ListView1);
    QHeaderView* header = ListView1->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    // Widths follow the order of ListColumn. The path has 0 and is hidden below, yet its text
    // stays in the item, where CheckedPaths and SelectPath read it.
    const int widths[listColumnCount] = {120, 75, 70, 90, 135, 110, 110, 0, 140};
    for (int c = 0; c < listColumnCount; ++c) ListView1->setColumnWidth(c, widths[c]);
    ListView1->setColumnHidden(colPath, true);
    lay->addWidget(ListView1, 1);

    buttons_ = new QWidget(this);
    buttons_->setFixedWidth(170);
    Button3 = button(buttons_, "Button3", "Открыть", 0);
    Button6 = button(buttons_, "Button6", "Копировать", 40);
    Button1 = button(buttons_, "Button1", "Отправить в архив", 80);
    Button5 = button(buttons_, "Button5", "Удалить", 120);
    // Button2 and Button7 share this place: ApplyMode shows one in the archive mode and the other
    // in the lists mode.
    button2Top_ = 160;
    Button2 = button(buttons_, "Button2", "Извлеч из архива", button2Top_);
    Button7 = button(buttons_, "Button7", "Сохранить реестр XML…", button2Top_);
    Button4 = button(buttons_, "Button4", "Закрыть", 220);
    lay->addWidget(buttons_);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N4 = action(PopupMenu1, "N4", "Копировать");
    N1 = action(PopupMenu1, "N1", "Открыть");
    N2 = action(PopupMenu1, "N2", "Удалить");
    N3 = action(PopupMenu1, "N3", "Отправить список в архив");
    N6 = action(PopupMenu1, "N6", "Сохранить реестр XML…");
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    MenuItem1 = action(PopupMenu2, "MenuItem1", "Извлеч из архива");
    N5 = action(PopupMenu2, "N5", "Удалить файл");

    // Must come after the list and all buttons exist, since it changes them. It also hides the
    // buttons of the other mode before the first showing.
    ApplyMode();
}

void TForm10::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. Passing them on would refill the rows and lose the clerk's selection and ticks.
    if (!e->spontaneous()) emit showing();
}

void TForm10::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // Minimising must not count as closing, or the sort direction would be reset while the rows
    // stay as they are.
    if (!e->spontaneous()) emit hiding();
}

void TForm10::ApplyMode() {
    const bool lists = Mode == ListsShown::Lists;
    setWindowTitle(lists ? u("Открыть файл З/П") : u("Архив"));
    // Button4 is left out because closing is offered in both modes.
    for (QPushButton* b : {Button1, Button3, Button5, Button6, Button7}) b->setVisible(lists);
    Button2->setVisible(!lists);
    // In the archive mode Button2 moves to the top, into the place of the hidden Button3;
    // otherwise the panel would begin with a gap.
    Button2->move(Button2->x(), lists ? button2Top_ : Button3->y());
    ListView1->setAccessibleName(lists ? u("Файлы списков") : u("Архив файлов списков"));
}

void TForm10::ClearRows() { ListView1->clear(); }

void TForm10::AddRows(const std::vector<TListFileInfo>& rows) {
    const bool checks = Mode == ListsShown::Archive;
    QList<QTreeWidgetItem*> items;
    items.reserve(int(rows.size()));
    for (const TListFileInfo& r : rows) {
        QStringList texts;
        for (int c = 0; c < listColumnCount; ++c) texts << listColumnText(r, c);
        auto* item = new QTreeWidgetItem(texts);
        // The flags replace Qt's defaults, so rows cannot be edited or dragged, and just archive
        // rows can be ticked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                       (checks ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
        // Qt draws a box once an item has a check state, so the state is set even though it is
        // unticked. Rows of the lists mode have none and count as unticked in CheckedPaths.
        if (checks) item->setCheckState(colFileName, Qt::Unchecked);
        // A list whose rows do not add up to its total stands out in the whole row.
        if (!r.check.isEmpty()) {
            for (int c = 0; c < listColumnCount; ++c) {
                item->setForeground(c, QColor(0xB0, 0x00, 0x00));
                item->setToolTip(c, r.check);
            }
        }
        items << item;
    }
    ListView1->addTopLevelItems(items);
}

// Takes the items out, sorts them by their texts and puts the same items back, so ticks, colours
// and tooltips survive the sort.
void TForm10::SortRows(int column, int direction) {
    QTreeWidgetItem* current = ListView1->currentItem();
    struct Entry {
        TListFileInfo info;
        QTreeWidgetItem* item;
    };
    std::vector<Entry> entries;
    entries.reserve(ListView1->topLevelItemCount());
    // Taking from the front keeps the present order, which the stable sort then preserves among
    // rows that compare equal. A taken item no longer belongs to the tree, so each one must be
    // added back below.
    while (ListView1->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = ListView1->takeTopLevelItem(0);
        entries.push_back({infoOf(item), item});
    }
    std::stable_sort(entries.begin(), entries.end(), [column, direction](const Entry& a, const Entry& b) {
        return compareRows(a.info, b.info, column, direction) < 0;
    });
    QList<QTreeWidgetItem*> items;
    for (const Entry& e : entries) items << e.item;
    ListView1->addTopLevelItems(items);
    // Taking the items out disturbs the current row. The remembered pointer is still valid because
    // no item is deleted.
    if (current) ListView1->setCurrentItem(current);
}

std::vector<TListFileInfo> TForm10::Rows() const {
    std::vector<TListFileInfo> rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        rows.push_back(infoOf(ListView1->topLevelItem(i)));
    return rows;
}

// Single selection mode means the first item is the one selected. It can differ from the current
// row, which FocusTopRow sets without selecting.
std::optional<TListFileInfo> TForm10::Selected() const {
    const QList<QTreeWidgetItem*> sel = ListView1->selectedItems();
    if (sel.isEmpty()) return std::nullopt;
    return infoOf(sel.first());
}

void TForm10::RemoveSelectedRow() {
    const QList<QTreeWidgetItem*> sel = ListView1->selectedItems();
    // Deleting a tree item also removes it from the widget, so no separate take is needed.
    if (!sel.isEmpty()) delete sel.first();
}

std::vector<QString> TForm10::CheckedPaths() const {
    std::vector<QString> paths;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->checkState(colFileName) == Qt::Checked) paths.push_back(item->text(colPath));
    }
    return paths;
}

// The full path is tried on all rows before the name, so an exact match lower down beats a
// namesake above it. ARCHIV/f1234005.dbf, once swept into a year folder, is found by the second
// pass; among several namesakes the topmost wins. The path must use forward slashes.
bool TForm10::SelectPath(const QString& path) {
    QTreeWidgetItem* found = nullptr;
    const QString name = path.section('/', -1);
    for (int i = 0; i < ListView1->topLevelItemCount() && !found; ++i)
        if (ListView1->topLevelItem(i)->text(colPath) == path) found = ListView1->topLevelItem(i);
    for (int i = 0; i < ListView1->topLevelItemCount() && !found; ++i)
        if (ListView1->topLevelItem(i)->text(colFileName) == name) found = ListView1->topLevelItem(i);
    if (!found) return false;
    ListView1->setCurrentItem(found);
    found->setSelected(true);
    ListView1->scrollToItem(found);
    return true;
}

void TForm10::FocusTopRow() {
    // NoUpdate moves the current index and leaves the selection alone. Setting the current item in
    // the usual way would select the row, and a command could then act on a file nobody picked.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->selectionModel()->setCurrentIndex(ListView1->model()->index(0, 0),
                                                     QItemSelectionModel::NoUpdate);
    ListView1->setFocus();
}

}  // namespace zorvik
