/*
 * Builds the organization settings dialog at a fixed size and announces each showing of it. The
 * text fields come from one table and share a loop; the date, number, check box and button
 * controls are made one by one after it. Nothing is loaded, checked or saved here: the buttons get
 * no handlers, and other code reaches the controls through the public pointers. Those pointers
 * hold no valid value until the constructor has assigned them, so the tab order is chained last.
 */
#include "app/TForm2.h"

#include "platform/Text.h"
#include "widgets/Buttons.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TRxCalcEdit.h"
#include "widgets/TabOrder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace zorvik {
TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm2");
    setWindowTitle(u("Настройка организации"));
    // setWindowFlags replaces the whole set, so each wanted title bar button has to be named;
    // maximize is left out to match the fixed size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(560, 640);

    struct F {
        // Address of the dialog's own member pointer, which lets the loop store the new control
        // there.
        TLabeledEdit** edit;
        const char* name;
        const char* label;
        int maxLen;
        int left, top, width;
    };
    const F fields[] = {
        {&LabeledEdit1, "LabeledEdit1", "Название организации:", 30, 16, 28, 260},
        {&LabeledEdit12, "LabeledEdit12", "ОГРН", 30, 290, 28, 140},
        {&LabeledEdit13, "LabeledEdit13", "ИНН", 12, 440, 28, 100},
        {&LabeledEdit5, "LabeledEdit5", "Название банка", 30, 16, 78, 260},
        {&LabeledEdit7, "LabeledEdit7", "Номер счёта в банке", 30, 290, 78, 250},
        {&LabeledEdit6, "LabeledEdit6", "Валюта", 3, 16, 128, 80},
        {&LabeledEdit3, "LabeledEdit3", "Номер ОСБ", 4, 120, 128, 80},
        {&LabeledEdit14, "LabeledEdit14", "БИК банка", 9, 290, 128, 100},
        {&LabeledEdit4, "LabeledEdit4", "№ Договора", 30, 16, 178, 260},
        {&LabeledEdit8, "LabeledEdit8", "Первые 4 символа идентификатора вашей организации", 4, 16, 228, 80},
        {&LabeledEdit11, "LabeledEdit11", "Путь к программе SBERSIGN", 1024, 16, 278, 490},
        {&LabeledEdit9, "LabeledEdit9", "Главный бухгалтер", 100, 16, 328, 524},
        {&LabeledEdit10, "LabeledEdit10", "Бухгалтер по зарплате", 100, 16, 378, 524},
    };
    for (const F& f : fields) {
        auto* e = new TLabeledEdit(u(f.label), this);
        e->setObjectName(f.name);
        // A limit of 0 would leave the control's own default in force; every row now gives a
        // positive one.
        if (f.maxLen > 0) e->setMaxLength(f.maxLen);
        e->placeAt(f.left, f.top, f.width, 22);
        *f.edit = e;
    }
    MaskEdit1 = new TDateEdit(this);
    MaskEdit1->setObjectName("MaskEdit1");
    MaskEdit1->setGeometry(320, 178, 120, 22);
    QLabel* ot = labelFor(MaskEdit1, u("от"), this);
    ot->move(296, 181);
    // The visible label is only "от", which does not say which date is meant.
    MaskEdit1->setAccessibleName(u("Дата договора"));

    Button1 = makeButton(this, "Button1", "...");
    Button1->setAccessibleName(u("Выбрать папку программы SBERSIGN"));
    // The path field ends at 16 + 490 = 506; the button starts at 510 and ends at 540, in line
    // with the wide fields below.
    Button1->setGeometry(510, 278, 30, 22);

    RxCalcEdit2 = new TRxCalcEdit(this);
    RxCalcEdit2->setObjectName("RxCalcEdit2");
    RxCalcEdit2->setDecimals(0);
    RxCalcEdit2->setGeometry(16, 428, 120, 24);
    QLabel* l2 = labelFor(RxCalcEdit2, u("Срок действия ЭЦП (в днях)"), this);
    l2->move(16, 410);
    RxCalcEdit1 = new TRxCalcEdit(this);
    RxCalcEdit1->setObjectName("RxCalcEdit1");
    RxCalcEdit1->setDecimals(0);
    RxCalcEdit1->setGeometry(290, 428, 120, 24);
    QLabel* l1 = labelFor(RxCalcEdit1, u("Номер списка"), this);
    l1->move(290, 410);
    // With no decimals, three characters cap the lifetime at 999 days.
    RxCalcEdit2->setMaxLength(3);
    RxCalcEdit1->setMaxLength(4);  // list numbers are 1 to 999; 1000 and above is put back to 1

    CheckBox1 = new QCheckBox(u("Счета физических лиц,  открытые в филиале-получателе."), this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(16, 475, 524, 24);

    BitBtn1 = makeButton(this, "BitBtn1", u("Сохранить"));
    BitBtn1->setGeometry(300, 590, 115, 32);
    BitBtn2 = makeButton(this, "BitBtn2", u("Отмена"));
    BitBtn2->setGeometry(425, 590, 115, 32);
    BitBtn1->setDefault(true);
    // Reading order: the contract's date after its number, the folder button after the path.
    chainTabOrder({LabeledEdit1, LabeledEdit12, LabeledEdit13, LabeledEdit5, LabeledEdit7,
                   LabeledEdit6, LabeledEdit3,  LabeledEdit14, LabeledEdit4, MaskEdit1,
                   LabeledEdit8, LabeledEdit11, Button1,       LabeledEdit9, LabeledEdit10,
                   RxCalcEdit2,  RxCalcEdit1,   CheckBox1,     BitBtn1,      BitBtn2});
}

// Qt also sends a show event when a minimized window is restored, so showing() can be emitted more
// than once per opening.
void TForm2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    emit showing();
}

}  // namespace zorvik
