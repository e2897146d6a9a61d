#pragma once
#include "platform/Paths.h"

#include <QDate>

namespace zorvik {

// Moves every "*.dbf" of the lists folder last changed before this year into ARCHIV/<year>/,
// replacing a namesake there. Failures are silent; a file that cannot be moved stays.
void archivePastYears(const ProgramFolder& folder, const QDate& today);

// Moves file into folder (created when missing), replacing a file of the same name at once.
bool moveReplacing(const QString& file, const QString& folder);

}  // namespace zorvik
