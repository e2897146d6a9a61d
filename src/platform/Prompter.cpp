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
    int escapeFlag = (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    for (const Choice& c : choices)
        if (c.flag == escapeFlag) box.setEscapeButton(box.button(c.std));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const Choice& c : choices)
        if (clicked && clicked == box.button(c.std)) return c.flag;
    return escapeFlag;
}

int ScriptedPrompter::ask(const QString& text, const QString& caption, MsgIcon icon, int buttons) {
    PromptRecord r;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    r.buttons = buttons;
    if (!answers_.empty()) {
        r.answer = answers_.front();
        answers_.pop_front();
        r.scripted = true;
    } else if (buttons == Ok) {
        r.answer = Ok;
        r.scripted = true;
    } else {
        r.answer = (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
        r.scripted = false;
    }
    records_.push_back(r);
    if (!r.scripted && onUnscripted) onUnscripted(r);
    if (onAsk) onAsk(r);
    return r.answer;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& r : records_) out << r.text;
    return out;
}

int ScriptedPrompter::unscriptedQuestions() const {
    int n = 0;
    for (const auto& r : records_) n += r.scripted ? 0 : 1;
    return n;
}

}  // namespace zorvik
