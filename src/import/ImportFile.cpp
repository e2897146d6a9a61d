#include "import/ImportFile.h"

#include "import/DbfReader.h"
#include "import/TextListReader.h"
#include "import/XlsxReader.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

namespace zorvik {
namespace {

[[noreturn]] void fail(const QString& name, const QString& reason) {
    throw ImportError(u("Не удалось прочитать файл «%1».\n%2").arg(name, reason));
}

ImportTable readByContent(const QByteArray& bytes, const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06")) return readXlsx(bytes);
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        throw ImportError(
            u("Это книга Excel старого формата (.xls). Сохраните её в Excel или LibreOffice как "
              "«Книга Excel (.xlsx)» и откройте снова."));
    if (ext == u("xlsx") || ext == u("xlsm"))
        throw ImportError(u("Это не книга Excel (.xlsx): файл повреждён, обрезан или другого вида."));
    if (ext == u("dbf") || looksLikeDbf(bytes)) return readDbf(bytes);
    if (looksBinary(bytes))
        throw ImportError(
            u("Это не список сотрудников: не книга Excel (.xlsx), не таблица DBF и не текстовый файл."));
    return readTextList(bytes);
}

}  // namespace

ImportTable readImportBytes(const QByteArray& bytes, const QString& name) {
    if (bytes.isEmpty()) fail(name, u("Файл пуст."));
    ImportTable t;
    try {
        t = readByContent(bytes, name);
    } catch (const ImportError& e) {
        fail(name, e.message());
    }
    bool any = false;
    for (int r = t.firstRowNames ? 1 : 0; r < t.rows.size() && !any; ++r)
        for (const ImportCell& c : t.rows[r].cells)
            if (!cellText(c).isEmpty()) {
                any = true;
                break;
            }
    if (!any) fail(name, u("В файле нет ни одной строки с данными."));
    return t;
}

ImportTable readImportFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!QFileInfo(path).isFile()) fail(name, u("Файл не найден."));
    if (!f.open(QIODevice::ReadOnly)) fail(name, u("Файл не открывается: ") + f.errorString());
    if (f.size() > kMaxImportFileBytes) fail(name, u("Файл слишком большой для списка сотрудников."));
    const QByteArray bytes = f.read(kMaxImportFileBytes + 1);
    if (f.error() != QFileDevice::NoError) fail(name, u("Ошибка чтения файла: ") + f.errorString());
    if (bytes.size() > kMaxImportFileBytes) fail(name, u("Файл слишком большой для списка сотрудников."));
    return readImportBytes(bytes, name);
}

}  // namespace zorvik
