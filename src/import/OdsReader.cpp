/*
 * Turns an .ods package into tables of cells. readOds() takes content.xml from the zip archive and
 * parseContent() walks it once, passing one forward-only XML reader down from sheet to row to cell
 * to paragraph. The row, cell and text readers are entered on a start tag and return after
 * consuming the matching end tag, which keeps the callers' loops in step. Empty runs only move the
 * row and column counters, while filled ones are copied out within the limits. Damage, excess size
 * and formulas without results end the reading with an ImportError, so no partial book is
 * returned.
 */
#include "import/OdsReader.h"

#include "platform/Text.h"

#include <QXmlStreamReader>

namespace zorvik {
namespace {

// Elements are matched by namespace name, not by prefix, so a file that binds other prefixes to
// these names reads the same.
const QString kTableNs = u("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOfficeNs = u("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = u("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// The edges at which counting stops. Repeats are cut to the space left, so a sum such as column +
// repeat passes the edge by one at most and cannot overflow an int.
constexpr int kMaxSheetRow = 1048576;
constexpr int kMaxSheetColumn = 16384;

QString damagedText() { return u("Книга OpenDocument (.ods) повреждена или обрезана."); }
[[noreturn]] void damaged() { throw ImportError(damagedText()); }
QString tooLargeText() { return u("Книга OpenDocument (.ods) слишком велика для списка сотрудников."); }
[[noreturn]] void tooLarge() { throw ImportError(tooLargeText()); }

bool is(const QXmlStreamReader& xml, const QString& ns, QStringView name) {
    return xml.name() == name && xml.namespaceUri() == ns;
}

// A repeat count as the attribute gives it, 1 when absent, never past the sheet's edge.
int repeatOf(const QXmlStreamAttributes& a, const char* name, int limit) {
    const QStringView v = a.value(kTableNs, QLatin1String(name));
    if (v.isEmpty()) return 1;
    bool ok = false;
    // Read as 64 bits and cut to the limit before it becomes an int: 5000000000 with a limit of
    // 16384 gives 16384. A count of zero, below zero or not a number means a damaged book.
    const qint64 n = v.toLongLong(&ok);
    if (!ok || n < 1) damaged();
    return int(std::min<qint64>(n, limit));
}

// The text of an element (a paragraph, a span, a link): text:s as its count of blanks, text:tab
// and text:line-break as themselves; notes and other non-text elements left out.
void appendText(QXmlStreamReader& xml, QString& out) {
    // Text is added to what out already holds. The end tag seen here is this element's own,
    // because child elements are consumed by skipCurrentElement() or by the recursive call.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            out += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            return;
        } else if (token == QXmlStreamReader::StartElement) {
            if (is(xml, kTextNs, u"s")) {
                const QStringView c = xml.attributes().value(kTextNs, QLatin1String("c"));
                bool ok = false;
                // Without the attribute it is one blank; a count of 3 gives three, 5000 is cut to
                // 1024, and 0 or an unreadable count gives one.
                const int n = c.isEmpty() ? 1 : c.toInt(&ok);
                out += QString(c.isEmpty() || ok ? std::clamp(n, 1, 1024) : 1, ' ');
                xml.skipCurrentElement();
            } else if (is(xml, kTextNs, u"tab")) {
                out += '\t';
                xml.skipCurrentElement();
            } else if (is(xml, kTextNs, u"line-break")) {
                out += '\n';
                xml.skipCurrentElement();
            } else if (xml.namespaceUri() == kTextNs && xml.name() != u"note") {
                appendText(xml, out);  // text:span, text:a, ...
            } else {
                xml.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::DTD) {
            damaged();
        }
    }
}

// A cell with the number of neighbouring columns it fills. unsavedFormula marks a formula that was
// stored without a result.
struct OdsCell {
    ImportCell cell;
    int repeat = 1;
    bool unsavedFormula = false;
};

// One table:table-cell or table:covered-table-cell, the reader on its start.
OdsCell readCell(QXmlStreamReader& xml, int columnsLeft) {
    OdsCell c;
    const bool covered = xml.name() == u"covered-table-cell";
    // Taken before the loop below, which moves the reader off the start tag that carries them.
    const QXmlStreamAttributes a = xml.attributes();
    c.repeat = repeatOf(a, "number-columns-repeated", columnsLeft);
    const QString type = a.value(kOfficeNs, QLatin1String("value-type")).toString();
    const QStringView formula = a.value(kTableNs, QLatin1String("formula"));
    QString shown;
    // The content is read even for a covered cell, so that the reader ends on the cell's end tag.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) break;
        if (token == QXmlStreamReader::DTD) damaged();
        if (token != QXmlStreamReader::StartElement) continue;
        if (is(xml, kTextNs, u"p") || is(xml, kTextNs, u"h")) {
            // Paragraphs are joined by a line break: "Иванов" and "Пётр" in two paragraphs become
            // one text of two lines.
            if (!shown.isEmpty()) shown += '\n';
            appendText(xml, shown);
        } else {
            xml.skipCurrentElement();  // office:annotation, a drawing, a sub-table
        }
    }
    // atEnd() is also true after an XML error, so a truncated file leaves the loop quietly and has
    // to be caught here.
    if (xml.hasError()) damaged();
    // Returned with its repeat count but no text, so the cells after it keep their columns.
    if (covered) return c;  // hidden under a merged cell
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        // The attribute holds the number itself, where the paragraph holds it as formatted: 1500.5
        // against 1 500,50. If the attribute is no number, the shown text is used and the cell
        // counts as text.
        c.cell.text = a.value(kOfficeNs, QLatin1String("value")).toString().trimmed();
        bool ok = false;
        c.cell.text.toDouble(&ok);
        c.cell.numeric = ok;
        if (!ok) c.cell.text = shown;
    } else if (type == u"boolean") {
        const QStringView b = a.value(kOfficeNs, QLatin1String("boolean-value"));
        c.cell.text = b == u"true" ? u("ИСТИНА") : u("ЛОЖЬ");
    } else if (type == u"string" && a.hasAttribute(kOfficeNs, QLatin1String("string-value"))) {
        c.cell.text = a.value(kOfficeNs, QLatin1String("string-value")).toString();
    } else {
        c.cell.text = shown;  // strings, dates and times as the sheet shows them
        // A formula without a value type has no stored result. The cell is only marked here;
        // parseContent() refuses the book once the sheets are read.
        c.unsavedFormula = type.isEmpty() && !formula.isEmpty();
    }
    c.cell.listTotal = !formula.isEmpty() && isListTotalFormula(formula);
    return c;
}

// The state of one sheet while its rows are read. parseContent() makes a new one for each table,
// so the row number, the cell count held against the limit and the unsaved formulas start from
// zero.
struct SheetReader {
    const BookLimits& limits;
    ImportTable table;
    int rowNumber = 0;  // rows read so far
    qint64 cells = 0;
    int unsaved = 0;

