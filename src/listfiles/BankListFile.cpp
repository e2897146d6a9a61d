#include "listfiles/BankListFile.h"

#include "listfiles/dbf/CachedFile.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Money.h"
#include "platform/Prefetch.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace zorvik {
namespace {

const char* const kFieldNames[7] = {"A", "B", "C", "D", "E", "F", "G"};

// The temporary file is complete on the disk before it takes the list's name.

QString tooLong(const QString& what) {
    return u("Значение поля \"%1\" длиннее %2 символов (в файле списка для него отведено %2 байт). "
             "Список не сформирован.")
        .arg(what)
        .arg(kBankListCellWidth);
}

// ConvertCodePage gives one byte for each character, and the table drops trailing blanks (the
// no-break space among them, a space once converted) before it measures.
bool fits(const QString& value) {
    qsizetype n = value.size();
    while (n > 0 && (value[n - 1].unicode() <= 0x20 || value[n - 1].unicode() == 0xA0)) --n;
    return n <= kBankListCellWidth;
}

QString employeeName(const BankListRowRef& r) {
    QStringList parts;
    for (const QString* p : {r.surname, r.name, r.patronymic})
        if (!p->trimmed().isEmpty()) parts << p->trimmed();
    QString name = parts.join(' ');
    for (QChar& c : name)
        if (isControlChar(c)) c = ' ';  // shown in a message, never as it is
    return name.simplified();
}

// One cell: the table's language byte says DOS text, so the text goes in through ConvertCodePage.
void put(TDBF& t, int field, const QString& text) { t.SetFieldData(field, text); }

std::vector<BankListRowRef> refsOf(const std::vector<BankListRow>& rows) {
    std::vector<BankListRowRef> refs;
    refs.reserve(rows.size());
    for (const BankListRow& r : rows)
        refs.push_back({&r.number, &r.account, &r.surname, &r.name, &r.patronymic, r.amount});
    return refs;
}

QString failedToSave(const QString& path) {
    return u("Не удалось сохранить файл списка ") + QDir::toNativeSeparators(path);
}

}  // namespace

// ---- name ----

int bankListNumber(int listNumber) { return listNumber < 1 || listNumber >= 1000 ? 1 : listNumber; }

QString bankListFileName(const QString& filial, const QString& branch, int listNumber) {
    return filial + branch + QStringLiteral("%1").arg(bankListNumber(listNumber), 3, 10, QChar('0')) +
           QStringLiteral(".dbf");
}

QString bankListPath(const ProgramFolder& folder, const TSettingsStore& settings, const QString& branch,
                     int listNumber) {
    return folder.lists() + bankListFileName(settings.option("filial", "f"), branch, listNumber);
}

// ---- writing ----

QString unreadableListMessage(const QString& fileName, const QString& reason) {
    if (reason.contains(fileName)) return reason;  // it names the file already, and says why
    return u("Файл списка %1 не удалось прочитать: он повреждён или не является списком.\r%2")
        .arg(fileName, reason);
}

QString checkBankList(const BankListHeader& h, const std::vector<BankListRow>& rows) {
    return checkBankListRefs(h, refsOf(rows));
}

