#pragma once
// TDBF: one dBASE III table file (no memo, no index), a record at a time.
//
// Records that First/Last/Next/Prior/Append write go into the component's copy of the file and
// reach the disk at Post, Close and destruction (at once when the table is opened with
// Exclusive = false, so that other openers see them); a table written front to back also sends
// each 64 KB of it on as soon as it is complete. The record buffer itself is written only
// by those moves and by Post: a change made with SetFieldData and followed by Close alone is lost.
// A record just appended to an exclusive table is filled where it lies in the copy rather than
// in a buffer of its own, until the next call that touches the file; Close then puts the blank
// back over any change not yet written.
// Exclusive (the default) is an advisory lock no other opener shares; a shared opener shares
// with other shared ones only.
#include "platform/Clock.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace zorvik {

class CachedFile;

// Every failure of TDBF; message() is the text shown to the clerk.
class EDBFError : public std::exception {
public:
    explicit EDBFError(QString message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

enum TDBFFieldType : int {
    dbfLogical = 0,    // "L"
    dbfDate = 1,       // "D"
    dbfFloat = 2,      // "F"
    dbfNumeric = 3,    // "N"
    dbfCharacter = 4,  // "C"
};

// Text toward the DOS code page (CP866): "І"/"і" become Latin "I"/"i", typographic quotes and
// dashes and the no-break space get their plain forms, anything else CP866 lacks becomes "?".
// One character gives one byte.
QByteArray ConvertCodePage(const QString& source);
// The same into target, which takes source.size() bytes.
void ConvertCodePage(const QString& source, char* target);
// DOS code page bytes back to text.
QString ConvertCodePage(const QByteArray& source);

// One field's value for TDBF::SetRecordData: a text (converted as SetFieldData converts a text), or,
// when text is null, bytes stored as given.
struct TDBFCell {
    const QString* text = nullptr;
    std::string_view bytes;
};

class TDBF {
public:
    static constexpr int kRecordBufferSize = 4000;

    // clock gives today's date for the header; null means the system clock.
    explicit TDBF(const Clock* clock = nullptr);
    ~TDBF();
    TDBF(const TDBF&) = delete;
    TDBF& operator=(const TDBF&) = delete;

    QString TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool exclusive);

    bool Active() const { return active_; }
    void SetActive(bool active);
    bool Modified() const { return modified_; }
    qint32 RecNo() const { return recNo_; }
    qint32 FieldCount() const { return fieldCount_; }
    qint32 RecordCount() const { return recordCount_; }
    // The header's language byte: 0x26 and 0x65 mark DOS text, 0x57 Windows text.
    quint8 LanguageByte() const { return header_[29]; }

    void AddFieldDefs(const QString& name, TDBFFieldType type, quint8 size, quint8 FldPrecision);
    void CreateTable();
    void Open();
    void Close();
    void Reopen();

    void First();
    void Last();
    void Next();
    void Prior();
    void Append();
    void Post();

    // Field numbers are 1-based. Character fields are decoded from the DOS code page when the
    // language byte says DOS text (0x26, 0x65), from the Windows code page otherwise.
    QString GetFieldData(int field) const;
    // The field's stored bytes without the blanks around them, undecoded; valid until the
    // record changes. For readers that only need digits out of many records.
    std::string_view FieldBytes(int field) const;
    // The value's bytes are stored as given: callers convert text with ConvertCodePage first.
    void SetFieldData(int field, const QByteArray& value);
    // Text in the code page GetFieldData reads this file in.
    void SetFieldData(int field, const QString& value);
    // Fields 1 to count from cells, as count SetFieldData calls in order would set them (and fail
    // at the same field, the fields before it set): a row of a long table in one call.
    void SetRecordData(const TDBFCell* cells, int count);

private:
    struct FieldDef {
        std::array<char, 32> raw{};  // the descriptor as stored
        char type = 'C';
        int width = 0;
        int decimals = 0;
        int offset = 0;  // within the record, after the deletion flag
    };

    void ReadHeader();
    void ReadRecord(qint32 recNo);
    void WriteHeader();
    void WriteRecord();
    void SetDbfDate(const QDate& date);

    void requireClosed(const char* operation, const char* message) const;
    qint64 recordOffset(qint32 recNo) const;
    void flushOrThrow(const QString& message);
    void closeFile();
    // The appended record goes back to buffer_, its unwritten changes with it; the copy keeps the blank.
    void leaveDirect();
    // Close's way: the unwritten changes are dropped.
    void dropDirect();
    void refreshToday(bool always);
    const QDate& today();
    bool dosText() const { return header_[29] == 0x26 || header_[29] == 0x65; }
    QByteArray formatValue(int field, QByteArray value) const;
    void setField(int field, const char* data, qsizetype size);
    // A character field's fast store: blankCharField fills the field with spaces and gives where
    // the value's bytes go; finishCharField, told how many were put there, turns the trailing
    // blanks among them into spaces.
    char* blankCharField(const FieldDef& f);
    void finishCharField(const FieldDef& f, qsizetype size);
    // The buffer is as the file holds it / a field of it was set.
    void markClean() {
        modified_ = false;
        dirtyFrom_ = kRecordBufferSize;
        dirtyTo_ = 0;
    }
    void fieldChanged(const FieldDef& f) {
        modified_ = true;
        dirtyFrom_ = std::min(dirtyFrom_, f.offset);
        dirtyTo_ = std::max(dirtyTo_, f.offset + f.width);
    }

    const Clock* clock_;
    std::unique_ptr<Clock> ownClock_;
    QDate today_;
    std::chrono::steady_clock::time_point todayAt_{};
    std::array<unsigned char, 3> todayBytes_{};
    bool todayDue_ = true;
    unsigned sinceToday_ = 0;
    QString tableName_;
    bool exclusive_ = true;
    bool active_ = false;
    bool modified_ = false;
    qint32 recNo_ = 0;
    qint32 fieldCount_ = 0;
    qint32 recordCount_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;

    std::unique_ptr<CachedFile> file_;
    std::array<unsigned char, 32> header_{};
    std::vector<FieldDef> fields_;
    std::array<char, kRecordBufferSize> buffer_{};
    // The current record's bytes: buffer_, or (direct_) the appended record in the file's copy,
    // whose contents as written are the blank.
    char* rec_ = buffer_.data();
    bool direct_ = false;
    std::array<char, kRecordBufferSize + 1>
        blank_{};                        // a blank record and the end marker: what Append writes
    int dirtyFrom_ = kRecordBufferSize;  // the bytes of the buffer set since it was read
    int dirtyTo_ = 0;
};

}  // namespace zorvik
