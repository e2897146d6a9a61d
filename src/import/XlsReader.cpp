#include "import/XlsReader.h"

#include "platform/Isolated.h"
#include "platform/Text.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <freexl.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace zorvik {
namespace {

QString damagedText() { return u("Книга Excel 97–2003 (.xls) повреждена или обрезана."); }
[[noreturn]] void damaged() { throw ImportError(damagedText()); }
[[noreturn]] void tooLarge() {
    throw ImportError(u("Книга Excel 97–2003 (.xls) слишком велика для списка сотрудников."));
}

quint16 le16(const QByteArray& b, qint64 at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); }
quint32 le32(const QByteArray& b, qint64 at) {
    return quint32(le16(b, at)) | (quint32(le16(b, at + 2)) << 16);
}

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegular = 0xFFFFFFFA;

// The compound file (OLE2) around the book: sectors chained through the FAT, small streams in
// the mini stream. Every index is checked against the file, every chain against looping.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : f_(file) {}

    QByteArray stream(const QStringList& names) {
        if (f_.size() < 512 || !looksLikeXls(f_) || le16(f_, 0x1C) != 0xFFFE) return {};
        const int shift = le16(f_, 0x1E);
        if (shift != 9 && shift != 12) return {};
        sector_ = 1 << shift;
        const int miniShift = le16(f_, 0x20);
        if (miniShift != 6) return {};
        if (!readFat()) return {};
        const QByteArray dir = chain(le32(f_, 0x30), -1);
        if (dir.size() < 128) return {};
        // Entry 0 is the root: its chain is the mini stream.
        const quint32 rootStart = le32(dir, 116);
        const qint64 rootSize = le32(dir, 120);
        for (qint64 at = 128; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = le16(dir, at + 64);
            if (dir[at + 66] != 2 || nameBytes < 2 || nameBytes > 64) continue;  // streams only
            QString name;
            for (int i = 0; i + 2 < nameBytes; i += 2) name += QChar(le16(dir, at + i));
            if (!names.contains(name, Qt::CaseInsensitive)) continue;
            const quint32 start = le32(dir, at + 116);
            const qint64 size = le32(dir, at + 120);
            if (size >= qint64(le32(f_, 0x38))) return chain(start, size);
            // A small stream: in the mini stream, through the mini FAT.
            const QByteArray mini = chain(rootStart, rootSize);
            const QByteArray miniFatBytes = chain(le32(f_, 0x3C), -1);
            QByteArray out;
            quint32 s = start;
            for (qint64 n = 0; out.size() < size; ++n) {
                if (s > kLastRegular || n > miniFatBytes.size() / 4 || qint64(s) * 64 + 64 > mini.size())
                    return {};
                out += mini.mid(qint64(s) * 64, 64);
                s = qint64(s) * 4 + 4 <= miniFatBytes.size() ? le32(miniFatBytes, qint64(s) * 4)
                                                             : kEndOfChain;
            }
            return out.left(size);
        }
        return {};
    }

private:
    qint64 sectorCount() const { return (f_.size() - 512) / sector_ + 1; }

    bool readFat() {
        QVector<quint32> fatSectors;
        const quint32 fatCount = le32(f_, 0x2C);
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << le32(f_, 0x4C + i * 4);
        quint32 difat = le32(f_, 0x44);
        for (qint64 n = 0; difat <= kLastRegular && quint32(fatSectors.size()) < fatCount; ++n) {
            if (n > sectorCount()) return false;
            const qint64 at = 512 + qint64(difat) * sector_;
            if (at + sector_ > f_.size()) return false;
            for (int i = 0; i < sector_ / 4 - 1 && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors << le32(f_, at + i * 4);
            difat = le32(f_, at + sector_ - 4);
        }
        if (fatSectors.size() > sectorCount()) return false;
        for (quint32 s : fatSectors) {
            const qint64 at = 512 + qint64(s) * sector_;
            if (s > kLastRegular || at + sector_ > f_.size()) return false;
            for (int i = 0; i < sector_ / 4; ++i) fat_ << le32(f_, at + i * 4);
        }
        return true;
    }

    // The sectors of a chain in order, cut to size (-1: the whole chain); empty when broken.
    QByteArray chain(quint32 start, qint64 size) const {
        QByteArray out;
        quint32 s = start;
        for (qint64 n = 0; s != kEndOfChain && (size < 0 || out.size() < size); ++n) {
            const qint64 at = 512 + qint64(s) * sector_;
            if (s > kLastRegular || n > fat_.size() || at + sector_ > f_.size() + sector_ || at >= f_.size())
                return {};
            out += f_.mid(at, sector_);  // the last sector of a file may be cut short
            s = s < quint32(fat_.size()) ? fat_[s] : kEndOfChain;
        }
        if (size >= 0) {
            if (out.size() < size) return {};
            out.truncate(size);
        }
        return out;
    }

    const QByteArray& f_;
    int sector_ = 512;
    QVector<quint32> fat_;
};

