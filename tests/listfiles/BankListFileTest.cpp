// The bank list file: its name, its rows and cells as the bank reads them, the checks before
// writing, the replacement of an old list, and reading a list back.
#include "ListFileTest.h"
#include "listfiles/BankListFile.h"
#include "listfiles/dbf/TDBF.h"
#include "platform/CodePage.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/BankListSamples.h"
#include "support/DbfFixtures.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Writes bank lists into a fresh folder and looks at the result from several sides: the raw bytes,
// the cells through TDBF, the cells through a Python reader, and the values readBankList returns.
// The tests share this header, sampleRows, and the path and stopped clock of the fixture;
// expectedCells turns a header and rows into the table of cells to compare with. A list has six
// leading rows, a row per employee and a total row, so n employees give n + 7 records. A refused
// or failed write must leave the old list as it was and no other file beside it.
BankListHeader sampleHeader() {
    BankListHeader h = sampleBankListHeader();
    h.bankName = u("«Северо-Западный банк» ПАО");
    h.organization = u("ООО «Ёлочка №1»");
    h.contractNumber = u("12/ЗП-3");
    return h;
}

// Every cell of the list as the bank should see it, row by row.
std::vector<std::array<QString, 7>> expectedCells(const BankListHeader& h,
                                                  const std::vector<BankListRow>& rows) {
    // Cells not named in a row stay null strings, which compare equal to the empty cells read from
    // the file.
    std::vector<std::array<QString, 7>> c;
    // Converting to the DOS code page and back leaves what the file can hold: the quotes « and »
    // come out as straight ones. The literal texts below need no such pass, as their letters and №
    // exist in that code page.
    auto dos = [](const QString& s) { return ConvertCodePage(ConvertCodePage(s)); };  // as stored
    c.push_back({dos(h.bankName)});
    c.push_back({u("К платежному поручению №"), h.paymentOrderNumber, u("от"), h.paymentOrderDate});
    c.push_back({u("Зачисление"), h.kindCode, h.currency});
    c.push_back({u("Наименование,ОГРН,№ банк.счета"), dos(h.organization), h.ogrn, h.account});
    c.push_back({u("По договору:"), dos(h.contractNumber), u("от"), h.contractDate});
    c.push_back(
        {u("№ п/п"), u("Номер счета"), u("Фамилия"), u("Имя"), u("Отчество"), u("Сумма"), u("Примечание")});
    Totaliser total;
    for (const BankListRow& r : rows) {
        c.push_back(
            {r.number, r.account, dos(r.surname), dos(r.name), dos(r.patronymic), amountFileText(r.amount)});
        total.add(r.amount);
    }
    c.push_back({QString(), u("ИТОГО:"), {}, {}, {}, amountFileText(total.total())});
    return c;
}

using BankListTest = ListFileTest;

// A number outside 1 to 999 falls back to 1 instead of being cut to its last digits: 4711 gives
// 001, not 711. Branch codes go in as they are, so 0042 keeps its zeros and a two-character branch
// makes a shorter name.
TEST(BankListName, NumberIsThreeDigitsAndResetOutsideOneTo999) {
    struct Case {
        const char* filial;
        const char* branch;
        int number;
        const char* name;
    } cases[] = {
        {"f", "1234", 1, "f1234001.dbf"},    {"f", "1234", 9, "f1234009.dbf"},
        {"f", "1234", 10, "f1234010.dbf"},   {"f", "1234", 99, "f1234099.dbf"},
        {"f", "1234", 100, "f1234100.dbf"},  {"f", "1234", 999, "f1234999.dbf"},
        {"f", "1234", 0, "f1234001.dbf"},    {"f", "1234", 1000, "f1234001.dbf"},
        {"f", "1234", 4711, "f1234001.dbf"}, {"f", "1234", -5, "f1234001.dbf"},
        {"t", "12", 5, "t12005.dbf"},        {"f", "0042", 77, "f0042077.dbf"},
    };
    for (const Case& c : cases) EXPECT_EQ(bankListFileName(c.filial, c.branch, c.number), c.name) << c.name;
}

