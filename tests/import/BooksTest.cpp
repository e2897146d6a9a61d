// Books as a spreadsheet program writes them: LibreOffice's own conversions of one hand-written
// book into each format, read alike: the sheets by name, a merged title, hidden and filtered-out
// rows, repeated cells, total lines, numbers and their formats; and the parts of each reader.
#include "ImportTestSupport.h"
#include "import/Columns.h"
#include "import/ImportFile.h"
#include "import/ImportRows.h"
#include "import/OdsReader.h"
#include "import/PayrollImport.h"
#include "import/XlsReader.h"
#include "import/XlsxReader.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Extensions of the sample books: each test appends them to one base name and expects the same
// result from each.
const char* const kFormats[] = {"ods", "xlsx", "xls"};

// Turns the people read into one text, a line each, so that a difference in any field shows up in
// a single comparison. The first arg() fills %1; the second fills the other five places in one
// pass, so a percent sign in a cell's text is not taken for a place. A row comes out as "4
// Иванов|Иван Иванович|40817810099910004312|+|", where + means it can be taken.
QString rowsOf(const QVector<ImportPerson>& people) {
    QStringList out;
    for (const ImportPerson& p : people)
        out << u("%1 %2|%3|%4|%5|%6")
                   .arg(p.line)
                   .arg(p.surname, p.name + ' ' + p.patronymic, p.account, p.canTake() ? u("+") : u("-"),
                        p.remark);
    return out.join('\n');
}

}  // namespace

// Runs the steps of an employee import in order: find the sheet, map its columns, read the people,
// mark duplicates.
TEST(Books, TheEmployeeBookReadsAlikeInEveryFormat) {
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const ImportBook book = readImportFile(bookFixture(u("employees.%1").arg(u(format))));
        QStringList names;
        for (const ImportTable& t : book.sheets) names << t.sheet;
        EXPECT_EQ(names, QStringList({u("Справка"), u("Сотрудники"), u("Уволенные")}));
        // Fatal, because the checks below work on sheet 1.
        ASSERT_EQ(sheetWithHeader(book, false), 1);  // the first sheet has no header
        const ImportTable& t = book.sheets[1];
        EXPECT_EQ(t.rows[0].line, 1);
        EXPECT_EQ(texts(t)[0], QStringList({u("Список сотрудников ООО «Ромашка» на 01.03.2024")}));  // merged
        const ColumnMap map = findColumns(t);
        EXPECT_EQ(map.headerRow, 1);
        int totals = 0;
        QVector<ImportPerson> people = readPeople(t, map, false, &totals);
        // Comes after reading and before the remarks are compared. The second argument is empty,
        // so the rows can only clash with one another, and here none do.
        markDuplicates(people, {});
        EXPECT_EQ(
            rowsOf(people),
            u("4 Иванов|Иван Иванович|40817810099910004312|+|\n"
              "5 Петрова|Анна Сергеевна|40817810099910004313|+|скрыта в книге\n"
              "6 Мамедов|Рашид Али оглы|40817810099910004314|+|\n"
              "7 Сидоров|Семён Семёнович|40817810099910004315|+|скрыта в книге\n"
              "8 Кузнецов|Олег Игоревич|40817810099910000000|-|номер счёта записан в книге числом: цифры "
              "после 15-й потеряны. Запишите номера счетов в книге как текст\n"
              "11 Ёлкин|Пётр Фёдорович|40817810099910004317|+|"));
        EXPECT_TRUE(people[0].takenAtFirst());
        EXPECT_TRUE(people[1].canTake() && !people[1].takenAtFirst());
        EXPECT_EQ(totals, 2);  // "Итого сотрудников:" and a lone COUNTA
        EXPECT_EQ(people[2].kind, u("02"));
        EXPECT_EQ(people[2].currency, u("02"));  // one cell repeated over two columns
    }
}

