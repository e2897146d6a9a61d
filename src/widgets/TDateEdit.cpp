/*
 * A masked date edit that opens a calendar popup from its button. The text is the only store of
 * the date: date() parses it on each call and setDate() writes it. A partial or impossible date
 * stays as typed and reads as an invalid QDate.
 */
#include "widgets/TDateEdit.h"

#include "widgets/Look.h"

#include <QCalendarWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvik {

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask("99.99.9999; ");
    button_ = addPickerButton(this, QString::fromUtf8("…"), QString::fromUtf8("Календарь"));
    connect(button_, &QToolButton::clicked, this, &TDateEdit::showCalendar);
}

QDate TDateEdit::date() const { return QDate::fromString(displayText(), "dd.MM.yyyy"); }

void TDateEdit::setDate(const QDate& d) { setText(d.isValid() ? d.toString("dd.MM.yyyy") : QString()); }

// Goes through QDate, so "31.02.2024" clears the field instead of being shown.
void TDateEdit::setShownText(const QString& t) {
    QDate d = QDate::fromString(t.trimmed(), "dd.MM.yyyy");
    if (d.isValid())
        setDate(d);
    else
        setText(QString());
}

void TDateEdit::showCalendar() {
    auto* popup = new QFrame(this, Qt::Popup);
    // Each opening builds a new popup; closing it frees the calendar too.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(popup);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* cal = new QCalendarWidget(popup);
    cal->setFirstDayOfWeek(Qt::Monday);
    if (date().isValid()) cal->setSelectedDate(date());
    lay->addWidget(cal);
    // Enter in the calendar emits activated and a mouse click emits clicked, so both are
    // connected.
    connect(cal, &QCalendarWidget::activated, popup, [this, popup](QDate d) {
        setDate(d);
        popup->close();
    });
    connect(cal, &QCalendarWidget::clicked, popup, [this, popup](QDate d) {
        setDate(d);
        popup->close();
    });
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    cal->setFocus();
}

void TDateEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    placePickerButton(this, button_);
}

}  // namespace zorvik
