// Import at a scale beyond any real one: a sheet of 20,000 employees read into rows, and a text
// list of 20,000 employees shown in the import window and added to the directory.
#include "BenchSupport.h"
#include "app/TForm1.h"
#include "import/Columns.h"
#include "import/ImportRows.h"
#include "import/ImportWindowCommands.h"
#include "import/OdsReader.h"
#include "import/TForm5.h"
#include "import/XlsxReader.h"
#include "platform/CodePage.h"
#include "program/Program.h"

#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <sqlite3.h>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

// Shared by the generators, the baseline inserts and the final record count, but the scenario
// texts spell out 20000 and have to be changed along with it.
constexpr int kRows = 20000;

// The number is padded to eleven digits, so every row gets a different account of 20 digits even
// where surnames repeat.
QString account(int i) { return QStringLiteral("408178100%1").arg(i, 11, 10, QChar('0')); }

// A worksheet as Excel writes it, strings inline (a shared table costs the same lookups).
QByteArray sheetXml() {
    QByteArray x =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Фамилия</t></is></c><c r=\"B1\" t=\"inlineStr\">"
        "<is><t>Имя</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>Отчество</t></is></c><c r=\"D1\" "
        "t=\"inlineStr\"><is><t>Номер счёта</t></is></c></row>";
    for (int i = 0; i < kRows; ++i) {
        // Row 1 holds the headings, so employee 0 lands in row 2 and the last one, 19999, in row
        // 20001. The same number goes into the row and its four cell references, which have to
        // agree.
        const QByteArray r = QByteArray::number(i + 2);
        x += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>" + surname(i).toUtf8() +
             "</t></is></c><c r=\"B" + r + "\" t=\"inlineStr\"><is><t>Иван</t></is></c><c r=\"C" + r +
             "\" t=\"inlineStr\"><is><t>Петрович</t></is></c><c r=\"D" + r + "\" t=\"inlineStr\"><is><t>" +
             account(i).toUtf8() + "</t></is></c></row>";
    }
    return x + "</sheetData></worksheet>";
}

// The least any reader does: one pass of the XML parser over the sheet; its time.
double bareXmlPass(const QByteArray& xml) {
    QElapsedTimer t;
    t.start();
    QXmlStreamReader bare(xml);
    // The count only gives the loop a result to keep. atEnd is also true after a parse error, so
    // malformed XML would end the pass early and make the baseline too short.
    int tokens = 0;
    while (!bare.atEnd()) tokens += bare.readNext() == QXmlStreamReader::Characters ? 1 : 0;
    benchmark::DoNotOptimize(tokens);
    return msSince(t);
}

// The sheet parse makes of xml read into marked rows, against one bare XML pass over it.
template <class Parse>
void readSheet(benchmark::State& state, const QByteArray& xml, Parse parse, const char* scenario) {
    double sum = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        // The bare pass runs in each iteration next to the timed work, so both averages come from
        // the same conditions. It stays out of the reported time, which is set by hand below.
        base += bareXmlPass(xml);
        QElapsedTimer t;
        t.start();
        // The timed part covers the whole way from XML to marked people: parse, find the columns
        // by the table's contents, read the people, mark duplicates. The clock is read before
        // table and people are destroyed, so freeing them is not counted.
        const ImportTable table = parse(xml);
        const ColumnMap map = findColumns(table);
        QVector<ImportPerson> people = readPeople(table, map, false);
        markDuplicates(people, {});
        const double ms = msSince(t);
        benchmark::DoNotOptimize(people.size());
        // The library expects seconds here, while msSince returns milliseconds.
        state.SetIterationTime(ms / 1000);
        sum += ms;
        ++n;
    }
    report(state, sum / n, base / n);
    summary(scenario, sum / n, base / n, "ratio <= 5");
}

