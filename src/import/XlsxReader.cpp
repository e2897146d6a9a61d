#include "import/XlsxReader.h"

#include "platform/Text.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <map>
#include <memory>

namespace zorvik {
namespace {

[[noreturn]] void damaged() { throw ImportError(u("Книга Excel повреждена или обрезана.")); }
[[noreturn]] void tooLarge() { throw ImportError(u("Книга Excel слишком велика для списка сотрудников.")); }

constexpr int kMaxSheetRow = 1048576;
constexpr int kMaxSheetColumn = 16384;

// Excel writes characters XML cannot carry as _xHHHH_.
QString unescapeOoxml(QString s) {
    if (!s.contains(u("_x"))) return s;
    static const QRegularExpression re(u("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(s).mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(s).mid(last);
    return out;
}

void checkXml(const QXmlStreamReader& xml) {
    if (xml.hasError()) damaged();
}

// The text of an <si> or <is> element: its <t>, or the <t> of each run <r>; phonetic runs out.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == u"rPh" || name == u"phoneticPr") {
                xml.skipCurrentElement();
            } else if (name == u"t") {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::DTD) {
            damaged();
        }
    }
    checkXml(xml);
    return unescapeOoxml(text);
}

struct Relationship {
    QString type, target;
};

std::map<QString, Relationship> parseRels(const QByteArray& bytes) {
    std::map<QString, Relationship> rels;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) damaged();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
            const auto a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")).compare(u"External", Qt::CaseInsensitive) == 0) continue;
            rels[a.value(QLatin1String("Id")).toString()] = {a.value(QLatin1String("Type")).toString(),
                                                             a.value(QLatin1String("Target")).toString()};
        }
    }
    checkXml(xml);
    return rels;
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf('/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString relsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf('/');
    return part.left(slash + 1) + u("_rels/") + part.mid(slash + 1) + u(".rels");
}

// The archive, read from memory with every part's unpacked size watched.
class Archive {
public:
    Archive(const QByteArray& bytes, const XlsxLimits& limits) : limits_(limits) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* src =
            zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        if (!src) {
            zip_error_fini(&error);
            damaged();
        }
        za_ = zip_open_from_source(src, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (!za_) {
            zip_source_free(src);
            damaged();
        }
    }
    ~Archive() {
        if (za_) zip_discard(za_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool has(const QString& name) const { return locate(name) >= 0; }

    // The unpacked part; empty when absent and not required.
    QByteArray read(const QString& name, bool required) {
        const zip_int64_t index = locate(name);
        if (index < 0) {
            if (required) damaged();
            return {};
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za_, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            (st.size > zip_uint64_t(limits_.maxEntryBytes) ||
             qint64(st.size) + total_ > limits_.maxTotalBytes))
            tooLarge();
        zip_file_t* f = zip_fopen_index(za_, zip_uint64_t(index), 0);
        if (!f) damaged();
        QByteArray out;
        char chunk[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
            if (n < 0) {
                zip_fclose(f);
                damaged();  // a bad checksum or a cut-off stream
            }
            if (n == 0) break;
            // The stated size is not trusted: the count stops a part that unpacks past it.
            if (out.size() + n > limits_.maxEntryBytes || total_ + out.size() + n > limits_.maxTotalBytes) {
                zip_fclose(f);
                tooLarge();
            }
            out.append(chunk, qsizetype(n));
        }
        zip_fclose(f);
        total_ += out.size();
        return out;
    }

private:
    zip_int64_t locate(const QString& name) const {
        const QByteArray n = name.toUtf8();
        return zip_name_locate(za_, n.constData(), ZIP_FL_NOCASE);
    }

    zip_t* za_ = nullptr;
    XlsxLimits limits_;
    qint64 total_ = 0;
};

}  // namespace

namespace xlsx {

bool parseCellRef(QStringView ref, int& column, int& row) {
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ref.size() && ref[i] == '$') ++i;
    const qsizetype lettersFrom = i;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 0x80) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (col > kMaxSheetColumn) return false;
        ++i;
    }
    if (i == lettersFrom) return false;
    while (i < ref.size() && ref[i] == '$') ++i;
    if (i == ref.size()) return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || ref[i].unicode() >= 0x80) return false;
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > kMaxSheetRow) return false;
    }
    if (r < 1) return false;
    column = int(col - 1);
    row = int(r);
    return true;
}

QString resolveTarget(const QString& baseFolder, const QString& target) {
    QString path = target.startsWith('/') ? target.mid(1) : baseFolder + target;
    QStringList out;
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        if (part == u(".")) continue;
        if (part == u("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << part;
    }
    return out.join('/');
}

QStringList parseSharedStrings(const QByteArray& bytes) {
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) damaged();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"si") strings << readStringItem(xml);
    }
    checkXml(xml);
    return strings;
}

