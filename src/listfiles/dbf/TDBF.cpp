#include "listfiles/dbf/TDBF.h"

#include "listfiles/dbf/CachedFile.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvik {
namespace {

[[noreturn]] void fail(const QString& message) { throw EDBFError(message); }
[[noreturn]] void fail(const char* utf8) { fail(QString::fromUtf8(utf8)); }

quint16 le16(const unsigned char* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
void putLe16(unsigned char* p, quint16 v) {
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
}
void putLe32(unsigned char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = uchar(v >> (8 * i));
}

// Every byte up to the space counts as blank.
QByteArray trimmed(const char* p, int n) {
    int b = 0, e = n;
    while (b < e && uchar(p[b]) <= 0x20) ++b;
    while (e > b && uchar(p[e - 1]) <= 0x20) --e;
    return QByteArray(p + b, e - b);
}

QChar decimalSeparator() {
    QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QChar('.') : s.at(0);
}

bool allDigits(const QByteArray& s) {
    if (s.isEmpty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

QString badSize(qint32 recNo, int field) {
    return QString::fromUtf8("SetFieldData: Недопустимый размер данных\rРяд: %1, Поле: %2")
        .arg(recNo)
        .arg(field);
}
QString badData(qint32 recNo, int field) {
    return QString::fromUtf8("SetFieldData: Ошибка данных - Ряд: %1, Поле: %2").arg(recNo).arg(field);
}

// A field's padding: short, so written a word at a time rather than through memset.
void padWithSpaces(char* p, char* end) {
    const quint64 spaces = 0x2020202020202020ull;
    for (; end - p >= 8; p += 8) std::memcpy(p, &spaces, 8);
    if (end - p >= 4) {
        std::memcpy(p, &spaces, 4);
        p += 4;
    }
    if (end - p >= 2) {
        std::memcpy(p, &spaces, 2);
        p += 2;
    }
    if (p < end) *p = ' ';
}

// The blanks (every byte up to the space) at the end of a value just stored become spaces.
void trimTrailingBlanks(char* value, qsizetype size) {
    qsizetype kept = size;
    while (kept > 0 && uchar(value[kept - 1]) <= 0x20) --kept;
    padWithSpaces(value + kept, value + size);
}

// A short value's bytes without a library call: two copies that may overlap.
inline void copyBytes(char* dst, const char* src, qsizetype n) {
    if (n > 16) {
        std::memcpy(dst, src, size_t(n));
    } else if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else {
        for (qsizetype k = 0; k < n; ++k) dst[k] = src[k];
    }
}

// A whole field of spaces, sixteen at a time where it is that wide (the last sixteen overlapping).
void fillSpaces(char* p, qsizetype n) {
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i spaces = _mm_set1_epi8(' ');
        for (qsizetype at = 0;; at = std::min(at + 16, n - 16)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + at), spaces);
            if (at == n - 16) return;
        }
    }
#endif
    padWithSpaces(p, p + n);
}

// The header length is a 16-bit number.
constexpr int kMaxHeaderLength = 0xFFFF;

}  // namespace

EDBFError::EDBFError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

namespace {

// Every UTF-16 code unit's CP866 byte, worked out once by the platform's rules (its table, then
// its best-fit forms, then "?"), so that converting is one look-up a character.
struct OemTable {
    std::array<char, 0x10000> map{};
    OemTable() {
        QString every(0x10000, Qt::Uninitialized);
        for (int c = 0; c < 0x10000; ++c) every[c] = QChar(char16_t(c));
        toCp866(QStringView(every), map.data());
        map[0x00A0] = ' ';  // the no-break space is a plain space in a list file
    }
};

#if defined(__SSE2__)
// Eight characters at once when each is ASCII (kept as it is) or a letter А-я, whose bytes run in
// two blocks: А-п from 0x80, р-я from 0xE0. False, and nothing written, for any other. Eight of
// ASCII alone (digits of an account, an amount) are only narrowed.
inline bool encodeEight(const QChar* in, char* out) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), zero);
    const int asciiLanes = _mm_movemask_epi8(ascii);
    if (asciiLanes == 0xFFFF) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
        return true;
    }
    const __m128i d = _mm_sub_epi16(v, _mm_set1_epi16(0x0410));  // А = 0; А-я are 0 to 63 unsigned
    const __m128i letter = _mm_cmpeq_epi16(_mm_subs_epu16(d, _mm_set1_epi16(63)), zero);
    if ((_mm_movemask_epi8(letter) | asciiLanes) != 0xFFFF) return false;
    const __m128i upper = _mm_cmpgt_epi16(d, _mm_set1_epi16(0x2F));  // р-я
    const __m128i oem =
        _mm_add_epi16(_mm_add_epi16(d, _mm_set1_epi16(0x80)), _mm_and_si128(upper, _mm_set1_epi16(0x30)));
    const __m128i bytes = _mm_or_si128(_mm_and_si128(ascii, v), _mm_andnot_si128(ascii, oem));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(bytes, bytes));
    return true;
}
#endif

