/*
 * Builds the window for the payment order's number, date and kind, and gives the first two back as
 * text. Its behaviour is attached from outside: showEvent emits showing, and PaymentOrderCommands
 * answers by filling in the date and the first kind. The number is not reset there, so the last
 * one typed stays for the next showing.
 */
#include "listfiles/TForm9.h"

#include "listfiles/Report.h"
#include "platform/Text.h"
#include "widgets/Buttons.h"
#include "widgets/TDateEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zorvik {
namespace {

// The & in the text marks the shortcut letter that moves the focus to field, so field must exist
// first. Both the & and the colon are removed for the accessible name: "&Вид зачисления:" becomes
// "Вид зачисления".
QLabel* buddyLabel(const char* text, QWidget* field, QWidget* parent) {
    auto* l = new QLabel(u(text), parent);
    l->setBuddy(field);
    field->setAccessibleName(QString(u(text)).remove('&').remove(':'));
    return l;
}

}  // namespace

TForm9::TForm9(QWidget* parent) : QDialog(parent) {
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
    // With no free typing, the current text is an entry of kindsOfCredit(), where ComboBox1Change
    // looks it up.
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
}

QString TForm9::OrderNumber() const { return Edit11->text(); }
QString TForm9::OrderDate() const { return MaskEdit1->shownText(); }

void TForm9::showEvent(QShowEvent* e) {
    // Emitted first, so the fields are filled before the window is drawn. The focus and the
    // selection come last, so that typing replaces the old number.
    emit showing();
    QDialog::showEvent(e);
    Edit11->setFocus(Qt::OtherFocusReason);
    Edit11->selectAll();
}

}  // namespace zorvik
