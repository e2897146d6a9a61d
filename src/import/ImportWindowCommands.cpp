/*
 * Drives the employee import dialog from the choice of a file to the new people in the directory.
 * A file is read into book_, one sheet is copied to table_, map_ says which column holds which
 * field, and people_ is read from the two; the list shows people_ row for row. Changing the sheet
 * restarts this chain at table_, changing a column restarts it at map_, and the ticks live in the
 * list items alone. filling_ is set while code changes the controls, because Qt sends their change
 * signals then too and the handlers must ignore those.
 */
#include "import/ImportWindowCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "import/ImportFile.h"
#include "import/ImportStore.h"
#include "import/TForm5.h"
#include "platform/BankCodes.h"
#include "platform/Text.h"
#include "widgets/TLabeledEdit.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace zorvik {
namespace {

// Item data under this role is the row's index in people_, the way back from a ticked item to its
// person. It holds because rebuildList() refills the list and people_ together.
constexpr int kPersonRole = Qt::UserRole + 1;

}  // namespace

// The form is the QObject parent, so it deletes this object with itself; f1 is kept by reference
// and must outlive it. The closing clearAll() gives the window its empty state before it is first
// shown, and FormShow() repeats that on the form's showing signal.
ImportWindowCommands::ImportWindowCommands(TForm1& f1, TForm5& form5) : QObject(&form5), f1_(f1), f5_(form5) {
    Prompter& p = f1_.prompter();
    connect(f5_.ComboSheet, &QComboBox::currentIndexChanged, this, [this](int i) { ComboSheetChange(i); });
    for (QComboBox* combo : f5_.ComboColumn)
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ColumnsChange(); });
    connect(f5_.CheckBoxHeader, &QCheckBox::toggled, this, [this] { ColumnsChange(); });
    connect(f5_.ListViewImport, &QTreeWidget::itemChanged, this, [this] { ListViewImportChange(); });
    onClick(f5_.BitBtnOpen, this, p, [this] { BitBtnOpenClick(); });
    onClick(f5_.BitBtnAll, this, p, [this] { BitBtnAllClick(); });
    onClick(f5_.BitBtnNone, this, p, [this] { BitBtnNoneClick(); });
    onClick(f5_.BitBtnColumns, this, p, [this] { BitBtnColumnsClick(); });
    onClick(f5_.BitBtnImport, this, p, [this] { BitBtnImportClick(); });
    connect(&f5_, &TForm5::showing, this, [this, &p] { runGuarded(p, [this] { FormShow(); }); });

    clearAll();
}

void ImportWindowCommands::FormShow() {
    clearAll();
    f5_.BitBtnOpen->setFocus();
}

// Clearing a filled combo box emits currentIndexChanged, so filling_ covers the whole reset.
// updateInfo() comes last, when loaded_ is false and people_ is empty: it then disables the
// buttons that need a list and asks for a file.
void ImportWindowCommands::clearAll() {
    filling_ = true;
    book_ = ImportBook();
    table_ = ImportTable();
    totalRows_ = 0;
    f5_.ComboSheet->clear();
    f5_.ComboSheet->hide();
    f5_.LabelSheet->hide();
    map_ = ColumnMap();
    people_.clear();
    loaded_ = false;
    f5_.EditFile->clear();
    f5_.ListViewImport->clear();
    for (QComboBox* c : f5_.ComboColumn) c->clear();
    f5_.GroupBoxColumns->hide();
    filling_ = false;
    updateInfo();
}

void ImportWindowCommands::BitBtnOpenClick() {
    const QString path =
        f1_.platform().files->openFile(&f5_, u("Открыть список сотрудников"), employeeFileFilter());
    // An empty path means that no file was chosen, and the list already in the window stays as it
    // is.
    if (path.isEmpty()) return;
    LoadFile(path);
}

bool ImportWindowCommands::LoadFile(const QString& path) {
    // Read into a local book, so book_ does not change until the file has been read in full. On
    // failure the window is emptied before the message, so the previous file's people cannot be
    // mistaken for the new one's.
    ImportBook book;
    try {
        book = readImportFile(path);
    } catch (const ImportError& e) {
        clearAll();
        f1_.prompter().message(e.message(), u("Ошибка"), MsgIcon::Warning);
        return false;
    }
    // Must come before the new state is set, since it resets book_ and loaded_ as well as the
    // controls.
    clearAll();
    book_ = std::move(book);
    loaded_ = true;
    f5_.EditFile->setText(QDir::toNativeSeparators(path));
    const int first = sheetWithHeader(book_, false);
    if (book_.sheets.size() > 1) {
        // The first addItem() on an empty combo box makes that item current and emits
        // currentIndexChanged. Without filling_ that would call showSheet(0) for nothing before
        // the chosen sheet is shown below.
        filling_ = true;
        for (const ImportTable& t : book_.sheets) f5_.ComboSheet->addItem(t.sheet);
        f5_.ComboSheet->setCurrentIndex(first);
        filling_ = false;
        f5_.LabelSheet->show();
        f5_.ComboSheet->show();
    }
    showSheet(first);
    return true;
}

