#pragma once
// Small helpers for the DBF tests: raw file images and a file size limit that makes writes fail.
#include "listfiles/dbf/TDBF.h"
#include "support/QtPrint.h"
#include "support/TestFolder.h"
#include "support/Thrown.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <sys/resource.h>

namespace zorvik::test {

// The DBF image of a table: fields as (name, letter, width, decimals), records as their bytes
// after the deletion flag; language byte and date as given.
struct RawField {
    const char* name;
    char type;
    int width;
    int decimals = 0;
};
QByteArray dbfImage(const std::vector<RawField>& fields, const std::vector<QByteArray>& records,
                    quint8 language = 0, bool eof = true);

// While it lives, no regular file may grow past limit bytes: every write beyond fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();

private:
    rlimit saved_{};
};

// The records of a bank list file as an independent reader (python3-dbfread, code page cp866)
// reads them, each as its seven texts; the file must have the bank's seven fields A..G of
// type C and width 30. A reader that cannot run fails the test and gives no records.
std::vector<QStringList> recordsByDbfread(const QString& path);

// The EDBFError message f throws; "(no error)" when it throws none.
template <class F>
QString errorOf(F&& f) {
    return messageThrown<EDBFError>(std::forward<F>(f));
}

}  // namespace zorvik::test