// Here readPayroll finds the sheet and the columns itself. Unlike in the employee book, a hidden
// row is skipped outright, so nobody is paid from a line the reader of the book can't see.
TEST(Books, ThePayrollBookSkipsHiddenAndTotalRowsInEveryFormat) {
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const PayrollReading r = readPayroll(readImportFile(bookFixture(u("payroll.%1").arg(u(format)))));
        EXPECT_EQ(r.sheet, u("Ведомость"));
        QStringList loaded;
        // Two fixed decimals let the amounts be compared as text: 1500.5 becomes "1500.50".
        for (const ImportPerson& p : r.rows) loaded << p.surname + ' ' + QString::number(p.amount, 'f', 2);
        EXPECT_EQ(loaded, QStringList({u("Яковлев 13050.00"), u("Абрамов 1500.50"), u("Мамедов 20000.50")}));
        // Each skipped row keeps its line, surname and reason. Total rows are not listed here but
        // counted apart.
        EXPECT_EQ(remarkedRowsText(r.skipped),
                  u("строка 5, Уволенный: скрыта в книге\nстрока 7, Петров: нет имени"));
        EXPECT_EQ(r.totalRows, 2);  // a SUM under the amounts, "ВСЕГО: 4 чел." with a COUNT
    }
}

namespace {

// Wraps the given tables in the smallest document around them. The three namespaces must be
// declared, since the tables use their prefixes and would otherwise not be well-formed XML.
QByteArray content(const QByteArray& tables) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

}  // namespace

// One sheet gathers the ways a cell or row can be repeated, merged, grouped or hidden; the second
// sheet is empty. The short documents after it are those that must be refused.
TEST(OdsParts, CellsRowsAndTheirRepeats) {
    const QByteArray xml = content(
        "<table:table table:name=\"Лист1\"><table:table-column table:number-columns-repeated=\"1024\"/>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Али<text:s "
        "text:c=\"3\"/>оглы</text:p><text:p>вторая<text:tab/>строка</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1500.5\"><text:p>1 500,50 "
        "руб.</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>заметка</text:p>"
        "</office:annotation><text:p><text:span>Ив</text:span><text:a>анов</text:a></text:p></"
        "table:table-cell>"
        "<table:table-cell table:number-columns-spanned=\"2\" office:value-type=\"boolean\" "
        "office:boolean-value=\"true\"><text:p>ИСТИНА</text:p></table:table-cell>"
        "<table:covered-table-cell office:value-type=\"string\"><text:p>под слиянием</text:p>"
        "</table:covered-table-cell>"
        "<table:table-cell table:number-columns-repeated=\"3\" "
        "office:value-type=\"string\"><text:p>01</text:p>"
        "</table:table-cell></table:table-row>"
        "<table:table-row-group><table:table-row table:visibility=\"collapse\" "
        "table:number-rows-repeated=\"2\"><table:table-cell "
        "office:value-type=\"string\"><text:p>скрыт</text:p>"
        "</table:table-cell></table:table-row></table:table-row-group>"
        "<table:table-row table:visibility=\"filter\"><table:table-cell "
        "table:number-columns-repeated=\"5000\" "
        "office:value-type=\"float\" office:value=\"7\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell/></table:table-row>"
        "</table:table><table:table table:name=\"Пустой\"/>");
    const ImportBook book = ods::parseContent(xml);
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[1].sheet, u("Пустой"));
    EXPECT_TRUE(book.sheets[1].rows.isEmpty());
    const ImportTable& t = book.sheets[0];
    // One full row, two collapsed and one filtered. The 1048570 empty rows at the end yield
    // nothing, as do the two at the start.
    ASSERT_EQ(t.rows.size(), 4);
    EXPECT_EQ(t.rows[0].line, 3);  // the empty rows before it only counted
    const QVector<ImportCell>& c = t.rows[0].cells;
    // Five single cells, the covered one among them, and one cell repeated three times: 5 + 3 = 8.
    ASSERT_EQ(c.size(), 8);
    // The space element stands for three spaces, the tab element for a tab, and a second paragraph
    // starts a new line.
    EXPECT_EQ(c[0].text, u("Али   оглы\nвторая\tстрока"));
    // Taken from the stored value, not from the displayed "1 500,50 руб.", so the format of the
    // cell can't alter the amount.
    EXPECT_EQ(c[1].text, u("1500.5"));
    EXPECT_TRUE(c[1].numeric);
    EXPECT_EQ(c[2].text, u("Иванов"));  // the note is no part of the cell
    EXPECT_EQ(c[3].text, u("ИСТИНА"));
    // The covered cell still takes up a place; without it the cells after the merge would slide
    // one column to the left.
    EXPECT_EQ(c[4].text, QString());  // covered by the merge
    EXPECT_EQ(c[5].text, u("01"));
    EXPECT_EQ(c[7].text, u("01"));
    // One row element repeated twice gives two rows with lines of their own, and being inside a
    // row group makes no difference.
    EXPECT_EQ(t.rows[1].line, 4);
    EXPECT_EQ(t.rows[2].line, 5);
    EXPECT_TRUE(t.rows[1].hidden && t.rows[2].hidden);
    EXPECT_TRUE(t.rows[3].hidden);            // filtered out
    EXPECT_EQ(t.rows[3].cells.size(), 1024);  // a repeat past the last column read is cut there
    EXPECT_FALSE(t.rows[0].hidden);

    // A row of something repeated past every limit, formulas never calculated, a DTD.
    BookLimits small;
    // A limit of 1000 cells against a million rows of one cell. Too many cells are an error,
    // whereas a row that is too wide is merely cut.
    small.maxCells = 1000;
    const QByteArray many = content(
        "<table:table table:name=\"a\"><table:table-row table:number-rows-repeated=\"1000000\">"
        "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
        "</table:table-row></table:table>");
    EXPECT_EQ(importErrorOf([&] { ods::parseContent(many, small); }),
              u("Книга OpenDocument (.ods) слишком велика для списка сотрудников."));
    // A formula without any stored value: the reader doesn't calculate, so it asks for the book to
    // be saved instead of giving an empty cell.
    const QByteArray unsaved = content(
        "<table:table table:name=\"a\"><table:table-row><table:table-cell table:formula=\"of:=[.A2]+1\"/>"
        "</table:table-row></table:table>");
    EXPECT_EQ(importErrorOf([&] { ods::parseContent(unsaved); }), unsavedFormulasText());
    // A document type declaration is refused even though the XML after it is complete, and is
    // reported like damage.
    EXPECT_EQ(importErrorOf([] { ods::parseContent("<!DOCTYPE x [<!ENTITY a \"b\">]><x/>"); }),
              u("Книга OpenDocument (.ods) повреждена или обрезана."));
    // Half of the big document ends with elements still open; the rows before the cut must not be
    // returned as if they were the whole list.
    EXPECT_EQ(importErrorOf([&] { ods::parseContent(xml.left(xml.size() / 2)); }),
              u("Книга OpenDocument (.ods) повреждена или обрезана."));
}

