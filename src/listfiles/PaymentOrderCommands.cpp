/*
 * Drives the payment order window: it fills the date and the kind on showing, keeps KindCode in
 * step with the chosen kind, and reports the answer through the main window's Confirmed. A close
 * by way of reject() passes through FormClose, while Button1Click sets the answer and accepts,
 * which raises no rejected signal. An event filter on the number and date fields steers the
 * keyboard path from the number to Button1.
 */
#include "listfiles/PaymentOrderCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "listfiles/Report.h"
#include "listfiles/TForm9.h"
#include "widgets/TDateEdit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace zorvik {

PaymentOrderCommands::PaymentOrderCommands(TForm1& f1, TForm9& form9)
    : QObject(&form9), f1_(f1), f9_(form9), number_(form9.Edit11), date_(form9.MaskEdit1) {
    Prompter& p = f1_.prompter();
    f9_.Edit11->installEventFilter(this);
    f9_.MaskEdit1->installEventFilter(this);
    connect(f9_.ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    // Choosing the item that is already current emits activated but not currentIndexChanged, so
    // both are connected.
    connect(f9_.ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    onClick(f9_.Button1, this, p, [this] { Button1Click(); });
    onClick(f9_.Button2, this, p, [this] { Button2Click(); });
    connect(&f9_, &TForm9::showing, this, [this, &p] { runGuarded(p, [this] { FormShow(); }); });
    connect(&f9_, &QDialog::rejected, this, [this, &p] { runGuarded(p, [this] { FormClose(); }); });

    // Printing before the first forming of a run reads the fields: let them hold today's order.
    FormShow();
}

void PaymentOrderCommands::FormShow() {
    // Day, month and the four-digit year of today.
    f9_.MaskEdit1->setDate(f1_.platform().clock->today());
    f9_.ComboBox1->setCurrentIndex(0);
    // Set directly, because setCurrentIndex(0) emits no change when the first kind is already
    // current.
    f9_.KindCode = QStringLiteral("01");
}

void PaymentOrderCommands::ComboBox1Change() {
    const QStringList kinds = kindsOfCredit();
    const int i = kinds.indexOf(f9_.ComboBox1->currentText());
    // The code is the position in kindsOfCredit() plus one, padded to two digits: index 0 gives
    // 01, index 6 gives 07. A text not in the list leaves the code as it was.
    if (i >= 0) f9_.KindCode = QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0'));
}

void PaymentOrderCommands::Button1Click() {
    f1_.Confirmed = OrderAnswer::Confirmed;
    f9_.accept();
}

void PaymentOrderCommands::Button2Click() { f9_.reject(); }

void PaymentOrderCommands::FormClose() { f1_.Confirmed = OrderAnswer::Cancelled; }

bool PaymentOrderCommands::Edit11KeyPress(const QString& typed) const {
    const QChar c = typed.at(0);
    return (c >= '0' && c <= '9') || QString(c) == QLocale().decimalPoint();
}

// Tab and Enter from the number pass over the date straight to "ОК"; a click or the label's
// shortcut leaves the date editable.
void PaymentOrderCommands::MaskEdit1Enter() { f9_.Button1->setFocus(Qt::TabFocusReason); }

bool PaymentOrderCommands::eventFilter(QObject* o, QEvent* e) {
    if (o == number_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // OtherFocusReason is one of the reasons the date branch below passes on, so Enter
            // ends on Button1. Returning true also keeps the key from reaching the dialog, where
            // it would press the default button.
            f9_.MaskEdit1->setFocus(Qt::OtherFocusReason);
            return true;
        }
        const QString t = k->text();
        // Keys without printable text, such as Backspace or the arrows, go on to the field.
        if (!t.isEmpty() && t.at(0).isPrint() && !Edit11KeyPress(t)) return true;  // dropped
    }
    if (o == date_ && e->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::OtherFocusReason) {
            MaskEdit1Enter();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

}  // namespace zorvik
