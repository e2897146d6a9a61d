#include "import/TForm5.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "import/ImportFile.h"
#include "import/ImportStore.h"
#include "platform/BankCodes.h"
#include "platform/Text.h"
#include "widgets/Buttons.h"
#include "widgets/TLabeledEdit.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvik {
namespace {

const char* const kComboNames[] = {"ComboFilial",   "ComboSurname", "ComboName", "ComboPatronymic",
                                   "ComboFullName", "ComboAccount", "ComboKind", "ComboCurrency"};

constexpr int kPersonRole = Qt::UserRole + 1;

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    return makeQuietButton(parent, name, u(caption));
}

}  // namespace

TForm5::TForm5(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName("TForm5");
    setWindowTitle(u("Импорт сотрудников"));
    resize(1100, 620);
    auto* lay = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    BitBtnOpen = button(this, "BitBtnOpen", "Выбрать файл…");
    EditFile = new QLineEdit(this);
    EditFile->setObjectName("EditFile");
    EditFile->setReadOnly(true);
    EditFile->setAccessibleName(u("Файл"));
    top->addWidget(BitBtnOpen);
    top->addWidget(EditFile, 1);
    LabelSheet = new QLabel(u("Лист:"), this);
    ComboSheet = new QComboBox(this);
    ComboSheet->setObjectName("ComboSheet");
    ComboSheet->setAccessibleName(u("Лист книги"));
    ComboSheet->setMinimumContentsLength(16);
    LabelSheet->setBuddy(ComboSheet);
    top->addWidget(LabelSheet);
    top->addWidget(ComboSheet);
    connect(ComboSheet, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && loaded_) showSheet(index);
    });
    lay->addLayout(top);

    GroupBoxColumns = new QGroupBox(u("Столбцы файла"), this);
    GroupBoxColumns->setObjectName("GroupBoxColumns");
    auto* grid = new QGridLayout(GroupBoxColumns);
    for (int i = 0; i < int(kMappedFields.size()); ++i) {
        auto* label = new QLabel(importFieldTitle(kMappedFields[i]) + ':', GroupBoxColumns);
        auto* combo = new QComboBox(GroupBoxColumns);
        combo->setObjectName(kComboNames[i]);
        combo->setAccessibleName(importFieldTitle(kMappedFields[i]));
        label->setBuddy(combo);
        grid->addWidget(label, (i / 4) * 2, i % 4);
        grid->addWidget(combo, (i / 4) * 2 + 1, i % 4);
        ComboColumn[i] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
    }
    CheckBoxHeader = new QCheckBox(u("Первая строка — заголовки столбцов"), GroupBoxColumns);
    CheckBoxHeader->setObjectName("CheckBoxHeader");
    grid->addWidget(CheckBoxHeader, 4, 0, 1, 4);
    connect(CheckBoxHeader, &QCheckBox::toggled, this, [this] { mappingChanged(); });
    lay->addWidget(GroupBoxColumns);

    ListViewImport = new QTreeWidget(this);
    ListViewImport->setObjectName("ListViewImport");
    ListViewImport->setAccessibleName(u("Сотрудники в файле"));
    ListViewImport->setRootIsDecorated(false);
    ListViewImport->setUniformRowHeights(true);
    ListViewImport->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewImport->setHeaderLabels({u("+"), u("Филиал ОСБ"), u("Фамилия"), u("Имя"), u("Отчество"),
                                     u("Номер счёта"), u("Вид"), u("Валюта"), u("Замечание"),
                                     u("Контрольный ключ")});
    const int widths[] = {36, 95, 150, 100, 125, 165, 40, 55, 300, 200};
    for (int c = 0; c <= ColKey; ++c) ListViewImport->setColumnWidth(c, widths[c]);
    connect(ListViewImport, &QTreeWidget::itemChanged, this, [this] {
        if (!filling_) updateInfo();
    });
    lay->addWidget(ListViewImport, 1);

    LabelInfo = new QLabel(this);
    LabelInfo->setObjectName("LabelInfo");
    LabelInfo->setWordWrap(true);
    lay->addWidget(LabelInfo);

    auto* bottom = new QHBoxLayout;
    BitBtnAll = button(this, "BitBtnAll", "Отметить все");
    BitBtnNone = button(this, "BitBtnNone", "Снять отметки");
    BitBtnColumns = button(this, "BitBtnColumns", "Столбцы…");
    BitBtnImport = button(this, "BitBtnImport", "Добавить отмеченных");
    BitBtnClose = button(this, "BitBtnClose", "Закрыть");
    bottom->addWidget(BitBtnAll);
    bottom->addWidget(BitBtnNone);
    bottom->addWidget(BitBtnColumns);
    bottom->addStretch(1);
    bottom->addWidget(BitBtnImport);
    bottom->addWidget(BitBtnClose);
    lay->addLayout(bottom);

    Prompter& p = main_.prompter();
    onClick(BitBtnOpen, this, p, [this] { BitBtnOpenClick(); });
    onClick(BitBtnAll, this, p, [this] { BitBtnAllClick(); });
    onClick(BitBtnNone, this, p, [this] { BitBtnNoneClick(); });
    onClick(BitBtnColumns, this, p, [this] { BitBtnColumnsClick(); });
    onClick(BitBtnImport, this, p, [this] { BitBtnImportClick(); });
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);

    clearAll();
}