// Whether the text's last character can leave a blank byte at the end once converted: ASCII
// above the space and the letters А-я never do.
inline bool mayEndBlank(const QString& text) {
    if (text.isEmpty()) return false;
    const char16_t c = text.back().unicode();
    return c <= 0x20 || (c >= 0x80 && char16_t(c - 0x0410) >= 0x40);
}

inline void encodeOem(const QChar* in, qsizetype n, char* out) {
    static const OemTable table;
    auto each = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) out[k] = table.map[in[k].unicode()];
    };
#if defined(__SSE2__)
    if (n >= 8) {
        // Eight at a time, the last eight overlapping the ones before them rather than leave a
        // tail; a list cell of up to 30 takes at most four steps, with no loop for 16 and fewer.
        if (!encodeEight(in, out)) each(0, 8);
        for (qsizetype at = 8; at < n - 8; at += 8)
            if (!encodeEight(in + at, out + at)) each(at, at + 8);
        if (n > 8 && !encodeEight(in + n - 8, out + n - 8)) each(n - 8, n);
        return;
    }
#endif
    each(0, n);
}

}  // namespace

QByteArray ConvertCodePage(const QString& source) {
    QByteArray out(source.size(), Qt::Uninitialized);
    encodeOem(source.constData(), source.size(), out.data());
    return out;
}

void ConvertCodePage(const QString& source, char* target) {
    encodeOem(source.constData(), source.size(), target);
}

QString ConvertCodePage(const QByteArray& source) { return fromCp866(source); }

