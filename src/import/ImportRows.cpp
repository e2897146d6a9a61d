/*
 * Turns table rows into people, each carrying at most one problem, and words the result for the
 * import window. readPeople takes the cells through the column map, drops rows that are not people
 * and marks the rest; markDuplicates then works on that list, and importSummary counts what both
 * left. Names and accounts keep their inner control characters so that the card's rules can refuse
 * them, while other fields go through cellText, which blanks them out. The order in which problems
 * are marked decides which one the clerk sees and whether the row can be taken.
 */
#include "import/ImportRows.h"

#include "platform/Money.h"
#include "platform/Text.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace zorvik {
namespace {

// Amounts the list file can carry with their kopecks in 15 digits.
constexpr double kMaxAmount = 1e13;

// Null stands for both an unmapped column (a negative index) and a row shorter than the column.
// The pointer is into the row and is valid only while the row is unchanged.
const ImportCell* cellAt(const ImportRow& row, int column) {
    return column >= 0 && column < row.cells.size() ? &row.cells[column] : nullptr;
}

QString textAt(const ImportRow& row, int column) {
    const ImportCell* c = cellAt(row, column);
    return c ? cellText(*c) : QString();
}

QString nameAt(const ImportRow& row, int column) {
    const ImportCell* c = cellAt(row, column);
    return c ? nameText(*c) : QString();
}

// "Итого", "ИТОГО:", "Всего 2 человека", "Итого сотрудников:"; never "Итогов" or "Всеволодов".
bool isTotalLine(const QString& text) {
    // The first word alone decides: "ИТОГО:" becomes "итого:" and loses its colon, while "Итогов"
    // stays "итогов" and does not match.
    QString word = text.section(' ', 0, 0, QString::SectionSkipEmpty).toLower();
    while (!word.isEmpty() && (word.back() == ':' || word.back() == '.' || word.back().isDigit()))
        word.chop(1);
    return word == u("итого") || word == u("итог") || word == u("итоги") || word == u("всего");
}

bool parseCellAmount(const ImportCell& cell, double& value) {
    if (cell.numeric) {
        bool ok = false;
        value = cell.text.toDouble(&ok);
        return ok && std::isfinite(value);
    }
    QString t = cell.text;
    // Ordinary, no-break, narrow and figure spaces group thousands, so "12 500,50" reaches
    // parseAmount as "12500,50".
    for (QChar sp : {QChar(' '), QChar(0x00A0), QChar(0x202F), QChar(0x2007)}) t.remove(sp);
    return parseAmount(t, value);
}

}  // namespace

// The apostrophe is looked for last, once blanks and line ends no longer stand before it, and just
// one is dropped: " '40817 810" gives "40817810".
QString normalizedAccount(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.category() != QChar::Separator_Space) out += c;
    out = out.trimmed();                         // a line end or a tab at either end is only the cell's edge
    if (out.startsWith('\'')) out.remove(0, 1);  // the spreadsheet's mark of a text cell
    return out;
}