// A BIFF record of the workbook stream.
struct Record {
    quint16 type = 0;
    qint64 at = 0;  // of its data
    int size = 0;
};

bool recordAt(const QByteArray& s, qint64 at, Record& r) {
    if (at + 4 > s.size()) return false;
    r.type = le16(s, at);
    r.size = le16(s, at + 2);
    r.at = at + 4;
    return r.at + r.size <= s.size();
}

// count characters of a BIFF8 string whose flags byte stands at offset flags of the record and
// the characters right after it (one byte each, or two when the flag says so); cut at the
// record's end.
QString biff8Chars(const QByteArray& s, const Record& r, int flags, int count) {
    const bool wide = uchar(s[r.at + flags]) & 1;
    QString out;
    for (int i = 0; i < count; ++i) {
        const qint64 at = r.at + flags + 1 + (wide ? i * 2 : i);
        if (at + (wide ? 2 : 1) > r.at + r.size) break;
        out += wide ? QChar(le16(s, at)) : QChar(uchar(s[at]));
    }
    return out;
}

// A sheet name of a BOUNDSHEET record: BIFF8 keeps it as a Unicode string, BIFF5 in the book's
// code page (only compared, never shown: Latin-1 is enough).
QString sheetName(const QByteArray& s, const Record& r, bool biff8) {
    if (r.size < 7) damaged();
    const int count = uchar(s[r.at + 6]);
    if (!biff8) return QString::fromLatin1(s.mid(r.at + 7, std::min(count, r.size - 7)));
    if (r.size < 8) damaged();
    return biff8Chars(s, r, 7, count);
}

// A formula that is one range and one SUM / COUNT / COUNTA / SUBTOTAL over it, the range over
// several rows: a total line. Its parsed tokens: tArea, then tAttrSum or tFuncVar.
bool isRangeTotal(const QByteArray& s, qint64 at, int cce) {
    if (cce < 13) return false;
    const uchar area = uchar(s[at]);
    if (area != 0x25 && area != 0x45 && area != 0x65) return false;
    const bool rowsDiffer = le16(s, at + 1) != le16(s, at + 3);
    const uchar op = uchar(s[at + 9]);
    if (op == 0x19) return rowsDiffer && (uchar(s[at + 10]) & 0x10);  // tAttrSum
    if (op != 0x22 && op != 0x42 && op != 0x62) return false;
    const quint16 function = le16(s, at + 11) & 0x7FFF;
    return rowsDiffer && (function == 4 || function == 0 || function == 169 || function == 344);
}

// The saved result of a FORMULA record: a number, or (marked by 0xFFFF in its last two bytes) a
// text (given by the STRING record after it), a boolean, an error or an empty text.
ImportCell formulaResult(const QByteArray& s, const Record& r) {
    ImportCell c;
    if (le16(s, r.at + 12) != 0xFFFF) {
        double v = 0;
        const QByteArray raw = s.mid(r.at + 6, 8);
        std::memcpy(&v, raw.constData(), sizeof v);  // little-endian IEEE, as the machine
        if (std::isfinite(v)) {
            c.text = QString::number(v, 'g', 17);
            c.numeric = true;
        }
        return c;
    }
    switch (uchar(s[r.at + 6])) {
        case 1:
            c.text = uchar(s[r.at + 8]) ? u("ИСТИНА") : u("ЛОЖЬ");
            break;
        case 2:
            c.text = u("#ОШИБКА");
            break;
        default:
            break;
    }
    return c;
}

// A BIFF8 string of a STRING record: its count, a flags byte, the characters (one byte each, or
// two when the flag says so).
QString biff8String(const QByteArray& s, const Record& r) {
    if (r.size < 3) return {};
    return biff8Chars(s, r, 2, le16(s, r.at));
}

}  // namespace

bool looksLikeXls(const QByteArray& bytes) { return bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); }

