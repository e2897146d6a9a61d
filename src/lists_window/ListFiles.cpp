/*
 * Turns a folder of bank list files into table rows, loads one chosen file into the payroll table,
 * and moves files between the lists folder and the archive. A row starts from the file name alone,
 * which gives the list number, and is then filled from the file's contents, so a file that can't
 * be read still shows up. Loading for payroll has two stages: the whole file is first parsed into
 * a LoadedList, and only then are its records inserted into the table.
 */
#include "lists_window/ListFiles.h"

#include "app/Archive.h"
#include "platform/Files.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "store/TTableView.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zorvik {
namespace {

// Accepts ASCII digits only, and an empty text is not a number. Callers rely on this before toInt,
// which by itself would also take signs and surrounding spaces.
bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number as a 32-bit integer: an optional sign and digits, nothing else.
std::optional<int> wholeNumber(const QString& s) {
    // Only one sign is cut off, so "+-5" leaves "-5" and is refused by the digit test.
    const QString digits = s.startsWith('-') || s.startsWith('+') ? s.mid(1) : s;
    if (!allDigits(digits)) return std::nullopt;
    bool ok = false;
    // The digits may still exceed 32 bits; ok catches that and the result is empty rather than 0.
    const int n = s.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

// Path and check are left out on purpose: a path is present even for an unreadable file, and an
// empty check means no mismatch was found.
bool TListFileInfo::holdsList() const {
    for (const QString* s : {&fileName, &listNumber, &orderNumber, &orderDate, &employeeCount, &total, &kind})
        if (s->isEmpty()) return false;
    return true;
}

// Stricter than holdsList: a file named "listA12.dbf" yields the number text "A12", which fills
// the column but has no numeric value.
bool TListFileInfo::complete() const { return holdsList() && listNumberValue(listNumber).has_value(); }

QString listColumnTitle(int column) {
    // The order must follow the col... constants, since the column number is used directly as the
    // index.
    static const char* const titles[listColumnCount] = {
        "Имя файла", "№ списка",       "П/П №", "П/П от",  "Число сотрудников",
        "Сумма",     "Вид зачисления", "Путь",  "Проверка"};
    return column >= 0 && column < listColumnCount ? u(titles[column]) : QString();
}

QString listColumnText(const TListFileInfo& r, int column) {
    switch (column) {
        case colFileName:
            return r.fileName;
        case colListNumber:
            return r.listNumber;
        case colOrderNumber:
            return r.orderNumber;
        case colOrderDate:
            return r.orderDate;
        case colEmployeeCount:
            return r.employeeCount;
        case colTotal:
            return r.total;
        case colKind:
            return r.kind;
        case colPath:
            return r.path;
        case colCheck:
            return r.check;
        default:
            return {};
    }
}

QString totalMismatchMark() { return u("сумма не сходится"); }

// Brings a code to its short form: "003" becomes "03", a number above 7 such as "12" or "008"
// becomes "07", and other whole numbers, "5" for instance, come back unchanged. Text that is not a
// whole number gives an empty result, which in turn makes holdsList false.
QString kindOfCreditText(const QString& code) {
    if (code.size() == 3 && code.startsWith(QLatin1String("00")) && code[2] >= '1' && code[2] <= '7')
        return code.mid(1);
    const std::optional<int> n = wholeNumber(code);
    if (!n) return {};
    return *n > 7 ? QStringLiteral("07") : code;
}

QString listNumberText(const QString& fileName) {
    // The cut is at the first dot, not the last: "pay012.dbf" gives "012", while "a.b.dbf" gives
    // just "a". A base shorter than three characters is returned whole.
    const QString base = fileName.section('.', 0, 0);
    return base.right(3);
}

// Leading zeros are harmless because toInt reads base 10: "012" is 12. A sign or a letter gives no
// value.
std::optional<int> listNumberValue(const QString& text) {
    if (!allDigits(text)) return std::nullopt;
    return text.toInt();
}

QStringList listFileNames(const QString& folder) {
    QStringList names;
    for (const QFileInfo& fi : listFilesIn(folder)) names << fi.fileName();
    return names;
}

TListFileInfo readListFileInfo(const QString& folder, const QString& fileName) {
    TListFileInfo row;
    row.fileName = fileName;
    row.listNumber = listNumberText(fileName);
    // Joined without a separator, so folder has to end with one.
    row.path = folder + fileName;
    const BankListInfo info = readBankList(row.path, false);
    // Without employees the order, count, total and kind columns stay empty, and holdsList then
    // reports false for the row.
    if (info.hasEmployees()) {
        row.orderNumber = info.paymentOrderNumber;
        row.orderDate = info.paymentOrderDate;
        row.employeeCount = info.lastEmployeeNumber;
        row.total = info.total;
        row.kind = kindOfCreditText(info.kindCode);
        // A mismatch only marks the row; the total stated in the file is still shown and the row
        // can still be complete.
        if (!info.totalAgrees()) row.check = totalMismatchMark();
    }
    return row;
}

std::vector<TListFileInfo> readListFolder(const QString& folder,
                                          const std::function<void(const EDBFError&)>& onError) {
    std::vector<TListFileInfo> rows;
    const QStringList names = listFileNames(folder);
    rows.reserve(names.size());
    for (const QString& name : names) {
        // The try sits inside the loop so that one damaged file doesn't end the listing. Only
        // EDBFError is handled; any other exception leaves the function and the rows gathered so
        // far are lost.
        try {
            rows.push_back(readListFileInfo(folder, name));
        } catch (const EDBFError& e) {
            // The damaged file keeps its row; what its columns would say stays empty.
            TListFileInfo row;
            row.fileName = name;
            row.listNumber = listNumberText(name);
            row.path = folder + name;
            rows.push_back(row);
            if (onError) onError(EDBFError(unreadableListMessage(name, e.message())));
        }
    }
    return rows;
}

void sweepArchive(const ProgramFolder& folder) {
    for (const QFileInfo& fi : listFilesIn(folder.archive())) {
        // A broken link or a file without a real date has no year folder: it stays where it is.
        if (const std::optional<int> year = listFileYear(fi))
            moveReplacing(fi.absoluteFilePath(), folder.archiveYear(*year));
    }
}

QList<int> archiveYears(const ProgramFolder& folder) {
    QList<int> years;
    const QStringList dirs =
        QDir(folder.archive()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Only names of exactly four digits count as years: "2023" is taken, "23" and "2023a" are
    // passed over.
    for (const QString& d : dirs)
        if (d.size() == 4 && allDigits(d)) years << d.toInt();
    std::sort(years.begin(), years.end());
    return years;
}

// Must name the same columns compareRows has branches for; for any other column compareRows calls
// all rows equal.
bool sortsBy(int column) { return column == colListNumber || column == colOrderNumber; }

// Gives -1, 0 or 1 times direction, so a direction of -1 reverses the order: list numbers "007"
// and "012" compare as -1, which becomes 1.
int compareRows(const TListFileInfo& a, const TListFileInfo& b, int column, int direction) {
    int c = 0;
    if (column == colListNumber) {
        // Compared as numbers, with a missing or non-numeric value counted as 0, level with a real
        // "000".
        const int x = listNumberValue(a.listNumber).value_or(0),
                  y = listNumberValue(b.listNumber).value_or(0);
        c = x > y ? 1 : x < y ? -1 : 0;
    } else if (column == colOrderNumber) {
        // Order numbers are compared as text regardless of case, so "10" comes before "9".
        const int r = a.orderNumber.toUpper().compare(b.orderNumber.toUpper());
        c = r > 0 ? 1 : r < 0 ? -1 : 0;
    }
    return c * direction;
}

// All or nothing: one bad amount throws before anything is returned, so the payroll table is never
// touched by a half-read list.
LoadedList readListForPayroll(const QString& path) {
    const BankListInfo info = readBankList(path, true);
    LoadedList list;
    list.listNumber = listNumberValue(listNumberText(QFileInfo(path).fileName())).value_or(0);
    list.rows.reserve(info.employees.size());
    // Counts from the head rows so that the number in the error message is the row in the file:
    // the first employee is reported as kBankListHeadRows + 1.
    int record = kBankListHeadRows;
    for (const auto& cells : info.employees) {
        ++record;
        LoadedList::Row r;
        r.account = cells[1];
        r.surname = cells[2];
        r.name = cells[3];
        r.patronymic = cells[4];
        // The file's text with "." (or a decimal comma someone typed in), never by the locale.
        if (!parseAmount(cells[5], r.amount))
            throw EDBFError(u("В файле списка %1 сумма в строке %2 не является числом: \"%3\". "
                              "Список не загружен.")
                                .arg(QFileInfo(path).fileName())
                                .arg(record)
                                .arg(cells[5]));
        list.rows.push_back(std::move(r));
    }
    return list;
}

void loadIntoPayroll(TTableView& z, const LoadedList& list) {
    // Columns are looked up by title once, before the batch, instead of for every row.
    const int surname = z.FieldIndex(u("Фамилия")), name = z.FieldIndex(u("Имя")),
              patronymic = z.FieldIndex(u("Отчество")), account = z.FieldIndex(u("Номер счёта")),
              amount = z.FieldIndex(u("Сумма"));
    z.BeginBatch();
    try {
        for (const LoadedList::Row& r : list.rows) {
            z.Insert();
            z.SetValue(surname, r.surname);
            z.SetValue(name, r.name);
            z.SetValue(patronymic, r.patronymic);
            z.SetValue(account, r.account);
            z.SetValue(amount, r.amount);
            z.Post();
        }
    } catch (...) {
        // The record being inserted is cancelled before the batch is closed, and EndBatch is
        // called on this path too, so BeginBatch always has its partner before the exception goes
        // on to the caller.
        z.Cancel();
        z.EndBatch();
        throw;
    }
    z.EndBatch();
}

void markReopened(TSettingsStore& s, int listNumber) {
    // All three values are read before anything is written, because otkrit is overwritten below
    // and the comparison needs its previous value.
    const QString open = s.option("otkrit", QString()), current = s.option("ndbf", QString()),
                  formed = s.option("sformirovan", QString());
    // The counter goes up by one only when all three texts are equal; with 5, 5 and 6 it stays as
    // it is, and only otkrit changes.
    if (open == current && current == formed)
        s.setOption("NDBF", QString::number(s.optionInt("NDBF", 0) + 1));
    s.setOption("otkrit", QString::number(listNumber));
}

int copyListNumber(const TSettingsStore& s) { return s.optionInt("NDBF", 0); }

bool deleteListFile(const ProgramFolder& folder, const QString& fileName) {
    return removeFile(folder.lists() + fileName);
}

void sendToArchive(const ProgramFolder& folder, const QString& fileName) {
    // The target folder is ensured first, since a move into a folder that doesn't exist would
    // fail.
    ensureFolder(folder.archive());
    moveFileNoReplace(folder.lists() + fileName, folder.archive() + fileName);
}

void extractFromArchive(const ProgramFolder& folder, const std::vector<QString>& paths) {
    ensureFolder(folder.lists());
    // Paths are full ones and only the file name is kept, so files from different year folders all
    // land directly in the lists folder.
    for (const QString& path : paths) moveFileNoReplace(path, folder.lists() + QFileInfo(path).fileName());
}

void deleteFiles(const std::vector<QString>& paths) {
    // The result of each removal is ignored, unlike in deleteListFile, which hands it to the
    // caller.
    for (const QString& path : paths) removeFile(path);
}

}  // namespace zorvik
