/*
 * An amount field with a decimal comma and a popup calculator. Keys typed in the field are
 * filtered, and value() and setValue() convert between its text and a double. The calculator
 * starts from value(), keeps the running result in acc_ and the operand being typed in entry_, and
 * writes back through setValue() on OK or Enter; Escape leaves the field as it was. With decimals_
 * at 0, typing is limited to digits and the calculator rounds its result.
 */
#include "widgets/TRxCalcEdit.h"

#include "platform/Money.h"
#include "widgets/Look.h"
#include "widgets/NoControlChars.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace zorvik {
namespace {

// A small four-function calculator shown under the field.
class Calculator : public QFrame {
public:
    Calculator(TRxCalcEdit* edit, int decimals) : QFrame(edit, Qt::Popup), edit_(edit), decimals_(decimals) {
        setFrameShape(QFrame::Box);
        setAccessibleName(QString::fromUtf8("Калькулятор"));
        auto* grid = new QGridLayout(this);
        display_ = new QLabel(this);
        display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display_->setMinimumWidth(160);
        grid->addWidget(display_, 0, 0, 1, 4);
        const char* keys[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1",
                              "2", "3", "-", "0", ",", "=", "+", "C", "OK"};
        for (int i = 0; i < 18; ++i) {
            auto* b = new QPushButton(QString::fromUtf8(keys[i]), this);
            b->setFocusPolicy(Qt::NoFocus);
            // Row 0 is the display, so the keys start at row 1: "OK", index 17, lands in row 5,
            // column 1.
            grid->addWidget(b, 1 + i / 4, i % 4);
            QString k = QString::fromUtf8(keys[i]);
            connect(b, &QPushButton::clicked, this, [this, k] { press(k); });
        }
        double v = edit->value();
        entry_ = v == 0 ? QString() : QString::number(v, 'g', 15).replace('.', ',');
        refresh();
    }

    void press(const QString& k) {
        if (k == "C") {
            entry_.clear();
            acc_ = 0;
            op_.clear();
        } else if (k == "OK") {
            apply();
            finish();
            return;
        } else if (k == "=") {
            apply();
            op_.clear();
        } else if (k == "+" || k == "-" || k == "*" || k == "/") {
            // The pending operator is applied before the new one replaces it, so a chain runs left
            // to right without precedence: 2 + 3 * 4 = makes acc_ 2, then 5, then 20.
            apply();
            op_ = k;
            entry_.clear();
            fresh_ = true;
        } else if (k == ",") {
            if (!entry_.contains(',')) entry_ += entry_.isEmpty() ? "0," : ",";
        } else {
            entry_ += k;
        }
        refresh();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString t = e->text();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            apply();
            finish();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        if (t == ".") {
            press(",");
            return;
        }
        if (!t.isEmpty() && QString("0123456789,+-*/=").contains(t)) {
            press(t);
            return;
        }
        QFrame::keyPressEvent(e);
    }

private:
    double current() const {
        double v = 0;
        return parseAmount(entry_, v) ? v : 0;
    }
    // With no operator pending the entry becomes acc_; otherwise it is the right-hand operand. An
    // empty entry changes nothing, so pressing "+" and then "-" only swaps the operator. Dividing
    // by zero leaves acc_ as it was.
    void apply() {
        if (op_.isEmpty()) {
            if (!entry_.isEmpty()) acc_ = current();
        } else if (!entry_.isEmpty()) {
            double x = current();
            if (op_ == "+")
                acc_ += x;
            else if (op_ == "-")
                acc_ -= x;
            else if (op_ == "*")
                acc_ *= x;
            else if (op_ == "/" && x != 0)
                acc_ /= x;
        }
        // The result becomes the entry, so a further operator or OK can work on it. Fifteen
        // significant digits hide binary noise: 0,1 + 0,2 shows 0,3.
        entry_ = QString::number(acc_, 'g', 15).replace('.', ',');
    }
    void refresh() { display_->setText(entry_.isEmpty() ? "0" : entry_); }
    // acc_ is up to date only after apply(), so callers run that first. Closing merely queues the
    // deletion set by WA_DeleteOnClose, so edit_ can still be read for setFocus().
    void finish() {
        double v = decimals_ == 0 ? std::round(acc_) : acc_;
        edit_->setValue(v);
        close();
        edit_->setFocus();
    }

    TRxCalcEdit* edit_;
    int decimals_;
    QLabel* display_;
    QString entry_, op_;
    double acc_ = 0;
    bool fresh_ = false;
};

}  // namespace

TRxCalcEdit::TRxCalcEdit(QWidget* parent) : QLineEdit(parent) {
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    f.setBold(true);
    setFont(f);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    refuseControlChars(this);
    button_ = addPickerButton(this, QString::fromUtf8("▾"), QString::fromUtf8("Калькулятор"));
    connect(button_, &QToolButton::clicked, this, &TRxCalcEdit::showCalculator);
}

double TRxCalcEdit::value() const {
    double v = 0;
    return parseAmount(text(), v) ? v : 0.0;
}

void TRxCalcEdit::setValue(double v) {
    if (v == 0) {
        setText(QString());
        return;
    }  // zero shows as an empty field
    setText(QString::number(v, 'g', 15).replace('.', ','));
}

void TRxCalcEdit::showCalculator() {
    auto* c = new Calculator(this, decimals_);
    c->setAttribute(Qt::WA_DeleteOnClose);
    c->move(mapToGlobal(QPoint(0, height())));
    c->show();
}

void TRxCalcEdit::keyPressEvent(QKeyEvent* e) {
    bool handled = false;
    // Handlers see the key first and must set handled before emit returns, which rules out a
    // queued connection.
    emit keyDownEvent(e, &handled);
    if (handled) return;
    if ((e->modifiers() & Qt::AltModifier) && e->key() == Qt::Key_Down) {
        showCalculator();
        return;
    }
    const QString t = e->text();
    // Keys without printable text, such as Backspace or the arrows, skip the filter and go to
    // QLineEdit.
    if (!t.isEmpty() && t.at(0).isPrint()) {
        QChar c = t.at(0);
        if (c == '.') c = ',';  // the field keeps the decimal comma
        const bool digit = c.isDigit();
        const bool comma = decimals_ > 0 && c == ',' && !text().contains(',');
        const bool minus = decimals_ > 0 && c == '-' && cursorPosition() == 0 && !text().contains('-');
        if (!digit && !comma && !minus) return;
        if (c != t.at(0)) {
            // The event still carries the dot, so the comma is inserted here instead of passing
            // the event on.
            insert(QString(c));
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TRxCalcEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    placePickerButton(this, button_);
}

}  // namespace zorvik