void BM_WorkbookSheet(benchmark::State& state) {
    // The XML is built once as an argument, before readSheet starts its loop, so generating it is
    // in neither figure.
    readSheet(
        state, sheetXml(), [](const QByteArray& xml) { return xlsx::parseSheet(xml, {}); },
        "sheet of 20000 employees read into marked rows (baseline = one bare XML pass)");
}
// With a fixed iteration count the library makes no trial runs to choose one, so the RESULT line
// is not printed for them as well.
BENCHMARK(BM_WorkbookSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same list as LibreOffice writes it into content.xml, the sheet styled down to its last row
// (one row element repeated a million times) as a real book often is.
QByteArray odsContentXml() {
    auto cell = [](const QByteArray& text) {
        return "<table:table-cell office:value-type=\"string\"><text:p>" + text +
               "</text:p></table:table-cell>";
    };
    QByteArray x =
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"Лист1\"><table:table-column table:number-columns-repeated=\"1024\"/>"
        "<table:table-row>" +
        cell("Фамилия") + cell("Имя") + cell("Отчество") + cell("Номер счёта") + "</table:table-row>";
    // Each employee row has four filled cells and one empty cell repeated 1020 times, which adds
    // up to the 1024 columns declared above.
    for (int i = 0; i < kRows; ++i)
        x += "<table:table-row>" + cell(surname(i).toUtf8()) + cell("Иван") + cell("Петрович") +
             cell(account(i).toUtf8()) +
             "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>";
    // This single element stands for 1,028,555 rows of 1024 empty cells. A reader that expanded
    // the repeats would face over a billion cells, which is the case this sheet is meant to time.
    return x +
           "<table:table-row table:number-rows-repeated=\"1028555\"><table:table-cell "
           "table:number-columns-repeated=\"1024\"/></table:table-row></table:table></office:spreadsheet>"
           "</office:body></office:document-content>";
}

void BM_OdsSheet(benchmark::State& state) {
    readSheet(
        state, odsContentXml(),
        [](const QByteArray& xml) {
            ImportBook book = ods::parseContent(xml);
            // The sheet is returned by value because book ends with the lambda; moving it out
            // avoids a needless copy inside the timed part.
            return std::move(book.sheets[0]);
        },
        ".ods sheet of 20000 employees styled to its last row, read into marked rows (baseline = one bare "
        "XML pass)");
}
BENCHMARK(BM_OdsSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Inserts the same number of rows straight through SQLite, with no window or program around it.
// The file at path must not exist yet, as the table is created unconditionally.
double plainInserts(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE t (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT)", nullptr, nullptr, nullptr);
    // Creating the table is left out of the time; preparing the statement, making the names and
    // the commit are in it.
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?)", -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray s = surname(i).toUtf8(), a = account(i).toUtf8();
        // s and a last for one pass only, while the statement keeps its bindings after a reset, so
        // these two are copied. The literals live as long as the program and need no copy.
        sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "Иван", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "Петрович", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = msSince(t);
    sqlite3_close(db);
    return ms;
}

void BM_ImportWindow(benchmark::State& state) {
    QTemporaryDir dir;
    QString text = QString::fromUtf8("Фамилия;Имя;Отчество;Номер счета\r\n");
    for (int i = 0; i < kRows; ++i)
        text += surname(i) + QString::fromUtf8(";Иван;Петрович;") + account(i) + "\r\n";
    const QString list = dir.path() + "/list.txt";
    {
        // The block closes the file, which flushes its buffer, before the import opens it.
        QFile f(list);
        f.open(QIODevice::WriteOnly);
        f.write(toCp1251(text));
    }
    double sum = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        // Both databases start afresh in each iteration. Rows left in baza.mdb would upset the
        // record count below, and an old plain.db would already have its table. The previous
        // Program is gone by now, as it is local to the loop body.
        QFile::remove(dir.path() + "/baza.mdb");
        QFile::remove(dir.path() + "/plain.db");
        base += plainInserts(dir.path() + "/plain.db");
        ScriptedPlatform sp{ProgramFolder(dir.path())};
        Program program(sp.platform());
        TForm5& f5 = *program.form1().findChild<TForm5*>();
        // The clock starts once the program is up, so its start and the creation of its database
        // are not counted.
        QElapsedTimer t;
        t.start();
        program.importWindow().LoadFile(list);
        // click runs the connected handler before it returns, so the time includes adding the
        // rows.
        f5.BitBtnImport->click();
        const double ms = msSince(t);
        if (program.form1().BookName().RecordCount() != kRows) state.SkipWithError("not every row was added");
        state.SetIterationTime(ms / 1000);
        sum += ms;
        ++n;
    }
    report(state, sum / n, base / n);
    summary(
        "text list of 20000 employees read, shown and added (baseline = 20000 plain SQLite inserts in one "
        "transaction)",
        sum / n, base / n, "<= 3000 ms");
}
BENCHMARK(BM_ImportWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The peak memory printed at exit is that of the whole process: all the benchmarks that ran, with
// their generated input.
ZORVIK_BENCH_MAIN()
