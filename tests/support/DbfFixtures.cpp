/*
 * Builds DBF images byte by byte, lowers the process's file size limit for a scope, and reads a
 * DBF file back through a Python child process. Neither the image nor the reading back goes
 * through TDBF, so tests have something independent to compare it with.
 */
#include "support/DbfFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace zorvik::test {

QByteArray dbfImage(const std::vector<RawField>& fields, const std::vector<QByteArray>& records,
                    quint8 language, bool eof) {
    // One byte for the deletion flag, then the field widths: fields of 30 and 10 give 41.
    int recordLength = 1;
    for (const RawField& f : fields) recordLength += f.width;
    // 32 bytes of file header, 32 for each field and one for the 0x0D that ends them: seven fields
    // give 257.
    const int headerLength = 32 * int(fields.size()) + 33;
    QByteArray out(32, '\0');
    out[0] = 3;
    out[1] = char(124);
    out[2] = 1;
    out[3] = 2;
    const quint32 n = quint32(records.size());
    // Least significant byte first: 258 records are written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out[4 + i] = char(n >> (8 * i));
    out[8] = char(headerLength & 0xFF);
    out[9] = char(headerLength >> 8);
    out[10] = char(recordLength & 0xFF);
    out[11] = char(recordLength >> 8);
    out[29] = char(language);
    for (const RawField& f : fields) {
        QByteArray d(32, '\0');
        QByteArray name(f.name);
        // Overwrites as many bytes as the name has, so the descriptor stays 32 bytes long and the
        // rest of the name stays zero.
        d.replace(0, name.size(), name);
        d[11] = f.type;
        d[16] = char(f.width);
        d[17] = char(f.decimals);
        out += d;
    }
    out += '\x0D';
    // Short records are padded with spaces and long ones cut, so each takes exactly recordLength
    // bytes with its flag.
    for (const QByteArray& r : records) out += ' ' + r.leftJustified(recordLength - 1, ' ', true);
    if (eof) out += '\x1A';
    return out;
}

FileSizeLimit::FileSizeLimit(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit l = saved_;
    // Only the soft limit is lowered; the hard one stays, which lets the destructor raise the soft
    // limit again without privileges.
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
}

FileSizeLimit::~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

std::vector<QStringList> recordsByDbfread(const QString& path) {
    const char* script = R"(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], encoding='cp866', load=True)
print(json.dumps({'fields': t.field_names, 'types': [f.type + str(f.length) for f in t.fields],
                  'records': [list(r.values()) for r in t.records]}))
)";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "dbfread did not read " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // A mismatch here fails the test but does not stop the call: the records are still returned.
    EXPECT_EQ(o["fields"].toArray(), QJsonArray({"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(o["types"].toArray(), QJsonArray({"C30", "C30", "C30", "C30", "C30", "C30", "C30"}));
    std::vector<QStringList> records;
    for (const QJsonValue& r : o["records"].toArray()) {
        QStringList cells;
        // A cell that is not a JSON string, such as a null, becomes an empty text.
        for (const QJsonValue& cell : r.toArray()) cells << cell.toString();
        records.push_back(cells);
    }
    return records;
}

}  // namespace zorvik::test
