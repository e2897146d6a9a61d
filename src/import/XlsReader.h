#pragma once
// .xls books (Excel 97–2003) through FreeXL, the library made for reading them: every worksheet
// by its name, strings in the book's code page, numbers. What FreeXL does not give is read from
// the book's own records beside it: the saved results of formulas (FreeXL leaves formula cells
// empty), rows hidden or filtered out, totals made by a SUM or COUNT over a range, a password,
// and the sheets' declared sizes (checked before FreeXL lays the cells out, so a book declaring
// millions of cells is refused rather than allocated).
#include "import/ImportTable.h"
#include "import/ZipArchive.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

namespace zorvik {

// True when the bytes start like an OLE compound file, the container of an .xls book.
bool looksLikeXls(const QByteArray& bytes);

// Throws ImportError (the reason, without the file name).
ImportBook readXls(const QByteArray& bytes, const BookLimits& limits = {});

namespace xls {

// What the book's records tell of each worksheet, in the book's order.
struct SheetFacts {
    QString name;
    QSet<int> hiddenRows;                // 1-based row numbers
    QHash<qint64, ImportCell> formulas;  // saved results by row << 16 | column (0-based)
    qint64 declaredCells = 0;            // rows × columns of the sheet's DIMENSIONS record
};
struct BookFacts {
    bool password = false;
    QVector<SheetFacts> sheets;
};

// The workbook stream out of the compound file; empty when there is none (damaged, or no book).
QByteArray workbookStream(const QByteArray& file);
// Reads the records of a workbook stream; throws ImportError when they are damaged.
BookFacts bookFacts(const QByteArray& stream);

}  // namespace xls

}  // namespace zorvik
