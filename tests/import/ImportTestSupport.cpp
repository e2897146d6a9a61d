/*
 * Gives the import tests their inputs and a readable view of the result: paths of fixture files,
 * DBF tables written on the spot, and table cells turned into strings.
 */
#include "ImportTestSupport.h"

#include "listfiles/dbf/TDBF.h"
#include "platform/CodePage.h"
#include "support/TestFolder.h"

#include <QFile>

namespace zorvik::test {

QString importFixture(const QString& name) { return fixture("import/" + name); }
QString bookFixture(const QString& name) { return fixture("books/" + name); }

void writeDbf(const QString& path, const QStringList& fields, const std::vector<QStringList>& records,
              bool dos, quint8 languageByte) {
    {
        TDBF t;
        t.SetTableName(path);
        for (const QString& f : fields) t.AddFieldDefs(f, dbfCharacter, 30, 0);
        t.CreateTable();
        for (const QStringList& r : records) {
            t.Append();
            // Fields are counted from 1, so r[0] goes to field 1.
            for (int i = 0; i < r.size(); ++i) t.SetFieldData(i + 1, dos ? toCp866(r[i]) : toCp1251(r[i]));
            t.Post();
        }
        t.Close();
    }
    QByteArray b = readAll(path);
    // Offset 29 of a DBF header is the language driver byte. It is patched after TDBF has closed
    // the file, so no later write of the table replaces it.
    b[29] = char(languageByte);
    writeAll(path, b);
}

std::vector<QStringList> texts(const ImportTable& t) {
    std::vector<QStringList> out;
    for (const ImportRow& r : t.rows) {
        QStringList row;
        for (const ImportCell& c : r.cells) row << cellText(c);
        out.push_back(row);
    }
    return out;
}

}  // namespace zorvik::test