TEST(BankListName, PathTakesTheFilialLetterFromTheSettings) {
    TestFolder folder;
    ProgramFolder pf(folder.dir());
    TSettingsStore s(pf.settings());
    // No filial letter has been stored yet, so the name starts with the default f.
    EXPECT_EQ(bankListPath(pf, s, "8626", 3), pf.lists() + "f8626003.dbf");
    s.setOption("filial", "t");
    EXPECT_EQ(bankListPath(pf, s, "8626", 1000), pf.lists() + "t8626001.dbf");
}

TEST_F(BankListTest, OneEmployeeGivesEightRecordsIn1946Bytes) {
    std::vector<BankListRow> rows = {
        {"1", "40817810000000000001", u("Иванов"), u("Иван"), u("Иванович"), 1000}};
    writeBankList(path, sampleHeader(), rows, &clock);
    QByteArray f = readAll(path);
    // 257 header bytes (32 for the file, 7 fields of 32, a terminator), 8 records of 211 (a
    // deletion flag and 7 cells of 30) and the end mark: 257 + 1688 + 1 = 1946.
    ASSERT_EQ(f.size(), 1946);
    EXPECT_EQ(f[4], 8);
    EXPECT_EQ(uchar(f[29]), 0x65);
    EXPECT_EQ(uchar(f[8]) | uchar(f[9]) << 8, 257);
    EXPECT_EQ(uchar(f[10]) | uchar(f[11]) << 8, 211);
    EXPECT_EQ(f.back(), '\x1A');
    // Row 7, the employee: cells left-aligned, padded to 30, in the DOS code page.
    QByteArray row7 = f.mid(257 + 6 * 211, 211);
    // The leading blank is the deletion flag of a live record; the last 30 blanks are the empty
    // note.
    EXPECT_EQ(row7, " " + QByteArray("1").leftJustified(30) +
                        QByteArray("40817810000000000001").leftJustified(30) +
                        toCp866(u("Иванов")).leftJustified(30) + toCp866(u("Иван")).leftJustified(30) +
                        toCp866(u("Иванович")).leftJustified(30) + QByteArray("1000").leftJustified(30) +
                        QByteArray(30, ' '));
    QByteArray total = f.mid(257 + 7 * 211, 211);
    EXPECT_EQ(total.mid(31, 30).trimmed(), toCp866(u("ИТОГО:")));
    EXPECT_EQ(total.mid(151, 30).trimmed(), "1000");
}

TEST_F(BankListTest, AmountsAreRoundedAndWrittenInTheShortestForm) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {{1000, "1000"},
                 {99.999, "100"},
                 {1234.5, "1234.5"},
                 {0.25, "0.25"},
                 {0.125, "0.12"},
                 {1500.004, "1500"},
                 {123456789012.34, "123456789012.34"}};
    std::vector<BankListRow> rows;
    for (const Case& c : cases)
        rows.push_back({QString::number(rows.size() + 1), "4081", u("Ф"), u("И"), u("О"), c.amount});
    writeBankList(path, sampleHeader(), rows, &clock);
    BankListInfo info = readBankList(path);
    ASSERT_EQ(info.employees.size(), std::size(cases));
    Totaliser total;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(info.employees[i][5], cases[i].text);
        total.add(cases[i].amount);
    }
    EXPECT_EQ(info.total, amountFileText(total.total()));
    // Shows that amounts are rounded before they are added: the rounded ones make 3834.87 on top
    // of 123456789012.34, hence .21, while the raw ones make 3834.878 and would end in .22.
    EXPECT_EQ(info.total, "123456792847.21");
}