TDBF::TDBF(const Clock* clock) : clock_(clock) {
    if (!clock_) {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
}

TDBF::~TDBF() {
    if (file_) {
        dropDirect();
        file_->flush();  // what was written reaches the disk; the buffer does not
    }
}

// ---- properties ----

void TDBF::SetTableName(const QString& name) {
    if (active_) fail("TableName: Это свойство нельзя изменять, если файл открыт");
    qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    qsizetype dot = name.lastIndexOf('.');
    QString ext = dot > slash ? name.mid(dot) : QString();
    if (ext.toUpper() != QLatin1String(".DBF")) fail("TableName: Недопустимый тип файла");
    tableName_ = name;
}

void TDBF::SetExclusive(bool exclusive) {
    if (active_) fail("Exclusive: Это свойство нельзя изменять, если файл открыт");
    exclusive_ = exclusive;
}

void TDBF::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

// ---- structure ----

void TDBF::AddFieldDefs(const QString& name, TDBFFieldType type, quint8 size, quint8 FldPrecision) {
    if (active_) fail("AddFieldDefs: В открытом файле нельзя изменять описания полей");
    if (size == 0) fail("AddFieldDefs: Недопустимый размер поля");
    FieldDef f;
    switch (type) {
        case dbfLogical:
            f.type = 'L';
            f.width = 1;
            break;
        case dbfDate:
            f.type = 'D';
            f.width = 8;
            break;
        case dbfFloat:
            f.type = 'F';
            f.width = size;
            f.decimals = FldPrecision;
            break;
        case dbfNumeric:
            f.type = 'N';
            f.width = size;
            f.decimals = FldPrecision;
            break;
        case dbfCharacter:
            f.type = 'C';
            f.width = size;
            break;
        default:
            fail("AddFieldDefs: Недопустимый тип поля");
    }
    if ((f.type == 'F' || f.type == 'N') && FldPrecision != 0 && int(FldPrecision) > int(size) - 2)
        fail("AddFieldDefs: Недопустимое значение FldPrecision");
    int recordLength = 1;
    for (const FieldDef& d : fields_) recordLength += d.width;
    if (recordLength + f.width > kRecordBufferSize ||
        32 * (qsizetype(fields_.size()) + 1) + 33 > kMaxHeaderLength)
        fail("AddFieldDefs: Недопустимый размер поля");
    f.offset = recordLength;

    QByteArray n = toCp1251(name.toUpper()).left(10);
    std::memcpy(f.raw.data(), n.constData(), n.size());
    f.raw[11] = f.type;
    f.raw[16] = char(f.width);
    f.raw[17] = char(f.decimals);
    fields_.push_back(f);
}

void TDBF::CreateTable() {
    if (active_) fail("CreateTable: Необходимо закрыть открытый файл");
    if (tableName_.isEmpty()) fail("CreateTable: Необходимо указать имя файла");
    if (fields_.empty()) fail("CreateTable: Не заданы описания полей");
    QString busy = QString::fromUtf8(
                       "Файл %1 невозможно открыть в монопольном\rрежиме, т.к. он уже "
                       "используется другой программой")
                       .arg(QFileInfo(tableName_).fileName());
    QString cannot = QString::fromUtf8("CreateTable: Невозможно создать файл ") + tableName_;
    if (QFileInfo::exists(tableName_)) {
        if (CachedFile::inUse(tableName_)) fail(busy);
        if (!QFile::remove(tableName_)) fail(cannot);
    }
    refreshToday(true);
    CachedFile::Status status;
    file_ = CachedFile::open(tableName_, true, true, status);
    if (!file_) fail(cannot);

    header_.fill(0);
    header_[0] = 3;
    headerLength_ = 32 * int(fields_.size()) + 33;
    recordLength_ = 1;
    for (const FieldDef& f : fields_) recordLength_ += f.width;
    putLe16(&header_[8], quint16(headerLength_));
    putLe16(&header_[10], quint16(recordLength_));
    const std::vector<FieldDef> defs = fields_;
    try {
        WriteHeader();
        const char eof = 0x1A;
        if (!file_->write(headerLength_, &eof, 1) || !file_->flush()) fail("CreateTable: Ошибка записи EOF");
    } catch (...) {
        closeFile();
        fields_ = defs;             // kept for another try
        QFile::remove(tableName_);  // a table without its header is of no use to anyone
        throw;
    }
    closeFile();
    fields_ = defs;
    Open();  // reads the descriptors back from the file
}

// ---- open and close ----

void TDBF::Open() {
    if (active_) fail("Open: Необходимо закрыть открытый файл");
    CachedFile::Status status;
    QString problem;
    file_ = CachedFile::open(tableName_, exclusive_, false, status, &problem);
    if (!file_) {
        if (status == CachedFile::Status::NotRegular)
            fail(QString::fromUtf8("Open: Файл %1 не открыт: %2").arg(tableName_, problem));
        if (status == CachedFile::Status::Missing)
            fail(QString::fromUtf8("Open: Не найден файл ") + tableName_);
        fail(QString::fromUtf8("Файл %1 невозможно открыть в монопольном\rрежиме, т.к. он уже "
                               "используется другой программой")
                 .arg(QFileInfo(tableName_).fileName()));
    }
    refreshToday(true);
    try {
        ReadHeader();
        active_ = true;
        buffer_.fill(' ');
        markClean();
        if (recordCount_ > 0) ReadRecord(1);
    } catch (...) {
        closeFile();  // a file that cannot be read is not left half open
        throw;
    }
}

void TDBF::Close() {
    if (!active_) fail("Close: Файл не открыт");
    dropDirect();
    if (!file_->flush()) fail("WriteRecord: Ошибка сохранения записи");
    closeFile();
}

void TDBF::Reopen() {
    if (active_) Close();
    Open();
}

void TDBF::leaveDirect() {
    if (!direct_) return;
    std::memcpy(buffer_.data(), rec_, recordLength_);
    if (modified_) std::memcpy(rec_, blank_.data(), recordLength_);
    rec_ = buffer_.data();
    direct_ = false;
}

void TDBF::dropDirect() {
    if (!direct_) return;
    if (modified_) std::memcpy(rec_, blank_.data(), recordLength_);
    rec_ = buffer_.data();
    direct_ = false;
}

void TDBF::closeFile() {
    rec_ = buffer_.data();
    direct_ = false;
    file_.reset();
    header_.fill(0);
    fields_.clear();
    active_ = false;
    modified_ = false;
    recNo_ = fieldCount_ = recordCount_ = 0;
    headerLength_ = recordLength_ = 0;
}

// ---- moving ----

void TDBF::First() {
    if (recordCount_ <= 0) fail("First: В файле нет записей");
    refreshToday(true);
    leaveDirect();
    if (modified_) WriteRecord();
    ReadRecord(1);
}

void TDBF::Last() {
    if (recordCount_ <= 0) fail("Last: В файле нет записей");
    refreshToday(true);
    leaveDirect();
    if (modified_) WriteRecord();
    ReadRecord(recordCount_);
}

void TDBF::Next() {
    if (recordCount_ <= 0) fail("Next: В файле нет записей");
    if (recNo_ >= recordCount_) return;
    refreshToday(false);
    leaveDirect();
    if (modified_) WriteRecord();
    ReadRecord(recNo_ + 1);
}

void TDBF::Prior() {
    if (recordCount_ <= 0) fail("Prior: В файле нет записей");
    if (recNo_ <= 1) return;
    refreshToday(true);
    leaveDirect();
    if (modified_) WriteRecord();
    ReadRecord(recNo_ - 1);
}

void TDBF::Append() {
    if (!active_ || recordCount_ >= std::numeric_limits<qint32>::max())
        fail("Append: Ошибка сохранения записи");
    refreshToday(false);
    qint32 count = recordCount_ + 1;
    const qint64 at = recordOffset(count);
    // An appended record being filled in place stays there only while the writes below cannot
    // fail nor load a block; otherwise it goes back to the buffer first, as it always was.
    if (direct_ && !(file_->inMemory(at, recordLength_ + 1) && file_->inMemory(4, 4))) leaveDirect();
    if (!file_->write(at, blank_.data(), recordLength_ + 1)) fail("Append: Ошибка сохранения записи");
    // Of the header only the record count changes.
    unsigned char countBytes[4];
    putLe32(countBytes, quint32(count));
    if (!file_->write(4, reinterpret_cast<const char*>(countBytes), 4))
        fail("Append: Ошибка сохранения записи");
    std::memcpy(&header_[4], countBytes, 4);
    recordCount_ = count;
    // Last, without asking the clock again; the new record is the blank just written, filled
    // where it lies when it is all in one block of the copy.
    if (modified_) WriteRecord();
    if (char* p = file_->at(at, recordLength_)) {
        rec_ = p;
        direct_ = true;
    } else {
        rec_ = buffer_.data();
        direct_ = false;
        std::memcpy(buffer_.data(), blank_.data(), recordLength_);
    }
    recNo_ = recordCount_;
    markClean();
}

void TDBF::Post() {
    refreshToday(true);
    leaveDirect();
    if (recordCount_ > 0) WriteRecord();
    if (file_ && !file_->flush()) fail("WriteRecord: Ошибка сохранения записи");
}

// ---- fields ----

std::string_view TDBF::FieldBytes(int field) const {
    if (field < 1 || field > fieldCount_)
        fail(QString::fromUtf8("GetFieldData: Неверный номер поля: ") + QString::number(field));
    const FieldDef& f = fields_[field - 1];
    const char* p = rec_ + f.offset;
    int b = 0, e = f.width;
    while (b < e && uchar(p[b]) <= 0x20) ++b;
    while (e > b && uchar(p[e - 1]) <= 0x20) --e;
    return std::string_view(p + b, size_t(e - b));
}

QString TDBF::GetFieldData(int field) const {
    if (field < 1 || field > fieldCount_)
        fail(QString::fromUtf8("GetFieldData: Неверный номер поля: ") + QString::number(field));
    const FieldDef& f = fields_[field - 1];
    QByteArray raw = trimmed(rec_ + f.offset, f.width);
    switch (f.type) {
        case 'C':
            return dosText() ? fromCp866(raw) : fromCp1251(raw);
        case 'D': {
            if (raw.isEmpty()) return QString();
            QString s = QString::fromLatin1(raw);
            return s.mid(6, 2) + '.' + s.mid(4, 2) + '.' + s.mid(2, 2);
        }
        case 'F':
        case 'N': {
            QString s = fromCp1251(raw);
            qsizetype dot = s.indexOf('.');
            if (dot >= 0) s[dot] = decimalSeparator();
            return s;
        }
        case 'L': {
            if (raw.isEmpty()) return QString();
            char c = raw.at(0);
            if (c == 'F' || c == 'N' || c == 'f' || c == 'n') return QStringLiteral("False");
            if (c == 'T' || c == 'Y' || c == 't' || c == 'y') return QStringLiteral("True");
            return QStringLiteral(" ");
        }
        default:
            return fromCp1251(raw);
    }
}

inline char* TDBF::blankCharField(const FieldDef& f) {
    char* dst = rec_ + f.offset;
    fillSpaces(dst, f.width);
    return dst;
}

inline void TDBF::finishCharField(const FieldDef& f, qsizetype size, bool mayEndBlank) {
    if (mayEndBlank) trimTrailingBlanks(rec_ + f.offset, size);
    fieldChanged(f);
}

void TDBF::SetFieldData(int field, const QString& value) {
    // A text that fits its character field is converted straight into the record buffer; only its
    // trailing blanks are then left out (the no-break space is one once converted).
    if (dosText() && field >= 1 && field <= fieldCount_) {
        const FieldDef& f = fields_[field - 1];
        if (f.type == 'C' && value.size() <= f.width) {
            encodeOem(value.constData(), value.size(), blankCharField(f));
            finishCharField(f, value.size(), mayEndBlank(value));
            return;
        }
    }
    const QByteArray bytes = dosText() ? ConvertCodePage(value) : toCp1251(value);
    setField(field, bytes.constData(), bytes.size());
}

void TDBF::SetRecordData(const TDBFCell* cells, int count) {
    // Character fields that the values fit go straight into the record, as in SetFieldData, the
    // changed range noted once for each run of them; anything else takes SetFieldData's own way,
    // with its checks and messages.
    const bool dos = dosText();
    for (int i = 0; i < count; ++i) {
        int from = kRecordBufferSize, to = 0;
        for (; i < count && i < fieldCount_; ++i) {
            const FieldDef& f = fields_[size_t(i)];
            const TDBFCell& c = cells[i];
            if (f.type != 'C') break;
            char* dst = rec_ + f.offset;
            qsizetype n = 0;
            bool mayEnd = false;
            if (c.text) {
                n = c.text->size();
                if (!dos || n > f.width) break;
                fillSpaces(dst, f.width);
                encodeOem(c.text->constData(), n, dst);
                mayEnd = mayEndBlank(*c.text);
            } else {
                n = qsizetype(c.bytes.size());
                if (n > f.width) break;
                fillSpaces(dst, f.width);
                copyBytes(dst, c.bytes.data(), n);
                mayEnd = n > 0 && uchar(c.bytes.back()) <= 0x20;
            }
            if (mayEnd) trimTrailingBlanks(dst, n);
            from = std::min(from, f.offset);
            to = std::max(to, f.offset + f.width);
        }
        if (from < to) {
            modified_ = true;
            dirtyFrom_ = std::min(dirtyFrom_, from);
            dirtyTo_ = std::max(dirtyTo_, to);
        }
        if (i >= count) return;
        const TDBFCell& c = cells[i];
        if (c.text)
            SetFieldData(i + 1, *c.text);
        else
            setField(i + 1, c.bytes.data(), qsizetype(c.bytes.size()));
    }
}

void TDBF::SetFieldData(int field, const QByteArray& value) {
    setField(field, value.constData(), value.size());
}

QByteArray TDBF::formatValue(int field, QByteArray value) const {
    const FieldDef& f = fields_[field - 1];
    switch (f.type) {
        case 'D': {
            QByteArray dd = value.mid(0, 2), mm = value.mid(3, 2), yy = value.mid(6, 2);
            if (!allDigits(dd) || !allDigits(mm) || !allDigits(yy)) fail(badData(recNo_, field));
            int year = 1900 + yy.toInt();
            if (year <= 1950) year += 100;
            QDate d(year, mm.toInt(), dd.toInt());
            if (!d.isValid()) fail(badData(recNo_, field));
            return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        }
        case 'F':
        case 'N': {
            QString s = QString::fromLatin1(value);
            if (decimalSeparator() == QChar(',')) s.replace(',', '.');
            bool ok = false;
            double v = s.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v)) fail(badData(recNo_, field));
            if (std::fabs(v) >= 1e256) fail(badSize(recNo_, field));  // far wider than any field
            QByteArray out = QByteArray::number(v, 'f', f.decimals);
            if (out.startsWith('-') && out.count('0') == out.size() - 1 - (f.decimals ? 1 : 0))
                out.remove(0, 1);  // no "-0.00"
            return out;
        }
        case 'L': {
            QByteArray u = value.toUpper();
            if (u == "TRUE" || u == "YES") return "T";
            if (u == "FALSE" || u == "NO") return "F";
            return " ";
        }
        default:
            return value;
    }
}

