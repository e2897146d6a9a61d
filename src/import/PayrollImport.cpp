/*
 * Sorts the rows of a payroll table into those to load and those to skip. A table that lacks the
 * name, account or amount column returns early with the missing titles and no rows. A whole book
 * is first narrowed to one sheet and then goes the same way.
 */
#include "import/PayrollImport.h"

#include "platform/Text.h"

namespace zorvik {
PayrollReading readPayroll(const ImportTable& table) {
    PayrollReading r;
    r.sheet = table.sheet;
    const ColumnMap map = findColumns(table);
    if (!map.has(ImportField::Surname) && !map.has(ImportField::FullName))
        r.missingColumns << u("Фамилия (или ФИО)");
    if (!map.has(ImportField::Account)) r.missingColumns << importFieldTitle(ImportField::Account);
    if (!map.has(ImportField::Amount)) r.missingColumns << importFieldTitle(ImportField::Amount);
    if (!r.missingColumns.isEmpty()) return r;
    for (ImportPerson& p : readPeople(table, map, true, &r.totalRows))
        (p.problem == RowProblem::None ? r.rows : r.skipped) << p;
    // Two payments to one account may be meant; the clerk is told of them all the same.
    QVector<ImportPerson> marked = r.rows;
    // Marked on a copy, so a repeated account stays in rows with its problem unset and is listed
    // in repeated as well.
    markDuplicates(marked, {});
    for (const ImportPerson& p : marked)
        if (p.problem == RowProblem::RepeatedInFile) r.repeated << p;
    return r;
}

PayrollReading readPayroll(const ImportBook& book) {
    if (book.sheets.isEmpty()) return readPayroll(ImportTable());
    return readPayroll(book.sheets[sheetWithHeader(book, true)]);
}

QString remarkedRowsText(const QVector<ImportPerson>& skipped, int limit) {
    QStringList lines;
    // With 13 rows and a limit of 10 this gives ten lines and a last one for the other 3.
    for (int i = 0; i < skipped.size() && i < limit; ++i) {
        const ImportPerson& p = skipped[i];
        lines << (p.surname.isEmpty()
                      ? u("строка %1: %2").arg(p.line).arg(p.remark)
                      : u("строка %1, %2: %3").arg(p.line).arg(shownText(p.surname), p.remark));
    }
    if (skipped.size() > limit) lines << u("… и ещё %1").arg(skipped.size() - limit);
    return lines.join('\n');
}

}  // namespace zorvik
