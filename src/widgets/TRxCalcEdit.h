#pragma once
// A numeric field with a calculator drop-down. The text uses the decimal comma; an empty field
// means zero.
#include <QLineEdit>

class QToolButton;

namespace zorvik {

class TRxCalcEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TRxCalcEdit(QWidget* parent = nullptr);
    double value() const;  // 0 for an empty or unreadable text
    void setValue(double v);
    // Decimal places the calculator writes back (2 for amounts, 0 for counters).
    void setDecimals(int d) { decimals_ = d; }
    void showCalculator();

signals:
    void keyDownEvent(QKeyEvent* e, bool* handled);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* button_;
    int decimals_ = 2;
};

}  // namespace zorvik
