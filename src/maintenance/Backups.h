#pragma once
// Database backups in the backup folder: their names, the list of them newest first, the
// number kept, and the compaction's file steps.
#include "platform/Files.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zorvik {

// "baza_dDDMMYY_tHHMMSS.mdb" for the moment given.
QString backupFileName(const QDateTime& at);

// The last-write time as the backup list shows it, and back; text that does not parse reads
// as 01.01.1799 0:00:00, so it sorts last.
QString backupTimeText(const QDateTime& t);
QDateTime parseBackupTimeText(const QString& text);

struct BackupEntry {
    QString name;      // file name, no folder
    QString timeText;  // last-write time as text
};

// The "*.mdb" files of the folder (hidden and read-only ones too), newest first by the
// time as shown; equal times fall back to the name, newest-looking first.
QList<BackupEntry> listBackups(const QString& folder);
void sortNewestFirst(QList<BackupEntry>& entries);

// The number of backups to keep, from the text of the "rezerv" setting. Raises
// std::runtime_error with a message for the clerk when the text is not a whole number of
// zero or more.
int backupsToKeep(const QString& text);

}  // namespace zorvik
