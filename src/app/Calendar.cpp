/*
 * Builds the Russian date line by cutting day, month and year out of a fixed-width date text.
 */
#include "app/Calendar.h"

namespace zorvik {

QString datePanelText(const QDate& d) {
    static const char* months[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                   "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    static const char* days[] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                                 "Четверг",     "Пятница",     "Суббота"};
    const QString s = d.toString("dd.MM.yyyy");  // the short date format, day.month.four-digit year
    QString day = s.mid(0, 2);
    if (day.startsWith('0')) day = day.mid(1);
    const int month = s.mid(3, 2).toInt();
    const QString year = s.mid(8, 2);
    // Qt numbers Monday 1 to Sunday 7; the remainder by 7 turns Sunday into 0, the first entry of
    // days, and leaves the others unchanged.
    return day + " " + QString::fromUtf8(months[month - 1]) + " 20" + year + ", " +
           QString::fromUtf8(days[d.dayOfWeek() % 7]);
}

}  // namespace zorvik
