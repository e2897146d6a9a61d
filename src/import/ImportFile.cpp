/*
 * Takes a path or bytes to an ImportBook, whichever format they hold. readImportFile guards the
 * opening and the size, then hands the bytes to readImportBytes, which lets readByContent choose
 * the reader and refuses a book without data. The readers throw bare reasons, and fail puts the
 * file name in front of them once, at this level. Formats that give one table are wrapped as a
 * book of one sheet, so callers handle a single shape.
 */
#include "import/ImportFile.h"

#include "import/DbfReader.h"
#include "import/OdsReader.h"
#include "import/TextListReader.h"
#include "import/XlsReader.h"
#include "import/XlsxReader.h"
#include "import/XmlRegister.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zorvik {
namespace {

[[noreturn]] void fail(const QString& name, const QString& reason) {
    throw ImportError(u("Не удалось прочитать файл «%1».\n%2").arg(name, reason));
}

ImportBook single(ImportTable t) {
    ImportBook book;
    book.sheets.push_back(std::move(t));
    return book;
}

ImportBook readByContent(const QByteArray& bytes, const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    // Both workbook kinds are ZIP archives, so the signature alone cannot tell them apart. The
    // second signature is that of an archive with no entries.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return looksLikeOds(bytes) || ext == u("ods") ? readOds(bytes) : readXlsx(bytes);
    if (looksLikeXls(bytes)) return readXls(bytes);
    if (looksLikeRegister(bytes)) return single(readRegister(bytes));
    // From here the known signatures have failed, so a workbook or XML extension is refused by
    // name. Without these tests a damaged workbook could go on to the text reader and come out as
    // nonsense rows.
    if (ext == u("xlsx") || ext == u("xlsm"))
        throw ImportError(u("Это не книга Excel (.xlsx): файл повреждён, обрезан или другого вида."));
    if (ext == u("ods"))
        throw ImportError(u("Это не книга OpenDocument (.ods): файл повреждён, обрезан или другого вида."));
    if (ext == u("xls"))
        throw ImportError(u("Это не книга Excel 97–2003 (.xls): файл повреждён, обрезан или другого вида."));
    if (ext == u("xml"))
        throw ImportError(u("Это не реестр зачисления: нужен файл XML с элементом «СчетаПК»."));
    // The extension is enough here: readDbf checks the layout itself and reports a damaged table.
    if (ext == u("dbf") || looksLikeDbf(bytes)) return single(readDbf(bytes));
    if (looksBinary(bytes))
        throw ImportError(
            u("Это не список сотрудников: не книга (.xlsx, .ods, .xls), не таблица DBF и не текстовый "
              "файл."));
    return single(readTextList(bytes));
}

}  // namespace

namespace {

bool hasData(const ImportTable& t) {
    // A row of field names is not data, so a DBF table with a header and no records counts as
    // empty. Cells of blanks alone count as empty too.
    for (int r = t.firstRowNames ? 1 : 0; r < t.rows.size(); ++r)
        for (const ImportCell& c : t.rows[r].cells)
            if (!cellText(c).isEmpty()) return true;
    return false;
}

}  // namespace

QString employeeFileFilter() {
    return u("Книги|*.xlsx;*.ods;*.xls|Текст|*.txt;*.csv;*.s*|DBF банка|*.dbf|Все файлы|*");
}

QString payrollFileFilter() {
    return u("Книги|*.xlsx;*.ods;*.xls|Текст|*.txt;*.csv;*.s*|Реестр XML|*.xml|Все файлы|*");
}

ImportBook readImportBytes(const QByteArray& bytes, const QString& name) {
    if (bytes.isEmpty()) fail(name, u("Файл пуст."));
    ImportBook book;
    try {
        book = readByContent(bytes, name);
    } catch (const ImportError& e) {
        fail(name, e.message());
    }
    // One sheet with data is enough; a book with no sheets at all is refused here as well.
    if (std::none_of(book.sheets.cbegin(), book.sheets.cend(), hasData))
        fail(name, u("В файле нет ни одной строки с данными."));
    return book;
}

ImportBook readImportFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (fileKindOf(path) == FileKind::Missing) fail(name, u("Файл не найден."));
    QFile f;
    // Checked before the open: a FIFO or a device never blocks nor floods the import.
    if (const QString problem = openRegularFile(f, path, QIODevice::ReadOnly); !problem.isEmpty())
        fail(name, u("Файл не открывается: ") + problem + ".");
    if (f.size() > kMaxImportFileBytes) fail(name, u("Файл слишком большой для списка сотрудников."));
    // One byte more than the limit is asked for, so a file that grew after the size test is caught
    // below instead of being silently cut at 64 MiB.
    const QByteArray bytes = f.read(kMaxImportFileBytes + 1);
    if (f.error() != QFileDevice::NoError) fail(name, u("Ошибка чтения файла: ") + f.errorString());
    if (bytes.size() > kMaxImportFileBytes) fail(name, u("Файл слишком большой для списка сотрудников."));
    return readImportBytes(bytes, name);
}

}  // namespace zorvik