void ImportWindowCommands::ComboSheetChange(int index) {
    if (!filling_ && loaded_) showSheet(index);
}

// Finds the mapping and the people of one sheet afresh; columns and ticks set by hand before are
// lost. value() gives an empty table for an index outside the book, such as the -1 of a combo box
// without a selection.
void ImportWindowCommands::showSheet(int index) {
    table_ = book_.sheets.value(index);
    f5_.GroupBoxColumns->hide();
    map_ = findColumns(table_);
    // When findColumns() gives too little to read employees, the columns are guessed and the
    // mapping box is opened so that the clerk can correct them.
    if (!map_.readsEmployees()) {
        map_ = withGuessedColumns(map_, table_);
        f5_.GroupBoxColumns->show();
    }
    // Unticking the header box sets map_.headerRow to -1, so the row is kept here for ticking it
    // again. A header found at index 2 comes back as 2; with none found, ticking the box makes row
    // 0 the header.
    headerRowWhenChecked_ = map_.headerRow >= 0 ? map_.headerRow : 0;
    fillMappingControls();
    rebuildList();
}

void ImportWindowCommands::fillMappingControls() {
    filling_ = true;
    const int columns = table_.columnCount();
    for (int i = 0; i < int(TForm5::kMappedFields.size()); ++i) {
        QComboBox* combo = f5_.ComboColumn[i];
        combo->clear();
        combo->addItem(u("— нет —"), -1);
        for (int c = 0; c < columns; ++c) combo->addItem(columnChoiceText(table_, map_.headerRow, c), c);
        // The item for no column sits at index 0, so column 2 is found at index 3. A column number
        // that the list lacks gives -1 from findData(), and max() turns that into the item for no
        // column.
        combo->setCurrentIndex(std::max(0, combo->findData(map_[TForm5::kMappedFields[i]])));
    }
    f5_.CheckBoxHeader->setChecked(map_.headerRow >= 0);
    filling_ = false;
}

// Takes the mapping back from the controls as a whole. The filling_ test protects map_: a combo
// box just cleared has no current data, and toInt() would turn that into column 0.
void ImportWindowCommands::ColumnsChange() {
    if (filling_ || !loaded_) return;
    for (int i = 0; i < int(TForm5::kMappedFields.size()); ++i)
        map_[TForm5::kMappedFields[i]] = f5_.ComboColumn[i]->currentData().toInt();
    map_.headerRow = f5_.CheckBoxHeader->isChecked() ? headerRowWhenChecked_ : -1;
    rebuildList();
}

// Builds people_ and the list anew, so ticks changed by hand are lost. Duplicates are marked
// before the items are made, because an item copies its person as it stands then. updateInfo()
// runs once at the end, when the ticks can be counted.
void ImportWindowCommands::rebuildList() {
    filling_ = true;
    QTreeWidget* list = f5_.ListViewImport;
    list->clear();
    people_.clear();
    if (loaded_) {
        people_ = readPeople(table_, map_, false, &totalRows_);
        markDuplicates(people_, directoryAccounts(f1_.store()));
    }
    // With the bank's BIC set, an account whose control key does not match comes unticked.
    const QString bik = f1_.Form2 ? f1_.Form2->LabeledEdit14->text().trimmed() : QString();
    QList<QTreeWidgetItem*> items;
    items.reserve(people_.size());
    for (int i = 0; i < people_.size(); ++i) {
        const ImportPerson& p = people_[i];
        // A failed key takes away the first tick but not the box, so the clerk may still tick the
        // person by hand.
        const bool badKey = accountKeyFails(bik, p.account);
        auto* item = new QTreeWidgetItem({QString(), p.filial, shownText(p.surname), shownText(p.name),
                                          shownText(p.patronymic), shownText(p.account), p.kind, p.currency,
                                          p.remark, badKey ? u("не сходится с БИК %1").arg(bik) : QString()});
        item->setData(TForm5::ColCheck, kPersonRole, i);
        const QString where = u("Строка %1 файла").arg(p.line);
        for (int c = 0; c <= TForm5::ColKey; ++c)
            item->setToolTip(c, p.remark.isEmpty() ? where : where + u(": ") + p.remark);
        // Rows that can be taken but start unticked are brown; rows that cannot be taken are red,
        // with a dash in place of the box.
        if (p.canTake()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const bool taken = p.takenAtFirst() && !badKey;
            item->setCheckState(TForm5::ColCheck, taken ? Qt::Checked : Qt::Unchecked);
            if (!taken)
                for (int c = 0; c <= TForm5::ColKey; ++c) item->setForeground(c, QColor(0x80, 0x60, 0x00));
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // no box: it cannot be ticked
            item->setText(TForm5::ColCheck, u("—"));
            for (int c = 0; c <= TForm5::ColKey; ++c) item->setForeground(c, QColor(0xB0, 0x00, 0x00));
        }
        items << item;
    }
    list->addTopLevelItems(items);
    filling_ = false;
    updateInfo();
}