QString nameText(const ImportCell& cell) {
    if (cell.numeric) return cellText(cell);
    QString out;
    out.reserve(cell.text.size());
    bool blank = false;
    for (QChar c : cell.text.trimmed()) {
        // A run of blanks is remembered and written as one space when the next character comes. A
        // tab inside the name is a control character, not a space separator, so it is kept.
        if (c.category() == QChar::Separator_Space) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

QString shownText(const QString& text) {
    if (!hasControlCharacter(text)) return text;
    QString out = text;
    // Characters are replaced one for one, so the text keeps its length.
    for (QChar& c : out)
        if (hasControlCharacter(QString(c))) c = QChar(0xFFFD);
    return out;
}

// Damage is a matter of how the cell stored the number; the count of digits is left to the card's
// rules. A damaged cell still returns the text the clerk would see, which keeps the row in the
// list instead of passing for a blank one.
AccountReading readAccount(const ImportCell& cell) {
    AccountReading r;
    if (cell.numeric) {
        bool ok = false;
        const double v = cell.text.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0) {
            r.text = cellText(cell);
            r.damaged = true;
            r.why = u("номер счёта записан в книге числом, а не текстом");
        } else if (v >= 1e15) {
            r.text = cellText(cell);
            r.damaged = true;
            r.why =
                u("номер счёта записан в книге числом: цифры после 15-й потеряны. Запишите номера счетов "
                  "в книге как текст");
        } else if (v != std::floor(v)) {
            r.text = cellText(cell);
            r.damaged = true;
            r.why = u("номер счёта записан в книге дробным числом");
        } else {
            r.text = QString::number(qint64(v));
        }
        return r;
    }
    r.text = normalizedAccount(cell.text);
    // Matches a text such as "4,08178E+19"; a plain run of digits has no exponent and passes.
    static const QRegularExpression exponent(u("^\\d+([.,]\\d+)?[eE][+-]?\\d+$"));
    if (exponent.match(r.text).hasMatch()) {
        r.damaged = true;
        r.why = u("номер счёта сохранён в виде числа с порядком (E+): цифры потеряны");
    }
    return r;
}

// A cell flagged as a list total settles it in whatever column it stands. Otherwise the name
// columns are tried, and the remaining cells only when surname and full name are both empty, so
// the word "Итого" in another column does not drop a named person.
bool isTotalRow(const ImportRow& row, const ColumnMap& map) {
    for (const ImportCell& c : row.cells)
        if (c.listTotal) return true;
    for (ImportField f :
         {ImportField::Surname, ImportField::FullName, ImportField::Name, ImportField::Patronymic})
        if (isTotalLine(textAt(row, map[f]))) return true;
    // A total written under another column, the name cell left empty.
    if (textAt(row, map[ImportField::Surname]).isEmpty() && textAt(row, map[ImportField::FullName]).isEmpty())
        for (const ImportCell& c : row.cells)
            if (isTotalLine(cellText(c))) return true;
    return false;
}

// Rows are judged in a fixed order: total line, blank line, repeated header, then the problems of
// a person. People come out in the order of the file.
QVector<ImportPerson> readPeople(const ImportTable& table, const ColumnMap& map, bool withAmounts,
                                 int* totalRows) {
    if (totalRows) *totalRows = 0;
    QVector<ImportPerson> people;
    const int surnameCol = map[ImportField::Surname], fullCol = map[ImportField::FullName];
    const int accountCol = map[ImportField::Account];
    for (int r = std::max(0, map.firstDataRow()); r < table.rows.size(); ++r) {
        const ImportRow& row = table.rows[r];
        ImportPerson p;
        p.line = row.line;
        if (surnameCol >= 0) {
            p.surname = nameAt(row, surnameCol);
        } else if (fullCol >= 0) {
            // A full name of four words, A B C D, gives surname A, name B and patronymic "C D".
            // Missing words come out empty.
            const QStringList words = nameAt(row, fullCol).split(' ', Qt::SkipEmptyParts);
            p.surname = words.value(0);
            p.name = words.value(1);
            p.patronymic = words.mid(2).join(' ');  // "Али оглы"
        }
        // A mapped column of its own overrides the part split from the full name, even when its
        // cell is empty.
        if (map.has(ImportField::Name)) p.name = nameAt(row, map[ImportField::Name]);
        if (map.has(ImportField::Patronymic)) p.patronymic = nameAt(row, map[ImportField::Patronymic]);
        p.filial = textAt(row, map[ImportField::Filial]);
        p.kind = textAt(row, map[ImportField::Kind]);
        p.currency = textAt(row, map[ImportField::Currency]);
        const ImportCell* accountCell = cellAt(row, accountCol);
        const AccountReading account = accountCell ? readAccount(*accountCell) : AccountReading();
        p.account = account.text;

        // Not a person: a blank line, the total, the header again on the next page.
        if (isTotalRow(row, map)) {
            if (totalRows) ++*totalRows;
            continue;
        }
        // A row with neither surname nor account is dropped even if it holds a name or an amount.
        if (p.surname.isEmpty() && p.account.isEmpty()) continue;
        const QString nameHeader = surnameCol >= 0 ? p.surname : textAt(row, fullCol);
        // Both the name cell and the account cell must read as headings, so a person whose surname
        // happens to match a heading is kept.
        const auto asHeader = recognizeHeader(nameHeader);
        if ((asHeader == ImportField::Surname || asHeader == ImportField::FullName) &&
            recognizeHeader(textAt(row, accountCol)) == ImportField::Account)
            continue;

        // The first problem wins, so the calls below run from gravest to mildest.
        auto mark = [&p](RowProblem problem, const QString& remark) {
            if (p.problem != RowProblem::None) return;
            p.problem = problem;
            p.remark = remark;
        };
        // The card's rules; a damaged spreadsheet number says better why the account is wrong.
        const EmployeeFields fields{p.surname, p.name, p.patronymic, p.account};
        const EmployeeRule rule = brokenRule(fields);
        // A damaged number can still satisfy the rules: 4.08178100999100e+19 is shown as the 20
        // digits 40817810099910000000, five of them filler zeros. It must therefore be marked when
        // the rule is Fine too.
        if (account.damaged && (rule == EmployeeRule::Fine || rule == EmployeeRule::AccountNotDigits))
            mark(RowProblem::DamagedAccount, account.why);
        if (rule != EmployeeRule::Fine) {
            mark(RowProblem::BreaksCardRule, ruleText(rule, fields));
            if (p.problem == RowProblem::BreaksCardRule) p.rule = rule;
        }
        if (withAmounts) {
            const ImportCell* cell = cellAt(row, map[ImportField::Amount]);
            double v = 0;
            if (!cell || cellText(*cell).isEmpty()) {
                mark(RowProblem::BadAmount, u("нет суммы"));
            } else if (!parseCellAmount(*cell, v)) {
                mark(RowProblem::BadAmount, u("неверная сумма «%1»").arg(cellText(*cell)));
            } else {
                p.amount = roundHundredths(v);
                // Tested after rounding, so 0.004 becomes 0.00 and is refused. The negated
                // comparison would also catch a value that is not a number.
                if (!(p.amount > 0) || p.amount >= kMaxAmount)
                    mark(RowProblem::BadAmount, u("неверная сумма «%1»").arg(cellText(*cell)));
            }
        }
        // Must stay last: a hidden row can be taken, so marking this first would mask a broken
        // account or amount and let the row through.
        if (row.hidden) mark(RowProblem::Hidden, u("скрыта в книге"));
        people.push_back(std::move(p));
    }
    return people;
}

// Expects a list fresh from readPeople, since a second pass would add the remarks again.
void markDuplicates(QVector<ImportPerson>& people, const QSet<QString>& directoryAccounts) {
    QHash<QString, int> seen;  // account -> line of its first row
    for (ImportPerson& p : people) {
        // Rows that cannot be taken are neither marked nor remembered, so a good row is not called
        // a repeat of a refused one.
        if (!p.canTake()) continue;
        QString remark;
        RowProblem problem = RowProblem::None;
        if (directoryAccounts.contains(p.account)) {
            problem = RowProblem::InDirectory;
            remark = u("номер счёта уже есть в справочнике");
        } else if (auto it = seen.constFind(p.account); it != seen.constEnd()) {
            problem = RowProblem::RepeatedInFile;
            remark = u("номер счёта уже был в строке %1").arg(it.value());
        }
        if (problem != RowProblem::None) {
            if (p.problem == RowProblem::None) {
                p.problem = problem;
                p.remark = remark;
            } else {
                // The problem stays Hidden and only the remark grows, so importSummary counts such
                // a row among the hidden ones, not the duplicates.
                p.remark += u("; ") + remark;  // hidden, and a duplicate too
            }
        }
        if (!seen.contains(p.account)) seen.insert(p.account, p.line);
    }
}

QString importSummary(const ImportTable& table, const ColumnMap& map, const QVector<ImportPerson>& people,
                      int checked, int totalRows) {
    if (!map.readsEmployees()) return u("Укажите в «Столбцах файла», где фамилия (или ФИО) и номер счёта.");
    const QString format =
        table.sheet.isEmpty() ? table.format : u("%1, лист «%2»").arg(table.format, table.sheet);
    if (people.isEmpty()) return format + u(". В файле нет строк с фамилией и номером счёта.");
    // The three counts never overlap, because duplicates and hidden rows pass canTake.
    int inDirectory = 0, cannot = 0, hidden = 0;
    for (const ImportPerson& p : people) {
        if (p.problem == RowProblem::InDirectory || p.problem == RowProblem::RepeatedInFile) ++inDirectory;
        if (p.problem == RowProblem::Hidden) ++hidden;
        if (!p.canTake()) ++cannot;
    }
    QString text = u("%1. Строк: %2, отмечено: %3.").arg(format).arg(people.size()).arg(checked);
    if (inDirectory) text += u(" Уже есть (не отмечены): %1.").arg(inDirectory);
    if (hidden) text += u(" Скрыты в книге (не отмечены): %1.").arg(hidden);
    if (totalRows) text += u(" Итоговые строки не показаны: %1.").arg(totalRows);
    if (cannot) text += u(" Нельзя добавить: %1 — см. «Замечание».").arg(cannot);
    return text;
}

}  // namespace zorvik
