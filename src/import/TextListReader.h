#pragma once
// Text lists: lines of cells split by ";", a tab, "," or "|" (whichever splits the lines most
// evenly), cells optionally in double quotes; with no such delimiter, by blanks.
#include "import/ImportTable.h"
#include "import/TextEncoding.h"

#include <QByteArray>
#include <QString>

namespace zorvik {

// The delimiter of the text, or a null QChar when none splits its lines.
QChar detectDelimiter(const QString& text);

// Rows of cells; quoted cells may hold delimiters, line ends and doubled quotes. Empty lines are
// left out; row.line is the line number.
QVector<ImportRow> splitDelimited(const QString& text, QChar delimiter);

// Throws ImportError (the reason, without the file name) when the bytes are not text.
ImportTable readTextList(const QByteArray& bytes);

}  // namespace zorvik
