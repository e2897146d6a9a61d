/*
 * Turns the bytes of an .xlsx package into an ImportBook. readXlsx follows the relationships from
 * the package to the workbook and from there to the sheets and the shared strings; parseSheet then
 * streams a sheet, with readCell gathering the raw parts of a cell, cellValue turning them into
 * text and SheetRows placing them. The shared strings have to be read before the sheets, because a
 * cell of type s holds just an index into them. A failure throws ImportError, so the caller gets
 * the whole book or none of it.
 */
#include "import/XlsxReader.h"

#include "import/ZipArchive.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>
#include <memory>

namespace zorvik {
namespace {

QString damagedText() { return u("Книга Excel повреждена или обрезана."); }
[[noreturn]] void damaged() { throw ImportError(damagedText()); }
QString tooLargeText() { return u("Книга Excel слишком велика для списка сотрудников."); }
[[noreturn]] void tooLarge() { throw ImportError(tooLargeText()); }

constexpr int kMaxSheetRow = 1048576;
// Column XFD: 24 × 676 + 6 × 26 + 4 = 16384. parseCellRef compares with these bounds after each
// character, which also keeps its running numbers from overflowing.
constexpr int kMaxSheetColumn = 16384;

// Excel writes characters XML cannot carry as _xHHHH_.
QString unescapeOoxml(QString s) {
    if (!s.contains(u("_x"))) return s;
    static const QRegularExpression re(u("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    // One pass without overlaps, so an escaped underscore works: in _x005F_x000D_ the first seven
    // characters become _, and the remaining x000D_ is copied as it is, giving the literal text
    // _x000D_.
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
    // The reader ends its loop on an error just as at the end of the document, so without this
    // check a cut-off part would pass for a complete one.
    if (xml.hasError()) damaged();
}

// The text of an <si> or <is> element: its <t>, or the <t> of each run <r>; phonetic runs out.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    // Counts the open elements, the item itself being the first. readElementText and
    // skipCurrentElement consume their own end tags, so just the other elements, such as r, change
    // the depth. Two runs holding A and B take it 1, 2, 1, 2, 1, 0 and give AB.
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

}  // namespace

namespace xlsx {

bool parseCellRef(QStringView ref, int& column, int& row) {
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ref.size() && ref[i] == '$') ++i;
    const qsizetype lettersFrom = i;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 0x80) {
        // Letters are digits 1 to 26 in base 26: AB is 1, then 1 × 26 + 2 = 28, which becomes the
        // 0-based column 27.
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
    // Written only after the whole reference is accepted, so on false the caller's values stay as
    // they were.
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
            // A .. above the package root is dropped: xl/ with ../../a.xml gives a.xml.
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
        // An empty item is added too: cells refer to strings by position, and a skipped one would
        // shift those after it.
        if (token == QXmlStreamReader::StartElement && xml.name() == u"si") strings << readStringItem(xml);
    }
    checkXml(xml);
    return strings;
}

namespace {

// A <c> element as the sheet stores it.
struct RawCell {
    int column = 0, row = 0;
    QString type, value, inlineText, formula;
    bool hasValue = false, hasInline = false, hasFormula = false;
};

// The row number of a <row>: its r, or the one after the previous row.
int rowNumberOf(const QXmlStreamAttributes& a, int previous) {
    const QStringView r = a.value(QLatin1String("r"));
    if (r.isEmpty()) return previous + 1;
    bool ok = false;
    const int n = r.toInt(&ok);
    if (!ok || n < 1 || n > kMaxSheetRow) damaged();
    return n;
}

bool isTrue(QStringView v) { return v == u"1" || v == u"true"; }

// Reads one <c>, the reader on its start; placed at its reference, or after the previous cell.
RawCell readCell(QXmlStreamReader& xml, int row, int nextColumn) {
    RawCell c;
    const auto attrs = xml.attributes();
    c.column = nextColumn;
    c.row = row;
    const QStringView ref = attrs.value(QLatin1String("r"));
    // A reference overrides both defaults, the row included, so the cell goes where it says even
    // if the enclosing row has another number.
    if (!ref.isEmpty() && !xlsx::parseCellRef(ref, c.column, c.row)) damaged();
    c.type = attrs.value(QLatin1String("t")).toString();
    // Each child is consumed together with its end tag, so the depth never rises and the first end
    // tag seen here closes the cell.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == u"v") {
                c.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                c.hasValue = true;
            } else if (xml.name() == u"is") {
                c.inlineText = readStringItem(xml);
                c.hasInline = true;
            } else if (xml.name() == u"f") {
                c.formula = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                c.hasFormula = true;
            } else {
                xml.skipCurrentElement();  // extensions
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    checkXml(xml);
    return c;
}

// A formula whose result was never stored: a book written by a program that does not calculate.
bool unsavedFormula(const RawCell& c) {
    if (!c.hasFormula) return false;
    if (!c.hasValue) return true;
    // An empty result is a real one for text: a formula of type str may yield an empty string,
    // whereas a number or a truth value cannot be empty.
    return c.value.isEmpty() && c.type != u"str" && c.type != u"inlineStr";
}

// The cell's text as the clerk sees it, by its type.
ImportCell cellValue(const RawCell& c, const QStringList& shared) {
    ImportCell cell;
    if (c.type == u"s") {
        bool ok = false;
        const int index = c.value.trimmed().toInt(&ok);
        // An index outside the table has no text to show. Without a shared strings part the table
        // is empty, so any cell of type s is refused here.
        if (!ok || index < 0 || index >= shared.size()) damaged();
        cell.text = shared[index];
    } else if (c.type == u"inlineStr") {
        cell.text = c.hasInline ? c.inlineText : c.value;
    } else if (c.type == u"str" || c.type == u"e" || c.type == u"d") {
        cell.text = unescapeOoxml(c.value);
    } else if (c.type == u"b") {
        cell.text = c.value.trimmed() == u("1") ? u("ИСТИНА") : u("ЛОЖЬ");
    } else {
        cell.text = c.value.trimmed();
        bool ok = false;
        cell.text.toDouble(&ok);
        cell.numeric = ok;
    }
    cell.listTotal = c.hasFormula && isListTotalFormula(c.formula);
    return cell;
}

// The rows of a sheet by number, with the cells placed and the limits kept.
class SheetRows {
public:
    explicit SheetRows(const XlsxLimits& limits) : limits_(limits) {}

