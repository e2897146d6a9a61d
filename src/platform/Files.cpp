#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace zorvik {

QString saveToFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        QString err = f.errorString();
        f.cancelWriting();
        return err;
    }
    if (!f.commit()) return f.errorString();
    return {};
}

bool moveFileNoReplace(const QString& from, const QString& to) {
    if (QFileInfo::exists(to)) return false;
    return QFile::rename(from, to);
}

QString copyFileSafely(const QString& from, const QString& to, bool replace) {
    if (!replace && QFileInfo::exists(to)) return QString::fromUtf8("файл уже существует");
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly)) return src.errorString();
    QSaveFile dst(to);
    if (!dst.open(QIODevice::WriteOnly)) return dst.errorString();
    char buf[1 << 16];
    for (;;) {
        qint64 n = src.read(buf, sizeof buf);
        if (n < 0) { dst.cancelWriting(); return src.errorString(); }
        if (n == 0) break;
        if (dst.write(buf, n) != n) { QString e = dst.errorString(); dst.cancelWriting(); return e; }
    }
    if (!dst.commit()) return dst.errorString();
    return {};
}

void ensureFolder(const QString& path) {
    QDir d(path);
    if (!d.exists()) QDir().mkdir(path);
}

}  // namespace zorvik
