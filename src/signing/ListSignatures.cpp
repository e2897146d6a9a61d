/*
 * Reads the sum and up to two signatures of a DBF list file, and compares the signature counts of
 * byte snapshots. readSignedList takes the sum through TDBF, closes the table, then has
 * readSignatureTail open the file again as raw bytes and passes the decoded text to
 * findSignatures. The raw reads work out the table's end from the DBF header, which keeps records
 * out of the search. Nothing is kept between calls.
 */
#include "signing/ListSignatures.h"

#include "listfiles/dbf/TDBF.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace zorvik {
namespace {

// A signature block is looked for again this many characters after the start of the last one.
constexpr qsizetype kSignatureStep = 37;
// Taken as the signature when its block has no "BICS".
constexpr qsizetype kSignatureWithoutBics = 32;

// Builds a little-endian number from its highest byte down: the bytes 41 01 give 0x0141, which is
// 321. The caller makes sure the bytes exist.
quint32 le(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
    return v;
}

[[noreturn]] void cannotRead(const QString& path, const QString& why) {
    throw std::runtime_error(
        u("Не удалось прочитать файл %1:\r%2").arg(QFileInfo(path).fileName(), why).toStdString());
}

// The bytes behind the table (header, records and the end-of-file mark).
QByteArray behindTable(const QByteArray& file) {
    if (file.size() < 12) return file;
    // Header length plus record count times record length, in 64 bits so the product cannot wrap:
    // 257 + 10 * 50 = 757.
    qint64 end = qint64(le(file, 8, 2)) + qint64(le(file, 4, 4)) * qint64(le(file, 10, 2));
    if (end > file.size()) return {};
    if (end < file.size() && file[end] == '\x1a') ++end;
    return file.mid(end);
}

qsizetype signatureBlocks(const QByteArray& file, const QString& id1) {
    const QByteArray tail = behindTable(file);
    // Here the result counts bytes, not blocks; the callers just compare it with a like result or
    // with zero, so both units serve.
    if (id1.isEmpty()) return tail.size();
    return fromCp866(tail).count(id1, Qt::CaseInsensitive);
}

}  // namespace

bool signatureAdded(const QByteArray& before, const QByteArray& after, const QString& id1) {
    return signatureBlocks(after, id1) > signatureBlocks(before, id1);
}

bool signaturesLeft(const QByteArray& after, const QString& id1) { return signatureBlocks(after, id1) > 0; }

QString tooManySignaturesText() { return u("Ошибка! Подписано более 2 раз"); }

ListSignatures findSignatures(const QString& tail, const QString& id1) {
    ListSignatures found;
    QString t = tail;
    // An empty prefix finds nothing: every file would otherwise look signed.
    auto next = [&](QString& out) {
        const qsizetype p = id1.isEmpty() ? -1 : t.indexOf(id1, 0, Qt::CaseInsensitive);
        if (p >= 0) {
            t.remove(0, p);
            const qsizetype bics = t.indexOf(QLatin1String("BICS"));
            // The identifier now stands at 0; with "BICS" at 25 the first 24 characters are taken.
            // max() avoids a length of -1, for which left() returns the whole text.
            out = bics >= 0 ? t.left(std::max<qsizetype>(bics - 1, 0)) : t.left(kSignatureWithoutBics);
        }
        t.remove(0, std::min(kSignatureStep, t.size()));
    };
    next(found.first);
    next(found.second);
    if (!id1.isEmpty() && t.contains(id1, Qt::CaseInsensitive))
        found.first = found.second = tooManySignaturesText();
    return found;
}

QString readSignatureTail(const QString& path) {
    QFile f;
    if (const QString problem = openRegularFile(f, path, QIODevice::ReadOnly); !problem.isEmpty())
        cannotRead(path, problem);
    const qint64 size = f.size();
    const QByteArray head = f.read(12);
    qint64 tableEnd = 0;
    if (head.size() == 12)
        tableEnd = qint64(le(head, 8, 2)) + qint64(le(head, 4, 4)) * qint64(le(head, 10, 2));
    // The latest position wins: a table ending at 9900 in a file of 10000 bytes starts the read at
    // 9900, not 9500. A header that promises more than the file holds gives an empty tail.
    const qint64 from = std::max({size - kSignatureTailBytes, qint64(0), std::min(tableEnd, size)});
    if (!f.seek(from)) cannotRead(path, f.errorString());
    const QByteArray bytes = f.read(size - from);
    if (bytes.size() != size - from) cannotRead(path, f.errorString());
    return fromCp866(bytes);
}

QString listNumberOfName(const QString& fileName) {
    // "AB012.DBF" gives "012"; a base name shorter than three characters is returned whole.
    const QString base = fileName.section('.', 0, 0);
    return base.right(3);
}

SignedListInfo readSignedList(TDBF& table, const QString& folder, const QString& fileName,
                              const QString& id1) {
    SignedListInfo info;
    info.fileName = fileName;
    info.listNumber = listNumberOfName(fileName);
    const QString path = folder + fileName;
    table.SetTableName(path);
    table.Open();
    bool holdsList = false;
    try {
        holdsList = table.RecordCount() > 7;
        if (holdsList) {
            table.Last();
            info.sum = table.GetFieldData(6);
        }
        table.Close();
    } catch (...) {
        // A second failure while closing is dropped, so the caller gets the error that came first.
        if (table.Active()) {
            try {
                table.Close();
            } catch (...) {}
        }
        throw;
    }
    if (holdsList) info.signatures = findSignatures(readSignatureTail(path), id1);
    return info;
}

QString keyLifetimeMessage(int lifetimeDays, int ageDays) {
    // A lifetime of 457 days and an age of 440 leave 17, and the text names 17 days; with 30 or
    // more left the result is empty.
    const int left = lifetimeDays - ageDays;
    if (left <= 0) return u("Срок действия этой ЭЦП закончился!");
    if (left == 1) return u("Срок действия этой ЭЦП остался меньше 1 дня");
    if (left > 2 && left < 30) return u("Срок действия этой ЭЦП остался меньше %1 дней!").arg(left);
    return {};
}

}  // namespace zorvik