TEST_F(BankListTest, EveryCellIsWhereTheLayoutPutsIt) {
    const BankListHeader h = sampleHeader();
    const std::vector<BankListRow> rows = sampleRows();
    writeBankList(path, h, rows, &clock);
    const auto expected = expectedCells(h, rows);

    TDBF t;
    t.SetTableName(path);
    t.Open();
    ASSERT_EQ(t.RecordCount(), 10);
    ASSERT_EQ(t.FieldCount(), 7);
    t.First();
    for (int row = 1; row <= 10; ++row, t.Next())
        for (int f = 1; f <= 7; ++f)
            EXPECT_EQ(t.GetFieldData(f), expected[row - 1][f - 1]) << "row " << row << " field " << f;
    // Best-fit forms of what the DOS code page lacks
    EXPECT_EQ(expected[0][0], u("\"Северо-Западный банк\" ПАО"));
    // expectedCells uses the program's own conversion, whose mistakes would cancel out in the loop
    // above, so its results are held to literals too. Here the Ukrainian letter І of the second
    // employee has become a Latin I.
    EXPECT_EQ(expected[7][2], u("Iванченко"));
}

// Reads the file with a reader other than TDBF, so that a mistake made alike in writing and in
// reading cannot hide.
TEST_F(BankListTest, AnIndependentReaderSeesExactlyOurCells) {
    if (!QFileInfo::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const BankListHeader h = sampleHeader();
    std::vector<BankListRow> rows = sampleRows();
    rows.push_back(
        {"4", "40817810000000000004", u("Ёлкин-Щербаков-Ээээээээээээээ"), u("Ёлка №2"), u("ёё"), 0.5});
    writeBankList(path, h, rows, &clock);

    const std::vector<QStringList> records = recordsByDbfread(path);
    const auto expected = expectedCells(h, rows);
    ASSERT_EQ(records.size(), expected.size());
    for (size_t r = 0; r < records.size(); ++r)
        for (int f = 0; f < 7; ++f)
            EXPECT_EQ(records[r].value(f), expected[r][f]) << "row " << r + 1 << " field " << f + 1;
    EXPECT_EQ(records[9].value(2), u("Ёлкин-Щербаков-Ээээээээээээээ"));
    EXPECT_EQ(records[9].value(3), u("Ёлка №2"));
}

// The whole file against an image put together from the layout, with the DOS code page bytes of
// the characters that need care spelled out: Ё/ё, №, the no-break space, best-fit and unknown
// characters, cells of exactly 30 characters, amounts that round.
TEST_F(BankListTest, TheFileIsTheLayoutByteForByte) {
    BankListHeader h = sampleHeader();
    // The quotes, the long dash and the no-break space are not stored as they are: the expected
    // record has straight quotes, a hyphen and a plain blank.
    h.bankName = u("Банк «Ёлка» — №1\u00A0ПАО");
    h.contractNumber = u("12/ЗП-3 ёж");
    const QString thirty = u("Щербаковская-Ёлкина-Константин");
    const std::vector<BankListRow> rows = {
        {"1", "40817810000000000001", u("Ёжикова"), u("Алёна"), u("Петровна"), 1500.004},
        {"2", "408178100000000000020000000000", thirty, u("Іван"), u("Сергеевич"), 1234.5},
        {"3", "40817810000000000003", u("Müller€"), u("Ян😀"), QString(), 0.125},
        {"4", "40817810000000000004", u("Ўсов°"), u("ё"), u("Ё"), 99.999},
        {"5", "40817810000000000005", u("Кузнецов"), u("Пётр"), u("Ильич  "), 123456789012.34},
    };
    writeBankList(path, h, rows, &clock);

    auto oem = [](const char* plain) { return toCp866(u(plain)); };  // plain Cyrillic letters only
    // Given as bytes so that a mistake of toCp866 in these characters cannot appear on both sides
    // of the comparison.
    const QByteArray yo = "\xF0", yoSmall = "\xF1", numero = "\xFC";
    // Cells must be at most 30 bytes: leftJustified pads but does not cut, and a longer one would
    // shift the rest of the record.
    auto row = [](std::initializer_list<QByteArray> cells) {
        QByteArray r;
        for (const QByteArray& c : cells) r += c.leftJustified(30);
        return r;
    };
    // The total in the last record is 1500 + 1234.5 + 0.12 + 100 + 123456789012.34 =
    // 123456791846.96; adding the unrounded amounts would end in .97.
    const std::vector<QByteArray> records = {
        row({oem("Банк ") + "\"" + yo + oem("лка") + "\" - " + numero + "1 " + oem("ПАО")}),
        row({oem("К платежному поручению ") + numero, "17", oem("от"), "05.03.2024"}),
        row({oem("Зачисление"), "01", "810"}),
        row({oem("Наименование,ОГРН,") + numero + oem(" банк.счета"),
             oem("ООО ") + "\"" + yo + oem("лочка ") + numero + "1\"", "1027700132195",
             "40702810900000001234"}),
        row({oem("По договору:"), "12/" + oem("ЗП") + "-3 " + yoSmall + oem("ж"), oem("от"), "01.02.2023"}),
        row({numero + oem(" п/п"), oem("Номер счета"), oem("Фамилия"), oem("Имя"), oem("Отчество"),
             oem("Сумма"), oem("Примечание")}),
        row({"1", "40817810000000000001", yo + oem("жикова"), oem("Ал") + yoSmall + oem("на"),
             oem("Петровна"), "1500"}),
        row({"2", "408178100000000000020000000000", oem("Щербаковская-") + yo + oem("лкина-Константин"),
             "I" + oem("ван"), oem("Сергеевич"), "1234.5"}),
        row({"3", "40817810000000000003", "M?ller?", oem("Ян") + "??", "", "0.12"}),
        row({"4", "40817810000000000004", "\xF6" + oem("сов") + "\xF8", yoSmall, yo, "100"}),
        row({"5", "40817810000000000005", oem("Кузнецов"), oem("П") + yoSmall + oem("тр"), oem("Ильич"),
             "123456789012.34"}),
        row({"", oem("ИТОГО:"), "", "", "", "123456791846.96"}),
    };
    std::vector<RawField> fields;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) fields.push_back({name, 'C', 30});
    QByteArray expected = dbfImage(fields, records, 0x65);
    // The date takes three header bytes, year, month and day, with the year counted from 1900:
    // 2024 - 1900 = 124.
    expected[1] = char(124);  // 2024-03-05, the day of the clock
    expected[2] = 3;
    expected[3] = 5;
    const QByteArray file = readAll(path);
    ASSERT_EQ(file.size(), expected.size());
    // ASSERT stops at the first differing byte, since one shifted byte would make much of the rest
    // differ too. The message turns a position past the header into a record and an offset: byte
    // 1523 is (1523 - 257) / 211 + 1 = record 7, offset 0, its deletion flag.
    for (qsizetype at = 0; at < file.size(); ++at)
        ASSERT_EQ(uchar(file[at]), uchar(expected[at]))
            << "byte " << at << (at < 257 ? " of the header" : "") << ", record " << (at - 257) / 211 + 1
            << ", offset " << (at - 257) % 211;
}

