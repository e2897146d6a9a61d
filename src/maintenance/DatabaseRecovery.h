#pragma once
// Opening baza.mdb for a run. A database the engine finds damaged is never written: the clerk is
// offered the newest backup (checked before anything moves; the damaged file is kept beside
// under a dated name, never deleted), or else working read-only (browse and print), or ending.
#include "platform/Platform.h"

#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace zorvik {

class TDataStore;

// The clerk chose to end the run rather than work on a damaged database; told already.
class StartAbandoned : public std::runtime_error {
public:
    StartAbandoned() : std::runtime_error("start abandoned") {}
};

// Opens the store as the run's start-up does. Raises DataStoreError when the database cannot be
// used, StartAbandoned when the clerk chose to end.
void openDatabaseForRun(TDataStore& store, Platform& platform);

// The name the damaged file is kept under beside baza.mdb: "baza_damaged_dDDMMYY_tHHMMSS.mdb".
QString damagedFileName(const QDateTime& at);

// Puts backup (a file in BACKUP/) in the place of the damaged database: the copy is made and
// checked first; then the damaged file and its journal move aside under damagedFileName(now)
// and the copy takes its place. Empty on success (keptAs names the damaged file's new place),
// else the reason, with nothing moved.
QString restoreFromBackup(const ProgramFolder& folder, const QString& backup, const QDateTime& now,
                          QString* keptAs);

}  // namespace zorvik
