#include "payroll/AmountCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "payroll/TForm3.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "store/Fields.h"
#include "widgets/TRxCalcEdit.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zorvik {

AmountCommands::AmountCommands(TForm1& f1, TForm3& form3) : QObject(&form3), f1_(f1), f3_(form3) {
    Prompter& p = f1_.prompter();
    onClick(f3_.Button1, this, p, [this] { Button1Click(); });
    onClick(f3_.Button3, this, p, [this] { Button3Click(); });
    onClick(f3_.Button4, this, p, [this] { Button4Click(); });
    onClick(f3_.Button2, this, p, [this] { Button2Click(); });
    connect(f3_.RxCalcEdit1, &TRxCalcEdit::keyDownEvent, this,
            [this](QKeyEvent* e, bool* handled) { RxCalcEdit1KeyDown(e, handled); });
    connect(&f3_, &TForm3::showing, this, [this] { FormShow(); });
    connect(&f3_, &QDialog::rejected, this, [this, &p] { runGuarded(p, [this] { FormClose(); }); });
}

void AmountCommands::FormShow() {
    f3_.RxCalcEdit1->setFocus();
    f3_.RxCalcEdit1->selectAll();
}

void AmountCommands::RxCalcEdit1KeyDown(QKeyEvent* e, bool* handled) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
    *handled = true;
    QPushButton* ok = f1_.AmountMode == AmountUse::Changing ? f3_.Button3 : f3_.Button1;
    ok->setFocus();
}

bool AmountCommands::AmountMissing() {
    // An empty field is the value zero; an amount that rounds to zero is none either.
    if (!f3_.RxCalcEdit1->text().trimmed().isEmpty() && roundHundredths(f3_.RxCalcEdit1->value()) != 0.0)
        return false;
    f1_.prompter().message(u("Сумма не может быть = 0!"), u("Внимание"), MsgIcon::None);
    f3_.RxCalcEdit1->setFocus();
    f3_.RxCalcEdit1->selectAll();
    return true;
}

void AmountCommands::NormaliseAmount() { f3_.RxCalcEdit1->setText(amountFileText(f3_.RxCalcEdit1->value())); }

void AmountCommands::Button1Click() {
    if (AmountMissing()) return;
    f1_.AmountResult = AmountAnswer::Accepted;
    NormaliseAmount();
    f1_.Zarplata().ClearFilter();
    f3_.accept();
}

void AmountCommands::Button4Click() {
    f1_.AmountResult = AmountAnswer::Skipped;
    f1_.Zarplata().ClearFilter();
    f3_.accept();
}

void AmountCommands::Button2Click() { f3_.reject(); }

void AmountCommands::FormClose() {
    f1_.AmountResult = AmountAnswer::Cancelled;
    f1_.Zarplata().ClearFilter();
}

void AmountCommands::Button3Click() {
    if (AmountMissing()) return;
    TTableView& z = f1_.Zarplata();
    const int row = z.RecNo();
    NormaliseAmount();
    if (row > 0) {
        double amount = 0;
        parseAmount(f3_.RxCalcEdit1->text(), amount);
        z.Edit();
        z.SetValue(u(fields::kAmount), amount);
        z.Post();
    }
    f1_.RecomputeTotal();
    z.MoveTo(row);
    f3_.accept();
}

}  // namespace zorvik
