#include "app/TForm2.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TRxCalcEdit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace zorvik {
TForm2::TForm2(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName("TForm2");
    setWindowTitle(u("Настройка организации"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(560, 640);

    struct F {
        TLabeledEdit** edit;
        const char* name;
        const char* label;
        int maxLen;
        int left, top, width;
    };
    const F fields[] = {
        {&LabeledEdit1, "LabeledEdit1", "Название организации:", 30, 16, 28, 260},
        {&LabeledEdit12, "LabeledEdit12", "ОГРН", 30, 290, 28, 250},
        {&LabeledEdit5, "LabeledEdit5", "Название банка", 30, 16, 78, 260},
        {&LabeledEdit7, "LabeledEdit7", "Номер счёта в банке", 30, 290, 78, 250},
        {&LabeledEdit6, "LabeledEdit6", "Валюта", 3, 16, 128, 80},
        {&LabeledEdit3, "LabeledEdit3", "Номер ОСБ", 4, 120, 128, 80},
        {&LabeledEdit4, "LabeledEdit4", "№ Договора", 30, 16, 178, 260},
        {&LabeledEdit8, "LabeledEdit8", "Первые 4 символа идентификатора вашей организации", 4, 16, 228, 80},
        {&LabeledEdit11, "LabeledEdit11", "Путь к программе SBERSIGN", 1024, 16, 278, 490},
        {&LabeledEdit9, "LabeledEdit9", "Главный бухгалтер", 100, 16, 328, 524},
        {&LabeledEdit10, "LabeledEdit10", "Бухгалтер по зарплате", 100, 16, 378, 524},
    };
    for (const F& f : fields) {
        auto* e = new TLabeledEdit(u(f.label), this);
        e->setObjectName(f.name);
        if (f.maxLen > 0) e->setMaxLength(f.maxLen);
        e->placeAt(f.left, f.top, f.width, 22);
        *f.edit = e;
    }
    MaskEdit1 = new TDateEdit(this);
    MaskEdit1->setObjectName("MaskEdit1");
    MaskEdit1->setGeometry(320, 178, 120, 22);
    QLabel* ot = labelFor(MaskEdit1, u("от"), this);
    ot->move(296, 181);
    MaskEdit1->setAccessibleName(u("Дата договора"));

    Button1 = new QPushButton("...", this);
    Button1->setObjectName("Button1");
    Button1->setAccessibleName(u("Выбрать папку программы SBERSIGN"));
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
    RxCalcEdit2->setMaxLength(3);
    RxCalcEdit1->setMaxLength(4);  // list numbers are 1 to 999; 1000 and above is put back to 1

    CheckBox1 = new QCheckBox(u("Счета физических лиц,  открытые в филиале-получателе."), this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(16, 475, 524, 24);

    BitBtn1 = new QPushButton(u("Сохранить"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(300, 590, 115, 32);
    BitBtn2 = new QPushButton(u("Отмена"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(425, 590, 115, 32);
    BitBtn1->setDefault(true);

    for (TLabeledEdit* e : {LabeledEdit7, LabeledEdit3, LabeledEdit6}) e->installEventFilter(this);
    connect(RxCalcEdit1, &QLineEdit::textChanged, this, [this] { ListNumberGuard(); });
    connect(RxCalcEdit2, &QLineEdit::textChanged, this, [this] { ListNumberGuard(); });

    Prompter& p = *main_.platform().prompter;
    onClick(BitBtn1, this, p, [this] { Save(); });
    onClick(BitBtn2, this, p, [this] { reject(); });
    onClick(Button1, this, p, [this] {
        FolderPurpose = 1;
        if (chooseSigningFolder) chooseSigningFolder();
    });

    LoadSettings();
}

void TForm2::LoadSettings() {
    TSettingsStore ini(main_.folder().settings());
    LabeledEdit1->setText(ini.option("organizaciya", "0"));
    LabeledEdit12->setText(ini.option("ogrn", "0"));
    LabeledEdit5->setText(ini.option("bank", "0"));
    LabeledEdit7->setText(ini.option("Nbanka", "0"));
    LabeledEdit6->setText(ini.option("val", "0"));
    LabeledEdit3->setText(ini.option("OSB", "0"));
    LabeledEdit4->setText(ini.option("dogovor", "0"));
    MaskEdit1->setShownText(ini.option("dogovorot", "0"));
    LabeledEdit8->setText(ini.option("id1", "0"));
    LabeledEdit11->setText(ini.option("sbersign", "0"));
    LabeledEdit9->setText(ini.option("glbuh", "0"));
    LabeledEdit10->setText(ini.option("zarbuh", "0"));
    RxCalcEdit2->setText(ini.option("dataecp", "457"));
    RxCalcEdit1->setText(ini.option("NDBF", "0"));
    CheckBox1->setChecked(ini.option("filial", "f") == "t");
}

void TForm2::showEvent(QShowEvent* e) {
    LoadSettings();
    QDialog::showEvent(e);
    LabeledEdit1->setFocus();
}

bool TForm2::Save() {
    struct Check {
        TLabeledEdit* edit;
        const char* message;
    };
    const Check checks[] = {
        {LabeledEdit1, "Не заполнено поле \"Название организации\""},
        {LabeledEdit12, "Не заполнено поле \"ОГРН\""},
        {LabeledEdit5, "Не заполнено поле \"Название банка\""},
        {LabeledEdit7, "Не заполнено поле \"Номер счёта в банке\""},
        {LabeledEdit6, "Не заполнено поле \"Валюта\""},
        {LabeledEdit3, "Не заполнено поле \"Номер ОСБ\""},
        {LabeledEdit4, "Не заполнено поле \"№ Договора\""},
    };
    Prompter& p = *main_.platform().prompter;
    for (const Check& c : checks) {
        if (c.edit->text().isEmpty()) {
            p.message(u(c.message), u("Внимание"), MsgIcon::Warning);
            c.edit->setFocus();
            return false;
        }
    }
    if (MaskEdit1->isEmptyMask()) {
        p.message(u("Не заполнено поле Дата договора"), u("Внимание"), MsgIcon::Warning);
        MaskEdit1->setFocus();
        return false;
    }
    TSettingsStore ini(main_.folder().settings());
    ini.setOption("organizaciya", LabeledEdit1->text());
    ini.setOption("bank", LabeledEdit5->text());
    ini.setOption("Nbanka", LabeledEdit7->text());
    ini.setOption("dogovor", LabeledEdit4->text());
    ini.setOption("dogovorot", MaskEdit1->shownText());
    ini.setOption("OSB", LabeledEdit3->text());
    ini.setOption("ogrn", LabeledEdit12->text());
    ini.setOption("val", LabeledEdit6->text());
    ini.setOption("glbuh", LabeledEdit9->text());
    ini.setOption("zarbuh", LabeledEdit10->text());
    ini.setOption("sbersign", LabeledEdit11->text());
    ini.setOption("id1", LabeledEdit8->text());
    ini.setOption("NDBF", RxCalcEdit1->text());
    ini.setOption("dataecp", RxCalcEdit2->text());
    ini.setOption("filial", CheckBox1->isChecked() ? "t" : "f");
    main_.Label8->setText(RxCalcEdit1->text());
    ini.setOption("otkrit", RxCalcEdit1->text());
    main_.UpdateTitle();
    accept();
    return true;
}

bool TForm2::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint()) {
            const QChar c = t.at(0);
            const QString dec = QLocale().decimalPoint();
            const bool ok = (c >= '0' && c <= '9') || QString(c) == dec;
            if (!ok) return true;  // any other character is dropped
        }
    }
    return QDialog::eventFilter(o, e);
}

void TForm2::ListNumberGuard() {
    const QString t = RxCalcEdit1->text();
    if (t.isEmpty()) return;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (t == "0" || (ok && (n >= 1000 || n < 1))) RxCalcEdit1->setText("1");
}

}  // namespace zorvik
