#pragma once
// What the amount window TForm3 does: the checks of its two "ОК" buttons, skipping, cancelling,
// Enter in the amount field, and in change mode writing the amount into "Зарплата".
#include <QObject>

class QKeyEvent;

namespace zorvik {

class TForm1;
class TForm3;

class AmountCommands : public QObject {
    Q_OBJECT
public:
    AmountCommands(TForm1& f1, TForm3& form3);

    // Rounds the field's amount to hundredths and writes it back in its shortest form.
    void NormaliseAmount();

public slots:
    void FormShow();
    void RxCalcEdit1KeyDown(QKeyEvent* e, bool* handled);
    void Button1Click();  // accept when adding
    void Button3Click();  // accept when changing
    void Button4Click();  // skip
    void Button2Click();  // cancel
    // Every close that is not an "ОК" or "Пропустить" (Escape, the title bar) is "Отмена".
    void FormClose();

private:
    bool AmountMissing();

    TForm1& f1_;
    TForm3& f3_;
};

}  // namespace zorvik
