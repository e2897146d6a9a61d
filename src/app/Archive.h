#pragma once
#include "platform/Paths.h"

#include <QDate>
#include <QFileInfoList>

namespace zorvik {

// The list files of a folder: names ending in ".dbf" in any case, hidden and read-only ones too,
// by name; a list still being written (".~" temporary names) is not one.
QFileInfoList listFilesIn(const QString& folder);

// Moves every "*.dbf" of the lists folder last changed before this year into ARCHIV/<year>/,
// replacing a namesake there. Failures are silent; a file that cannot be moved stays.
void archivePastYears(const ProgramFolder& folder, const QDate& today);

// Moves file into folder (created when missing), replacing a file of the same name at once.
bool moveReplacing(const QString& file, const QString& folder);

}  // namespace zorvik
