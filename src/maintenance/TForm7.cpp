#include "maintenance/TForm7.h"

#include "app/Version.h"
#include "maintenance/Icon.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/Buttons.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvik {
namespace {
const char* kSection = "About";
}  // namespace

QString TForm7::defaultAuthor() { return u("Автор: разработчики программы «Зорвик»"); }
QString TForm7::defaultContact() { return u("support@zorvik.example"); }

TForm7::TForm7(QString settingsPath, QString dataFolder, QWidget* parent)
    : QDialog(parent), settingsPath_(std::move(settingsPath)) {
    setObjectName("TForm7");
    setWindowTitle(u("О программе"));
    setWindowIcon(programIcon());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(programIcon().pixmap(96, 96));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Image1->setAccessibleName(u("Значок программы"));

    Label1 = new QLabel(u(ZORVIK_TITLE_LABEL), this);
    Label1->setObjectName("Label1");
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Label1->setFont(f);

    Label4 = new QLabel(u("Подготовка списков на зачисление заработной платы\nна счета сотрудников в банке"),
                        this);
    Label4->setObjectName("Label4");

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label5 = new QLabel(u("Папка данных: ") + QDir::toNativeSeparators(dataFolder), this);
    Label5->setObjectName("Label5");
    Label5->setAccessibleName(Label5->text());
    for (QLabel* l : {Label1, Label4, Label2, Label3, Label5}) {
        // Settings text is shown as it is, never as markup; the clerk can copy it.
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    Button1 = makeButton(this, "Button1", u("ОК"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addSpacing(6);
    text->addWidget(Label4);
    text->addSpacing(12);
    text->addWidget(Label2);
    text->addWidget(Label3);
    text->addSpacing(6);
    text->addWidget(Label5);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addSpacing(8);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    LoadSettings();
}

void TForm7::LoadSettings() {
    TSettingsStore ini(settingsPath_);
    Label2->setText(ini.ReadString(kSection, authorKey(), defaultAuthor()));
    Label3->setText(u("Адрес для связи: ") + ini.ReadString(kSection, contactKey(), defaultContact()));
    Label2->setAccessibleName(Label2->text());
    Label3->setAccessibleName(Label3->text());
}

void TForm7::showEvent(QShowEvent* e) {
    LoadSettings();
    Button1->setFocus();
    QDialog::showEvent(e);
}

}  // namespace zorvik