    // One table:table-row, the reader on its start.
    void readRow(QXmlStreamReader& xml) {
        const QXmlStreamAttributes a = xml.attributes();
        // The limit is at least 1, so a row met after the sheet's edge still gets a valid repeat
        // count.
        const int repeat = repeatOf(a, "number-rows-repeated", std::max(1, kMaxSheetRow - rowNumber));
        const QStringView visibility = a.value(kTableNs, QLatin1String("visibility"));
        const bool hidden = !visibility.isEmpty() && visibility != u"visible";
        QVector<ImportCell> rowCells;
        int column = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) break;
            if (token == QXmlStreamReader::DTD) damaged();
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.namespaceUri() != kTableNs ||
                (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell")) {
                xml.skipCurrentElement();
                continue;
            }
            const OdsCell c = readCell(xml, std::max(1, kMaxSheetColumn - column));
            if (c.unsavedFormula) ++unsaved;
            // A cell with repeat 3 at column 2 fills indexes 2 to 4, and the next cell starts at
            // 5. resize() fills the gap before it with empty cells. Empty cells at the end of a
            // row add nothing, and columns from limits.maxColumn on are dropped.
            const int end = std::min(column + c.repeat, limits.maxColumn);
            if (!c.cell.text.isEmpty() && column < end) {
                if (rowCells.size() < end) rowCells.resize(end);
                for (int i = column; i < end; ++i) rowCells[i] = c.cell;
            }
            column = std::min(column + c.repeat, kMaxSheetColumn);
        }
        if (xml.hasError()) damaged();
        if (!rowCells.isEmpty()) {
            // A repeated row is the same row many times over: expanded while the limit allows.
            for (int i = 0; i < repeat; ++i) {
                cells += rowCells.size();
                // Checked before the copy is stored, so a row repeated very many times stops at
                // the limit instead of filling memory first.
                if (cells > limits.maxCells) tooLarge();
                table.rows.push_back({rowNumber + i + 1, rowCells, hidden});
            }
        }
        rowNumber = std::min(rowNumber + repeat, kMaxSheetRow);
    }
};

}  // namespace