void TDBF::setField(int field, const char* data, qsizetype size) {
    if (field < 1 || field > fieldCount_)
        fail(QString::fromUtf8("SetFieldData: Неверный номер поля: ") + QString::number(field));
    const FieldDef& f = fields_[field - 1];
    while (size > 0 && uchar(data[size - 1]) <= 0x20) --size;
    if (f.type != 'L' && size > f.width) fail(badSize(recNo_, field));
    QByteArray formatted;
    if (size > 0 && f.type != 'C') {
        formatted = formatValue(field, QByteArray(data, size));
        data = formatted.constData();
        size = formatted.size();
    }
    // Whatever the type, nothing is written past the field.
    if (size > f.width) fail(badSize(recNo_, field));
    char* dst = rec_ + f.offset;
    qsizetype pad = f.width - size;
    if (f.type == 'F' || f.type == 'M' || f.type == 'N') {
        padWithSpaces(dst, dst + pad);
        std::memcpy(dst + pad, data, size);
    } else {
        std::memcpy(dst, data, size);
        padWithSpaces(dst + size, dst + f.width);
    }
    fieldChanged(f);
}

// ---- internal steps ----

qint64 TDBF::recordOffset(qint32 recNo) const { return headerLength_ + qint64(recNo - 1) * recordLength_; }