    void markHidden(int row) { rows_[row].hidden = true; }
    void place(int row, int column, ImportCell cell) {
        // An empty cell is dropped before it can lengthen the row or overwrite text already placed
        // there. The column is 0-based, so with maxColumn 1024 the last one read is 1023.
        if (cell.text.isEmpty() || column >= limits_.maxColumn) return;
        QVector<ImportCell>& cells = rows_[row].cells;
        if (cells.size() <= column) {
            // Counts what the row grows by, gaps included: a row holding just column 0, given
            // column 5, grows by 5 + 1 - 1 = 5. The limit is checked before resize, so nothing
            // past it is allocated.
            cells_ += column + 1 - int(cells.size());
            if (cells_ > limits_.maxCells) tooLarge();
            cells.resize(column + 1);
        }
        cells[column] = std::move(cell);
    }
    // Rows with something in them, in order.
    QVector<ImportRow> take() {
        // Moves the cells out, so it is to be called once, at the end. Rows that were just marked
        // hidden have no cells and are left out.
        QVector<ImportRow> out;
        out.reserve(int(rows_.size()));
        for (auto& [n, r] : rows_)
            if (!r.cells.isEmpty()) out.push_back({n, std::move(r.cells), r.hidden});
        return out;
    }

private:
    struct Row {
        QVector<ImportCell> cells;
        bool hidden = false;
    };
    const XlsxLimits& limits_;
    // Sorted by row number, so take() gives ascending order however the sheet stores its rows, and
    // a lone cell in row 1048576 costs one entry.
    std::map<int, Row> rows_;
    qint64 cells_ = 0;
};

}  // namespace

ImportTable parseSheet(const QByteArray& bytes, const QStringList& shared, const XlsxLimits& limits) {
    SheetRows rows(limits);
    QXmlStreamReader xml(bytes);
    int rowNumber = 0, nextColumn = 0, unsaved = 0;
    bool inData = false;  // rows and cells only inside <sheetData>
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) damaged();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData") inData = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView name = xml.name();
        if (name == u"sheetData") {
            inData = true;
        } else if (!inData) {
            continue;
        } else if (name == u"row") {
            const auto attrs = xml.attributes();
            rowNumber = rowNumberOf(attrs, rowNumber);
            if (isTrue(attrs.value(QLatin1String("hidden")))) rows.markHidden(rowNumber);
            nextColumn = 0;
        } else if (name == u"c") {
            if (rowNumber == 0) rowNumber = 1;  // a cell outside any row: as Excel, the first row
            const RawCell c = readCell(xml, rowNumber, nextColumn);
            // Continues from where the cell was really placed: after one at D4, a cell without a
            // reference goes to column E.
            nextColumn = c.column + 1;
            if (unsavedFormula(c)) ++unsaved;
            rows.place(c.row, c.column, cellValue(c, shared));
        }
    }
    checkXml(xml);
    // One formula without a stored result refuses the sheet, since its cell would read as blank.
    // This comes after checkXml, so XML that breaks off is reported as damaged instead.
    if (unsaved > 0) throw ImportError(unsavedFormulasText());
    ImportTable t;
    t.kind = ImportTable::Kind::Workbook;
    t.rows = rows.take();
    return t;
}

}  // namespace xlsx

