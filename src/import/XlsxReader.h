#pragma once
// .xlsx workbooks: every worksheet by its name, read with libzip and QXmlStreamReader. Shared
// strings (rich text runs joined, phonetic runs left out), inline strings, formula results,
// numbers (kept in their stored form, marked numeric), cells placed by their references with gaps
// kept, hidden rows marked. Sizes are limited, so a zip bomb or a sheet of millions of cells is
// refused.
#include "import/ImportTable.h"
#include "import/ZipArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorvik {

using XlsxLimits = BookLimits;

// Throws ImportError (the reason, without the file name).
ImportBook readXlsx(const QByteArray& bytes, const XlsxLimits& limits = {});

namespace xlsx {
// The parts, for tests: the shared string table, and a sheet against it.
QStringList parseSharedStrings(const QByteArray& xml);
ImportTable parseSheet(const QByteArray& xml, const QStringList& shared, const XlsxLimits& limits = {});
// "B12" -> column 1 (0-based), row 12; false when it is no cell reference.
bool parseCellRef(QStringView ref, int& column, int& row);
// A target of a relationship, resolved against the folder of its part ("xl/").
QString resolveTarget(const QString& baseFolder, const QString& target);
}  // namespace xlsx

}  // namespace zorvik
