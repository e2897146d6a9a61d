#pragma once
// Reading any file the clerk brings: a workbook, a DBF table or a text list, told by its content
// first and its name second.
#include "import/ImportTable.h"

#include <QString>

namespace zorvik {

// Files larger than this are not lists of employees.
constexpr qint64 kMaxImportFileBytes = 64ll << 20;

// Throws ImportError whose message names the file and says what is wrong; a file without a
// single non-empty row is refused too.
ImportTable readImportFile(const QString& path);

// The same for bytes already read; name is what the message calls the file.
ImportTable readImportBytes(const QByteArray& bytes, const QString& name);

}  // namespace zorvik