TEST_F(BankListTest, ThirtyCharactersFitAndThirtyOneAreRefusedBeforeWriting) {
    const QString thirty = u("Щербаковская-Ёлкина-Константин");
    ASSERT_EQ(thirty.size(), 30);
    // The surname is 34 characters long with its trailing blanks, one of them a no-break space,
    // and still passes.
    std::vector<BankListRow> rows = {{"1", "1", thirty + u("  \u00A0 "), u("Ян"), u("Ли"), 1}};
    EXPECT_EQ(checkBankList(sampleHeader(), rows), QString());  // trailing blanks do not count
    writeBankList(path, sampleHeader(), rows, &clock);
    EXPECT_EQ(readAll(path).mid(257 + 6 * 211 + 61, 30), toCp866(thirty));

    QByteArray old = readAll(path);
    struct Case {
        std::function<void(BankListHeader&, std::vector<BankListRow>&)> change;
        const char* message;
    } cases[] = {
        {[&](BankListHeader&, std::vector<BankListRow>& r) {
             // The letter а makes it 31; the blank after it is dropped before counting, and from
             // the message too.
             r.push_back({"2", "2", thirty + u("а "), u("Ян"), u("Ли"), 1});
         },
         "Значение поля \"Фамилия\" у сотрудника Щербаковская-Ёлкина-Константина Ян Ли (№ п/п 2) длиннее 30 "
         "символов (в файле списка для него отведено 30 байт). Список не сформирован."},
        {[&](BankListHeader&, std::vector<BankListRow>& r) {
             r[0].surname = thirty;
             r[0].patronymic = QString(31, 'x');
         },
         "Значение поля \"Отчество\" у сотрудника Щербаковская-Ёлкина-Константин Ян "
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx "
         "(№ п/п 1) длиннее 30 символов (в файле списка для него отведено 30 байт). Список не сформирован."},
        {[&](BankListHeader& h, std::vector<BankListRow>&) {
             h.bankName = u("Публичное акционерное общество «Банк»");
         },
         "Значение поля \"Название банка\" длиннее 30 символов (в файле списка для него отведено 30 байт). "
         "Список не "
         "сформирован."},
        {[&](BankListHeader& h, std::vector<BankListRow>&) { h.contractNumber = QString(29, '1') + u("😀"); },
         "Значение поля \"№ Договора\" длиннее 30 символов (в файле списка для него отведено 30 байт). "
         "Список не "
         "сформирован."},
    };
    for (const Case& c : cases) {
        BankListHeader h = sampleHeader();
        std::vector<BankListRow> r = rows;
        c.change(h, r);
        EXPECT_EQ(checkBankList(h, r), u(c.message));
        // writeBankList makes the same check itself, so a caller that skipped checkBankList gets
        // the same text as an error, before the file on disk is touched.
        EXPECT_EQ(errorOf([&] { writeBankList(path, h, r, &clock); }), u(c.message));
        EXPECT_EQ(readAll(path), old);  // the old list stays
    }
    EXPECT_EQ(entries(), QStringList({"f1234001.dbf"}));
}