void TDBF::ReadHeader() {
    const char* readError = "ReadHeader: Ошибка чтения заголовка файла";
    std::array<unsigned char, 32> h{};
    if (!file_->read(0, reinterpret_cast<char*>(h.data()), 32)) fail(readError);
    const qint64 fileSize = file_->size();
    const int headerLength = le16(&h[8]);
    const int recordLength = le16(&h[10]);
    const quint32 count = le32(&h[4]);
    // A header that lies about the file is refused before anything is read by it.
    if (recordLength < 1 || recordLength > kRecordBufferSize) fail(readError);
    if (headerLength < 32 || headerLength > fileSize) fail(readError);
    if (count > quint32(std::numeric_limits<qint32>::max())) fail(readError);
    if (headerLength + qint64(count) * recordLength > fileSize) fail(readError);

    const int fieldCount = headerLength / 32 - 1;
    std::vector<FieldDef> fields(fieldCount);
    int offset = 1;
    for (int i = 0; i < fieldCount; ++i) {
        FieldDef& f = fields[i];
        if (!file_->read(32 * qint64(i + 1), f.raw.data(), 32)) fail(readError);
        f.type = f.raw[11];
        f.width = uchar(f.raw[16]);
        f.decimals = uchar(f.raw[17]);
        f.offset = offset;
        offset += f.width;
        if (offset > recordLength) fail(readError);
    }
    header_ = h;
    headerLength_ = headerLength;
    recordLength_ = recordLength;
    std::memset(blank_.data(), ' ', recordLength);
    blank_[recordLength] = 0x1A;
    fields_ = std::move(fields);
    fieldCount_ = fieldCount;
    recordCount_ = qint32(count);
    recNo_ = recordCount_ > 0 ? 1 : 0;
}