namespace xls {

QByteArray workbookStream(const QByteArray& file) {
    CompoundFile cf(file);
    return cf.stream({u("Workbook"), u("Book")});
}

BookFacts bookFacts(const QByteArray& s) {
    BookFacts facts;
    Record r;
    if (!recordAt(s, 0, r) || (r.type != 0x0809 && r.type != 0x0409 && r.type != 0x0209) || r.size < 4)
        damaged();
    const bool biff8 = le16(s, r.at) == 0x0600;
    QVector<qint64> positions;
    // The book's globals: the password, the sheets and where their records start.
    for (qint64 at = r.at + r.size; recordAt(s, at, r) && r.type != 0x000A; at = r.at + r.size) {
        if (r.type == 0x002F) facts.password = true;
        if (r.type == 0x0085 && r.size >= 6) {
            const int kind = r.size >= 6 ? uchar(s[r.at + 5]) : -1;
            if (kind != 0) continue;  // charts, macro and module sheets
            positions << le32(s, r.at);
            facts.sheets.push_back({sheetName(s, r, biff8), {}, {}, 0});
        }
    }
    if (facts.password) return facts;
    for (int i = 0; i < positions.size(); ++i) {
        SheetFacts& sheet = facts.sheets[i];
        for (qint64 at = positions[i]; recordAt(s, at, r) && r.type != 0x000A; at = r.at + r.size) {
            if (r.type == 0x0208 && r.size >= 16 && (le16(s, r.at + 12) & 0x20)) {
                sheet.hiddenRows.insert(le16(s, r.at) + 1);
            } else if (r.type == 0x0200 && biff8 && r.size >= 12) {
                const qint64 rows = qint64(le32(s, r.at + 4)) - le32(s, r.at);
                const qint64 columns = qint64(le16(s, r.at + 10)) - le16(s, r.at + 8);
                sheet.declaredCells = std::max<qint64>(0, rows) * std::max<qint64>(0, columns);
            } else if (r.type == 0x0200 && !biff8 && r.size >= 8) {
                const qint64 rows = qint64(le16(s, r.at + 2)) - le16(s, r.at);
                const qint64 columns = qint64(le16(s, r.at + 6)) - le16(s, r.at + 4);
                sheet.declaredCells = std::max<qint64>(0, rows) * std::max<qint64>(0, columns);
            } else if (r.type == 0x0006 && biff8 && r.size >= 22) {
                ImportCell cell = formulaResult(s, r);
                const int cce = le16(s, r.at + 20);
                cell.listTotal = 22 + cce <= r.size && isRangeTotal(s, r.at + 22, cce);
                if (uchar(s[r.at + 6]) == 0 && le16(s, r.at + 12) == 0xFFFF) {
                    // A text result: in the STRING record that follows.
                    Record next;
                    if (recordAt(s, r.at + r.size, next) && next.type == 0x0207)
                        cell.text = biff8String(s, next);
                }
                sheet.formulas.insert(qint64(le16(s, r.at)) << 16 | le16(s, r.at + 2), cell);
            }
        }
    }
    return facts;
}

}  // namespace xls

namespace {

struct FreeXlBook {
    const void* handle = nullptr;
    ~FreeXlBook() {
        if (handle) freexl_close(handle);
    }
};

ImportCell cellOf(const FreeXL_CellValue& v) {
    ImportCell c;
    switch (v.type) {
        case FREEXL_CELL_INT:
            c.text = QString::number(v.value.int_value);
            c.numeric = true;
            break;
        case FREEXL_CELL_DOUBLE:
            c.text = QString::number(v.value.double_value, 'g', 17);
            c.numeric = true;
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            if (v.value.text_value) c.text = QString::fromUtf8(v.value.text_value);
            break;
        default:
            break;
    }
    return c;
}

// The cells of every sheet through FreeXL, with the facts read from the records beside it.
ImportBook readWithFreeXl(const QByteArray& bytes, const xls::BookFacts& facts, const BookLimits& limits) {
    // FreeXL reads a file: a private copy, removed with its folder.
    QTemporaryDir dir;
    if (!dir.isValid()) throw ImportError(u("Не удалось создать временную папку для чтения книги."));
    const QString path = dir.filePath(u("book.xls"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw ImportError(u("Не удалось записать временную копию книги."));
    }
    FreeXlBook book;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &book.handle);
    if (rc == FREEXL_INSUFFICIENT_MEMORY) tooLarge();
    if (rc != FREEXL_OK) damaged();
    unsigned int info = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw ImportError(u("Книга Excel 97–2003 (.xls) защищена паролем, её нельзя прочитать."));
    unsigned int count = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) damaged();

