/*
 * Builds the amount dialog in code and replaces the way QDialog finishes, so that an answer hides
 * the window or, while it is kept, leaves it on screen. Either way the result is stored and the
 * usual signals go out. A run that keeps the window up has to end with setKept(false), which takes
 * it down.
 */
#include "payroll/TForm3.h"

#include "platform/Text.h"
#include "widgets/Buttons.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TRxCalcEdit.h"

#include <QLabel>
#include <QPushButton>

namespace zorvik {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption, int l, int t) {
    QPushButton* b = makeButton(parent, name, u(caption));
    b->setGeometry(l, t, 100, 30);
    return b;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm3");
    setWindowTitle(u("Сумма"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(360, 160);

    RxCalcEdit1 = new TRxCalcEdit(this);
    RxCalcEdit1->setObjectName("RxCalcEdit1");
    RxCalcEdit1->setDecimals(2);
    RxCalcEdit1->setGeometry(16, 62, 328, 34);
    QFont f = RxCalcEdit1->font();
    f.setPointSize(16);
    RxCalcEdit1->setFont(f);
    Label1 = labelFor(RxCalcEdit1, u("Введите сумму заработной платы"), this);
    Label1->setObjectName("Label1");
    Label1->move(16, 10);
    Label1->adjustSize();
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 34, 328, 20);
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(pal);
    QFont lf = Label2->font();
    lf.setBold(true);
    Label2->setFont(lf);

    Button1 = button(this, "Button1", "ОК", 16, 112);
    Button4 = button(this, "Button4", "Пропустить", 130, 112);
    Button2 = button(this, "Button2", "Отмена", 244, 112);
    // Button3 takes the same rectangle as Button1, so just one of the two may be visible at a
    // time.
    Button3 = button(this, "Button3", "ОК", 16, 112);
    Button3->hide();
    Button1->setAccessibleName(u("ОК"));
    Button3->setAccessibleName(u("ОК"));
    setTabOrder(RxCalcEdit1, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button2);
}

void TForm3::done(int r) {
    setResult(r);
    // A kept window stays visible, so an exec() loop would not end here; the answer is then learnt
    // from the signals or result().
    if (!kept_) hide();  // ends the modal loop
    if (r == Accepted)
        emit accepted();
    else if (r == Rejected)
        emit rejected();
    // Sent for every code, including one that is neither Accepted nor Rejected.
    emit finished(r);
}

void TForm3::setKept(bool kept) {
    kept_ = kept;
    if (!kept_) hide();
}

void TForm3::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    emit showing();
}

}  // namespace zorvik