void TDBF::ReadRecord(qint32 recNo) {
    if (recNo < 1 || recNo > recordCount_ || !file_->read(recordOffset(recNo), buffer_.data(), recordLength_))
        fail("ReadRecord: Ошибка чтения записи");
    recNo_ = recNo;
    markClean();
}

void TDBF::WriteHeader() {
    if (!today().isValid()) fail("SetDbfDate: Неверное значение даты");
    std::memcpy(&header_[1], todayBytes_.data(), 3);
    QByteArray bytes(reinterpret_cast<const char*>(header_.data()), 32);
    for (const FieldDef& f : fields_) bytes.append(f.raw.data(), 32);
    bytes.append('\x0D');
    if (!file_->write(0, bytes.constData(), bytes.size()) || !file_->flush())
        fail("WriteHeader: Ошибка сохранения заголовка файла");
}

void TDBF::WriteRecord() {
    // A change made while there is no current record belongs to no record: it is dropped
    // rather than written over the header.
    if (recNo_ < 1 || recNo_ > recordCount_) {
        markClean();
        return;
    }
    if (!today().isValid() || std::memcmp(&header_[1], todayBytes_.data(), 3) != 0) SetDbfDate(today_);
    // Filled in place: already in the copy, its block pending since the Append (Append lets nothing
    // load or flush a block while it is so).
    if (direct_) {
        markClean();
        return;
    }
    // Only this table writes the copy of an exclusive file: there the buffer differs from the
    // record only where fields were set. A shared file takes the whole record, as it always did.
    int from = 0, to = recordLength_;
    if (file_->cached()) {
        from = dirtyFrom_;
        to = std::min(dirtyTo_, recordLength_);
    }
    if (from < to && !file_->write(recordOffset(recNo_) + from, buffer_.data() + from, to - from))
        fail("WriteRecord: Ошибка сохранения записи");
    markClean();
}

