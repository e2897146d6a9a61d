#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include "platform/Text.h"

#include <fcntl.h>
#include <unistd.h>
#endif

namespace zorvik {
namespace {
std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }
}  // namespace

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
        if (n < 0) {
            dst.cancelWriting();
            return src.errorString();
        }
        if (n == 0) break;
        if (dst.write(buf, n) != n) {
            QString e = dst.errorString();
            dst.cancelWriting();
            return e;
        }
    }
    if (!dst.commit()) return dst.errorString();
    return {};
}

QString reserveFileBeside(const QString& target, const QString& suffix, QString* error) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QFileInfo t(target);
    QString reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = t.absolutePath() + "/.~" + t.completeBaseName() + "-";
        for (int i = 0; i < 6; ++i) name += QChar(kLetters[QRandomGenerator::global()->bounded(62)]);
        name += suffix;
        QFile f(name);
        // NewOnly: never an existing file; the mode is the one open() gives new files.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return name;
        reason = f.errorString();
        if (!QFileInfo::exists(name)) break;  // not a clash of names: another try fails the same
    }
    if (error) *error = reason;
    return {};
}

void ensureFolder(const QString& path) {
    QDir d(path);
    if (!d.exists()) QDir().mkdir(path);
}

QString syncFileToDisk(const QString& path) {
    QFile f(path);
#ifdef Q_OS_WIN
    if (!f.open(QIODevice::ReadWrite)) return f.errorString();
    if (_commit(f.handle()) != 0) return u("не удалось записать файл на диск");
#else
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    if (::fsync(f.handle()) != 0) return u("не удалось записать файл на диск");
#endif
    return {};
}

QString replaceFile(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) return QString::fromLocal8Bit(ec.message().c_str());
#ifndef Q_OS_WIN
    // The rename itself is on the disk only once its folder is.
    const QByteArray dir = QFile::encodeName(QFileInfo(to).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
    return {};
}

}  // namespace zorvik
