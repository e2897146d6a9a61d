/*
 * Lists, examines, reads, saves, copies, renames and syncs files; functions that return a problem
 * text return an empty one on success. Outside Windows a file name is bytes, so fileNamesIn()
 * remembers names that decoding would damage and nativePath() hands their bytes back to the direct
 * system calls. Reading checks the kind of file, then opens it, then reads within a bound.
 * reserveFileBeside(), syncFileToDisk() and replaceFile() fit together, in that order, for writing
 * a new file beside the old one and swapping it in.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include "platform/Text.h"

namespace zorvik {

// A rename changes the folder, not the file, so the folder itself needs an fsync for the new entry
// to survive a power cut. This is best effort: a folder that cannot be opened is passed over
// silently.
void syncFolderOf([[maybe_unused]] const QString& path) {
#ifndef Q_OS_WIN
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

namespace {

#ifdef Q_OS_WIN
std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }
#endif

// Names whose bytes do not survive decoding, by their decoded form, for this run.
QHash<QString, QByteArray>& undecodableNames() {
    // Keyed by the bare name without its folder, and filled by fileNamesIn() alone: a name not yet
    // listed in this run is not found here.
    static QHash<QString, QByteArray> names;
    return names;
}

#ifndef Q_OS_WIN
FileKind kindOfMode(mode_t m) {
    if (S_ISREG(m)) return FileKind::Regular;
    if (S_ISDIR(m)) return FileKind::Folder;
    if (S_ISFIFO(m)) return FileKind::Fifo;
    if (S_ISSOCK(m)) return FileKind::Socket;
    if (S_ISCHR(m) || S_ISBLK(m)) return FileKind::Device;
    return FileKind::Other;
}

// Takes the errno value as an argument, so read errno right after the failed call, before another
// call can change it.
QString errnoProblem(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
            return u("файл не найден");
        case EACCES:
        case EPERM:
            return u("нет прав на доступ к файлу");
        case EROFS:
            return u("файл на диске только для чтения");
        case ELOOP:
            return u("ссылки на файл образуют круг");
        case EIO:
            return u("ошибка чтения с диска");
        case EMFILE:
        case ENFILE:
            return u("открыто слишком много файлов");
        default:
            return u("файл не открывается (код ошибки %1)").arg(e);
    }
}
#endif

QString tooLargeProblem(qint64 maxBytes) {
    // Whole megabytes, rounded down: 5242880 gives 5. A bound under 1048576 is told in bytes.
    if (maxBytes >= 1024 * 1024) return u("файл больше %1 МБ").arg(maxBytes / (1024 * 1024));
    return u("файл больше %1 байт").arg(maxBytes);
}
}  // namespace

QStringList fileNamesIn(const QString& folder) {
    QStringList names;
#ifdef Q_OS_WIN
    names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
#else
    DIR* d = ::opendir(nativePath(folder).constData());
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray bytes(e->d_name);
        if (bytes == "." || bytes == "..") continue;
        const QString name = QFile::decodeName(bytes);
        // Encoding the decoded name again must give the same bytes; if it does not, the original
        // bytes are kept, as the text alone could no longer reach the file.
        if (QFile::encodeName(name) != bytes) undecodableNames().insert(name, bytes);
        names << name;
    }
    ::closedir(d);
#endif
    return names;
}

QByteArray nativePath(const QString& path) {
    // Without a slash the index is -1, so the whole path is the name and the folder part is empty.
    // Just the last component is looked up; the folders before it are encoded the ordinary way.
    const qsizetype slash = path.lastIndexOf('/');
    const QString name = path.mid(slash + 1);
    const auto it = undecodableNames().constFind(name);
    if (it == undecodableNames().constEnd()) return QFile::encodeName(path);
    return QFile::encodeName(path.left(slash + 1)) + *it;
}

QDateTime fileModified(const QString& path) {
#ifdef Q_OS_WIN
    return QFileInfo(path).lastModified();
#else
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0) return {};
    // Seconds and nanoseconds are joined into milliseconds: 5 s and 250000000 ns give 5250.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
#endif
}

bool removeFile(const QString& path) {
#ifdef Q_OS_WIN
    QFile::remove(path);
    // exists() follows links, so a dangling link would look gone; isSymLink() catches it.
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
#else
    // Success means the file is not there afterwards, so one that was already absent counts as
    // removed.
    return ::unlink(nativePath(path).constData()) == 0 || errno == ENOENT;
#endif
}

FileKind fileKindOf(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo fi(path);
    if (!fi.exists()) return FileKind::Missing;
    if (fi.isDir()) return FileKind::Folder;
    return fi.isFile() ? FileKind::Regular : FileKind::Other;
#else
    struct stat st;
    // stat follows links: a link to a file is Regular and a dangling one Missing. Any other
    // failure of stat gives Missing as well.
    if (::stat(nativePath(path).constData(), &st) != 0) return FileKind::Missing;
    return kindOfMode(st.st_mode);
#endif
}

// The empty text for Regular is what callers test before they go on.
QString fileKindProblem(FileKind kind) {
    switch (kind) {
        case FileKind::Regular:
            return {};
        case FileKind::Missing:
            return u("файл не найден");
        case FileKind::Folder:
            return u("это папка, а не файл");
        case FileKind::Fifo:
            return u("это канал (FIFO), а не обычный файл");
        case FileKind::Socket:
            return u("это сокет, а не обычный файл");
        case FileKind::Device:
            return u("это устройство, а не обычный файл");
        case FileKind::Other:
            break;
    }
    return u("это не обычный файл");
}

QString openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    // ReadWrite contains the WriteOnly bit, so this holds for both modes.
    const bool write = mode & QIODevice::WriteOnly;
#ifdef Q_OS_WIN
    const QString kind = fileKindProblem(fileKindOf(path));
    if (!kind.isEmpty()) return kind;
    file.setFileName(path);
    if (!file.open(mode | QIODevice::ExistingOnly)) return file.errorString();
    return {};
#else
    const QByteArray native = nativePath(path);
    struct stat st;
    // The kind is checked before opening, because merely opening a FIFO or a device can block or
    // have an effect on it.
    if (::stat(native.constData(), &st) != 0) return errnoProblem(errno);
    const QString kind = fileKindProblem(kindOfMode(st.st_mode));
    if (!kind.isEmpty()) return kind;
    int fd;
    do {
        // O_NONBLOCK keeps the call from hanging if a FIFO has taken the path since the stat.
        // There is no O_CREAT or O_TRUNC, so a missing file is not created and an existing one
        // keeps its contents. A call interrupted by a signal is repeated.
        fd = ::open(native.constData(), (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errnoProblem(errno);
    // The path may lead to something else by now, so the descriptor actually opened is checked
    // again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString again =
            ::fstat(fd, &st) == 0 ? fileKindProblem(kindOfMode(st.st_mode)) : errnoProblem(errno);
        ::close(fd);
        return again;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was wanted for the opening alone; later reads and writes go the normal
    // way.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    // The mask drops flags such as Truncate and Append. Once this succeeds the QFile owns the
    // descriptor and closes it; on failure it is still ours to close.
    if (!file.open(fd, mode & (QIODevice::ReadWrite | QIODevice::Unbuffered), QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
#endif
}

FileBytes readRegularFile(const QString& path, qint64 maxBytes) {
    FileBytes out;
    if (fileKindOf(path) == FileKind::Missing) {
        // A dangling link gets its own text and leaves missing false, so the caller can tell it
        // from a path where nothing exists.
        if (QFileInfo(path).isSymLink()) {
            out.problem = u("это ссылка на файл, которого нет");
        } else {
            out.missing = true;
            out.problem = fileKindProblem(FileKind::Missing);
        }
        return out;
    }
    QFile f;
    out.problem = openRegularFile(f, path, QIODevice::ReadOnly);
    if (!out.problem.isEmpty()) return out;
    // A file of exactly maxBytes is still accepted.
    if (f.size() > maxBytes) {
        out.tooLarge = true;
        out.problem = tooLargeProblem(maxBytes);
        return out;
    }
    // Read to the end, never past the bound, should the file grow meanwhile.
    out.bytes.reserve(f.size());
    char buf[1 << 16];
    for (;;) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n < 0) {
            // What was read so far is thrown away, so a failed result does not carry part of a
            // file.
            out.bytes.clear();
            out.problem = u("ошибка чтения с диска");
            return out;
        }
        if (n == 0) break;
        out.bytes.append(buf, n);
        if (out.bytes.size() > maxBytes) {
            out.bytes.clear();
            out.tooLarge = true;
            out.problem = tooLargeProblem(maxBytes);
            return out;
        }
    }
    return out;
}

QString saveToFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure before
    // that leaves the old contents intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        // The text is taken before cancelling, which could change the error state.
        QString err = f.errorString();
        f.cancelWriting();
        return err;
    }
    if (!f.commit()) return f.errorString();
    return {};
}

bool moveFileNoReplace(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    if (QFileInfo::exists(to)) return false;
    return QFile::rename(from, to);
#else
    struct stat st;
    const QByteArray target = nativePath(to);
    // lstat does not follow links, so even a dangling link at the target counts as taken; a plain
    // rename would replace it.
    if (::lstat(target.constData(), &st) == 0) return false;
    return ::rename(nativePath(from).constData(), target.constData()) == 0;
#endif
}

// Copies in blocks of 64 KB through QSaveFile, so the target keeps its old contents until the
// whole source has been read and written. With replace false an existing target is refused at the
// start.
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

// Creates an empty file to hold the name and returns its path. It lies in the target's folder, so
// a later rename stays on one file system. For "/d/report.txt" and ".tmp" the name may be
// "/d/.~report-aB3xY9.tmp". On failure the result is empty and error, if given, receives the last
// reason.
QString reserveFileBeside(const QString& target, const QString& suffix, QString* error) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QFileInfo t(target);
    QString reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = t.absolutePath() + "/.~" + t.completeBaseName() + "-";
        // 62 is 26 + 26 + 10, which leaves out the array's closing zero.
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
    // mkdir makes one level, so the parent has to exist; a failure is not reported and shows up at
    // the first use of the folder.
    if (!d.exists()) QDir().mkdir(path);
}

QString syncFileToDisk(const QString& path) {
    QFile f(path);
#ifdef Q_OS_WIN
    // _commit needs a handle open for writing, while fsync below accepts a read-only one.
    if (!f.open(QIODevice::ReadWrite)) return f.errorString();
    if (_commit(f.handle()) != 0) return u("не удалось записать файл на диск");
#else
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    if (::fsync(f.handle()) != 0) return u("не удалось записать файл на диск");
#endif
    return {};
}

// Sync the contents of from before calling this; otherwise a power cut could leave the new name on
// incomplete data. Both paths must be on one file system for the POSIX rename, which swaps the
// target in one step.
QString replaceFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    std::error_code ec;
    // This rename replaces an existing target, which QFile::rename refuses to do.
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) return QString::fromLocal8Bit(ec.message().c_str());
#else
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        return QString::fromLocal8Bit(std::system_category().message(errno).c_str());
    syncFolderOf(to);
#endif
    return {};
}

}  // namespace zorvik
