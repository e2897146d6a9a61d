#pragma once
// "Проверка номеров счетов": the accounts whose control key does not match the bank's BIC, shown
// before a list is formed. "Сформировать всё равно" accepts, "Отмена" (or Escape) rejects.
#include "listfiles/Forming.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zorvik {

class TAccountKeysForm : public QDialog {
    Q_OBJECT
public:
    TAccountKeysForm(const QString& bik, const std::vector<AccountKeyFailure>& failures, QWidget* parent);

    QLabel* Label1;
    QTreeWidget* ListView1;  // "Фамилия", "Номер счёта"
    QPushButton* BitBtn1;    // "Сформировать всё равно"
    QPushButton* BitBtn2;    // "Отмена"
};

}  // namespace zorvik