void TForm5::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    clearAll();  // every import starts from the choice of a file
    BitBtnOpen->setFocus();
}

void TForm5::clearAll() {
    filling_ = true;
    book_ = ImportBook();
    table_ = ImportTable();
    totalRows_ = 0;
    ComboSheet->clear();
    ComboSheet->hide();
    LabelSheet->hide();
    map_ = ColumnMap();
    people_.clear();
    loaded_ = false;
    EditFile->clear();
    ListViewImport->clear();
    for (QComboBox* c : ComboColumn) c->clear();
    GroupBoxColumns->hide();
    filling_ = false;
    updateInfo();
}

void TForm5::BitBtnOpenClick() {
    const QString path =
        main_.platform().files->openFile(this, u("Открыть список сотрудников"), employeeFileFilter());
    if (path.isEmpty()) return;
    LoadFile(path);
}

bool TForm5::LoadFile(const QString& path) {
    ImportBook book;
    try {
        book = readImportFile(path);
    } catch (const ImportError& e) {
        clearAll();
        main_.prompter().message(e.message(), u("Ошибка"), MsgIcon::Warning);
        return false;
    }
    clearAll();
    book_ = std::move(book);
    loaded_ = true;
    EditFile->setText(QDir::toNativeSeparators(path));
    const int first = sheetWithHeader(book_, false);
    if (book_.sheets.size() > 1) {
        filling_ = true;
        for (const ImportTable& t : book_.sheets) ComboSheet->addItem(t.sheet);
        ComboSheet->setCurrentIndex(first);
        filling_ = false;
        LabelSheet->show();
        ComboSheet->show();
    }
    showSheet(first);
    return true;
}

void TForm5::showSheet(int index) {
    table_ = book_.sheets.value(index);
    GroupBoxColumns->hide();
    map_ = findColumns(table_);
    if (!map_.readsEmployees()) {
        // What the header did not tell, the content may.
        const ColumnMap guess = guessColumns(table_);
        auto used = [this](int column) {
            for (int c : map_.column)
                if (c == column) return true;
            return false;
        };
        for (int f = 0; f < kImportFieldCount; ++f)
            if (map_.column[f] < 0 && guess.column[f] >= 0 && !used(guess.column[f]))
                map_.column[f] = guess.column[f];
        if (map_.has(ImportField::Surname)) map_[ImportField::FullName] = -1;
        if (map_.headerRow < 0) map_.headerRow = guess.headerRow;
        GroupBoxColumns->show();
    }
    headerRowWhenChecked_ = map_.headerRow >= 0 ? map_.headerRow : 0;
    fillMappingControls();
    rebuildList();
}

void TForm5::fillMappingControls() {
    filling_ = true;
    const int columns = table_.columnCount();
    const int header = map_.headerRow;
    const int sample = header + 1;
    for (int i = 0; i < int(kMappedFields.size()); ++i) {
        QComboBox* combo = ComboColumn[i];
        combo->clear();
        combo->addItem(u("— нет —"), -1);
        for (int c = 0; c < columns; ++c) {
            QString title;
            if (header >= 0 && header < table_.rows.size() && c < table_.rows[header].cells.size())
                title = cellText(table_.rows[header].cells[c]);
            if (title.isEmpty() && sample < table_.rows.size() && c < table_.rows[sample].cells.size())
                title = cellText(table_.rows[sample].cells[c]);
            if (title.size() > 30) title = title.left(30) + QChar(0x2026);
            combo->addItem(title.isEmpty() ? table_.columnName(c) : table_.columnName(c) + u(": ") + title,
                           c);
        }
        combo->setCurrentIndex(std::max(0, combo->findData(map_[kMappedFields[i]])));
    }
    CheckBoxHeader->setChecked(map_.headerRow >= 0);
    filling_ = false;
}

void TForm5::mappingChanged() {
    if (filling_ || !loaded_) return;
    for (int i = 0; i < int(kMappedFields.size()); ++i)
        map_[kMappedFields[i]] = ComboColumn[i]->currentData().toInt();
    map_.headerRow = CheckBoxHeader->isChecked() ? headerRowWhenChecked_ : -1;
    rebuildList();
}

