#include "listfiles/Report.h"

#include "platform/Money.h"

#include <cmath>

namespace zorvik {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The word form for n: one, few (2-4) or many.
const char* plural(qint64 n, const char* one, const char* few, const char* many) {
    const qint64 m100 = n % 100, m10 = n % 10;
    if (m100 >= 11 && m100 <= 14) return many;
    if (m10 == 1) return one;
    if (m10 >= 2 && m10 <= 4) return few;
    return many;
}

QStringList triad(int n, bool feminine) {
    static const char* hundreds[] = {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот",
                                     "восемьсот", "девятьсот"};
    static const char* tens[] = {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
                                 "восемьдесят", "девяносто"};
    static const char* teens[] = {"десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать",
                                  "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
    static const char* units[] = {"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"};
    QStringList w;
    if (n / 100) w << u(hundreds[n / 100]);
    const int t = n % 100;
    if (t >= 10 && t < 20) {
        w << u(teens[t - 10]);
    } else {
        if (t / 10) w << u(tens[t / 10]);
        const int d = t % 10;
        if (d == 1 && feminine) w << u("одна");
        else if (d == 2 && feminine) w << u("две");
        else if (d) w << u(units[d]);
    }
    return w;
}

QString escape(const QString& s) { return s.toHtmlEscaped(); }

}  // namespace

QStringList kindsOfCredit() {
    return {u("01 - заработная плата"), u("02 - стипендия учащимся"), u("03 - пенсия социальная"),
            u("04 - пенсия НПФ (кроме НПФ Сбербанка)"), u("05 - пособия и другие выплаты по безработице"),
            u("06 - пособия на детей"), u("07 - прочие выплаты")};
}

QString amountInWords(double amount) {
    const double rounded = roundHundredths(amount);
    const bool negative = rounded < 0;
    const qint64 cents = qint64(std::llround(std::fabs(rounded) * 100));
    const qint64 rubles = cents / 100;
    const int kop = int(cents % 100);
    QStringList words;
    if (rubles == 0) {
        words << u("ноль");
    } else {
        struct Scale { qint64 size; const char *one, *few, *many; bool feminine; };
        const Scale scales[] = {{1000000000000LL, "триллион", "триллиона", "триллионов", false},
                                {1000000000LL, "миллиард", "миллиарда", "миллиардов", false},
                                {1000000LL, "миллион", "миллиона", "миллионов", false},
                                {1000LL, "тысяча", "тысячи", "тысяч", true}};
        qint64 rest = rubles;
        for (const Scale& s : scales) {
            const int n = int((rest / s.size) % 1000);
            if (n) words << triad(n, s.feminine) << u(plural(n, s.one, s.few, s.many));
        }
        words << triad(int(rest % 1000), false);
    }
    QString text = (negative ? u("минус ") : QString()) + words.join(' ') + ' ' +
                   u(plural(rubles, "рубль", "рубля", "рублей")) + ' ' + QString("%1").arg(kop, 2, 10, QChar('0')) +
                   ' ' + u(plural(kop, "копейка", "копейки", "копеек"));
    text[0] = text[0].toUpper();
    return text;
}

QString reportHtml(const ReportData& d) {
    QString h;
    h += "<html><head><meta charset=\"utf-8\"><style>"
         "body{font-family:'DejaVu Sans';font-size:9pt;} h2{text-align:center;font-size:12pt;}"
         "table.rows{border-collapse:collapse;width:100%;} table.rows td, table.rows th{border:1px solid black;"
         "padding:2px 4px;} th{background:#eeeeee;} td.num{text-align:right;}"
         "</style></head><body>";
    h += "<p>" + escape(d.bank) + "</p>";
    h += "<h2>" + u("Список на зачисление денежных средств на счета сотрудников") + "</h2>";
    h += "<p>" + u("К платежному поручению № ") + escape(d.orderNumber) + u(" от ") + escape(d.orderDate) + "<br>";
    h += u("Вид зачисления: ") + escape(d.kindCode) + (d.kindText.isEmpty() ? QString() : " - " + escape(d.kindText)) +
         "<br>";
    h += u("Организация: ") + escape(d.organization) + u(", ОГРН ") + escape(d.ogrn) + u(", счёт № ") +
         escape(d.account) + "<br>";
    h += u("По договору № ") + escape(d.contract) + u(" от ") + escape(d.contractDate) + "</p>";
    if (d.filial) h += "<p><i>" + u("Счета физических лиц открыты в филиале-получателе.") + "</i></p>";
    h += "<table class=\"rows\"><tr>";
    for (const char* c : {"№ п/п", "Номер счета", "Фамилия", "Имя", "Отчество", "Сумма", "Примечание"})
        h += "<th>" + u(c) + "</th>";
    h += "</tr>";
    for (const ReportRow& r : d.rows) {
        h += "<tr><td class=\"num\">" + escape(r.number) + "</td><td>" + escape(r.account) + "</td><td>" +
             escape(r.surname) + "</td><td>" + escape(r.name) + "</td><td>" + escape(r.patronymic) +
             "</td><td class=\"num\">" + amountTwoDecimals(r.amount) + "</td><td>" + escape(r.note) + "</td></tr>";
    }
    h += "<tr><td></td><td><b>" + u("ИТОГО:") + "</b></td><td></td><td></td><td></td><td class=\"num\"><b>" +
         amountTwoDecimals(d.total) + "</b></td><td></td></tr></table>";
    h += "<p>" + u("Количество сотрудников: ") + QString::number(d.rows.size()) + "<br>";
    h += u("Итого: ") + amountScreenText(d.total) + "<br>";
    h += u("Итого прописью: ") + escape(amountInWords(d.total)) + "</p>";
    h += "<br><p>" + u("Главный бухгалтер ____________________ ") + escape(d.chiefAccountant) + "</p>";
    h += "<p>" + u("Бухгалтер по зарплате ____________________ ") + escape(d.payrollAccountant) + "</p>";
    h += "</body></html>";
    return h;
}

}  // namespace zorvik
