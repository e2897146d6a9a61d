#pragma once
// .xlsx workbooks: the first worksheet, read with libzip and QXmlStreamReader. Shared strings
// (rich text runs joined, phonetic runs left out), inline strings, formula results, numbers
// (kept in their stored form, marked numeric), cells placed by their references with gaps
// kept. Sizes are limited, so a zip bomb or a sheet of millions of cells is refused.
#include "import/ImportTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorvik {

struct XlsxLimits {
    qint64 maxEntryBytes = 32ll << 20;  // one unpacked part of the workbook
    qint64 maxTotalBytes = 64ll << 20;  // all parts read together
    int maxCells = 1'500'000;           // cells of the sheet's rows, the gaps inside a row included
    int maxColumn = 1024;               // cells further right are not read
};

// Throws ImportError (the reason, without the file name).
ImportTable readXlsx(const QByteArray& bytes, const XlsxLimits& limits = {});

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
