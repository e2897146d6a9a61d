#pragma once
// "Введите данные": the payment order a list goes with — its number, its date and the kind of
// credit. OK sets the main window's Confirmed, Cancel (or closing the window) clears it. The
// window holds the controls; PaymentOrderCommands does the work.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorvik {

class TDateEdit;

class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent);

    QLineEdit* Edit11;     // payment order number
    TDateEdit* MaskEdit1;  // payment order date
    QComboBox* ComboBox1;  // kind of credit
    QPushButton* Button1;  // "ОК"
    QPushButton* Button2;  // "Отмена"
    QLabel *Label1, *Label2, *Label3;

    // The two-digit code of the chosen kind of credit, "01" .. "07".
    QString KindCode = QStringLiteral("01");

    // The fields as forming and printing take them.
    QString OrderNumber() const;
    QString OrderDate() const;

signals:
    void showing();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace zorvik
