#pragma once
// File operations with the house rules: whole files are written to a temporary file and renamed
// into place; moves and copies never replace unless asked.
#include <QByteArray>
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

// Makes one folder level when missing; silent.
void ensureFolder(const QString& path);

}  // namespace zorvik
