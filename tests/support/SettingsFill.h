#pragma once
// The organization window filled as a clerk would, for the tests of its checks and of forming.
#include "app/TForm2.h"
#include "platform/Text.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"

namespace zorvik::test {

// The values of the fields the window requires before it saves.
struct RequiredSettings {
    QString organization = u("ООО «Ромашка»");
    QString ogrn = "1027700132195";
    QString bank = u("Сбербанк России");
    QString account = "40702810000000000001";
    QString currency = "810";
    QString branch = "1234";
    QString contract = u("12/З");
    QString contractDate = "01.02.2012";
};

// Every field the window requires before it saves.
inline void fillRequired(TForm2& f, const RequiredSettings& v = {}) {
    f.LabeledEdit1->setText(v.organization);
    f.LabeledEdit12->setText(v.ogrn);
    f.LabeledEdit5->setText(v.bank);
    f.LabeledEdit7->setText(v.account);
    f.LabeledEdit6->setText(v.currency);
    f.LabeledEdit3->setText(v.branch);
    f.LabeledEdit4->setText(v.contract);
    f.MaskEdit1->setShownText(v.contractDate);
}

}  // namespace zorvik::test
