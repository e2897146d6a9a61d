/*
 * Gives the shared view of a table's cells: column labels, the text a cell shows, and whether a
 * formula totals a list. Readers and checks that go through cellText agree on what is empty and
 * how numbers look.
 */
#include "import/ImportTable.h"

#include "platform/Text.h"

#include <QRegularExpression>

#include <cmath>

namespace zorvik {

// The widest row decides, as rows may differ in length; no rows give 0.
int ImportTable::columnCount() const {
    int n = 0;
    for (const ImportRow& r : rows) n = std::max(n, int(r.cells.size()));
    return n;
}

QString ImportTable::columnName(int column) const {
    if (kind != Kind::Workbook) return QString::number(column + 1);
    QString name;
    // Letters count from 1 with no zero digit, hence the c - 1. Column 27 starts as 28: 27 % 26
    // gives B, then 27 / 26 = 1 gives A, so the name is "AB".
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
    // Exponent 19 means 20 digits; 15 are present, so five zeros are added. cellText calls this
    // only from 1e15 up, where no digit belongs to a fraction.
    if (exponent + 1 > digits.size()) digits += QString(exponent + 1 - digits.size(), '0');
    return negative ? '-' + digits : digits;
}
}  // namespace

QString cellText(const ImportCell& cell) {
    QString t = cell.text;
    // Control characters become blanks first, so that simplified can fold them away with the rest.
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
    // Fifteen digits hide binary noise: 0.30000000000000004 is shown as 0.3.
    return QString::number(v, 'g', 15);
}

bool isListTotalFormula(QStringView formula) {
    static const QRegularExpression function(
        u("(^|[^A-Za-zА-Яа-яЁё0-9_.])(SUM|COUNT|COUNTA|SUBTOTAL|AGGREGATE|СУММ|СЧЁТ|СЧЕТ|СЧЁТЗ|СЧЕТЗ|"
          "ПРОМЕЖУТОЧНЫЕ\\.ИТОГИ)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    // The bracket must follow the name at once or after blanks, so SUMIF is not taken for SUM.
    if (!function.match(formula).hasMatch()) return false;
    // Whole columns ("E:E"), or a range whose two ends stand on different rows: "E4:E11",
    // "$B$4:$B$11", "[.B4:.B11]".
    static const QRegularExpression columns(
        u("(^|[^A-Za-z0-9$.])\\.?\\$?[A-Za-z]{1,3}:\\.?\\$?[A-Za-z]{1,3}([^A-Za-z0-9(]|$)"));
    if (columns.match(formula).hasMatch()) return true;
    static const QRegularExpression range(
        u("\\$?[A-Za-z]{1,3}\\$?(\\d+)\\s*:\\s*\\.?\\$?[A-Za-z]{1,3}\\$?(\\d+)"));
    for (auto it = range.globalMatch(formula); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // "SUM(E4:E11)" spans rows 4 and 11 and is a list total; "SUM(D5:F5)" stays on row 5 and
        // may be one person's own sum.
        if (m.captured(1) != m.captured(2)) return true;
    }
    return false;
}

QString unsavedFormulasText() {
    return u(
        "В книге есть формулы без сохранённых значений: её записала программа, которая их не "
        "вычисляет. Откройте книгу в Excel или LibreOffice Calc, сохраните её один раз и откройте "
        "снова.");
}

}  // namespace zorvik