QString checkBankListRefs(const BankListHeader& h, const std::vector<BankListRowRef>& rows) {
    const std::pair<const QString*, const char*> settings[] = {
        {&h.bankName, "Название банка"},
        {&h.paymentOrderNumber, "Номер платёжного поручения"},
        {&h.paymentOrderDate, "Дата платёжного поручения"},
        {&h.kindCode, "Вид зачисления"},
        {&h.currency, "Валюта"},
        {&h.organization, "Название организации"},
        {&h.ogrn, "ОГРН"},
        {&h.account, "Номер счёта в банке"},
        {&h.contractNumber, "№ Договора"},
        {&h.contractDate, "Дата договора"},
    };
    for (const auto& [value, label] : settings) {
        if (!fits(*value)) return tooLong(u(label));
        // Such a character would break the bank's reading of the file.
        if (const qsizetype at = firstControlChar(*value); at >= 0)
            return u("В поле \"%1\" есть недопустимый знак (%2). Исправьте значение поля. Список не "
                     "сформирован.")
                .arg(u(label), controlCharName(value->at(at)));
    }

    Totaliser total;
    for (const BankListRowRef& r : rows) {
        // An amount's text has at most 22 characters (sign, 15 digits, point, exponent): it
        // always fits, and only the text cells need a look.
        const std::pair<const QString*, const char*> cells[] = {
            {r.number, "№ п/п"}, {r.account, "Номер счёта"}, {r.surname, "Фамилия"},
            {r.name, "Имя"},     {r.patronymic, "Отчество"},
        };
        for (const auto& [value, label] : cells) {
            if (!fits(*value))
                return u("Значение поля \"%1\" у сотрудника %2 (№ п/п %3) длиннее %4 символов (в файле "
                         "списка для него отведено %4 байт). Список не сформирован.")
                    .arg(u(label), employeeName(r), r.number->trimmed())
                    .arg(kBankListCellWidth);
            if (const qsizetype at = firstControlChar(*value); at >= 0)
                return u("В поле \"%1\" у сотрудника %2 (№ п/п %3) есть недопустимый знак (%4). Удалите "
                         "строку из списка, исправьте сотрудника в справочнике и добавьте его снова. "
                         "Список не сформирован.")
                    .arg(u(label), employeeName(r), r.number->trimmed(), controlCharName(value->at(at)));
        }
        total.add(r.amount);
    }
    if (!fits(amountFileText(total.total()))) return tooLong(u("Сумма по списку"));
    return {};
}

namespace {

// An employee row's five text cells, of a row or of a row by reference: forming takes either
// without copying a long list.
std::array<const QString*, 5> textsOf(const BankListRow& r) {
    return {&r.number, &r.account, &r.surname, &r.name, &r.patronymic};
}
std::array<const QString*, 5> textsOf(const BankListRowRef& r) {
    return {r.number, r.account, r.surname, r.name, r.patronymic};
}

// The head rows, one row per employee, then the total.
template <class Row>
void writeRows(TDBF& t, const BankListHeader& h, const std::vector<Row>& rows) {
    t.Append();
    put(t, 1, h.bankName);
    t.Append();
    put(t, 1, u("К платежному поручению №"));
    put(t, 2, h.paymentOrderNumber);
    put(t, 3, u("от"));
    put(t, 4, h.paymentOrderDate);
    t.Append();
    put(t, 1, u("Зачисление"));
    put(t, 2, h.kindCode);
    put(t, 3, h.currency);
    t.Append();
    put(t, 1, u("Наименование,ОГРН,№ банк.счета"));
    put(t, 2, h.organization);
    put(t, 3, h.ogrn);
    put(t, 4, h.account);
    t.Append();
    put(t, 1, u("По договору:"));
    put(t, 2, h.contractNumber);
    put(t, 3, u("от"));
    put(t, 4, h.contractDate);
    t.Append();
    const char* headings[7] = {"№ п/п", "Номер счета", "Фамилия", "Имя", "Отчество", "Сумма", "Примечание"};
    for (int f = 1; f <= 7; ++f) put(t, f, u(headings[f - 1]));

    // One pass: each employee row is appended and filled at once, so each record is written once
    // while it is still in the cache, and the total is summed on the way.
    Totaliser total;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // The texts of a long list lie all over the heap: those of a row a few ahead are asked for now.
        if (i + 8 < rows.size())
            for (const QString* text : textsOf(rows[i + 8])) prefetch(text->constData());
        t.Append();
        // One rounding of the amount for its cell and for the total.
        const RoundedAmount amount = roundAmount(r.amount);
        char amountText[kAmountFileChars];
        const int amountSize = roundedAmountFileChars(amount, amountText);
        // Each cell set once (a default-filled array costs a block clear a row).
        const std::array<const QString*, 5> texts = textsOf(r);
        const TDBFCell cells[6] = {
            {texts[0], {}}, {texts[1], {}}, {texts[2], {}},
            {texts[3], {}}, {texts[4], {}}, {nullptr, std::string_view(amountText, size_t(amountSize))}};
        t.SetRecordData(cells, 6);
        total.addRounded(amount.value);
    }
    t.Append();
    put(t, 2, u("ИТОГО:"));
    put(t, 6, amountFileText(total.total()));
    t.Post();
    t.Close();
}

