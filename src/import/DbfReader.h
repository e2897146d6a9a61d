#pragma once
// DBF tables (the bank's employee files, list files): read through TDBF from a private copy, so a
// file on a read-only disk or open in another program still reads and the original is never
// written. The first row holds the field names; records marked deleted are left out. Text is
// DOS-866 or Windows-1251 by the language byte; a file that does not say is read in the code
// page its text reads best in.
#include "import/ImportTable.h"

#include <QByteArray>

namespace zorvik {

// True when the bytes start like a dBASE table (for files whose name does not say so).
bool looksLikeDbf(const QByteArray& bytes);

// Throws ImportError (the reason, without the file name).
ImportTable readDbf(const QByteArray& bytes);

}  // namespace zorvik
