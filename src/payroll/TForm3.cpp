#include "payroll/TForm3.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TRxCalcEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zorvik {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption, int l, int t) {
    auto* b = new QPushButton(u(caption), parent);
    b->setObjectName(name);
    b->setGeometry(l, t, 100, 30);
    return b;
}

}  // namespace

TForm3::TForm3(TForm1& main) : QDialog(&main), main_(main) {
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
    Button3 = button(this, "Button3", "ОК", 16, 112);
    Button3->hide();
    Button1->setAccessibleName(u("ОК"));
    Button3->setAccessibleName(u("ОК"));
    setTabOrder(RxCalcEdit1, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button2);

    Prompter& p = main_.prompter();
    onClick(Button1, this, p, [this] { Button1Click(); });
    onClick(Button3, this, p, [this] { Button3Click(); });
    onClick(Button4, this, p, [this] { Button4Click(); });
    onClick(Button2, this, p, [this] { Button2Click(); });
    connect(RxCalcEdit1, &TRxCalcEdit::keyDownEvent, this,
            [this](QKeyEvent* e, bool* handled) { RxCalcEdit1KeyDown(e, handled); });
}

void TForm3::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    RxCalcEdit1->setFocus();
    RxCalcEdit1->selectAll();
}

void TForm3::RxCalcEdit1KeyDown(QKeyEvent* e, bool* handled) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
    *handled = true;
    QPushButton* ok = main_.AmountMode == 3 ? Button3 : Button1;
    ok->setFocus();
}

bool TForm3::AmountMissing() {
    // An empty field is the value zero; an amount that rounds to zero is none either.
    if (!RxCalcEdit1->text().trimmed().isEmpty() && roundHundredths(RxCalcEdit1->value()) != 0.0)
        return false;
    main_.prompter().message(u("Сумма не может быть = 0!"), u("Внимание"), MsgIcon::None);
    RxCalcEdit1->setFocus();
    RxCalcEdit1->selectAll();
    return true;
}

void TForm3::NormaliseAmount() { RxCalcEdit1->setText(amountFileText(RxCalcEdit1->value())); }

void TForm3::Button1Click() {
    if (AmountMissing()) return;
    main_.AmountResult = 1;
    NormaliseAmount();
    main_.Zarplata().ClearFilter();
    accept();
}

void TForm3::Button4Click() {
    main_.AmountResult = 2;
    main_.Zarplata().ClearFilter();
    accept();
}

void TForm3::Button2Click() { reject(); }

void TForm3::reject() {
    main_.AmountResult = 0;
    main_.Zarplata().ClearFilter();
    QDialog::reject();
}

void TForm3::Button3Click() {
    if (AmountMissing()) return;
    TTableView& z = main_.Zarplata();
    const int row = z.RecNo();
    NormaliseAmount();
    if (row > 0) {
        double amount = 0;
        parseAmount(RxCalcEdit1->text(), amount);
        z.Edit();
        z.SetValue(u("Сумма"), amount);
        z.Post();
    }
    main_.RecomputeTotal();
    z.MoveTo(row);
    accept();
}

}  // namespace zorvik