// The language byte says DOS text; set on the closed table, as the bytes of the file.
void markDosText(const QString& path) {
    QFile f(path);
    char b = 0;
    if (!f.open(QIODevice::ReadWrite) || !f.seek(29) || f.read(&b, 1) != 1)
        throw EDBFError(failedToSave(path));
    if (b == 0) {
        b = 0x65;
        if (!f.seek(29) || f.write(&b, 1) != 1 || !f.flush()) throw EDBFError(failedToSave(path));
    }
}

}  // namespace

void writeBankList(const QString& path, const BankListHeader& header, const std::vector<BankListRow>& rows,
                   const Clock* clock) {
    writeBankListRefs(path, header, refsOf(rows), clock);
}

void writeBankListRefs(const QString& path, const BankListHeader& header,
                       const std::vector<BankListRowRef>& rows, const Clock* clock,
                       const std::function<void(const QString&)>& afterWrite) {
    QString problem = checkBankListRefs(header, rows);
    if (!problem.isEmpty()) throw EDBFError(problem);

    const QFileInfo target(path);
    const QString busy = u("Файл %1 невозможно открыть в монопольном\rрежиме, т.к. он уже используется "
                           "другой программой")
                             .arg(target.fileName());
    if (CachedFile::inUse(path)) throw EDBFError(busy);

    // A hidden name, so a list window that looks for "*.dbf" never shows an unfinished list.
    const QString temp = reserveFileBeside(path, ".dbf");
    if (temp.isEmpty()) throw EDBFError(failedToSave(path));
    auto table = std::make_unique<TDBF>(clock);
    try {
        formRows(*table, temp, header, rows);
        table.reset();
        if (!syncFileToDisk(temp).isEmpty()) throw EDBFError(failedToSave(path));
        if (afterWrite) afterWrite(temp);
        // The file is trusted only once it reads back as what was meant.
        if (QString difference = verifyBankList(temp, header, rows); !difference.isEmpty())
            throw EDBFError(u("Файл списка %1 после записи прочитан не таким, каким должен быть: %2. "
                              "Список не сформирован, прежний файл списка не тронут.")
                                .arg(target.fileName(), difference));
        if (CachedFile::inUse(path)) throw EDBFError(busy);
        if (!replaceFile(temp, path).isEmpty()) throw EDBFError(failedToSave(path));
    } catch (...) {
        table.reset();
        QFile::remove(temp);
        throw;
    }
}

namespace {

template <class Row>
void form(TDBF& table, const QString& tableName, const BankListHeader& header, const std::vector<Row>& rows) {
    if (table.Active()) table.Close();
    for (const char* name : kFieldNames) table.AddFieldDefs(u(name), dbfCharacter, kBankListCellWidth, 0);
    table.SetTableName(tableName);
    table.CreateTable();
    table.Close();
    markDosText(tableName);
    table.Open();
    writeRows(table, header, rows);
}

}  // namespace

void formBankList(TDBF& table, const QString& tableName, const BankListHeader& header,
                  const std::vector<BankListRow>& rows) {
    form(table, tableName, header, rows);
}

void formRows(TDBF& table, const QString& tableName, const BankListHeader& header,
              const std::vector<BankListRowRef>& rows) {
    form(table, tableName, header, rows);
}

