#pragma once
// What the signing window knows of one list file: its sum and the signatures the bank's signing
// program appended behind the table. Pure logic, no widgets.
#include <QByteArray>
#include <QString>

namespace zorvik {

class TDBF;

// Shown in both signature columns when the tail holds more signatures than the bank accepts.
QString tooManySignaturesText();  // "Ошибка! Подписано более 2 раз"

struct ListSignatures {
    QString first;   // "Подпись 1"
    QString second;  // "Подпись 2"
};

// Finds up to two signatures in the decoded tail of a list file. Each is found by the
// organization identifier prefix id1 (compared without case) and runs up to the character before
// the space before "BICS" (the first 32 characters when there is no "BICS"); the text is then
// advanced 37 characters past the start of the match, or past the start of the text when the
// identifier was not found. An identifier still present after two steps means the file was
// signed more than twice.
ListSignatures findSignatures(const QString& tail, const QString& id1);

// How many bytes of a file's end the signatures are looked for in.
constexpr qint64 kSignatureTailBytes = 500;

// The last 500 bytes of the file, decoded from the DOS code page; bytes of the table itself
// (header and records) are left out, so the list's own data is never taken for a signature.
// Throws std::runtime_error with a message for the clerk when the file cannot be read.
QString readSignatureTail(const QString& path);

// What a run of the signing program did to a list file, judged from its bytes before and after:
// a signing run must leave one more block containing the organization identifier id1 (compared
// without case) behind the table, a removal none. With no id1 any bytes behind the table count.
bool signatureAdded(const QByteArray& before, const QByteArray& after, const QString& id1);
bool signaturesLeft(const QByteArray& after, const QString& id1);

// One row of the signing window.
struct SignedListInfo {
    QString fileName;  // "Имя файла"
    QString listNumber;  // "Номер списка": the last three characters of the name before the first "."
    QString sum;         // "Сумма по списку": field 6 of the last record
    ListSignatures signatures;
};

// The list number as the file name carries it.
QString listNumberOfName(const QString& fileName);

// Reads one list file with table (opened and closed here). A file of 7 records or fewer holds no
// list: only its name and number are filled. TDBF's errors (EDBFError) and a tail that cannot be
// read (std::runtime_error) pass through; the table is closed either way.
SignedListInfo readSignedList(TDBF& table, const QString& folder, const QString& fileName,
                              const QString& id1);

// The warning for a key that was issued days ago and lives lifetimeDays; empty when none is due.
QString keyLifetimeMessage(int lifetimeDays, int ageDays);

}  // namespace zorvik