void TDBF::SetDbfDate(const QDate& date) {
    if (!date.isValid()) fail("SetDbfDate: Неверное значение даты");
    unsigned char ymd[3] = {uchar(((date.year() - 1900) % 256 + 256) % 256), uchar(date.month()),
                            uchar(date.day())};
    if (!file_->write(1, reinterpret_cast<const char*>(ymd), 3))
        fail("SetDbfDate: Ошибка записи в заголовок файла");
    std::memcpy(&header_[1], ymd, 3);
}

void TDBF::refreshToday(bool always) {
    // Only marks the date as due: the clock is asked when a write needs it (a read never does).
    // Asking the system clock costs microseconds, a record far less, so Next and Append have it
    // asked again at most once a second.
    if (always) {
        todayDue_ = true;
    } else if ((++sinceToday_ & 63) == 0 &&
               std::chrono::steady_clock::now() - todayAt_ > std::chrono::seconds(1)) {
        todayDue_ = true;
    }
}

const QDate& TDBF::today() {
    if (todayDue_ || !today_.isValid()) {
        today_ = clock_->today();
        todayAt_ = std::chrono::steady_clock::now();
        todayDue_ = false;
        if (today_.isValid())
            todayBytes_ = {uchar(((today_.year() - 1900) % 256 + 256) % 256), uchar(today_.month()),
                           uchar(today_.day())};
    }
    return today_;
}

}  // namespace zorvik
