/*
 * Shows a message box with Russian captions and translates between the program's button flags and
 * Qt's standard buttons. One table of choices serves to add the buttons, to pick the one Escape
 * stands for and to turn the click back into a flag.
 */
#include "platform/Prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zorvik {

int QtPrompter::ask(const QString& text, const QString& caption, MsgIcon icon, int buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    // Messages break their lines with a carriage return; the box wants a line feed.
    QString shown = text;
    // The pairs go first; otherwise each "\r\n" would become two line feeds and leave a blank
    // line.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
    switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    struct Choice {
        int flag;
        QMessageBox::StandardButton std;
        const char* caption;
    };
    static const Choice choices[] = {
        {Yes, QMessageBox::Yes, "Да"},
        {No, QMessageBox::No, "Нет"},
        {Ok, QMessageBox::Ok, "ОК"},
        {Cancel, QMessageBox::Cancel, "Отмена"},
    };
    for (const Choice& c : choices) {
        if (buttons & c.flag) {
            QAbstractButton* b = box.addButton(c.std);
            b->setText(QString::fromUtf8(c.caption));
            b->setAccessibleName(QString::fromUtf8(c.caption));
        }
    }
    // Escape takes the most harmless answer on offer: Yes | No gives No, Ok | Cancel gives Cancel,
    // and Ok alone gives Ok.
    int escapeFlag = (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    for (const Choice& c : choices)
        if (c.flag == escapeFlag) box.setEscapeButton(box.button(c.std));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // box.button gives null for a button that was not added, so without the test of clicked a null
    // click would match the first absent choice.
    for (const Choice& c : choices)
        if (clicked && clicked == box.button(c.std)) return c.flag;
    return escapeFlag;
}

}  // namespace zorvik
