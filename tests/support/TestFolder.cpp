#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace zorvik::test {

TestFolder::TestFolder() : dir_(QDir::tempPath() + "/zorvik-test-XXXXXX") {}

void TestFolder::write(const QString& rel, const QByteArray& bytes) const {
    QFileInfo fi(path(rel));
    QDir().mkpath(fi.absolutePath());
    QFile f(path(rel));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QStringList queryFile(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open " + path};
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        out << "cannot run " + sql;
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

QByteArray TestFolder::read(const QString& rel) const { return readAll(path(rel)); }

bool TestFolder::exists(const QString& rel) const { return QFileInfo::exists(path(rel)); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QString fixture(const QString& name) {
    return QString::fromLocal8Bit(qgetenv("ZORVIK_SOURCE_DIR")) + "/tests/fixtures/" + name;
}

}  // namespace zorvik::test
