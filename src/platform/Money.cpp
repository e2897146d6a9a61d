#include "platform/Money.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace zorvik {

double roundHundredths(double value) {
    double r = std::nearbyint(value / 0.01) * 0.01;  // the default rounding mode: halves to even
    return r == 0.0 ? 0.0 : r;                       // no "-0"
}

QString amountFileText(double value) {
    const double r = roundHundredths(value);
    // Below 10^13 the 15 significant digits hold every kopeck, so the general form is the whole
    // number of kopecks with the point put in and trailing zeros left out: written directly, as a
    // list of thousands of rows writes one per row.
    if (std::fabs(r) < 1e13) {
        long long cents = std::llround(r * 100);
        char buf[24];
        char* end = buf + sizeof buf;
        char* p = end;
        const bool negative = cents < 0;
        if (negative) cents = -cents;
        const int kop = int(cents % 100);
        long long rub = cents / 100;
        if (kop) {
            if (kop % 10) *--p = char('0' + kop % 10);
            *--p = char('0' + kop / 10);
            *--p = '.';
        }
        do {
            *--p = char('0' + rub % 10);
            rub /= 10;
        } while (rub);
        if (negative) *--p = '-';
        return QString::fromLatin1(p, end - p);
    }
    // Above it the C library's "%.15g": the digits of the exact binary value, a tie in the 16th
    // digit to even. std::to_chars is that form without the locale's decimal point.
    char buf[32];  // "-1.23456789012345e-308" is the longest
    const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::general, 15);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString amountTwoDecimals(double value) {
    QLocale ru(QLocale::Russian, QLocale::Russia);
    ru.setNumberOptions(QLocale::OmitGroupSeparator);
    double v = value == 0.0 ? 0.0 : value;
    QString s = ru.toString(v, 'f', 2);
    if (s == "-0,00") s = "0,00";
    return s;
}

QString amountScreenText(double value) { return amountTwoDecimals(value) + QString::fromUtf8(" руб."); }

bool parseAmount(const QString& text, double& value) {
    QString t = text.trimmed();
    t.replace(',', '.');
    if (t.isEmpty()) return false;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace zorvik
