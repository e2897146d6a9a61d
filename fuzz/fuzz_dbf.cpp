// Arbitrary bytes opened as a DBF table: every field of every record is read, and written back,
// and nothing but EDBFError may come out of it.
#include "listfiles/dbf/TDBF.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

const QString& tablePath() {
    static const QString path = QDir::tempPath() + QString("/zorvik-fuzz-%1.dbf").arg(::getpid());
    static const struct Cleanup {
        ~Cleanup() { QFile::remove(path); }
    } cleanup;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile f(tablePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    zorvik::FixedClock clock;
    zorvik::TDBF t(&clock);
    try {
        t.SetTableName(tablePath());
        t.Open();
        if (t.RecordCount() > 0) {
            t.First();
            for (qint32 row = 1; row <= t.RecordCount(); ++row) {
                for (int field = 1; field <= t.FieldCount(); ++field) {
                    QString value = t.GetFieldData(field);
                    if (row <= 16) {  // and back in, through every type's conversion
                        try {
                            t.SetFieldData(field, value);
                        } catch (const zorvik::EDBFError&) {}
                    }
                }
                t.Next();
            }
            t.Post();
            t.Append();
            t.Last();
            t.Prior();
        }
        t.Close();
    } catch (const zorvik::EDBFError&) {}
    return 0;
}
