#include "import/ImportTable.h"

#include <cmath>

namespace zorvik {

int ImportTable::columnCount() const {
    int n = 0;
    for (const ImportRow& r : rows) n = std::max(n, int(r.cells.size()));
    return n;
}

QString ImportTable::columnName(int column) const {
    if (kind != Kind::Workbook) return QString::number(column + 1);
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

namespace {
// A whole number as the spreadsheet shows it: 15 significant digits, zeros after them.
QString shownDigits(double v) {
    const QString e = QString::number(v, 'e', 14);  // "4.08178100999100e+19"
    const qsizetype at = e.indexOf('e');
    QString digits = e.left(at);
    const bool negative = digits.startsWith('-');
    digits.remove('.').remove('-');
    const int exponent = e.mid(at + 1).toInt();
    if (exponent + 1 > digits.size()) digits += QString(exponent + 1 - digits.size(), '0');
    return negative ? '-' + digits : digits;
}
}  // namespace

QString cellText(const ImportCell& cell) {
    QString t = cell.text;
    for (QChar& c : t)
        if (c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007) ||
            c.category() == QChar::Other_Control)
            c = ' ';
    t = t.simplified();
    if (!cell.numeric) return t;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return t;
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    if (v == std::floor(v) && std::fabs(v) < 1e30) return shownDigits(v);
    return QString::number(v, 'g', 15);
}

}  // namespace zorvik
