#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvik::test {

TestFolder::TestFolder() : dir_(QDir::tempPath() + "/zorvik-test-XXXXXX") {}

void TestFolder::write(const QString& rel, const QByteArray& bytes) const {
    QFileInfo fi(path(rel));
    QDir().mkpath(fi.absolutePath());
    QFile f(path(rel));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray TestFolder::read(const QString& rel) const {
    QFile f(path(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