namespace {

struct SheetPart {
    QString name, part;
};

// The worksheets in the book's order (chart sheets left out), each with its part.
QVector<SheetPart> worksheetsOf(const QByteArray& workbookXml, const std::map<QString, Relationship>& rels,
                                const QString& base) {
    QVector<SheetPart> sheets;
    QXmlStreamReader xml(workbookXml);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) damaged();
        if (token != QXmlStreamReader::StartElement || xml.name() != u"sheet") continue;
        QString id;
        // Compares the local name, which also keeps sheetId from being taken for it.
        for (const QXmlStreamAttribute& a : xml.attributes())
            if (a.name() == u"id") id = a.value().toString();  // r:id, whatever the prefix
        // A sheet without a matching relationship is left out silently. The type is compared by
        // its ending because the strict and transitional forms of the format start it with
        // different URIs.
        const auto it = rels.find(id);
        if (it != rels.end() && it->second.type.endsWith(u("/worksheet")))
            sheets.push_back({xml.attributes().value(QLatin1String("name")).toString(),
                              xlsx::resolveTarget(base, it->second.target)});
    }
    checkXml(xml);
    return sheets;
}

}  // namespace

ImportBook readXlsx(const QByteArray& bytes, const XlsxLimits& limits) {
    ZipArchive zip(bytes, limits, damagedText(), tooLargeText());

    // The workbook part, named by the package's relationships.
    QString workbook;
    for (const auto& [id, rel] : parseRels(zip.read(u("_rels/.rels"), false)))
        if (rel.type.endsWith(u("/officeDocument"))) workbook = xlsx::resolveTarget(QString(), rel.target);
    if (workbook.isEmpty()) workbook = u("xl/workbook.xml");
    if (!zip.has(workbook))
        throw ImportError(
            u("Это не книга Excel (.xlsx): в файле нет книги. Сохраните файл в Excel или "
              "LibreOffice как «Книга Excel (.xlsx)» и откройте снова."));

    const auto rels = parseRels(zip.read(relsOf(workbook), true));
    const QString base = folderOf(workbook);
    const QVector<SheetPart> sheets = worksheetsOf(zip.read(workbook, true), rels, base);
    if (sheets.isEmpty()) throw ImportError(u("В книге Excel нет ни одного листа с таблицей."));
    QString sharedPart;
    for (const auto& [id, rel] : rels)
        if (rel.type.endsWith(u("/sharedStrings"))) sharedPart = xlsx::resolveTarget(base, rel.target);

    const QStringList shared =
        sharedPart.isEmpty() ? QStringList() : xlsx::parseSharedStrings(zip.read(sharedPart, true));
    ImportBook book;
    for (const SheetPart& sheet : sheets) {
        // maxCells applies to each sheet anew, as parseSheet starts its own SheetRows, while the
        // zip's byte total runs on across the sheets.
        ImportTable t = xlsx::parseSheet(zip.read(sheet.part, true), shared, limits);
        t.format = u("книга Excel");
        t.sheet = sheet.name;
        book.sheets.push_back(std::move(t));
    }
    return book;
}

}  // namespace zorvik