// Counts from the list, where the ticks are kept. The flag test leaves out rows that have no box,
// as the import does.
int ImportWindowCommands::CheckedCount() const {
    const QTreeWidget* list = f5_.ListViewImport;
    int n = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(TForm5::ColCheck) == Qt::Checked &&
            (list->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable))
            ++n;
    return n;
}

// Ticks the brown rows too, since it asks only whether a row has a box. Without filling_ every
// changed box would run updateInfo(), which walks the list: 1000 changed boxes would mean a
// million item visits.
void ImportWindowCommands::setAllChecks(bool checked) {
    filling_ = true;
    QTreeWidget* list = f5_.ListViewImport;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(TForm5::ColCheck, checked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    updateInfo();
}

void ImportWindowCommands::BitBtnAllClick() { setAllChecks(true); }
void ImportWindowCommands::BitBtnNoneClick() { setAllChecks(false); }
void ImportWindowCommands::BitBtnColumnsClick() {
    f5_.GroupBoxColumns->setVisible(!f5_.GroupBoxColumns->isVisible());
}

void ImportWindowCommands::ListViewImportChange() {
    if (!filling_) updateInfo();
}

// Derives the buttons and the summary line from the current state, so it must run after people_,
// loaded_ and the list have been brought up to date.
void ImportWindowCommands::updateInfo() {
    const bool any = !people_.isEmpty();
    f5_.BitBtnAll->setEnabled(any);
    f5_.BitBtnNone->setEnabled(any);
    f5_.BitBtnColumns->setEnabled(loaded_);
    const int checked = CheckedCount();
    f5_.BitBtnImport->setEnabled(checked > 0);
    f5_.LabelInfo->setText(
        loaded_ ? importSummary(table_, map_, people_, checked, totalRows_)
                : u("Выберите файл: таблицу DBF из банка, книгу (.xlsx, .ods, .xls) или текстовый список."));
}

// Gathers the ticked people in list order and adds them; SortBoth() and UpdateEmployeeCount() must
// follow the addition to take in the new people. With nobody ticked it warns and leaves the window
// open.
void ImportWindowCommands::BitBtnImportClick() {
    QVector<ImportPerson> chosen;
    const QTreeWidget* list = f5_.ListViewImport;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable) || item->checkState(TForm5::ColCheck) != Qt::Checked)
            continue;
        const ImportPerson& p = people_[item->data(TForm5::ColCheck, kPersonRole).toInt()];
        // Asked of the person as well as of the item, so that what reaches the directory does not
        // rest on the item flags alone.
        if (p.canTake()) chosen << p;
    }
    Prompter& prompter = f1_.prompter();
    if (chosen.isEmpty()) {
        prompter.message(u("Не отмечено ни одного сотрудника."), u("Внимание"), MsgIcon::Warning);
        return;
    }
    // The message below reports the count returned here, not the number of ticks.
    const int added = addToDirectory(f1_.store(), chosen);
    f1_.SortBoth();
    f1_.UpdateEmployeeCount();
    const QString text = table_.sheet.isEmpty()
                             ? u("Добавлено сотрудников: %1.").arg(added)
                             : u("Добавлено сотрудников: %1 (лист «%2»).").arg(added).arg(table_.sheet);
    prompter.message(text, u("Внимание"), MsgIcon::Information);
    f5_.accept();
}

}  // namespace zorvik