void TForm5::rebuildList() {
    filling_ = true;
    ListViewImport->clear();
    people_.clear();
    if (loaded_) {
        people_ = readPeople(table_, map_, false, &totalRows_);
        markDuplicates(people_, directoryAccounts(main_.store()));
    }
    // With the bank's BIC set, an account whose control key does not match comes unticked.
    const QString bik = main_.Form2 ? main_.Form2->LabeledEdit14->text().trimmed() : QString();
    QList<QTreeWidgetItem*> items;
    items.reserve(people_.size());
    for (int i = 0; i < people_.size(); ++i) {
        const ImportPerson& p = people_[i];
        const bool badKey = accountKeyFails(bik, p.account);
        auto* item = new QTreeWidgetItem({QString(), p.filial, shownText(p.surname), shownText(p.name),
                                          shownText(p.patronymic), shownText(p.account), p.kind, p.currency,
                                          p.remark, badKey ? u("не сходится с БИК %1").arg(bik) : QString()});
        item->setData(ColCheck, kPersonRole, i);
        const QString where = u("Строка %1 файла").arg(p.line);
        for (int c = 0; c <= ColKey; ++c)
            item->setToolTip(c, p.remark.isEmpty() ? where : where + u(": ") + p.remark);
        if (p.canTake()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const bool taken = p.takenAtFirst() && !badKey;
            item->setCheckState(ColCheck, taken ? Qt::Checked : Qt::Unchecked);
            if (!taken)
                for (int c = 0; c <= ColKey; ++c) item->setForeground(c, QColor(0x80, 0x60, 0x00));
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // no box: it cannot be ticked
            item->setText(ColCheck, u("—"));
            for (int c = 0; c <= ColKey; ++c) item->setForeground(c, QColor(0xB0, 0x00, 0x00));
        }
        items << item;
    }
    ListViewImport->addTopLevelItems(items);
    filling_ = false;
    updateInfo();
}

int TForm5::CheckedCount() const {
    int n = 0;
    for (int i = 0; i < ListViewImport->topLevelItemCount(); ++i)
        if (ListViewImport->topLevelItem(i)->checkState(ColCheck) == Qt::Checked &&
            (ListViewImport->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable))
            ++n;
    return n;
}

void TForm5::setAllChecks(bool checked) {
    filling_ = true;
    for (int i = 0; i < ListViewImport->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListViewImport->topLevelItem(i);
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(ColCheck, checked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    updateInfo();
}

void TForm5::BitBtnAllClick() { setAllChecks(true); }
void TForm5::BitBtnNoneClick() { setAllChecks(false); }
void TForm5::BitBtnColumnsClick() { GroupBoxColumns->setVisible(!GroupBoxColumns->isVisible()); }

void TForm5::updateInfo() {
    const bool any = !people_.isEmpty();
    BitBtnAll->setEnabled(any);
    BitBtnNone->setEnabled(any);
    BitBtnColumns->setEnabled(loaded_);
    const int checked = CheckedCount();
    BitBtnImport->setEnabled(checked > 0);
    if (!loaded_) {
        LabelInfo->setText(
            u("Выберите файл: таблицу DBF из банка, книгу (.xlsx, .ods, .xls) или текстовый список."));
        return;
    }
    const QString format =
        table_.sheet.isEmpty() ? table_.format : u("%1, лист «%2»").arg(table_.format, table_.sheet);
    if (!map_.readsEmployees()) {
        LabelInfo->setText(u("Укажите в «Столбцах файла», где фамилия (или ФИО) и номер счёта."));
        return;
    }
    if (!any) {
        LabelInfo->setText(format + u(". В файле нет строк с фамилией и номером счёта."));
        return;
    }
    int inDirectory = 0, cannot = 0, hidden = 0;
    for (const ImportPerson& p : people_) {
        if (p.problem == RowProblem::InDirectory || p.problem == RowProblem::RepeatedInFile) ++inDirectory;
        if (p.problem == RowProblem::Hidden) ++hidden;
        if (!p.canTake()) ++cannot;
    }
    QString text = u("%1. Строк: %2, отмечено: %3.").arg(format).arg(people_.size()).arg(checked);
    if (inDirectory) text += u(" Уже есть (не отмечены): %1.").arg(inDirectory);
    if (hidden) text += u(" Скрыты в книге (не отмечены): %1.").arg(hidden);
    if (totalRows_) text += u(" Итоговые строки не показаны: %1.").arg(totalRows_);
    if (cannot) text += u(" Нельзя добавить: %1 — см. «Замечание».").arg(cannot);
    LabelInfo->setText(text);
}

void TForm5::BitBtnImportClick() {
    QVector<ImportPerson> chosen;
    for (int i = 0; i < ListViewImport->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListViewImport->topLevelItem(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable) || item->checkState(ColCheck) != Qt::Checked) continue;
        const ImportPerson& p = people_[item->data(ColCheck, kPersonRole).toInt()];
        if (p.canTake()) chosen << p;
    }
    if (chosen.isEmpty()) {
        main_.prompter().message(u("Не отмечено ни одного сотрудника."), u("Внимание"), MsgIcon::Warning);
        return;
    }
    const int added = addToDirectory(main_.store(), chosen);
    main_.SortBoth();
    main_.UpdateEmployeeCount();
    const QString text = table_.sheet.isEmpty()
                             ? u("Добавлено сотрудников: %1.").arg(added)
                             : u("Добавлено сотрудников: %1 (лист «%2»).").arg(added).arg(table_.sheet);
    main_.prompter().message(text, u("Внимание"), MsgIcon::Information);
    accept();
}

}  // namespace zorvik
