#pragma once
// What the payment order window TForm9 does: today's date and the first kind on every showing,
// the kind's code, the number's filter, the way from the number to "ОК", and the main window's
// Confirmed on "ОК" and on every other close.
#include <QObject>

class QEvent;

namespace zorvik {

class TForm1;
class TForm9;

class PaymentOrderCommands : public QObject {
    Q_OBJECT
public:
    PaymentOrderCommands(TForm1& f1, TForm9& form9);

    // True when the typed character goes into the number: a digit or the decimal separator.
    bool Edit11KeyPress(const QString& typed) const;

public slots:
    void FormShow();
    void ComboBox1Change();
    void MaskEdit1Enter();
    void Button1Click();  // "ОК"
    void Button2Click();  // "Отмена"
    // Every close that is not "ОК" (Escape, the title bar) is "Отмена".
    void FormClose();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TForm1& f1_;
    TForm9& f9_;
    // The filter also sees the fields' events while the window is being destroyed: it tells them
    // by these, taken while the window was whole.
    QObject* number_;
    QObject* date_;
};

}  // namespace zorvik
