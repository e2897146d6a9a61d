// The readers: text encodings and delimiters, workbook parts and files, DBF tables, bad files.
#include "ImportTestSupport.h"
#include "import/DbfReader.h"
#include "import/ImportFile.h"
#include "import/TextEncoding.h"
#include "import/TextListReader.h"
#include "import/XlsxReader.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "support/TestFolder.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <random>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Feeds the import readers known bytes and checks the rows, formats and error texts that come
// back. The text tests follow the path of a list file: detect the encoding, decode, detect the
// delimiter, split into rows with their line numbers. The workbook tests first check the XML parts
// alone, then whole files through readImportFile(), which hands back sheets of rows. Failures are
// compared through importErrorOf(), whose "(no error)" result means the call went through. Inputs
// are fixtures, byte strings built here or files written to a folder owned by the test, so no test
// depends on another.
QByteArray utf16le(const QString& s, bool bom) {
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : s) {
        // Low byte first makes it little-endian: Ф, U+0424, becomes 24 04.
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray randomBytes(int n, unsigned seed) {
    // The fixed seed makes the "random" files identical on each run, so a failure can be repeated.
    // Different seeds give the cases different contents.
    std::mt19937 gen(seed);
    QByteArray b(n, '\0');
    for (char& c : b) c = char(gen() & 0xFF);
    return b;
}

}  // namespace

// ---- text lists ----

