#pragma once
// .ods books, LibreOffice's own format: content.xml of the package, read with libzip and
// QXmlStreamReader. Every sheet by its name; repeated rows and cells (number-rows-repeated,
// number-columns-repeated) expanded only where they hold something, so a sheet styled to its last
// row costs nothing; covered (merged) cells empty; numbers from office:value, text from
// text:p / text:s; rows hidden or filtered out (table:visibility) marked.
#include "import/ImportTable.h"
#include "import/ZipArchive.h"

#include <QByteArray>

namespace zorvik {

// True when the bytes start like an OpenDocument spreadsheet package.
bool looksLikeOds(const QByteArray& bytes);

// Throws ImportError (the reason, without the file name).
ImportBook readOds(const QByteArray& bytes, const BookLimits& limits = {});

namespace ods {
// The sheets of a content.xml, for tests and the fuzz target.
ImportBook parseContent(const QByteArray& xml, const BookLimits& limits = {});
}  // namespace ods

}  // namespace zorvik
