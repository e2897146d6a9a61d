#pragma once
// SQLite's failures as the clerk reads them: what happened to which file, in Russian; the
// engine's own code and words only on a detail line.
#include "store/TTableView.h"

#include <QString>

struct sqlite3;

namespace zorvik {

// The message for result code rc of an operation on connection db (the file's name is the
// connection's). The headline names the file and says what went wrong; the last line reads
// "Код ошибки SQLite: <extended code> (<the engine's text>)".
QString sqliteErrorText(sqlite3* db, int rc);
QString sqliteErrorText(const QString& fileName, int rc, const QString& engineText);

// The same as an exception for the command in progress.
DataStoreError sqliteError(sqlite3* db, int rc);

}  // namespace zorvik