TEST(TextEncodingDetection, TellsEachEncodingAndDecodesTheTextBack) {
    const QString names =
        u("Фамилия;Имя;Отчество;Номер счета\r\nШишкин;Иван;Иванович;40817810500000000011\r\n"
          "Щукина;Юлия;Эдуардовна;40817810500000000012\r\nЁлкин;Пётр;Фёдорович;408178105\r\n");
    // Capitals get their own case because the two code pages place them differently: Windows-1251
    // has А to Я at 0xC0 to 0xDF, where DOS-866 has box-drawing characters, and DOS-866 keeps them
    // at 0x80 to 0x9F.
    const QString upper = u("ШИШКИН ИВАН ИВАНОВИЧ 40817810500000000011\r\nЩУКИНА ЮЛИЯ ЭДУАРДОВНА 408\r\n");
    // Five letters give a detector very little to count, and Ё lies outside the main run of
    // letters in both code pages.
    const QString short1 = u("Ёлкин\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        TextEncoding expected;
        QString text;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + names.toUtf8(), TextEncoding::Utf8Bom, names},
        {"UTF-8", names.toUtf8(), TextEncoding::Utf8, names},
        {"UTF-16 with its mark", utf16le(names, true), TextEncoding::Utf16LE, names},
        {"UTF-16 without a mark", utf16le(names, false), TextEncoding::Utf16LE, names},
        {"Windows-1251", toCp1251(names), TextEncoding::Cp1251, names},
        {"DOS-866", toCp866(names), TextEncoding::Cp866, names},
        {"Windows-1251, capitals", toCp1251(upper), TextEncoding::Cp1251, upper},
        {"DOS-866, capitals", toCp866(upper), TextEncoding::Cp866, upper},
        {"Windows-1251, one word", toCp1251(short1), TextEncoding::Cp1251, short1},
        {"DOS-866, one word", toCp866(short1), TextEncoding::Cp866, short1},
        {"plain ASCII", QByteArray("FAM;IM\r\nIvanov;Ivan\r\n"), TextEncoding::Utf8,
         u("FAM;IM\r\nIvanov;Ivan\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextEncoding e = detectTextEncoding(c.bytes);
        // The enum is compared as int so that a failure prints readable numbers.
        EXPECT_EQ(int(e), int(c.expected));
        // The expected text has no byte order mark, so decoding must also strip it in the two
        // marked cases.
        EXPECT_EQ(decodeText(c.bytes, e), c.text);
        // UTF-16 text holds zero bytes, as the high half of each digit and semicolon, yet must not
        // be taken for binary data.
        EXPECT_FALSE(looksBinary(c.bytes));
    }
}

TEST(TextDelimiterDetection, PicksTheDelimiterThatSplitsEveryLineAlike) {
    // The expected delimiter has to split the lines evenly, which a raw count would not show. In
    // the first amounts case the semicolons number 2, 2, 2 and the commas 1, 1, 0. With tabs and
    // amounts both are even, 2 and 2 against 1 and 1, and the one giving more columns is expected.
    // A null QChar means that no delimiter was found and the list is split at blanks.
    struct Case {
        const char* text;
        QChar expected;
    } cases[] = {
        {"Фамилия;Имя;Счёт\nИванов;Иван;408\nПетров;Пётр;409\n", ';'},
        {"Фамилия\tИмя\tСчёт\nИванов\tИван\t408\n", '\t'},
        {"Фамилия,Имя,Счёт\nИванов,Иван,408\nПетров,Пётр,409\n", ','},
        {"Фамилия|Имя|Счёт\nИванов|Иван|408\n", '|'},
        // decimal commas in the amounts do not make it a comma list
        {"Иванов;Иван;1500,50\nПетров;Пётр;200,00\nСидоров;Семён;10\n", ';'},
        {"Иванов\tИван\t1500,50\nПетров\tПётр\t200,00\n", '\t'},
        // a delimiter inside quotes does not count
        {"\"Жуков; младший\",Фёдор,408\n\"Иванов\",Иван,409\n", ','},
        // a title line without delimiters above the table
        {"Список сотрудников\nФамилия;Имя;Счёт\nИванов;Иван;408\nПетров;Пётр;409\n", ';'},
        {"Иванов Иван Иванович 40817810\nПетров Пётр Петрович 40817811\n", QChar()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(detectDelimiter(u(c.text)), c.expected);
    }
}

TEST(TextListSplitting, QuotesBlankLinesAndLineNumbers) {
    const QString text =
        u("Фамилия;Имя\r\n\r\n\"Жуков; младший\";\"Фё\"\"дор\"\r\n\"Две\nстроки\";x\r\n  ;  \r\nПоследний;y");
    const QVector<ImportRow> rows = splitDelimited(text, ';');
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[1].cells[0].text, u("Жуков; младший"));
    // A doubled quote inside a quoted cell stands for one quote character.
    EXPECT_EQ(rows[1].cells[1].text, u("Фё\"дор"));
    EXPECT_EQ(rows[2].cells[0].text, u("Две\nстроки"));
    EXPECT_EQ(rows[3].line, 7);
    EXPECT_EQ(rows[3].cells[0].text, u("Последний"));

    // With a null delimiter a run of spaces is one gap, and the space at the end of the line adds
    // no fifth cell.
    const QVector<ImportRow> blanks =
        splitDelimited(u("Иванов   Иван  Иванович 408 \nПетров Пётр\n"), QChar());
    ASSERT_EQ(blanks.size(), 2);
    EXPECT_EQ(blanks[0].cells.size(), 4);
    EXPECT_EQ(blanks[0].cells[3].text, u("408"));
}

TEST(TextListFiles, ListsWrittenByOtherProgramsRead) {
    struct Case {
        const char* file;
        const char* format;
        std::vector<QStringList> rows;
    } cases[] = {
        {"employees_cp1251.txt",
         "текст Windows-1251, разделитель — «;»",
         {{u("Фамилия"), u("Имя"), u("Отчество"), u("Номер счета")},
          {u("Шишкин"), u("Иван"), u("Иванович"), u("40817810500000000011")},
          {u("Щукина"), u("Юлия"), u("Эдуардовна"), u("40817810500000000012")},
          {u("Жуков; младший"), u("Фёдор"), u("Ильич"), u("40817810500000000013")}}},
        {"employees_utf8.txt",
         "текст UTF-8, разделитель — табуляция",
         {{u("FILIAL"), u("FAM"), u("IM"), u("OT"), u("LS"), u("VID"), u("VAL")},
          {u("8607"), u("Чернов"), u("Юрий"), u("Эмильевич"), u("40817810600000000021"), u("01"), u("810")},
          {u("8607"), u("Цветаева"), u("Ёлка"), u("Щедровна"), u("40817810600000000022"), u("01"),
           u("810")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A text list has a single sheet, so its rows are in sheets[0].
        const ImportTable t = readImportFile(importFixture(u(c.file))).sheets[0];
        EXPECT_EQ(t.format, u(c.format));
        // The heading line is compared as an ordinary first row: the reader does not interpret it.
        // Codes such as "01" keep their leading zero because cells stay text.
        EXPECT_EQ(texts(t), c.rows);
    }
}

// ---- workbooks ----

TEST(XlsxParts, SharedStringsJoinRichRunsAndLeaveOutPhoneticOnes) {
    // Cells refer to these strings by position, so the empty third item must keep its place or
    // later indexes would shift. The second item is built from two runs, "Ива" and "нов ", with
    // the final space preserved and the phonetic text dropped. In the fourth, _x000D_ is the
    // workbook's escape for a carriage return.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"4\" "
        "uniqueCount=\"4\">"
        "<si><t>Фамилия</t></si>"
        "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>Ива</t></r><r><t xml:space=\"preserve\">нов </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>ИГНОРИРОВАТЬ</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t/></si>"
        "<si><t>Строка_x000D_2 &amp; «кавычки»</t></si>"
        "</sst>";
    EXPECT_EQ(xlsx::parseSharedStrings(xml),
              QStringList({u("Фамилия"), u("Иванов "), QString(), u("Строка\r2 & «кавычки»")}));
    // The closing tag is cut off; a half-read table must raise an error instead of returning the
    // strings found so far.
    EXPECT_NE(importErrorOf([] { xlsx::parseSharedStrings("<sst><si><t>обрыв</t></si"); }), u("(no error)"));
}

TEST(XlsxParts, SheetCellsByTheirReferencesWithGapsAndTypes) {
    const QStringList shared = {u("Фамилия"), u("Номер счёта"), u("Иванов")};
    // Row 2 has B and D alone, so A and C must appear as empty cells. In row 5 the cell without a
    // reference follows B5 and therefore belongs to C. The last row has no number of its own and
    // takes the one after 5. I5 has a style but no value, and the expected row ends at H.
    const QByteArray xml =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"D2\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"5\"><c r=\"B5\" t=\"s\"><v>2</v></c><c "
        "t=\"inlineStr\"><is><r><t>Ив</t></r><r><t>ан</t></r></is></c>"
        "<c r=\"D5\" s=\"3\"><v>4.0817810099910003E+19</v></c><c r=\"E5\" "
        "t=\"str\"><f>A1</f><v>формула</v></c>"
        "<c r=\"F5\" t=\"b\"><v>1</v></c><c r=\"G5\"><v>1500.5</v></c><c r=\"H5\" t=\"e\"><v>#N/A</v></c>"
        "<c r=\"I5\" s=\"1\"/></row>"
        "<row><c r=\"A6\"><v>7</v></c></row>"
        "</sheetData></worksheet>";
    const ImportTable t = xlsx::parseSheet(xml, shared);
    ASSERT_EQ(t.rows.size(), 3);
    EXPECT_EQ(t.rows[0].line, 2);
    EXPECT_EQ(t.rows[1].line, 5);
    EXPECT_EQ(t.rows[2].line, 6);
    EXPECT_EQ(texts(t)[0], QStringList({QString(), u("Фамилия"), QString(), u("Номер счёта")}));
    // The account written as 4.0817810099910003E+19 shows as 40817810099910000000, because 15
    // significant digits are kept and the rest become zeros. A formula gives its stored result, a
    // true value reads ИСТИНА and an error keeps its code.
    EXPECT_EQ(texts(t)[1], QStringList({QString(), u("Иванов"), u("Иван"), u("40817810099910000000"),
                                        u("формула"), u("ИСТИНА"), u("1500.5"), u("#N/A")}));
    // The numeric flag and the file's own spelling are kept next to the shown text, so that later
    // code can tell a number from an account typed as text.
    EXPECT_TRUE(t.rows[1].cells[3].numeric);
    EXPECT_EQ(t.rows[1].cells[3].text, u("4.0817810099910003E+19"));
    EXPECT_FALSE(t.rows[1].cells[1].numeric);
    EXPECT_TRUE(t.rows[1].cells[6].numeric);
    EXPECT_EQ(t.columnName(0), u("A"));
    // Columns count from 0: 25 is Z, 26 is AA, 27 is AB.
    EXPECT_EQ(t.columnName(27), u("AB"));

    // A shared string index outside the table is damage, not a crash.
    EXPECT_NE(importErrorOf([&] {
                  // The list holds three strings, so index 9 lies past its end.
                  xlsx::parseSheet("<sheetData><row><c t=\"s\"><v>9</v></c></row></sheetData>", shared);
              }),
              u("(no error)"));
}

// Columns come back counted from 0 and rows from 1, as in the sheet. XFD is 24*676 + 6*26 + 4 =
// 16384, thus index 16383, the last column; XFE and row 1048577 are each one step past the limit.
TEST(XlsxParts, CellReferences) {
    struct Case {
        const char* ref;
        bool ok;
        int column, row;
    } cases[] = {
        {"A1", true, 0, 1},
        {"Z9", true, 25, 9},
        {"AA10", true, 26, 10},
        {"$B$3", true, 1, 3},
        {"XFD1048576", true, 16383, 1048576},
        {"XFE1", false, 0, 0},
        {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},
        {"1A", false, 0, 0},
        {"", false, 0, 0},
        {"Ж5", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        int column = -1, row = -1;
        const QString ref = u(c.ref);
        EXPECT_EQ(xlsx::parseCellRef(ref, column, row), c.ok);
        // The zeros in the failing cases are fillers: what the call leaves in column and row after
        // a failure is not checked.
        if (c.ok) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
    // A plain target is taken from the given folder, a leading slash means the root of the
    // package, and ".." climbs one folder up.
    EXPECT_EQ(xlsx::resolveTarget(u("xl/"), u("worksheets/sheet1.xml")), u("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(xlsx::resolveTarget(u("xl/"), u("/xl/worksheets/sheet1.xml")), u("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(xlsx::resolveTarget(u("xl/"), u("../customXml/item1.xml")), u("customXml/item1.xml"));
}

TEST(XlsxFile, FirstSheetOfAWorkbookWrittenByOpenpyxl) {
    const ImportTable t = readImportFile(importFixture(u("employees.xlsx"))).sheets[0];
    EXPECT_EQ(t.kind, ImportTable::Kind::Workbook);
    EXPECT_EQ(t.format, u("книга Excel"));
    // Rows 1, 3..9, 11, 12 of the first sheet; the empty ones are not rows.
    QVector<int> lines;
    // Row numbers come from the sheet and skip the empty rows, so the index in t.rows and the line
    // differ: rows[2] is sheet row 4.
    for (const ImportRow& r : t.rows) lines << r.line;
    EXPECT_EQ(lines, QVector<int>({1, 3, 4, 5, 6, 7, 8, 9, 11, 12}));
    EXPECT_EQ(cellText(t.rows[0].cells[0]), u("Список сотрудников ООО «Ромашка» на 01.03.2024"));
    // The empty heading before "Валюта" stays as a cell. Dropping it would shift "Валюта" onto its
    // neighbour's column.
    EXPECT_EQ(texts(t)[1], QStringList({u("№"), u("Филиал ОСБ"), u("Фамилия"), u("Имя"), u("Отчество"),
                                        u("Номер счёта"), u("Вид"), QString(), u("Валюта")}));
    const ImportRow& ivanov = t.rows[2];
    // Stored as text, the account keeps all 20 digits; the next row has the same column stored as
    // a number.
    EXPECT_EQ(ivanov.cells[5].text, u("40817810099910004312"));
    EXPECT_FALSE(ivanov.cells[5].numeric);
    const ImportRow& petrova = t.rows[3];
    EXPECT_EQ(petrova.cells[2].text, u("Петрова"));
    EXPECT_TRUE(petrova.cells[5].numeric);  // the account stored as a number
    EXPECT_EQ(cellText(t.rows[4].cells[2]), u("Ёлкин"));
}

TEST(XlsxFile, SizeLimitsStopAPartThatUnpacksTooFar) {
    const QByteArray bytes = readAll(importFixture(u("employees.xlsx")));
    // The first two limits end the read with an error, while the column limit quietly crops the
    // sheet to its first three columns. The two errors share one text, so the clerk sees the same
    // message for either.
    XlsxLimits small;
    small.maxEntryBytes = 2000;  // the sheet is larger unpacked
    EXPECT_EQ(importErrorOf([&] { readXlsx(bytes, small); }),
              u("Книга Excel слишком велика для списка сотрудников."));
    XlsxLimits fewCells;
    fewCells.maxCells = 20;
    EXPECT_EQ(importErrorOf([&] { readXlsx(bytes, fewCells); }),
              u("Книга Excel слишком велика для списка сотрудников."));
    XlsxLimits narrow;
    narrow.maxColumn = 3;  // cells further right are not read
    const ImportTable t = readXlsx(bytes, narrow).sheets[0];
    EXPECT_EQ(t.columnCount(), 3);
}

// ---- DBF ----

TEST(DbfFile, CodePageByTheLanguageByteOrByTheText) {
    const QStringList fields = {u("FAM"), u("IM"), u("OT"), u("NSCH")};
    const std::vector<QStringList> records = {
        {u("Шишкин"), u("Иван"), u("Ильич"), u("40817810500000000011")},
        {u("ЩУКИНА"), u("ЮЛИЯ"), u("ЭДУАРДОВНА"), u("40817810500000000012")},
        {u("Ёлкин"), u("Пётр"), u("Фёдорович"), u("40817810500000000013")}};
    // The first four cases name the code page through the language byte. The last two leave it 0,
    // so the reader has to judge by the letters in the records.
    struct Case {
        const char* what;
        bool dos;
        quint8 language;
        const char* format;
    } cases[] = {
        {"DOS text, 0x26", true, 0x26, "таблица DBF, DOS-866"},
        {"DOS text, 0x65", true, 0x65, "таблица DBF, DOS-866"},
        {"Windows text, 0x57", false, 0x57, "таблица DBF, Windows-1251"},
        {"Windows text, 0xC9", false, 0xC9, "таблица DBF, Windows-1251"},
        {"DOS text, unmarked", true, 0x00, "таблица DBF, DOS-866"},
        {"Windows text, unmarked", false, 0x00, "таблица DBF, Windows-1251"},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.path("bank.dbf");
        writeDbf(path, fields, records, c.dos, c.language);
        // The bytes are kept before reading, so the final comparison can show that the reader left
        // the file alone.
        const QByteArray before = readAll(path);
        const ImportTable t = readImportFile(path).sheets[0];
        EXPECT_EQ(t.format, u(c.format));
        EXPECT_TRUE(t.firstRowNames);
        // The field names are expected as the first row, ahead of the records, which is what
        // firstRowNames reports.
        std::vector<QStringList> expected = {fields};
        expected.insert(expected.end(), records.begin(), records.end());
        EXPECT_EQ(texts(t), expected);
        EXPECT_EQ(readAll(path), before);  // the bank's file is never written
    }
}

TEST(DbfFile, DeletedRecordsAreLeftOutAndAFileWithAnotherNameIsKnownByItsHeader) {
    TestFolder folder;
    const QString path = folder.path("bank.dbf");
    writeDbf(path, {u("FAM"), u("LS")}, {{u("Удалённый"), u("1")}, {u("Живой"), u("2")}}, true, 0x26);
    QByteArray b = readAll(path);
    // The header length is a little-endian 16-bit number at offset 8, and the first record begins
    // right after the header. The first byte of a record is its deletion flag, so changing this
    // one byte is enough to delete it.
    const int headerLength = uchar(b[8]) | (uchar(b[9]) << 8);
    b[headerLength] = '*';  // the first record is deleted
    writeAll(folder.path("bank.s01"), b);
    // The .s01 name says nothing about the format, so the kind has to come from the header.
    const ImportTable t = readImportFile(folder.path("bank.s01")).sheets[0];
    EXPECT_EQ(t.kind, ImportTable::Kind::Dbf);
    ASSERT_EQ(t.rows.size(), 2);
    // The remaining record keeps number 2, its position in the file, though it is the first one
    // returned.
    EXPECT_EQ(t.rows[1].line, 2);
    EXPECT_EQ(cellText(t.rows[1].cells[0]), u("Живой"));
}

// ---- bad files ----

TEST(BadFiles, EachGivesAMessageNamingTheFileAndWhatIsWrong) {
    TestFolder folder;
    const QByteArray xlsx = readAll(importFixture(u("employees.xlsx")));
    ASSERT_GT(xlsx.size(), 1000);
    // Bytes changed inside the packed sheet: the first local header naming it, then its data.
    QByteArray corrupt = xlsx;
    const qsizetype sheetAt = corrupt.indexOf("xl/worksheets/sheet1.xml");
    // indexOf gives -1 when the name is absent, and the loop below would then spoil the wrong
    // bytes, so the test stops here instead.
    ASSERT_GT(sheetAt, 0);
    // The part name is 24 characters long, so an offset of 100 lies beyond it. XOR with a nonzero
    // value is sure to change each of the 40 bytes.
    for (qsizetype i = sheetAt + 100; i < sheetAt + 140; ++i) corrupt[i] = char(corrupt[i] ^ 0x5A);
    QByteArray dbf;
    {
        writeDbf(folder.path("full.dbf"), {u("FAM"), u("LS")}, {{u("Иванов"), u("1")}, {u("Петров"), u("2")}},
                 true, 0x26);
        dbf = readAll(folder.path("full.dbf"));
    }
    // The reason depends on both the name and the content. Losing 10 bytes already breaks the
    // 22-byte end record of a ZIP. "old.xls" has a genuine container signature with noise behind
    // it, while "x.xls" lacks even that, hence two texts. "empty.dbf" keeps 32 * 3 + 1 = 97 bytes,
    // the header block, two field descriptors and the terminator, so none of the table's records
    // is left. An empty file and one with only blanks and delimiters are told apart.
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"half.xlsx", xlsx.left(xlsx.size() / 2), "Книга Excel повреждена или обрезана."},
        {"tail-cut.xlsx", xlsx.left(xlsx.size() - 10), "Книга Excel повреждена или обрезана."},
        {"corrupt.xlsx", corrupt, "Книга Excel повреждена или обрезана."},
        {"random.xlsx", randomBytes(4096, 1),
         "Это не книга Excel (.xlsx): файл повреждён, обрезан или другого вида."},
        {"random.txt", randomBytes(4096, 2),
         "Это не список сотрудников: не книга (.xlsx, .ods, .xls), не таблица DBF и не текстовый "
         "файл."},
        {"random.dbf", randomBytes(4096, 3), "Таблица DBF повреждена или обрезана."},
        {"cut.dbf", dbf.left(dbf.size() - 20), "Таблица DBF повреждена или обрезана."},
        {"old.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + randomBytes(500, 4),
         "Это не книга Excel 97–2003 (.xls): в файле нет книги, или он повреждён."},
        {"cut.xls", readAll(bookFixture(u("employees.xls"))).left(3000),
         "Это не книга Excel 97–2003 (.xls): в файле нет книги, или он повреждён."},
        {"secret.xls", readAll(bookFixture(u("employees_password.xls"))),
         "Книга Excel 97–2003 (.xls) защищена паролем, её нельзя прочитать. Откройте её в Excel или "
         "LibreOffice, сохраните без пароля и откройте снова."},
        {"x.xls", "это не книга",
         "Это не книга Excel 97–2003 (.xls): файл повреждён, обрезан или другого вида."},
        {"cut.ods", readAll(bookFixture(u("employees.ods"))).left(4000),
         "Книга OpenDocument (.ods) повреждена или обрезана."},
        {"x.ods", "это не книга",
         "Это не книга OpenDocument (.ods): файл повреждён, обрезан или другого вида."},
        {"empty.txt", QByteArray(), "Файл пуст."},
        {"blank.csv", QByteArray("\r\n ; ;\r\n\r\n"), "В файле нет ни одной строки с данными."},
        {"empty.dbf", dbf.left(32 * 3 + 1) + "\x1A", "Таблица DBF повреждена или обрезана."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.path(u(c.file));
        writeAll(path, c.bytes);
        // Passing both values to one arg() call fills %1 and %2 in a single pass, so a percent
        // sign in a file name could not be mistaken for a placeholder.
        EXPECT_EQ(importErrorOf([&] { readImportFile(path); }),
                  u("Не удалось прочитать файл «%1».\n%2").arg(u(c.file), u(c.reason)));
    }
    // This file was not written to the folder, so the message is about its absence and not its
    // format.
    EXPECT_EQ(importErrorOf([&] { readImportFile(folder.path("нет такого.xlsx")); }),
              u("Не удалось прочитать файл «нет такого.xlsx».\nФайл не найден."));
}

TEST(BadFiles, ABookThatOverrunsTheXlsLibraryIsOnlyDamaged) {
    // This book makes FreeXL read far past a buffer of its own while it converts a string: the
    // library runs in a child process, so the clerk is told the book is damaged and nothing else
    // happens (under the sanitizers the child is stopped at the overrun).
    const QString got = importErrorOf([] { readImportFile(bookFixture(u("freexl-overrun.xls"))); });
    // Either outcome passes, a full read or an error about the .xls format. What matters is that
    // the call returns to this process at all.
    EXPECT_TRUE(got == u("(no error)") || got.contains(u("(.xls)"))) << got.toStdString();
}

TEST(BadFiles, NoTruncationOfAWorkbookReadsAsAWorkbook) {
    const QByteArray xlsx = readAll(importFixture(u("employees.xlsx")));
    // Starts at 0, so empty input is covered as well, and stops short of the full size. A ZIP
    // keeps its directory at the end, so a prefix must not pass for a whole book. The step of 97
    // samples the lengths to keep the test quick.
    for (qsizetype n = 0; n < xlsx.size(); n += 97) {
        SCOPED_TRACE(n);
        EXPECT_NE(importErrorOf([&] { readImportBytes(xlsx.left(n), u("cut.xlsx")); }), u("(no error)"));
    }
}
