#pragma once
// Reading any file the clerk brings: a workbook (.xlsx, .ods, .xls), a DBF table, a text list or
// an XML register, told by its content first and its name second. The one way in for every import.
#include "import/ImportTable.h"

#include <QString>

namespace zorvik {

// The open dialogs' filters ("Описание|*.a;*.b|..."): every format each import reads.
QString employeeFileFilter();
QString payrollFileFilter();

// Files larger than this are not lists of employees.
constexpr qint64 kMaxImportFileBytes = 64ll << 20;

// Throws ImportError whose message names the file and says what is wrong; a file without a
// single non-empty row is refused too.
ImportBook readImportFile(const QString& path);

// The same for bytes already read; name is what the message calls the file.
ImportBook readImportBytes(const QByteArray& bytes, const QString& name);

}  // namespace zorvik
