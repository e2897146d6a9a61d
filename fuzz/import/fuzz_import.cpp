// libFuzzer target: any bytes through the import readers and the row reading after them. A
// reader may refuse the bytes with ImportError; it must never crash, hang or read out of bounds.
#include "import/Columns.h"
#include "import/ImportFile.h"
#include "import/ImportRows.h"
#include "import/OdsReader.h"
#include "import/TextListReader.h"
#include "import/XlsxReader.h"

#include <cstddef>
#include <cstdint>

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The name the file comes under decides among the readers as the clerk's file name would.
    static const char* const names[] = {"f.xlsx", "f.dbf", "f.txt", "f.s01", "f.ods", "f.xls", "f.xml"};
    const QString name = QString::fromLatin1(names[size ? data[size - 1] % 7 : 0]);
    try {
        const ImportBook book = readImportBytes(bytes, name);
        for (const ImportTable& t : book.sheets) {
            ColumnMap m = findColumns(t);
            if (!m.readsEmployees()) m = guessColumns(t);
            int totals = 0;
            QVector<ImportPerson> people = readPeople(t, m, true, &totals);
            markDuplicates(people, {});
        }
    } catch (const ImportError&) {}
    // The workbook parts on their own, as the XML a damaged archive may carry.
    try {
        xlsx::parseSheet(bytes, {QStringLiteral("a"), QStringLiteral("b")});
    } catch (const ImportError&) {}
    try {
        xlsx::parseSharedStrings(bytes);
    } catch (const ImportError&) {}
    try {
        ods::parseContent(bytes);
    } catch (const ImportError&) {}
    splitDelimited(QString::fromUtf8(bytes), ';');
    return 0;
}
