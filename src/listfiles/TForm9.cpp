#include "listfiles/TForm9.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "listfiles/Report.h"
#include "platform/Text.h"
#include "widgets/Buttons.h"
#include "widgets/TDateEdit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace zorvik {
namespace {

QLabel* buddyLabel(const char* text, QWidget* field, QWidget* parent) {
    auto* l = new QLabel(u(text), parent);
    l->setBuddy(field);
    field->setAccessibleName(QString(u(text)).remove('&').remove(':'));
    return l;
}

}  // namespace

TForm9::TForm9(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName("TForm9");
    setWindowTitle(u("Введите данные"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Edit11 = new QLineEdit(u("1"), this);
    Edit11->setObjectName("Edit11");
    MaskEdit1 = new TDateEdit(this);
    MaskEdit1->setObjectName("MaskEdit1");
    MaskEdit1->setMinimumWidth(120);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems(kindsOfCredit());
    ComboBox1->setEditable(false);

    Label1 = buddyLabel("&Номер платёжного поручения:", Edit11, this);
    Label1->setObjectName("Label1");
    Label2 = buddyLabel("&Дата платёжного поручения:", MaskEdit1, this);
    Label2->setObjectName("Label2");
    Label3 = buddyLabel("&Вид зачисления:", ComboBox1, this);
    Label3->setObjectName("Label3");

    Button1 = makeButton(this, "Button1", u("ОК"));
    Button1->setDefault(true);
    Button2 = makeButton(this, "Button2", u("Отмена"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit11, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(MaskEdit1, 1, 1, Qt::AlignLeft);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(ComboBox1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(Edit11, MaskEdit1);
    setTabOrder(MaskEdit1, ComboBox1);
    setTabOrder(ComboBox1, Button1);
    setTabOrder(Button1, Button2);

    Edit11->installEventFilter(this);
    MaskEdit1->installEventFilter(this);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    Prompter& p = main_.prompter();
    onClick(Button1, this, p, [this] { Button1Click(); });
    onClick(Button2, this, p, [this] { Button2Click(); });

    // Printing before the first forming of a run reads the fields: let them hold today's order.
    FormShow();
}

QString TForm9::OrderNumber() const { return Edit11->text(); }
QString TForm9::OrderDate() const { return MaskEdit1->shownText(); }

void TForm9::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
    Edit11->setFocus(Qt::OtherFocusReason);
    Edit11->selectAll();
}

void TForm9::FormShow() {
    // Day, month and the four-digit year of today.
    MaskEdit1->setDate(main_.platform().clock->today());
    ComboBox1->setCurrentIndex(0);
    KindCode = QStringLiteral("01");
}

void TForm9::ComboBox1Change() {
    const QStringList kinds = kindsOfCredit();
    const int i = kinds.indexOf(ComboBox1->currentText());
    if (i >= 0) KindCode = QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0'));
}

void TForm9::Button1Click() {
    main_.Confirmed = OrderAnswer::Confirmed;
    accept();
}

void TForm9::Button2Click() { reject(); }

// Escape and the window's close button count as "Отмена".
void TForm9::reject() {
    main_.Confirmed = OrderAnswer::Cancelled;
    QDialog::reject();
}

bool TForm9::Edit11KeyPress(const QString& typed) const {
    const QChar c = typed.at(0);
    return (c >= '0' && c <= '9') || QString(c) == QLocale().decimalPoint();
}

// Tab and Enter from the number pass over the date straight to "ОК"; a click or the label's
// shortcut leaves the date editable.
void TForm9::MaskEdit1Enter() { Button1->setFocus(Qt::TabFocusReason); }

bool TForm9::eventFilter(QObject* o, QEvent* e) {
    if (o == Edit11 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            MaskEdit1->setFocus(Qt::OtherFocusReason);
            return true;
        }
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !Edit11KeyPress(t)) return true;  // dropped
    }
    if (o == MaskEdit1 && e->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::OtherFocusReason) {
            MaskEdit1Enter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace zorvik