TEST_F(BankListTest, ANewListReplacesTheOldOneOnlyWhenComplete) {
    writeBankList(path, sampleHeader(), sampleRows(), &clock);
    const QByteArray old = readAll(path);
    std::vector<BankListRow> many;
    for (int i = 1; i <= 6000; ++i)
        many.push_back({QString::number(i), "408", u("Петров"), u("Пётр"), u("Петрович"), double(i)});
    // The disk fills up half way: within the first block of 256 KB, or after some complete blocks
    // of a long list have gone to the disk already.
    for (const auto& [rows, bytes] : {std::pair{50, 5000}, std::pair{6000, 600000}}) {
        const std::vector<BankListRow> list(many.begin(), many.begin() + rows);
        // Acts as a full disk until it goes out of scope at the end of the pass. 50 rows need 258
        // + 57 * 211 = 12285 bytes against 5000; 6000 rows need 1267735 against 600000, which is
        // past two blocks of 262144.
        FileSizeLimit limit(bytes);
        QString err = errorOf([&] { writeBankList(path, sampleHeader(), list, &clock); });
        EXPECT_NE(err, u("(no error)")) << rows;
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(entries(), QStringList({"f1234001.dbf"}));  // no half-written file left behind
    }
    many.resize(50);

    writeBankList(path, sampleHeader(), many, &clock);
    EXPECT_EQ(readBankList(path).employeeCount, 50);
    EXPECT_EQ(readAll(path).size(), 258 + 57 * 211);
    EXPECT_EQ(entries(), QStringList({"f1234001.dbf"}));
}

