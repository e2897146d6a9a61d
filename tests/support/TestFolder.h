#pragma once
// A fresh program folder per test, removed afterwards.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zorvik::test {

class TestFolder {
public:
    TestFolder();
    QString dir() const { return dir_.path() + "/"; }
    QString path(const QString& rel) const { return dir() + rel; }
    void write(const QString& rel, const QByteArray& bytes) const;
    QByteArray read(const QString& rel) const;
    bool exists(const QString& rel) const;

private:
    QTemporaryDir dir_;
};

// A whole file's bytes (empty when it cannot be read); a file made or emptied and written.
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// The first column of every row a query gives on a database file opened read-only, as text
// (NULL as empty).
QStringList queryFile(const QString& path, const QString& sql);

// The folder of small data files that show a fault.
QString fixture(const QString& name);

}  // namespace zorvik::test
