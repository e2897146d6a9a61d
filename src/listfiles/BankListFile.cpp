#include "listfiles/BankListFile.h"

#include "listfiles/dbf/CachedFile.h"
#include "platform/Money.h"
#include "settings/TSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <memory>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace zorvik {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kFieldNames[7] = {"A", "B", "C", "D", "E", "F", "G"};

std::filesystem::path nativePath(const QString& path) {
#if defined(Q_OS_WIN)
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The temporary file is complete on the disk before it takes the list's name.
bool syncToDisk(const QString& path) {
#if defined(Q_OS_UNIX)
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    return ::fsync(f.handle()) == 0;
#else
    (void)path;
    return true;
#endif
}

QString tooLong(const QString& what) {
    return u("Значение поля \"%1\" длиннее %2 символов (в файле списка для него отведено %2 байт). "
             "Список не сформирован.")
        .arg(what)
        .arg(kBankListCellWidth);
}

// The DOS code page form never has more bytes than the text has characters, so a short text fits
// without converting it.
bool fits(const QString& value) {
    return value.size() <= kBankListCellWidth || ConvertCodePage(value).size() <= kBankListCellWidth;
}

QString employeeName(const BankListRowRef& r) {
    QStringList parts;
    for (const QString* p : {r.surname, r.name, r.patronymic})
        if (!p->trimmed().isEmpty()) parts << p->trimmed();
    return parts.join(' ');
}

std::vector<BankListRowRef> refsOf(const std::vector<BankListRow>& rows) {
    std::vector<BankListRowRef> refs;
    refs.reserve(rows.size());
    for (const BankListRow& r : rows)
        refs.push_back({&r.number, &r.account, &r.surname, &r.name, &r.patronymic, r.amount});
    return refs;
}

// One cell: the text in the DOS code page.
void put(TDBF& t, int field, const QString& text) {
    char dos[4 * kBankListCellWidth];
    if (text.size() > qsizetype(sizeof dos)) {
        t.SetFieldData(field, ConvertCodePage(text));  // refused by the component as too long
        return;
    }
    ConvertCodePage(QStringView(text), dos);
    t.SetFieldData(field, QByteArray::fromRawData(dos, text.size()));
}

// Asks for memory that is read a little later: a long list's texts lie all over the heap, and
// waiting for each in turn costs more than converting it.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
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
    for (const auto& [value, label] : settings)
        if (!fits(*value)) return tooLong(u(label));

    Totaliser total;
    for (const BankListRowRef& r : rows) {
        // An amount's text has at most 22 characters (sign, 15 digits, point, exponent): it
        // always fits, and only the text cells need a look.
        const std::pair<const QString*, const char*> cells[] = {
            {r.number, "№ п/п"}, {r.account, "Номер счёта"}, {r.surname, "Фамилия"},
            {r.name, "Имя"},     {r.patronymic, "Отчество"},
        };
        for (const auto& [value, label] : cells)
            if (!fits(*value))
                return u("Значение поля \"%1\" у сотрудника %2 (№ п/п %3) длиннее %4 символов (в файле "
                         "списка для него отведено %4 байт). Список не сформирован.")
                    .arg(u(label), employeeName(r), r.number->trimmed())
                    .arg(kBankListCellWidth);
        total.add(r.amount);
    }
    if (!fits(amountFileText(total.total()))) return tooLong(u("Сумма по списку"));
    return {};
}

namespace {

// The head rows, one row per employee, then the total.
void writeRows(TDBF& t, const BankListHeader& h, const std::vector<BankListRowRef>& rows) {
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

    // Each employee row whole as it is appended: the same bytes as numbering all rows first and
    // filling the columns one by one after, in a fraction of the moves.
    Totaliser total;
    const size_t n = rows.size();
    for (size_t i = 0; i < n; ++i) {
        const BankListRowRef& r = rows[i];
        // Two steps ahead: the texts' own records first, then the characters they point to.
        if (i + 16 < n)
            for (const QString* s : {rows[i + 16].number, rows[i + 16].account, rows[i + 16].surname,
                                     rows[i + 16].name, rows[i + 16].patronymic})
                prefetch(s);
        if (i + 8 < n)
            for (const QString* s : {rows[i + 8].number, rows[i + 8].account, rows[i + 8].surname,
                                     rows[i + 8].name, rows[i + 8].patronymic})
                prefetch(s->constData());
        t.Append();
        put(t, 1, *r.number);
        put(t, 2, *r.account);
        put(t, 3, *r.surname);
        put(t, 4, *r.name);
        put(t, 5, *r.patronymic);
        put(t, 6, amountFileText(r.amount));
        total.add(r.amount);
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

void writeBankListRefs(const QString& path, const BankListHeader& header, const std::vector<BankListRowRef>& rows,
                       const Clock* clock) {
    QString problem = checkBankListRefs(header, rows);
    if (!problem.isEmpty()) throw EDBFError(problem);

    const QFileInfo target(path);
    const QString busy = u("Файл %1 невозможно открыть в монопольном\rрежиме, т.к. он уже используется "
                           "другой программой")
                             .arg(target.fileName());
    if (CachedFile::inUse(path)) throw EDBFError(busy);

    // A hidden name, so a list window that looks for "*.dbf" never shows an unfinished list.
    QString temp;
    {
        QTemporaryFile reserve(target.absolutePath() + "/.~" + target.completeBaseName() + "-XXXXXX.dbf");
        reserve.setAutoRemove(false);
        if (!reserve.open()) throw EDBFError(failedToSave(path));
        temp = reserve.fileName();
    }
    auto table = std::make_unique<TDBF>(clock);
    try {
        for (const char* name : kFieldNames) table->AddFieldDefs(u(name), dbfCharacter, kBankListCellWidth, 0);
        table->SetTableName(temp);
        table->CreateTable();
        table->Close();
        markDosText(temp);
        table->Open();
        writeRows(*table, header, rows);
        table.reset();
        if (!syncToDisk(temp)) throw EDBFError(failedToSave(path));
        if (CachedFile::inUse(path)) throw EDBFError(busy);
        std::error_code ec;
        std::filesystem::rename(nativePath(temp), nativePath(path), ec);
        if (ec) throw EDBFError(failedToSave(path));
    } catch (...) {
        table.reset();
        QFile::remove(temp);
        throw;
    }
}

// ---- reading ----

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
        if (withEmployees) {
            info.employees.reserve(n - 7);
            while (t.RecNo() < 6) t.Next();
            for (qint32 row = 7; row < n; ++row) {
                t.Next();
                std::array<QString, 7> cells;
                for (int f = 0; f < 7; ++f) cells[f] = t.GetFieldData(f + 1);
                info.employees.push_back(std::move(cells));
            }
        } else {
            t.Last();
            t.Prior();
        }
        info.lastEmployeeNumber = t.GetFieldData(1);
        t.Last();
        info.total = t.GetFieldData(6);
    }
    t.Close();
    return info;
}

}  // namespace zorvik
