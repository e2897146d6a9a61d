#pragma once
// The employee import window: a file's rows in a list with check boxes; the checked ones are
// added to "Список". Rows whose account is already in the directory come unticked; rows that
// cannot be added (those the employee card would refuse, a damaged account) cannot be ticked.
// The window holds the controls; ImportWindowCommands does the work.
#include "import/Columns.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zorvik {

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent);

    // Columns of the list.
    enum Column {
        ColCheck,
        ColFilial,
        ColSurname,
        ColName,
        ColPatronymic,
        ColAccount,
        ColKind,
        ColCurrency,
        ColRemark,
        ColKey  // "Контрольный ключ": the account against the bank's BIC
    };
    // The fields the clerk can map, in the order of the mapping controls.
    static constexpr std::array<ImportField, 8> kMappedFields = {
        ImportField::Filial,   ImportField::Surname, ImportField::Name, ImportField::Patronymic,
        ImportField::FullName, ImportField::Account, ImportField::Kind, ImportField::Currency};

    QPushButton* BitBtnOpen;  // "Выбрать файл…"
    QLineEdit* EditFile;      // the chosen file
    QLabel* LabelSheet;       // "Лист:", shown with ComboSheet
    QComboBox* ComboSheet;    // the sheets of a book of several, by name
    QLabel* LabelInfo;        // what was read, how many are ticked
    QTreeWidget* ListViewImport;
    QPushButton* BitBtnAll;      // "Отметить все"
    QPushButton* BitBtnNone;     // "Снять отметки"
    QPushButton* BitBtnColumns;  // shows / hides the column mapping
    QGroupBox* GroupBoxColumns;
    std::array<QComboBox*, 8> ComboColumn;  // by kMappedFields; objectNames ComboFilial, ComboSurname, ...
    QCheckBox* CheckBoxHeader;  // "Первая строка — заголовки столбцов"
    QPushButton* BitBtnImport;  // "Добавить отмеченных"
    QPushButton* BitBtnClose;   // "Закрыть"

signals:
    void showing();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace zorvik
