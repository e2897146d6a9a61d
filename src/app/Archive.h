#pragma once
#include "platform/Paths.h"

#include <QDate>
#include <QFileInfoList>

#include <optional>

namespace zorvik {

// The list files of a folder: names ending in ".dbf" in any case, hidden and read-only ones too,
// by name; a list still being written (".~" temporary names) is not one.
QFileInfoList listFilesIn(const QString& folder);

// The year a list file belongs to by its last change; none for a broken link, anything that is
// not a regular file, or a file without a real date (none, or before 1980): those stay put.
std::optional<int> listFileYear(const QFileInfo& file);

// Moves every "*.dbf" of the lists folder last changed before this year into ARCHIV/<year>/,
// replacing a namesake there. Failures are silent; a file that cannot be moved stays, and so do
// files without a year (listFileYear).
void archivePastYears(const ProgramFolder& folder, const QDate& today);

// Removes what an interrupted run left behind: only files with the names of our own temporaries
// (".~<list>-XXXXXX.dbf", ".~<list>-XXXXXX.pdf", ".~probe-XXXXXX", ".~baza-restore-XXXXXX.mdb",
// and a settings or backup file's save in progress), only regular files, only in the program
// folder, the lists folder, the archive with its year folders and the backup folder. Call it
// only while this run holds the database, so no other copy of the program is working there.
// Returns how many were removed.
int removeLeftovers(const ProgramFolder& folder);

// Moves file into folder (created when missing), replacing a file of the same name at once.
bool moveReplacing(const QString& file, const QString& folder);

}  // namespace zorvik
