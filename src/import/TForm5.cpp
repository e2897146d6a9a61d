/*
 * Builds the employee import dialog: the file and sheet line, the column mapping box, the list of
 * people and the buttons. It holds the widgets and their layout but no import logic;
 * ImportWindowCommands connects to the widgets and fills them. The dialog itself handles closing
 * by its close button, and on being shown it emits a signal by which the commands object empties
 * the window. The widgets have the dialog as their Qt ancestor, which deletes them.
 */
#include "import/TForm5.h"

#include "platform/Text.h"
#include "widgets/Buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvik {
namespace {

// Object names of the combo boxes, matched by position to kMappedFields. The two must keep the
// same order and length, because the constructor indexes both with i.
const char* const kComboNames[] = {"ComboFilial",   "ComboSurname", "ComboName", "ComboPatronymic",
                                   "ComboFullName", "ComboAccount", "ComboKind", "ComboCurrency"};

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    return makeQuietButton(parent, name, u(caption));
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm5");
    setWindowTitle(u("Импорт сотрудников"));
    resize(1100, 620);
    auto* lay = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    BitBtnOpen = button(this, "BitBtnOpen", "Выбрать файл…");
    EditFile = new QLineEdit(this);
    EditFile->setObjectName("EditFile");
    // Read-only, because the path is an outcome of loading: LoadFile() sets it after the file has
    // been read, and typing here would load nothing.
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
    lay->addLayout(top);

    GroupBoxColumns = new QGroupBox(u("Столбцы файла"), this);
    GroupBoxColumns->setObjectName("GroupBoxColumns");
    auto* grid = new QGridLayout(GroupBoxColumns);
    // Four fields stand side by side, each label above its combo box, so a group of four takes two
    // grid rows. Field 5 has its label at row 2, column 1 and its combo box at row 3, column 1.
    for (int i = 0; i < int(kMappedFields.size()); ++i) {
        auto* label = new QLabel(importFieldTitle(kMappedFields[i]) + ':', GroupBoxColumns);
        auto* combo = new QComboBox(GroupBoxColumns);
        combo->setObjectName(kComboNames[i]);
        combo->setAccessibleName(importFieldTitle(kMappedFields[i]));
        label->setBuddy(combo);
        grid->addWidget(label, (i / 4) * 2, i % 4);
        grid->addWidget(combo, (i / 4) * 2 + 1, i % 4);
        ComboColumn[i] = combo;
    }
    CheckBoxHeader = new QCheckBox(u("Первая строка — заголовки столбцов"), GroupBoxColumns);
    CheckBoxHeader->setObjectName("CheckBoxHeader");
    // The eight fields fill grid rows 0 to 3, so the check box goes to row 4 across the four
    // columns. A ninth field would need it moved down.
    grid->addWidget(CheckBoxHeader, 4, 0, 1, 4);
    lay->addWidget(GroupBoxColumns);

    ListViewImport = new QTreeWidget(this);
    ListViewImport->setObjectName("ListViewImport");
    ListViewImport->setAccessibleName(u("Сотрудники в файле"));
    ListViewImport->setRootIsDecorated(false);
    // Lets the view take one row's height for the whole list, which holds as long as the items are
    // equally high.
    ListViewImport->setUniformRowHeights(true);
    ListViewImport->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewImport->setHeaderLabels({u("+"), u("Филиал ОСБ"), u("Фамилия"), u("Имя"), u("Отчество"),
                                     u("Номер счёта"), u("Вид"), u("Валюта"), u("Замечание"),
                                     u("Контрольный ключ")});
    // One width for each header label, in the same order; rebuildList() fills its items in this
    // order too. A new column needs a change in these places together.
    const int widths[] = {36, 95, 150, 100, 125, 165, 40, 55, 300, 200};
    for (int c = 0; c <= ColKey; ++c) ListViewImport->setColumnWidth(c, widths[c]);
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

    // ImportWindowCommands connects the other buttons and accepts the dialog after adding people.
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The signal follows the base class's handling of the event. FormShow() answers it by clearing the
// window, so a dialog opened again does not keep the last file.
void TForm5::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    emit showing();
}

}  // namespace zorvik