ImportTable parseSheet(const QByteArray& bytes, const QStringList& shared, const XlsxLimits& limits) {
    std::map<int, QVector<ImportCell>> rows;
    QXmlStreamReader xml(bytes);
    int rowNumber = 0, nextColumn = 0, cells = 0;
    bool inData = false;  // rows and cells only inside <sheetData>
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) damaged();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData") inData = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView name = xml.name();
        if (name == u"sheetData") {
            inData = true;
            continue;
        }
        if (!inData) continue;
        if (name == u"row") {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            if (r.isEmpty()) {
                ++rowNumber;
            } else {
                bool ok = false;
                const int n = r.toInt(&ok);
                if (!ok || n < 1 || n > kMaxSheetRow) damaged();
                rowNumber = n;
            }
            nextColumn = 0;
            continue;
        }
        if (name != u"c") continue;
        if (rowNumber == 0) rowNumber = 1;  // a cell outside any row: as Excel, the first row
        const auto attrs = xml.attributes();
        int column = nextColumn, refRow = rowNumber;
        const QStringView ref = attrs.value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseCellRef(ref, column, refRow)) damaged();
        nextColumn = column + 1;
        const QString type = attrs.value(QLatin1String("t")).toString();

        QString value, inlineText;
        bool hasInline = false;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (xml.name() == u"v") {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (xml.name() == u"is") {
                    inlineText = readStringItem(xml);
                    hasInline = true;
                } else {
                    xml.skipCurrentElement();  // the formula, extensions
                }
            } else if (t == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        checkXml(xml);

        ImportCell cell;
        if (type == u"s") {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= shared.size()) damaged();
            cell.text = shared[index];
        } else if (type == u"inlineStr") {
            cell.text = hasInline ? inlineText : value;
        } else if (type == u"str" || type == u"e" || type == u"d") {
            cell.text = unescapeOoxml(value);
        } else if (type == u"b") {
            cell.text = value.trimmed() == u("1") ? u("ИСТИНА") : u("ЛОЖЬ");
        } else {
            cell.text = value.trimmed();
            bool ok = false;
            cell.text.toDouble(&ok);
            cell.numeric = ok;
        }
        if (cell.text.isEmpty() || column >= limits.maxColumn) continue;
        QVector<ImportCell>& row = rows[rowNumber];
        if (row.size() <= column) {
            cells += column + 1 - int(row.size());
            if (cells > limits.maxCells) tooLarge();
            row.resize(column + 1);
        }
        row[column] = std::move(cell);
    }
    checkXml(xml);
    ImportTable t;
    t.kind = ImportTable::Kind::Workbook;
    t.rows.reserve(int(rows.size()));
    for (auto& [n, cellsOfRow] : rows) t.rows.push_back({n, std::move(cellsOfRow)});
    return t;
}

}  // namespace xlsx

ImportTable readXlsx(const QByteArray& bytes, const XlsxLimits& limits) {
    Archive zip(bytes, limits);

    // The workbook part, named by the package's relationships.
    QString workbook;
    for (const auto& [id, rel] : parseRels(zip.read(u("_rels/.rels"), false)))
        if (rel.type.endsWith(u("/officeDocument"))) workbook = xlsx::resolveTarget(QString(), rel.target);
    if (workbook.isEmpty()) workbook = u("xl/workbook.xml");
    if (!zip.has(workbook))
        throw ImportError(
            u("Это не книга Excel (.xlsx): в файле нет книги. Сохраните файл в Excel или "
              "LibreOffice как «Книга Excel (.xlsx)» и откройте снова."));

    // The first sheet in the book's order that is a worksheet.
    const auto rels = parseRels(zip.read(relsOf(workbook), true));
    const QString base = folderOf(workbook);
    QString sheet, sharedPart;
    {
        QXmlStreamReader xml(zip.read(workbook, true));
        while (!xml.atEnd() && sheet.isEmpty()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::DTD) damaged();
            if (token != QXmlStreamReader::StartElement || xml.name() != u"sheet") continue;
            QString id;
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.name() == u"id") id = a.value().toString();  // r:id, whatever the prefix
            const auto it = rels.find(id);
            if (it != rels.end() && it->second.type.endsWith(u("/worksheet")))
                sheet = xlsx::resolveTarget(base, it->second.target);
        }
        checkXml(xml);
    }
    if (sheet.isEmpty()) throw ImportError(u("В книге Excel нет ни одного листа с таблицей."));
    for (const auto& [id, rel] : rels)
        if (rel.type.endsWith(u("/sharedStrings"))) sharedPart = xlsx::resolveTarget(base, rel.target);

    const QStringList shared =
        sharedPart.isEmpty() ? QStringList() : xlsx::parseSharedStrings(zip.read(sharedPart, true));
    ImportTable t = xlsx::parseSheet(zip.read(sheet, true), shared, limits);
    t.format = u("книга Excel");
    return t;
}

}  // namespace zorvik
