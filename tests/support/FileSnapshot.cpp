/*
 * Turns whatever is at a path into bytes that two calls can compare: the mode in octal, then
 * content chosen by the file type.
 */
#include "support/FileSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace zorvik::test {

QByteArray snapshotOf(const QString& path) {
    struct stat st;
    // lstat looks at a link itself, so a dangling link is not taken for missing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "missing";
    // Permissions count too: a regular file with rights 644 starts with "100644:".
    const QByteArray mode = QByteArray::number(st.st_mode, 8) + ":";
    if (S_ISLNK(st.st_mode)) return mode + QFile::encodeName(QFileInfo(path).symLinkTarget());
    if (S_ISDIR(st.st_mode))
        return mode + QDir(path)
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                          .join('/')
                          .toUtf8();
    if (!S_ISREG(st.st_mode)) return mode;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return mode + "unreadable:" + QByteArray::number(qint64(st.st_size));
    // A sparse giant is told by its size and its first megabyte.
    if (f.size() > 64 * 1024 * 1024) return mode + QByteArray::number(f.size()) + ":" + f.read(1 << 20);
    return mode + f.readAll();
}

}  // namespace zorvik::test