    ImportBook out;
    qint64 cells = 0;
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle, quint16(i), &name) != FREEXL_OK ||
            freexl_select_active_worksheet(book.handle, quint16(i)) != FREEXL_OK)
            damaged();
        ImportTable t;
        t.kind = ImportTable::Kind::Workbook;
        t.format = u("книга Excel 97–2003");
        t.sheet = name ? QString::fromUtf8(name) : QString();
        // The facts of the same sheet: by name, else by place.
        const xls::SheetFacts* sheetFacts =
            i < quint32(facts.sheets.size()) ? &facts.sheets[int(i)] : nullptr;
        for (const xls::SheetFacts& s : facts.sheets)
            if (s.name == t.sheet) sheetFacts = &s;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(book.handle, &rows, &columns) != FREEXL_OK) damaged();
        // A sheet without a DIMENSIONS record of its own is sized by FreeXL: the limit holds there too.
        if (qint64(rows) * columns > limits.maxCells) tooLarge();
        const int readColumns = std::min<int>(columns, limits.maxColumn);
        for (unsigned int r = 0; r < rows; ++r) {
            ImportRow row;
            row.line = int(r) + 1;
            row.hidden = sheetFacts && sheetFacts->hiddenRows.contains(row.line);
            for (int c = 0; c < readColumns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(book.handle, r, quint16(c), &v) != FREEXL_OK) continue;
                ImportCell cell = cellOf(v);
                const auto formula = sheetFacts ? sheetFacts->formulas.constFind(qint64(r) << 16 | c)
                                                : QHash<qint64, ImportCell>::const_iterator();
                if (sheetFacts && formula != sheetFacts->formulas.cend()) cell = formula.value();
                if (cell.text.isEmpty()) continue;
                if (row.cells.size() <= c) {
                    cells += c + 1 - row.cells.size();
                    if (cells > limits.maxCells) tooLarge();
                    row.cells.resize(c + 1);
                }
                row.cells[c] = std::move(cell);
            }
            if (!row.cells.isEmpty()) t.rows.push_back(std::move(row));
        }
        out.sheets.push_back(std::move(t));
    }
    if (out.sheets.isEmpty()) throw ImportError(u("В книге Excel 97–2003 нет ни одного листа с таблицей."));
    return out;
}

// The book as it crosses from the child process: a tag (0 a book, 1 a refusal with its text),
// then the sheets.
constexpr int kFreeXlTimeoutMs = 120'000;

void writeBook(QDataStream& s, const ImportBook& book) {
    s << quint8(0) << qint32(book.sheets.size());
    for (const ImportTable& t : book.sheets) {
        s << t.format << t.sheet << qint32(t.rows.size());
        for (const ImportRow& r : t.rows) {
            s << qint32(r.line) << r.hidden << qint32(r.cells.size());
            for (const ImportCell& c : r.cells) s << c.text << c.numeric << c.listTotal;
        }
    }
}

ImportBook readBook(const QByteArray& bytes) {
    QDataStream s(bytes);
    quint8 tag = 0xFF;
    s >> tag;
    if (tag == 1) {
        QString message;
        s >> message;
        if (s.status() == QDataStream::Ok) throw ImportError(message);
    }
    if (tag != 0) damaged();
    ImportBook book;
    qint32 sheets = 0;
    s >> sheets;
    for (qint32 i = 0; i < sheets && s.status() == QDataStream::Ok; ++i) {
        ImportTable t;
        t.kind = ImportTable::Kind::Workbook;
        qint32 rows = 0;
        s >> t.format >> t.sheet >> rows;
        for (qint32 r = 0; r < rows && s.status() == QDataStream::Ok; ++r) {
            ImportRow row;
            qint32 line = 0, cells = 0;
            s >> line >> row.hidden >> cells;
            row.line = line;
            for (qint32 c = 0; c < cells && s.status() == QDataStream::Ok; ++c) {
                ImportCell cell;
                s >> cell.text >> cell.numeric >> cell.listTotal;
                row.cells.push_back(std::move(cell));
            }
            t.rows.push_back(std::move(row));
        }
        book.sheets.push_back(std::move(t));
    }
    if (s.status() != QDataStream::Ok || !s.atEnd()) damaged();
    return book;
}

}  // namespace

ImportBook readXls(const QByteArray& bytes, const BookLimits& limits) {
    const QByteArray stream = xls::workbookStream(bytes);
    if (stream.isEmpty())
        throw ImportError(u("Это не книга Excel 97–2003 (.xls): в файле нет книги, или он повреждён."));
    const xls::BookFacts facts = xls::bookFacts(stream);
    if (facts.password)
        throw ImportError(
            u("Книга Excel 97–2003 (.xls) защищена паролем, её нельзя прочитать. Откройте её в Excel или "
              "LibreOffice, сохраните без пароля и откройте снова."));
    for (const xls::SheetFacts& s : facts.sheets)
        if (s.declaredCells > limits.maxCells) tooLarge();

    // FreeXL itself can read past its buffers on a damaged book: it runs in a child process,
    // and whatever happens there, the clerk gets a damaged-book message and the program goes on.
    const IsolatedResult run = runIsolated(
        [&] {
            QByteArray out;
            QDataStream s(&out, QIODevice::WriteOnly);
            try {
                writeBook(s, readWithFreeXl(bytes, facts, limits));
            } catch (const ImportError& e) {
                s << quint8(1) << e.message();
            }
            return out;
        },
        kFreeXlTimeoutMs);
    if (run.outcome != IsolatedResult::Outcome::Done) damaged();
    return readBook(run.output);
}

}  // namespace zorvik
