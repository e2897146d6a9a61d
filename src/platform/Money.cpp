#include "platform/Money.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace zorvik {

int roundedAmountFileChars(const RoundedAmount& amount, char* out) {
    // Below 10^13 the 15 significant digits hold every kopeck, so the general form is the whole
    // number of kopecks with the point put in and trailing zeros left out: written directly, as a
    // list of thousands of rows writes one per row. The rounding's own kopecks are the value's:
    // value × 100 lies within a quarter of them.
    const double r = amount.value;
    if (std::fabs(r) < 1e13) {
        long long cents = static_cast<long long>(amount.kopecks);
        char* p = out;
        if (cents < 0) {
            *p++ = '-';
            cents = -cents;
        }
        p = std::to_chars(p, out + kAmountFileChars, cents / 100).ptr;
        // The kopecks always go down, and only as many of them count as are not trailing zeros.
        const int kop = int(cents % 100);
        p[0] = '.';
        p[1] = char('0' + kop / 10);
        p[2] = char('0' + kop % 10);
        p += kop == 0 ? 0 : kop % 10 == 0 ? 2 : 3;
        return int(p - out);
    }
    // Above it the C library's "%.15g": the digits of the exact binary value, a tie in the 16th
    // digit to even. std::to_chars is that form without the locale's decimal point;
    // "-1.23456789012345e-308" is the longest.
    return int(std::to_chars(out, out + kAmountFileChars, r, std::chars_format::general, 15).ptr - out);
}

QString amountFileText(double value) {
    char text[kAmountFileChars];
    return QString::fromLatin1(text, roundedAmountFileChars(roundAmount(value), text));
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