// Two signs of a total row are checked: a formula that runs down the list, and a word in the
// surname cell.
TEST(TotalRows, SumsAndCountsOverTheListAndTheirWords) {
    // What counts is a SUM, COUNTA or SUBTOTAL over a range spanning several rows. Lower case, $
    // signs, the Russian function name, the OpenDocument notation and whole columns change
    // nothing. SUM(B5:D5) stays within row 5, so it is one person's amount.
    struct Formula {
        const char* text;
        bool total;
    } formulas[] = {
        {"SUM(E4:E11)", true},
        {"of:=COUNTA([.B4:.B11])", true},
        {"subtotal(9,$D$3:$D$40)", true},
        {"СУММ(D3:D7)", true},
        {"SUM(E:E)", true},
        {"SUM(B5:D5)", false},  // one row's parts: a person's pay
        {"C2+D2", false},
        {"COUNTIF(A1:A9,\"x\")", false},
        {"ROUND(SUM(C2:C2),2)", false},
    };
    for (const Formula& f : formulas) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(isListTotalFormula(u(f.text)), f.total);
    }

    // Name cells that say so, in any case; surnames that only begin alike are people.
    const char* names[] = {"Итого", "ИТОГО:", "итого сотрудников:", "Всего 2 человека", "ВСЕГО: 4 чел.",
                           "Итог",  "Итогов", "Всеволодов"};
    // Each row after the header has a full name and an account, so the surname cell alone decides
    // whether it is a person.
    ImportTable t;
    t.rows.push_back({1, {{u("Фамилия")}, {u("Имя")}, {u("Отчество")}, {u("Номер счёта")}}});
    for (const char* n : names)
        t.rows.push_back(
            {int(t.rows.size()) + 1, {{u(n)}, {u("Иван")}, {u("Иванович")}, {u("40817810000000000001")}}});
    // Has no words at all; only the marks on its last cell, a number calculated over the list,
    // tell that it is a total.
    ImportRow sum{20, {{}, {}, {}, {u("12"), true, true}}};
    t.rows.push_back(sum);
    int totals = 0;
    const QVector<ImportPerson> people = readPeople(t, findColumns(t), false, &totals);
    // Six of the eight words plus the row with the formula.
    EXPECT_EQ(totals, 7);
    QStringList surnames;
    for (const ImportPerson& p : people) surnames << p.surname;
    EXPECT_EQ(surnames, QStringList({u("Итогов"), u("Всеволодов")}));
}

