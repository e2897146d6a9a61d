#pragma once
// "Сумма": the amount of one employee. The caller sets the name, the amount field, which
// buttons show and the mode (TForm1::AmountMode) and reads TForm1::AmountResult afterwards; in
// change mode the window writes the amount into "Зарплата" itself.
#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace zorvik {

class TForm1;
class TRxCalcEdit;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(TForm1& main);

    QLabel* Label1;
    QLabel* Label2;
    TRxCalcEdit* RxCalcEdit1;
    QPushButton* Button1;  // ОК when adding
    QPushButton* Button3;  // ОК when changing
    QPushButton* Button4;  // Пропустить
    QPushButton* Button2;  // Отмена

    // Rounds the field's amount to hundredths and writes it back in its shortest form.
    void NormaliseAmount();

public slots:
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button2Click();
    // Escape and the title bar close the window as "Отмена".
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void RxCalcEdit1KeyDown(QKeyEvent* e, bool* handled);
    bool AmountMissing();

    TForm1& main_;
};

}  // namespace zorvik
