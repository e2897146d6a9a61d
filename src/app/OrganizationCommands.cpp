/*
 * Connects the settings window's fields and buttons to the settings file and the main window.
 * Values go from the file into the fields at construction and again whenever the window signals
 * that it is showing; they go back only through BitBtn1Click, after its checks have passed. While
 * the clerk types, an event filter screens keys in the code fields and checks the contract date on
 * exit, and a change handler keeps the list number in range. Saving also refreshes the main
 * window's list number and title.
 */
#include "app/OrganizationCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "platform/BankCodes.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TRxCalcEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>

namespace zorvik {

// The window is the QObject parent, so this object is deleted along with the window's other
// children.
OrganizationCommands::OrganizationCommands(TForm1& f1, TForm2& form2)
    : QObject(&form2),
      f1_(f1),
      f2_(form2),
      form_(&form2),
      dateEdit_(form2.MaskEdit1),
      cancel_(form2.BitBtn2) {
    Prompter& p = f1_.prompter();
    for (TLabeledEdit* e :
         {f2_.LabeledEdit7, f2_.LabeledEdit3, f2_.LabeledEdit6, f2_.LabeledEdit13, f2_.LabeledEdit14})
        e->installEventFilter(this);
    f2_.MaskEdit1->installEventFilter(this);
    connect(f2_.RxCalcEdit1, &QLineEdit::textChanged, this, [this] { RxCalcEdit1Change(); });
    // Both calculator fields run the same guard, which looks at RxCalcEdit1 alone; the range of
    // RxCalcEdit2 is checked on saving.
    connect(f2_.RxCalcEdit2, &QLineEdit::textChanged, this, [this] { RxCalcEdit1Change(); });
    connect(&f2_, &TForm2::showing, this, [this, &p] { runGuarded(p, [this] { FormShow(); }); });
    onClick(f2_.BitBtn1, this, p, [this] { BitBtn1Click(); });
    onClick(f2_.BitBtn2, this, p, [this] { BitBtn2Click(); });
    onClick(f2_.Button1, this, p, [this] { Button1Click(); });
    // Loading comes after the connections, so the list number guard already acts on loaded text: a
    // stored "0" that changes the field is turned into "1".
    FormCreate();
}

void OrganizationCommands::FormCreate() { LoadSettings(); }

void OrganizationCommands::FormShow() {
    LoadSettings();
    f2_.LabeledEdit1->setFocus();
}

void OrganizationCommands::LoadSettings() {
    TSettingsStore ini(f1_.folder().settings());
    f2_.LabeledEdit1->setText(ini.option("organizaciya", "0"));
    f2_.LabeledEdit12->setText(ini.option("ogrn", "0"));
    f2_.LabeledEdit5->setText(ini.option("bank", "0"));
    f2_.LabeledEdit7->setText(ini.option("Nbanka", "0"));
    f2_.LabeledEdit6->setText(ini.option("val", "0"));
    f2_.LabeledEdit3->setText(ini.option("OSB", "0"));
    f2_.LabeledEdit4->setText(ini.option("dogovor", "0"));
    f2_.MaskEdit1->setShownText(ini.option("dogovorot", "0"));
    f2_.LabeledEdit8->setText(ini.option("id1", "0"));
    f2_.LabeledEdit11->setText(ini.option("sbersign", "0"));
    f2_.LabeledEdit9->setText(ini.option("glbuh", "0"));
    f2_.LabeledEdit10->setText(ini.option("zarbuh", "0"));
    f2_.RxCalcEdit2->setText(ini.option("dataecp", "457"));
    f2_.RxCalcEdit1->setText(ini.option("NDBF", "0"));
    // Just the exact text "t" ticks the box; a missing key or any other value leaves it clear.
    // Saving writes "t" or "f" to match.
    f2_.CheckBox1->setChecked(ini.option("filial", "f") == "t");
    // Newer settings: empty until the clerk fills them in.
    f2_.LabeledEdit13->setText(ini.option("inn", QString()));
    f2_.LabeledEdit14->setText(ini.option("bik", QString()));
}

// Stops at the first failed check, with one message and the focus on the field concerned. The
// settings store is opened for writing only after the last check, so a refused save changes no
// setting.
bool OrganizationCommands::BitBtn1Click() {
    struct Check {
        TLabeledEdit* edit;
        const char* message;
    };
    // The order here is the order in which empty fields are reported.
    const Check checks[] = {
        {f2_.LabeledEdit1, "Не заполнено поле \"Название организации\""},
        {f2_.LabeledEdit12, "Не заполнено поле \"ОГРН\""},
        {f2_.LabeledEdit5, "Не заполнено поле \"Название банка\""},
        {f2_.LabeledEdit7, "Не заполнено поле \"Номер счёта в банке\""},
        {f2_.LabeledEdit6, "Не заполнено поле \"Валюта\""},
        {f2_.LabeledEdit3, "Не заполнено поле \"Номер ОСБ\""},
        {f2_.LabeledEdit4, "Не заполнено поле \"№ Договора\""},
    };
    Prompter& p = f1_.prompter();
    for (const Check& c : checks) {
        if (c.edit->text().isEmpty()) {
            p.message(u(c.message), u("Внимание"), MsgIcon::Warning);
            c.edit->setFocus();
            return false;
        }
    }
    // CheckContractDate accepts an empty date, so the required date needs this test of its own;
    // without it a blank one would be saved.
    if (f2_.MaskEdit1->isEmptyMask()) {
        p.message(u("Не заполнено поле Дата договора"), u("Внимание"), MsgIcon::Warning);
        f2_.MaskEdit1->setFocus();
        return false;
    }
    if (!CheckContractDate()) return false;
    bool isNumber = false;
    const int lifetime = f2_.RxCalcEdit2->text().trimmed().toInt(&isNumber);
    // Text that is not a whole number fails through isNumber; 0 and 1000 fail the range, while 1
    // and 999 pass.
    if (!isNumber || lifetime < 1 || lifetime > 999) {
        p.message(u("Срок действия ЭЦП (в днях) должен быть от 1 до 999."), u("Внимание"), MsgIcon::Warning);
        f2_.RxCalcEdit2->setFocus();
        return false;
    }
    // The optional codes are checked only once everything required is there.
    const QString bik = f2_.LabeledEdit14->text().trimmed(), inn = f2_.LabeledEdit13->text().trimmed();
    // An empty code is allowed. The trimmed text tested here is also what gets written below, so
    // surrounding spaces never reach the settings.
    if (!bik.isEmpty() && !isBikText(bik)) {
        p.message(u("В поле \"БИК банка\" должно быть ровно 9 цифр (или оставьте его пустым)"), u("Внимание"),
                  MsgIcon::Warning);
        f2_.LabeledEdit14->setFocus();
        return false;
    }
    if (!inn.isEmpty() && !isValidInn(inn)) {
        p.message(u("В поле \"ИНН\" должно быть 10 цифр (организация) или 12 цифр с верными контрольными "
                    "цифрами (или оставьте его пустым)"),
                  u("Внимание"), MsgIcon::Warning);
        f2_.LabeledEdit13->setFocus();
        return false;
    }
    TSettingsStore ini(f1_.folder().settings());
    ini.setOption("organizaciya", f2_.LabeledEdit1->text());
    ini.setOption("bank", f2_.LabeledEdit5->text());
    ini.setOption("Nbanka", f2_.LabeledEdit7->text());
    ini.setOption("dogovor", f2_.LabeledEdit4->text());
    ini.setOption("dogovorot", f2_.MaskEdit1->shownText());
    ini.setOption("OSB", f2_.LabeledEdit3->text());
    ini.setOption("ogrn", f2_.LabeledEdit12->text());
    ini.setOption("val", f2_.LabeledEdit6->text());
    ini.setOption("glbuh", f2_.LabeledEdit9->text());
    ini.setOption("zarbuh", f2_.LabeledEdit10->text());
    ini.setOption("sbersign", f2_.LabeledEdit11->text());
    ini.setOption("id1", f2_.LabeledEdit8->text());
    ini.setOption("NDBF", f2_.RxCalcEdit1->text());
    ini.setOption("dataecp", f2_.RxCalcEdit2->text());
    ini.setOption("filial", f2_.CheckBox1->isChecked() ? "t" : "f");
    ini.setOption("inn", inn);
    ini.setOption("bik", bik);
    f1_.Label8->setText(f2_.RxCalcEdit1->text());
    // TForm1::FormCreate fills Label8 from "otkrit" at the next start, so the number shown now and
    // the one stored here must stay the same.
    ini.setOption("otkrit", f2_.RxCalcEdit1->text());
    // TitleText reads the organization from LabeledEdit1 if Form2 is set and from the settings
    // otherwise, so the title is refreshed after the name has been written.
    f1_.UpdateTitle();
    f2_.accept();
    return true;
}

// Abandoned edits stay in the fields for now; FormShow overwrites them from the settings when the
// window is next shown.
void OrganizationCommands::BitBtn2Click() { f2_.reject(); }

void OrganizationCommands::Button1Click() {
    f2_.FolderPurpose = ChooserPurpose::SigningProgram;
    // The purpose is set first so that it is in place when the chooser opens. Calling an empty
    // std::function would throw, hence the test.
    if (chooseSigningFolder) chooseSigningFolder();
}

bool OrganizationCommands::CheckContractDate() {
    TDateEdit* d = f2_.MaskEdit1;
    // The text is written as shown: only an empty field or a whole date that exists goes.
    if (d->isEmptyMask() || d->date().isValid()) return true;
    f1_.prompter().message(u("Неверная дата договора: «%1».\rВведите существующую дату полностью, в виде "
                             "ДД.ММ.ГГГГ (например, 01.02.2003).")
                               .arg(d->shownText().trimmed()),
                           u("Внимание"), MsgIcon::Warning);
    // The focus returns after the message box has closed, and selecting the text lets the next
    // typed character replace it.
    d->setFocus();
    d->selectAll();
    return false;
}

// Returning true swallows an event; everything else goes on to the base class. The date field is
// handled first and leaves early, so the key filter below applies just to the five code fields.
bool OrganizationCommands::eventFilter(QObject* o, QEvent* e) {
    if (o == dateEdit_) {
        // Checked on exit: when the clerk moves to another field of the window, not when the
        // window is left, a calendar opens or "Отмена" is pressed.
        if (e->type() == QEvent::FocusOut && !checkingDate_ && form_->isVisible()) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // Qt has already recorded the new focus widget when it sends FocusOut, so this is
            // where the clerk is going; it is null when the focus leaves the application.
            const QWidget* next = QApplication::focusWidget();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && next &&
                next->window() == form_ && next != cancel_) {
                // The message box and the returning focus can raise another FocusOut during the
                // check; the flag keeps that from starting a second check. runGuarded catches what
                // the check throws, so the flag is cleared after a failure too.
                checkingDate_ = true;
                runGuarded(f1_.prompter(), [this] { CheckContractDate(); });
                checkingDate_ = false;
            }
        }
        return QObject::eventFilter(o, e);
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Keys such as the arrows, Backspace and Tab give empty or unprintable text and pass
        // through, so editing and moving between fields still work.
        if (!t.isEmpty() && t.at(0).isPrint()) {
            const QChar c = t.at(0);
            const QString dec = QLocale().decimalPoint();
            // The decimal separator follows the default locale: where it is a comma, "7" and ","
            // pass and "a" is dropped.
            const bool ok = (c >= '0' && c <= '9') || QString(c) == dec;
            if (!ok) return true;  // any other character is dropped
        }
    }
    return QObject::eventFilter(o, e);
}

void OrganizationCommands::RxCalcEdit1Change() {
    const QString t = f2_.RxCalcEdit1->text();
    // An empty field is left alone so that the clerk can clear it and type a new number.
    if (t.isEmpty()) return;
    bool ok = false;
    const int n = t.toInt(&ok);
    // "0", "-5" and "1000" all become "1", while "999" stays. setText fires textChanged and enters
    // this method again, but "1" meets neither condition, so it ends there.
    if (t == "0" || (ok && (n >= 1000 || n < 1))) f2_.RxCalcEdit1->setText("1");
}

}  // namespace zorvik
