#pragma once
// The organization window filled as a clerk would, for the tests of its checks.
#include "app/TForm2.h"
#include "platform/Text.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"

namespace zorvik::test {

// Every field the window requires before it saves.
inline void fillRequired(TForm2& f) {
    f.LabeledEdit1->setText(u("ООО «Ромашка»"));
    f.LabeledEdit12->setText("1027700132195");
    f.LabeledEdit5->setText(u("Сбербанк России"));
    f.LabeledEdit7->setText("40702810000000000001");
    f.LabeledEdit6->setText("810");
    f.LabeledEdit3->setText("1234");
    f.LabeledEdit4->setText(u("12/З"));
    f.MaskEdit1->setShownText("01.02.2012");
}

}  // namespace zorvik::test
