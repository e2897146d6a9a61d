#pragma once
// File operations with the house rules: whole files are written to a temporary file and renamed
// into place; moves and copies never replace unless asked.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace zorvik {

// Writes the bytes to path through a temporary file in the same folder. Empty on success,
// otherwise the reason.
QString saveToFile(const QString& path, const QByteArray& bytes);

// Moves a file; fails (returns false) when the target exists.
bool moveFileNoReplace(const QString& from, const QString& to);
// Copies a file through a temporary file, then renames it into place; replaces the target only
// when replace is set, and only once the copy is complete. Empty on success, else the reason.
QString copyFileSafely(const QString& from, const QString& to, bool replace);

// A rename is on the disk only once the folder it was made in is (on Windows, once it is made):
// syncs the folder that holds path.
void syncFolderOf(const QString& path);

// Makes sure the bytes of a file are on the disk. Empty on success, otherwise the reason.
QString syncFileToDisk(const QString& path);
// Puts one file in the place of another in a single rename (the old one stays whole until the
// new one is there), then makes the rename itself durable. Empty on success, else the reason.
QString replaceFile(const QString& from, const QString& to);

// Makes an empty file beside target to write its new content into, named ".~" + the target's base
// name + "-" + six random characters + suffix (hidden, never taken for a list). It is created as
// every new file of the user is (0666 less the umask), not with a temporary file's 0600, so the
// file renamed into place later is readable as any other. Empty when none could be made; the
// reason then goes to error.
QString reserveFileBeside(const QString& target, const QString& suffix, QString* error = nullptr);

// The names in a folder, whatever their bytes. A name that is not valid text in the local 8-bit
// encoding (Qt's own listing leaves such files out) is decoded as Qt decodes local names, with a
// replacement character for each byte it cannot read, and its real bytes are kept for the run:
// every file operation here (nativePath) on a path ending in that name reaches the real file.
QStringList fileNamesIn(const QString& folder);
// The bytes of a path for the system: its last part's real bytes when fileNamesIn listed it.
QByteArray nativePath(const QString& path);
// The last change of what path names (links followed); invalid when it cannot be told.
QDateTime fileModified(const QString& path);
// Removes a file (a link itself, never what it points to); true when it is gone.
bool removeFile(const QString& path);

// What a path names, links followed, found without opening it.
enum class FileKind { Missing, Regular, Folder, Fifo, Socket, Device, Other };
FileKind fileKindOf(const QString& path);
// Why a file of this kind is not opened, as words that follow the file's name ("это папка, а не
// файл"); empty for a regular file.
QString fileKindProblem(FileKind kind);

// Opens an existing regular file (ReadOnly or ReadWrite, with Unbuffered when asked). Its type is
// checked before the open, so a FIFO, socket, device or folder (or a link to one) is never opened
// and nothing can block or pour in without end; the open itself is non-blocking and checked
// again on the open file, in case the path changed in between. Empty on success, else the reason
// in Russian (the words that follow the file's name).
QString openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode);

// The whole of a regular file of at most maxBytes; a larger one is refused unread.
struct FileBytes {
    QByteArray bytes;
    QString problem;  // empty when the bytes are the file's
    bool missing = false;
    bool tooLarge = false;
};
FileBytes readRegularFile(const QString& path, qint64 maxBytes);

// Makes one folder level when missing; silent.
void ensureFolder(const QString& path);

}  // namespace zorvik
