// Books as a spreadsheet program writes them: LibreOffice's own conversions of one hand-written
// book into each format, read alike: the sheets by name, a merged title, hidden and filtered-out
// rows, repeated cells, total lines, numbers and their formats.
#include "ImportTestSupport.h"
#include "import/Columns.h"
#include "import/ImportFile.h"
#include "import/ImportRows.h"
#include "import/OdsReader.h"
#include "import/PayrollImport.h"
#include "import/XlsxReader.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

const char* const kFormats[] = {"ods", "xlsx"};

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

TEST(Books, TheEmployeeBookReadsAlikeInEveryFormat) {
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const ImportBook book = readImportFile(bookFixture(u("employees.%1").arg(u(format))));
        QStringList names;
        for (const ImportTable& t : book.sheets) names << t.sheet;
        EXPECT_EQ(names, QStringList({u("Справка"), u("Сотрудники"), u("Уволенные")}));
        ASSERT_EQ(sheetWithHeader(book, false), 1);  // the first sheet has no header
        const ImportTable& t = book.sheets[1];
        EXPECT_EQ(t.rows[0].line, 1);
        EXPECT_EQ(texts(t)[0], QStringList({u("Список сотрудников ООО «Ромашка» на 01.03.2024")}));  // merged
        const ColumnMap map = findColumns(t);
        EXPECT_EQ(map.headerRow, 1);
        int totals = 0;
        QVector<ImportPerson> people = readPeople(t, map, false, &totals);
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

TEST(Books, ThePayrollBookSkipsHiddenAndTotalRowsInEveryFormat) {
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const PayrollReading r = readPayroll(readImportFile(bookFixture(u("payroll.%1").arg(u(format)))));
        EXPECT_EQ(r.sheet, u("Ведомость"));
        QStringList loaded;
        for (const ImportPerson& p : r.rows) loaded << p.surname + ' ' + QString::number(p.amount, 'f', 2);
        EXPECT_EQ(loaded, QStringList({u("Яковлев 13050.00"), u("Абрамов 1500.50"), u("Мамедов 20000.50")}));
        EXPECT_EQ(remarkedRowsText(r.skipped),
                  u("строка 5, Уволенный: скрыта в книге\nстрока 7, Петров: нет имени"));
        EXPECT_EQ(r.totalRows, 2);  // a SUM under the amounts, "ВСЕГО: 4 чел." with a COUNT
    }
}

namespace {

QByteArray content(const QByteArray& tables) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

}  // namespace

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
    ASSERT_EQ(t.rows.size(), 4);
    EXPECT_EQ(t.rows[0].line, 3);  // the empty rows before it only counted
    const QVector<ImportCell>& c = t.rows[0].cells;
    ASSERT_EQ(c.size(), 8);
    EXPECT_EQ(c[0].text, u("Али   оглы\nвторая\tстрока"));
    EXPECT_EQ(c[1].text, u("1500.5"));
    EXPECT_TRUE(c[1].numeric);
    EXPECT_EQ(c[2].text, u("Иванов"));  // the note is no part of the cell
    EXPECT_EQ(c[3].text, u("ИСТИНА"));
    EXPECT_EQ(c[4].text, QString());  // covered by the merge
    EXPECT_EQ(c[5].text, u("01"));
    EXPECT_EQ(c[7].text, u("01"));
    EXPECT_EQ(t.rows[1].line, 4);
    EXPECT_EQ(t.rows[2].line, 5);
    EXPECT_TRUE(t.rows[1].hidden && t.rows[2].hidden);
    EXPECT_TRUE(t.rows[3].hidden);            // filtered out
    EXPECT_EQ(t.rows[3].cells.size(), 1024);  // a repeat past the last column read is cut there
    EXPECT_FALSE(t.rows[0].hidden);

    // A row of something repeated past every limit, formulas never calculated, a DTD.
    BookLimits small;
    small.maxCells = 1000;
    const QByteArray many = content(
        "<table:table table:name=\"a\"><table:table-row table:number-rows-repeated=\"1000000\">"
        "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
        "</table:table-row></table:table>");
    EXPECT_EQ(importErrorOf([&] { ods::parseContent(many, small); }),
              u("Книга OpenDocument (.ods) слишком велика для списка сотрудников."));
    const QByteArray unsaved = content(
        "<table:table table:name=\"a\"><table:table-row><table:table-cell table:formula=\"of:=[.A2]+1\"/>"
        "</table:table-row></table:table>");
    EXPECT_EQ(importErrorOf([&] { ods::parseContent(unsaved); }), unsavedFormulasText());
    EXPECT_EQ(importErrorOf([] { ods::parseContent("<!DOCTYPE x [<!ENTITY a \"b\">]><x/>"); }),
              u("Книга OpenDocument (.ods) повреждена или обрезана."));
    EXPECT_EQ(importErrorOf([&] { ods::parseContent(xml.left(xml.size() / 2)); }),
              u("Книга OpenDocument (.ods) повреждена или обрезана."));
}

TEST(TotalRows, SumsAndCountsOverTheListAndTheirWords) {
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
    ImportTable t;
    t.rows.push_back({1, {{u("Фамилия")}, {u("Имя")}, {u("Отчество")}, {u("Номер счёта")}}});
    for (const char* n : names)
        t.rows.push_back(
            {int(t.rows.size()) + 1, {{u(n)}, {u("Иван")}, {u("Иванович")}, {u("40817810000000000001")}}});
    ImportRow sum{20, {{}, {}, {}, {u("12"), true, true}}};
    t.rows.push_back(sum);
    int totals = 0;
    const QVector<ImportPerson> people = readPeople(t, findColumns(t), false, &totals);
    EXPECT_EQ(totals, 7);
    QStringList surnames;
    for (const ImportPerson& p : people) surnames << p.surname;
    EXPECT_EQ(surnames, QStringList({u("Итогов"), u("Всеволодов")}));
}

TEST(Books, FormulasNeverCalculatedAskForTheBookToBeSavedOnce) {
    EXPECT_EQ(importErrorOf([] { readImportFile(importFixture(u("payroll_unsaved.xlsx"))); }),
              u("Не удалось прочитать файл «payroll_unsaved.xlsx».\n") + unsavedFormulasText());
}
