#pragma once
// "Введите данные": the payment order a list goes with — its number, its date and the kind of
// credit. OK sets the main window's Confirmed, Cancel (or closing the window) clears it.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorvik {

class TForm1;
class TDateEdit;

class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(TForm1& main);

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

public slots:
    void FormShow();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool Edit11KeyPress(const QString& typed) const;  // true: the character goes in
    void MaskEdit1Enter();
    TForm1& main_;
};

}  // namespace zorvik
