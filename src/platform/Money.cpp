#include "platform/Money.h"

#include <QLocale>
#include <cmath>

namespace zorvik {

double roundHundredths(double value) {
    double r = std::nearbyint(value / 0.01) * 0.01;  // the default rounding mode: halves to even
    return r == 0.0 ? 0.0 : r;                        // no "-0"
}

QString amountFileText(double value) {
    return QString::number(roundHundredths(value), 'g', 15);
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