// ---- reading ----

namespace {

// An amount of ASCII digits with "." or "," read without making a text of it; false for anything
// else (parseAmount then decides).
bool plainAmount(std::string_view bytes, double& value) {
    char buf[32];
    if (bytes.empty() || bytes.size() >= sizeof buf) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ',') {
            buf[i] = '.';
        } else if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)) {
            buf[i] = c;
        } else {
            return false;
        }
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(buf, buf + bytes.size(), v);
    if (ec != std::errc() || end != buf + bytes.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

BankListInfo readBankList(const QString& path, bool withEmployees) {
    TDBF t;
    t.SetExclusive(true);
    t.SetTableName(path);
    t.Open();
    BankListInfo info;
    const qint32 n = t.RecordCount();
    info.recordCount = n;
    info.employeeCount = std::max(0, n - 7);
    // Only a file of more than 7 records holds a list; of a shorter one nothing is read.
    if (n > 7) {
        t.First();
        t.Next();
        info.paymentOrderNumber = t.GetFieldData(2);
        info.paymentOrderDate = t.GetFieldData(4);
        t.Next();
        info.kindCode = t.GetFieldData(2);
        auto cellsOf = [&t] {
            std::array<QString, 7> cells;
            for (int f = 0; f < 7; ++f) cells[f] = t.GetFieldData(f + 1);
            return cells;
        };
        Totaliser sum;
        auto addAmount = [&](const QString& text) {
            double amount = 0.0;
            if (parseAmount(text, amount))
                sum.add(amount);
            else
                info.rowsSumReadable = false;
        };
        if (withEmployees) {
            info.head.reserve(kBankListHeadRows);
            t.First();
            for (int row = 1; row <= kBankListHeadRows; ++row) {
                if (row > 1) t.Next();
                info.head.push_back(cellsOf());
            }
            info.employees.reserve(n - 7);
            for (qint32 row = 7; row < n; ++row) {
                t.Next();
                info.employees.push_back(cellsOf());
                addAmount(info.employees.back()[5]);
            }
        } else {
            // Only the amounts: their digits straight from the record, text only when they are
            // not plain digits.
            while (t.RecNo() < kBankListHeadRows) t.Next();
            for (qint32 row = 7; row < n; ++row) {
                t.Next();
                double amount = 0.0;
                if (plainAmount(t.FieldBytes(6), amount))
                    sum.add(amount);
                else
                    addAmount(t.GetFieldData(6));
            }
        }
        info.rowsSum = sum.total();
        info.lastEmployeeNumber = t.GetFieldData(1);
        t.Last();
        info.total = t.GetFieldData(6);
        if (withEmployees) info.totalRow = cellsOf();
    }
    t.Close();
    return info;
}

bool BankListInfo::totalAgrees() const {
    if (!hasEmployees()) return true;
    double fileTotal = 0.0;
    if (!rowsSumReadable || !parseAmount(total, fileTotal)) return false;
    return std::llround(roundHundredths(rowsSum) * 100.0) == std::llround(roundHundredths(fileTotal) * 100.0);
}

QString totalMismatchText(const QString& fileName, const BankListInfo& info) {
    if (info.totalAgrees()) return {};
    const QString rows = info.rowsSumReadable ? amountFileText(info.rowsSum)
                                              : u("не подсчитать: в одной из строк сумма не число");
    return u("В файле списка %1 сумма не сходится: сумма строк %2, а в строке «ИТОГО:» %3. Файл "
             "изменён после формирования или повреждён.")
        .arg(fileName, rows, info.total.isEmpty() ? u("пусто") : info.total);
}

namespace {

// A value as the table stores it: in the DOS code page, blanks at both ends dropped.
std::string_view storedBytes(const QString& text, std::string& scratch) {
    scratch.resize(size_t(text.size()));
    ConvertCodePage(text, scratch.data());  // as the table converts what it stores
    size_t b = 0, e = scratch.size();
    while (b < e && uchar(scratch[b]) <= 0x20) ++b;
    while (e > b && uchar(scratch[e - 1]) <= 0x20) --e;
    return std::string_view(scratch.data() + b, e - b);
}

QString dosText(std::string_view bytes) {
    return fromCp866(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace

QString verifyBankList(const QString& path, const BankListHeader& h,
                       const std::vector<BankListRowRef>& rows) {
    // First as the lists window reads it, then every cell byte for byte.
    BankListInfo info;
    try {
        info = readBankList(path, false);
    } catch (const EDBFError& e) {
        return e.message();
    }
    const qint32 records = qint32(rows.size()) + 7;
    if (info.recordCount != records)
        return u("в файле %1 строк вместо %2").arg(info.recordCount).arg(records);
    if (rows.empty()) return {};

    auto differs = [](int row, int field, const QString& found, const QString& meant) {
        return u("строка %1, поле %2: в файле «%3», должно быть «%4»").arg(row).arg(field).arg(found, meant);
    };
    const QString none;
    const QString headings[7] = {u("№ п/п"),    u("Номер счета"), u("Фамилия"),   u("Имя"),
                                 u("Отчество"), u("Сумма"),       u("Примечание")};
    const QString order = u("К платежному поручению №"), from = u("от"), credit = u("Зачисление"),
                  org = u("Наименование,ОГРН,№ банк.счета"), contract = u("По договору:");
    const std::array<const QString*, 7> head[kBankListHeadRows] = {
        {&h.bankName, &none, &none, &none, &none, &none, &none},
        {&order, &h.paymentOrderNumber, &from, &h.paymentOrderDate, &none, &none, &none},
        {&credit, &h.kindCode, &h.currency, &none, &none, &none, &none},
        {&org, &h.organization, &h.ogrn, &h.account, &none, &none, &none},
        {&contract, &h.contractNumber, &from, &h.contractDate, &none, &none, &none},
        {&headings[0], &headings[1], &headings[2], &headings[3], &headings[4], &headings[5], &headings[6]},
    };
    TDBF t;
    t.SetExclusive(true);
    t.SetTableName(path);
    QString difference;
    std::string scratch;
    auto check = [&](int row, const std::array<const QString*, 7>& cells) {
        for (int f = 0; f < 7 && difference.isEmpty(); ++f) {
            const std::string_view meant = storedBytes(*cells[size_t(f)], scratch);
            const std::string_view found = t.FieldBytes(f + 1);
            if (found != meant) difference = differs(row, f + 1, dosText(found), dosText(meant));
        }
        return difference.isEmpty();
    };
    try {
        t.Open();
        t.First();
        for (int r = 0; r < kBankListHeadRows; ++r) {
            if (r > 0) t.Next();
            if (!check(r + 1, head[r])) break;
        }
        Totaliser total;
        QString amount;
        for (size_t i = 0; i < rows.size() && difference.isEmpty(); ++i) {
            const BankListRowRef& r = rows[i];
            t.Next();
            amount = amountFileText(r.amount);
            check(int(i) + 7, {r.number, r.account, r.surname, r.name, r.patronymic, &amount, &none});
            total.add(r.amount);
        }
        const QString label = u("ИТОГО:"), sum = amountFileText(total.total());
        if (difference.isEmpty()) {
            t.Next();
            check(records, {&none, &label, &none, &none, &none, &sum, &none});
        }
        t.Close();
    } catch (const EDBFError& e) {
        return e.message();
    }
    if (!difference.isEmpty()) return difference;
    if (info.employeeCount != int(rows.size()))
        return u("в файле %1 сотрудников вместо %2").arg(info.employeeCount).arg(rows.size());
    if (!info.totalAgrees()) return totalMismatchText(QFileInfo(path).fileName(), info);
    return {};
}

}  // namespace zorvik