// The message has two parts: the first line names the file, and the reader's own reason follows
// unchanged.
TEST(Books, FormulasNeverCalculatedAskForTheBookToBeSavedOnce) {
    EXPECT_EQ(importErrorOf([] { readImportFile(importFixture(u("payroll_unsaved.xlsx"))); }),
              u("Не удалось прочитать файл «payroll_unsaved.xlsx».\n") + unsavedFormulasText());
}

namespace {

// Builds one record: type and data length in two bytes each, low byte first, then the data. The
// length must therefore fit in 16 bits.
QByteArray record(quint16 type, const QByteArray& data) {
    QByteArray r;
    r.append(char(type & 0xFF)).append(char(type >> 8));
    r.append(char(data.size() & 0xFF)).append(char(data.size() >> 8));
    return r + data;
}
// Writes the lowest bytes of v, low byte first: le(0x0208, 2) gives 08 02. At most 8 bytes make
// sense, as v has no more.
QByteArray le(quint64 v, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}
// Takes 4 + 16 = 20 bytes, which the sheet offset worked out in the test relies on. It opens both
// the globals and the worksheet.
QByteArray bof() { return record(0x0809, le(0x0600, 2) + le(0x0010, 2) + QByteArray(12, '\0')); }
// Row and column count from 0. The result must be exactly 8 bytes, because the fields after it are
// found by their position and the token length would otherwise be read from the wrong place.
QByteArray formula(int row, int column, const QByteArray& result, const QByteArray& tokens) {
    return record(0x0006, le(row, 2) + le(column, 2) + le(0, 2) + result + le(0, 2) + le(0, 4) +
                              le(tokens.size(), 2) + tokens);
}
// Copies the double as it lies in memory, which matches the file's byte order on a little-endian
// machine.
QByteArray number(double v) {
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}
// COUNTA or SUM over column E, rows first..last (0-based).
QByteArray overRange(int first, int last, bool sum) {
    const QByteArray area = "\x25" + le(first, 2) + le(last, 2) + le(0xC004, 2) + le(0xC004, 2);
    // The lengths are given because the tokens contain zero bytes: without them QByteArray would
    // stop at the first one and drop the rest.
    return area + (sum ? QByteArray("\x19\x10\x00\x00", 4) : QByteArray("\x42\x01\xA9\x00", 4));
}

}  // namespace

