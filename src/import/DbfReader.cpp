/*
 * Turns the bytes of a DBF table into rows of text cells. One parse of the header, layoutOf,
 * serves both the quick test and the full read, and its offsets are used to sample text and find
 * deletion marks directly in the bytes. The full read settles the code page first, writes that
 * choice into a temporary copy, and then lets TDBF decode the fields. Field names are decoded here
 * from the header, not taken from TDBF.
 */
#include "import/DbfReader.h"

#include "import/TextEncoding.h"
#include "listfiles/dbf/TDBF.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

#include <QFile>
#include <QTemporaryDir>

namespace zorvik {
namespace {

[[noreturn]] void damaged() { throw ImportError(u("Таблица DBF повреждена или обрезана.")); }

quint16 le16(const QByteArray& b, int at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); }
quint32 le32(const QByteArray& b, int at) {
    return quint32(uchar(b[at])) | (quint32(uchar(b[at + 1])) << 8) | (quint32(uchar(b[at + 2])) << 16) |
           (quint32(uchar(b[at + 3])) << 24);
}

struct Layout {
    int headerLength = 0, recordLength = 0, fields = 0;
    qint64 records = 0;
    QVector<char> types;
    QVector<int> offsets, widths;
    QVector<QByteArray> names;
};

// The header as the file states it; false when it cannot be a table of this file's size. The
// descriptors end at the 0x0D mark (dialects with a longer header keep other data after it).
bool layoutOf(const QByteArray& b, Layout& l) {
    // The header, one field descriptor and the end mark make 65 bytes, the least accepted; the
    // fixed offsets read below all lie inside them.
    if (b.size() < 32 + 32 + 1) return false;
    static const QByteArray versions("\x02\x03\x04\x05\x30\x31\x32\x43\x63\x83\x8B\xCB\xF5\xFB", 14);
    if (!versions.contains(b[0])) return false;
    l.records = le32(b, 4);
    l.headerLength = le16(b, 8);
    l.recordLength = le16(b, 10);
    if (l.headerLength < 65 || l.headerLength > b.size() || l.recordLength < 2 ||
        l.recordLength > TDBF::kRecordBufferSize)
        return false;
    // Byte 0 of a record is its deletion mark, so fields start at 1: widths 10 and 20 give offsets
    // 1 and 11, and the record must then be at least 31 bytes long.
    int offset = 1;
    for (int at = 32; at + 32 <= l.headerLength && b[at] != '\x0D'; at += 32) {
        const char type = b[at + 11];
        const int width = uchar(b[at + 16]);
        if (!QByteArray("CNFDLMBGIYT@O+0").contains(type) || width == 0) return false;
        const QByteArray raw = b.mid(at, 11);
        l.names << raw.left(raw.indexOf('\0') < 0 ? 11 : raw.indexOf('\0'));
        l.types << type;
        l.offsets << offset;
        l.widths << width;
        offset += width;
    }
    l.fields = int(l.types.size());
    return l.fields > 0 && offset <= l.recordLength;
}

}  // namespace

bool looksLikeDbf(const QByteArray& bytes) {
    Layout l;
    // The record count is held in 64 bits, so its product with the record length cannot overflow.
    // Extra bytes after the last record are allowed.
    return layoutOf(bytes, l) && l.headerLength + l.records * l.recordLength <= bytes.size();
}

ImportTable readDbf(const QByteArray& source) {
    Layout l;
    if (!layoutOf(source, l)) damaged();
    if (l.headerLength + l.records * l.recordLength > source.size()) damaged();

    // The code page: as the file says, else as its text reads best.
    const uchar language = uchar(source[29]);
    bool dos = language == 0x26 || language == 0x65;
    if (!dos && language != 0x57 && language != 0xC9) {
        QByteArray text;
        // The limit is tested between records, so the last record sampled is added whole even if
        // it passes 1 MiB.
        for (qint64 r = 0; r < l.records && text.size() < (1 << 20); ++r)
            for (int f = 0; f < l.fields; ++f)
                if (l.types[f] == 'C')
                    text += source.mid(l.headerLength + r * l.recordLength + l.offsets[f], l.widths[f]) + ' ';
        for (const QByteArray& n : l.names) text += n + ' ';
        dos = readsBetterAsCp866(text);
    }
    QByteArray copy = source;
    copy[29] = char(dos ? 0x26 : 0x57);  // what TDBF reads the text by

    QTemporaryDir dir;
    const QString path = dir.path() + u("/import.dbf");
    {
        // The inner block closes the file, and so flushes it, before TDBF opens the same path for
        // exclusive use.
        QFile f(path);
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(copy) != copy.size())
            throw ImportError(u("Не удалось сделать временную копию файла для чтения."));
    }

    ImportTable t;
    t.kind = ImportTable::Kind::Dbf;
    t.format = dos ? u("таблица DBF, DOS-866") : u("таблица DBF, Windows-1251");
    t.firstRowNames = true;
    ImportRow header;
    for (const QByteArray& n : l.names)
        header.cells.push_back({(dos ? fromCp866(n) : fromCp1251(n)).trimmed(), false});
    t.rows.push_back(std::move(header));
    try {
        TDBF table;
        table.SetTableName(path);
        table.SetExclusive(true);
        table.Open();
        const int fields = std::min<int>(l.fields, table.FieldCount());
        for (qint32 r = 1; r <= table.RecordCount(); ++r) {
            // Stepping comes before the deletion test, so the table's current record keeps pace
            // with r even when a row is skipped.
            if (r > 1) table.Next();
            // With a header of 97 bytes and records of 40, record 3 starts at 97 + 2 * 40 = 177.
            if (copy[l.headerLength + qint64(r - 1) * l.recordLength] == '*') continue;  // deleted
            ImportRow row;
            // Deleted records are counted too, so line numbers may have gaps.
            row.line = r;
            row.cells.reserve(fields);
            for (int f = 1; f <= fields; ++f) row.cells.push_back({table.GetFieldData(f), false});
            t.rows.push_back(std::move(row));
        }
        table.Close();
    } catch (const EDBFError& e) {
        throw ImportError(u("Таблица DBF не читается: ") + e.message());
    }
    return t;
}

}  // namespace zorvik