TEST_F(BankListTest, AListOpenElsewhereIsNotReplaced) {
    writeBankList(path, sampleHeader(), sampleRows(), &clock);
    const QByteArray old = readAll(path);
    TDBF holder;
    holder.SetTableName(path);
    holder.Open();
    // The list offered has no employees, so a replacement would show in the comparison with the
    // old bytes.
    EXPECT_EQ(errorOf([&] { writeBankList(path, sampleHeader(), {}, &clock); }),
              u("Файл f1234001.dbf невозможно открыть в монопольном\rрежиме, т.к. он уже используется "
                "другой программой"));
    holder.Close();
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entries(), QStringList({"f1234001.dbf"}));
}

TEST_F(BankListTest, TheReaderGivesTheValuesOtherWindowsRelyOn) {
    writeBankList(path, sampleHeader(), sampleRows(), &clock);
    // Without employees the reader still has to count them and give the last number and the total;
    // only the rows themselves are left out.
    for (bool withEmployees : {true, false}) {
        SCOPED_TRACE(withEmployees);
        BankListInfo info = readBankList(path, withEmployees);
        EXPECT_EQ(info.recordCount, 10);
        EXPECT_TRUE(info.hasEmployees());
        EXPECT_EQ(info.employeeCount, 3);
        EXPECT_EQ(info.paymentOrderNumber, "17");
        EXPECT_EQ(info.paymentOrderDate, "05.03.2024");
        EXPECT_EQ(info.kindCode, "01");
        EXPECT_EQ(info.lastEmployeeNumber, "3");
        EXPECT_EQ(info.total, "2834.5");
        if (withEmployees) {
            ASSERT_EQ(info.employees.size(), 3u);
            EXPECT_EQ(info.employees[0], (std::array<QString, 7>{"1", "40817810000000000001", u("Ёжикова"),
                                                                 u("Алёна"), u("Петровна"), "1500", ""}));
            EXPECT_EQ(info.employees[2][2], u("Щукин-Пересветов"));
            EXPECT_EQ(info.employees[2][4], "");
        } else {
            EXPECT_TRUE(info.employees.empty());
        }
    }
}

TEST_F(BankListTest, AListWithoutEmployeesHasSevenRecordsAndNoEmployeeRows) {
    writeBankList(path, sampleHeader(), {}, &clock);
    EXPECT_EQ(readAll(path).size(), 258 + 7 * 211);
    BankListInfo info = readBankList(path);
    // The six leading rows and the total row are in the file even without employees.
    EXPECT_EQ(info.recordCount, 7);
    EXPECT_FALSE(info.hasEmployees());
    EXPECT_EQ(info.employeeCount, 0);
    EXPECT_TRUE(info.employees.empty());
    EXPECT_EQ(info.lastEmployeeNumber, "");
    EXPECT_EQ(info.total, "");  // what a list window shows of it: nothing
    // The header written has an order number, yet the reader gives none for a list without
    // employees: an empty value here does not mean that the cell in the file is empty.
    EXPECT_EQ(info.paymentOrderNumber, "");
}

TEST_F(BankListTest, ReadingOtherFilesStopsWithTheComponentsMessage) {
    EXPECT_EQ(errorOf([&] { readBankList(folder.path("f1234002.dbf")); }),
              u("Open: Не найден файл ") + folder.path("f1234002.dbf"));
    // Eight records is the length of the shortest list with an employee, so the reader goes on to
    // the cells and fails at field 2, which this one-field table lacks.
    writeAll(path, dbfImage({{"A", 'C', 5}}, {"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(errorOf([&] { readBankList(path); }), u("GetFieldData: Неверный номер поля: 2"));
    writeAll(path, dbfImage({{"A", 'C', 5}}, {"only"}));  // too short to be a list: not read
    BankListInfo info = readBankList(path);
    EXPECT_EQ(info.recordCount, 1);
    EXPECT_EQ(info.employeeCount, 0);
    EXPECT_EQ(info.total, "");
}

}  // namespace