// A zip entry's header takes 30 bytes; then come its name, 8 bytes here, and its content from byte
// 38. The type is searched for in 60 bytes rather than compared at byte 38, which leaves room for
// a short extra field between name and content.
bool looksLikeOds(const QByteArray& bytes) {
    // The package's first entry is its stored, uncompressed "mimetype".
    return bytes.startsWith("PK\x03\x04") && bytes.mid(30, 8) == "mimetype" &&
           bytes.mid(38, 60).contains("application/vnd.oasis.opendocument.spreadsheet");
}

namespace ods {

ImportBook parseContent(const QByteArray& bytes, const BookLimits& limits) {
    ImportBook book;
    QXmlStreamReader xml(bytes);
    int unsaved = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) damaged();
        if (token != QXmlStreamReader::StartElement || !is(xml, kTableNs, u"table")) continue;
        SheetReader sheet{limits, {}};
        sheet.table.kind = ImportTable::Kind::Workbook;
        sheet.table.sheet = xml.attributes().value(kTableNs, QLatin1String("name")).toString();
        // Rows sit in the table, or in its header-rows, row-groups and rows elements.
        int depth = 1;
        // Depth counts the table and the row groups open around the reader: a table-header-rows
        // tag makes it 2, its end 1, and the table's own end 0. readRow() and skipCurrentElement()
        // consume their end tags, so those are not seen here.
        while (depth > 0 && !xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::DTD) damaged();
            if (t == QXmlStreamReader::EndElement) {
                --depth;
            } else if (t == QXmlStreamReader::StartElement) {
                if (is(xml, kTableNs, u"table-row"))
                    sheet.readRow(xml);
                else if (is(xml, kTableNs, u"table-header-rows") || is(xml, kTableNs, u"table-row-group") ||
                         is(xml, kTableNs, u"table-rows"))
                    ++depth;
                else
                    xml.skipCurrentElement();  // columns, shapes, named ranges
            }
        }
        unsaved += sheet.unsaved;
        book.sheets.push_back(std::move(sheet.table));
    }
    if (xml.hasError()) damaged();
    // One formula without a result on one sheet is enough to refuse the whole book, because its
    // cell would otherwise come in as whatever text is shown there.
    if (unsaved > 0) throw ImportError(unsavedFormulasText());
    return book;
}

}  // namespace ods

// A package without content.xml gets its own message, apart from that of a damaged one. The format
// name is set here because parseContent() does not set it.
ImportBook readOds(const QByteArray& bytes, const BookLimits& limits) {
    ZipArchive zip(bytes, limits, damagedText(), tooLargeText());
    if (!zip.has(u("content.xml")))
        throw ImportError(
            u("Это не книга OpenDocument (.ods): в файле нет таблиц. Сохраните файл в "
              "LibreOffice как «Электронная таблица ODF (.ods)» и откройте снова."));
    ImportBook book = ods::parseContent(zip.read(u("content.xml"), true), limits);
    if (book.sheets.isEmpty()) throw ImportError(u("В книге OpenDocument нет ни одного листа."));
    for (ImportTable& t : book.sheets) t.format = u("книга OpenDocument");
    return book;
}

}  // namespace zorvik
