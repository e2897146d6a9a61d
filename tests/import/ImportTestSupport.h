#pragma once
// Helpers of the import tests: fixture files, DBF tables written with TDBF, readable QStrings.
#include "import/ImportTable.h"
#include "support/QtPrint.h"
#include "support/TestFolder.h"
#include "support/Thrown.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace zorvik::test {

QString importFixture(const QString& name);
// Books LibreOffice made from the hand-written .fods beside them (tests/fixtures/books).
QString bookFixture(const QString& name);

// A DBF table of character fields written by TDBF, then given the language byte; dos says
// whether the text is stored in DOS-866 (else Windows-1251).
void writeDbf(const QString& path, const QStringList& fields, const std::vector<QStringList>& records,
              bool dos, quint8 languageByte);

// Cell texts of a table, row by row, as the clerk reads them.
std::vector<QStringList> texts(const ImportTable& t);

// The ImportError message f throws; "(no error)" when it throws none.
template <class F>
QString importErrorOf(F&& f) {
    return messageThrown<ImportError>(std::forward<F>(f));
}

}  // namespace zorvik::test