// Builds a small workbook stream by hand, so that each fact checked below can be traced to one
// record.
TEST(XlsRecords, WhatFreeXlDoesNotTellIsReadFromTheBooksRecords) {
    // Globals: one worksheet, one chart sheet; then the worksheet's records.
    QByteArray sheet = bof() + record(0x0200, le(0, 4) + le(70000, 4) + le(0, 2) + le(200, 2));
    sheet += record(0x0208, le(4, 2) + le(0, 2) + le(5, 2) + le(255, 2) + le(0, 2) + le(0, 2) + le(0x20, 2) +
                                le(15, 2));  // row 5 hidden
    // The same record for the next row with the hidden flag clear; it must not turn up among the
    // hidden rows.
    sheet += record(
        0x0208, le(5, 2) + le(0, 2) + le(5, 2) + le(255, 2) + le(0, 2) + le(0, 2) + le(0x00, 2) + le(15, 2));
    // Counts 0-based rows 3 to 10, that is E4:E11, and stores the result 6.
    sheet += formula(11, 4, number(6), overRange(3, 10, false));
    sheet += formula(12, 4, number(16650.5), overRange(2, 6, true));
    sheet += formula(13, 4, number(15), overRange(13, 13, true));  // one row: a person's sum
    // A result ending in FF FF is not a number. With a first byte of 0 it is a text, which the
    // next record holds, so these two lines must stay together.
    sheet += formula(14, 1, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8), "\x1E\x01\x00");
    sheet += record(0x0207, le(4, 2) + QByteArray(1, '\0') + "Itog");
    // Again not a number: the first byte 1 marks a logical value and the third byte holds it, here
    // true, which is read as "ИСТИНА".
    sheet += formula(15, 1, QByteArray("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8), "\x1D\x01");
    sheet += record(0x000A, {});
    QByteArray globals = bof();
    // Two leading bytes, the character count 5 among them, and five characters of two bytes: 12
    // bytes in all.
    const QByteArray name = QByteArray("\x05\x01", 2) + le(0x041B, 2) + le(0x0438, 2) + le(0x0441, 2) +
                            le(0x0442, 2) + le(0x0031, 2);  // "Лист1" in UTF-16
    // Each of the two sheet entries takes a 4-byte record header, 6 bytes of fields and the
    // 12-byte name: 2 * 22 = 44.
    const int boundsheets = 2 * (4 + 6 + int(name.size()));
    // The entries hold the position of the worksheet, so it has to be known before they are
    // written: 20 + 44 + 4 for the closing record = 68.
    const int sheetAt = int(globals.size()) + boundsheets + 4;
    globals += record(0x0085, le(sheetAt, 4) + le(0, 1) + le(0, 1) + name);
    globals += record(0x0085, le(sheetAt, 4) + le(0, 1) + le(2, 1) + name);  // a chart: left out
    globals += record(0x000A, {});
    // Guards the sum above: if a record changes its size, the entries would point into the middle
    // of something else.
    ASSERT_EQ(globals.size(), sheetAt);
    const xls::BookFacts facts = xls::bookFacts(globals + sheet);
    EXPECT_FALSE(facts.password);
    ASSERT_EQ(facts.sheets.size(), 1);
    const xls::SheetFacts& s = facts.sheets[0];
    EXPECT_EQ(s.name, u("Лист1"));
    // The record says row 4, counted from 0; hidden rows are reported counted from 1.
    EXPECT_EQ(s.hiddenRows, QSet<int>({5}));
    // The product of the declared bounds, 14,000,000, and not the handful of cells present, so the
    // size of a sheet is known without reading its cells.
    EXPECT_EQ(s.declaredCells, 70000ll * 200);
    // Formulas are keyed by row and column in one number, both 0-based: (11, 4) is 11 * 65536 + 4
    // = 720900. An absent key gives an empty cell, not an error.
    auto at = [&](int row, int column) { return s.formulas.value(qint64(row) << 16 | column); };
    EXPECT_EQ(at(11, 4).text, u("6"));
    EXPECT_TRUE(at(11, 4).numeric && at(11, 4).listTotal);
    EXPECT_EQ(cellText(at(12, 4)), u("16650.5"));
    EXPECT_TRUE(at(12, 4).listTotal);
    // The sum begins and ends in 0-based row 13, so it is one person's amount and no total.
    EXPECT_FALSE(at(13, 4).listTotal);
    EXPECT_EQ(at(14, 1).text, u("Itog"));
    EXPECT_EQ(at(15, 1).text, u("ИСТИНА"));

    // A password, and records cut short.
    const QByteArray locked = bof() + record(0x002F, le(1, 2)) + record(0x000A, {});
    EXPECT_TRUE(xls::bookFacts(locked).password);
    // Three bytes don't even complete a record header.
    EXPECT_EQ(importErrorOf([] { xls::bookFacts("\x09\x08\x10"); }),
              u("Книга Excel 97–2003 (.xls) повреждена или обрезана."));
    // Cut halfway through the worksheet, the stream is accepted without an error, unlike one that
    // breaks off in its first record.
    EXPECT_NO_THROW(xls::bookFacts(globals + sheet.left(sheet.size() / 2)));
    // Compares just the record type, its length and the first field of the data; the bytes after
    // these may differ in a real book.
    EXPECT_TRUE(xls::workbookStream(readAll(bookFixture(u("employees.xls")))).startsWith(bof().left(6)));
}

namespace {

// Returns text and not bytes: the caller does the encoding, so the declared encoding can be made
// to disagree with the real one. The two payments add up to 1500.50 + 2000 = 3500.50, against
// which count and total are checked.
QString registerText(const QString& encoding, const QString& count, const QString& total) {
    return u("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n"
             "<СчетаПК ДатаФормирования=\"2024-03-05\" НомерРеестра=\"12\">\r\n"
             " <ЗачислениеЗарплаты>\r\n"
             "  <Сотрудник Нпп=\"1\"><Фамилия>Ёлкин</Фамилия><Имя>Пётр</Имя><Отчество>Фёдорович</Отчество>"
             "<ЛицевойСчет>40817810099910004312</ЛицевойСчет><Сумма>1500.50</Сумма></Сотрудник>\r\n"
             "  <Сотрудник Нпп=\"2\"><Фамилия>Щукина</Фамилия><Имя>Юлия</Имя><Отчество>Эдуардовна</Отчество>"
             "<ЛицевойСчет>40817810099910004313</ЛицевойСчет><Сумма>2000</Сумма></Сотрудник>\r\n"
             " </ЗачислениеЗарплаты>\r\n"
             " <КонтрольныеСуммы><КоличествоЗаписей>%2</КоличествоЗаписей><СуммаИтого>%3</СуммаИтого>"
             "</КонтрольныеСуммы>\r\n"
             "</СчетаПК>\r\n")
        .arg(encoding, count, total);
}

// Puts the byte order mark FF FE first and then the string's units as they lie in memory, which
// agrees with that mark on a little-endian machine.
QByteArray utf16(const QString& s) {
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return out;
}

}  // namespace

// The same register must give the same table in each encoding, and nothing at all when its control
// sums can't be confirmed.
TEST(XmlRegisters, AnyDeclaredEncodingAndTheControlSums) {
    const std::vector<QStringList> rows = {
        {u("Фамилия"), u("Имя"), u("Отчество"), u("Номер счёта"), u("Сумма")},
        {u("Ёлкин"), u("Пётр"), u("Фёдорович"), u("40817810099910004312"), u("1500.50")},
        {u("Щукина"), u("Юлия"), u("Эдуардовна"), u("40817810099910004313"), u("2000")}};
    // The Windows-1251 case also writes the total as "3500,5": a decimal comma and a missing last
    // zero still equal 3500.50.
    struct Case {
        const char* what;
        QByteArray bytes;
    } good[] = {
        {"UTF-8", registerText(u("UTF-8"), u("2"), u("3500.50")).toUtf8()},
        {"Windows-1251", toCp1251(registerText(u("windows-1251"), u("2"), u("3500,5")))},
        {"DOS-866", toCp866(registerText(u("cp866"), u("2"), u("3500.50")))},
        {"UTF-16", utf16(registerText(u("UTF-16"), u("2"), u("3500.50")))},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.what);
        const ImportBook book = readImportBytes(c.bytes, u("reestr.xml"));
        ASSERT_EQ(book.sheets.size(), 1);
        EXPECT_EQ(texts(book.sheets[0]), rows);
        EXPECT_EQ(book.sheets[0].format, u("реестр XML"));
        // Counts the employees and not the lines of the text: row 0 is the header, so row 2 is the
        // second employee.
        EXPECT_EQ(book.sheets[0].rows[2].line, 2);
    }
    // One case per reason for refusal: a wrong count, a total off by 0.01, sums that aren't
    // numbers, no control element, an unknown encoding, bytes that contradict the declared one,
    // and a cut after 400 bytes. Unreadable sums are quoted in the message as they stand.
    struct Bad {
        QByteArray bytes;
        const char* message;
    } bad[] = {
        {registerText(u("UTF-8"), u("3"), u("3500.50")).toUtf8(),
         "Контрольные суммы реестра не сходятся с его строками: в реестре указано записей — 3, на сумму "
         "3500,50; в нём записей — 2, на сумму 3500,50. Ничего не загружено."},
        {registerText(u("UTF-8"), u("2"), u("3500.51")).toUtf8(),
         "Контрольные суммы реестра не сходятся с его строками: в реестре указано записей — 2, на сумму "
         "3500,51; в нём записей — 2, на сумму 3500,50. Ничего не загружено."},
        {registerText(u("UTF-8"), u("два"), u("")).toUtf8(),
         "Контрольные суммы реестра не сходятся с его строками: в реестре указано записей — «два», на сумму "
         "«»; в нём записей — 2, на сумму 3500,50. Ничего не загружено."},
        {registerText(u("UTF-8"), u("2"), u("3500.50")).replace(u("КонтрольныеСуммы"), u("Итоги")).toUtf8(),
         "В реестре нет контрольных сумм (элемента «КонтрольныеСуммы»): проверить его нельзя, ничего не "
         "загружено."},
        {registerText(u("x-martian"), u("2"), u("3500.50")).toUtf8(),
         "Реестр XML в кодировке «x-martian», которую программа не знает."},
        {toCp1251(registerText(u("UTF-8"), u("2"), u("3500.50"))),
         "Реестр XML: текст не в кодировке UTF-8, которую он объявляет."},
        {registerText(u("UTF-8"), u("2"), u("3500.50")).toUtf8().left(400),
         "Реестр XML повреждён или обрезан."},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.message);
        // As with books, the line naming the file comes first and the reason after it.
        EXPECT_EQ(importErrorOf([&] { readImportBytes(c.bytes, u("reestr.xml")); }),
                  u("Не удалось прочитать файл «reestr.xml».\n") + u(c.message));
    }
}
