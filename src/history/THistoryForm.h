#pragma once
// "История выплат": every payment to one employee found in the list files, with totals by year.
// A double click (or Enter) on a payment closes the window and names that list for the lists
// window.
#include "history/PaymentHistory.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zorvik {

class THistoryForm : public QDialog {
    Q_OBJECT
public:
    explicit THistoryForm(QWidget* parent);

    // Columns of the payments.
    enum Column {
        ColDate,
        ColListNumber,
        ColOrderNumber,
        ColKind,
        ColAmount,
        ColSigned,
        ColFileName,
        ColPath
    };
    // Columns of the years.
    enum YearColumn { ColYear, ColPayments, ColYearTotal };

    // Shows the history of the employee named by who.
    void ShowHistory(const QString& who, const PaymentHistory& history);
    // The payment chosen by a double click; empty when the window was closed otherwise.
    const QString& ChosenPath() const { return chosenPath_; }
    bool ChosenArchived() const { return chosenArchived_; }

    QLabel* Label1;          // the employee
    QTreeWidget* ListView1;  // the payments
    QTreeWidget* ListView2;  // the years
    QLabel* Label2;          // files looked at and skipped
    QPushButton* Button1;    // "Закрыть"

private:
    void choose();
    QString chosenPath_;
    bool chosenArchived_ = false;
};

}  // namespace zorvik
