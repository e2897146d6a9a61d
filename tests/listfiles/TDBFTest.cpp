// TDBF: the file layout, moving and writing records, field conversions, code pages, share modes.
#include "listfiles/dbf/TDBF.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "support/DbfFixtures.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Checks TDBF from two sides: through its own calls, and by reading the file's bytes from the disk
// at computed offsets. A test usually creates a table with one TDBF, closes it to free the file,
// then opens it again or inspects the raw bytes. Offsets follow one layout: 32 header bytes, 32
// per field, a terminator, then records with a leading flag byte and an end marker. Much turns on
// the pending change: the current record is edited in a buffer that a move or Post writes and
// Close alone drops. The fixture gives each test a new folder and a fixed clock.
class TDBFTest : public ::testing::Test {
protected:
    TestFolder folder;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    QString path = folder.path("t.dbf");

    // Seven "C" fields of width 30, as a bank list has.
    void createSevenC(TDBF& t) {
        // Leaves the table open with a header of 32 + 7 * 32 + 1 = 257 bytes and records of 1 + 7
        // * 30 = 211.
        for (const char* n : {"A", "B", "C", "D", "E", "F", "G"}) t.AddFieldDefs(u(n), dbfCharacter, 30, 0);
        t.SetTableName(path);
        t.CreateTable();
    }
    // Writes each value into a new record of a table of one field, checks that it reads back as
    // given, and returns the bytes each record stores for the field.
    struct Stored {
        const char* value;
        const char* read;
    };
    std::vector<QByteArray> storeEach(const char* name, TDBFFieldType type, int width,
                                      const std::vector<Stored>& values) {
        TDBF t(&clock);
        t.AddFieldDefs(name, type, width, 0);
        t.SetTableName(path);
        t.CreateTable();
        for (const Stored& v : values) {
            SCOPED_TRACE(v.value);
            // Append also writes the pending value of the record before it, so only the last one
            // depends on the Post after the loop.
            t.Append();
            t.SetFieldData(1, QByteArray(v.value));
            EXPECT_EQ(t.GetFieldData(1), u(v.read));
        }
        t.Post();
        t.Close();
        const QByteArray f = readAll(path);
        const int headerSize = 32 + 32 + 1;  // one field descriptor and the terminator
        std::vector<QByteArray> stored;
        // Each record takes width + 1 bytes, and the last + 1 skips its flag byte: for width 8,
        // value 2 starts at 65 + 2 * 9 + 1 = 84.
        for (size_t i = 0; i < values.size(); ++i)
            stored.push_back(f.mid(headerSize + int(i) * (width + 1) + 1, width));
        return stored;
    }
    // A table of n records of one "C" field of width 10, record i holding "r<i>".
    void createNumbered(int n) {
        TDBF t(&clock);
        t.AddFieldDefs("NAME", dbfCharacter, 10, 0);
        t.SetTableName(path);
        t.CreateTable();
        for (int i = 1; i <= n; ++i) {
            t.Append();
            t.SetFieldData(1, QByteArray("r") + QByteArray::number(i));
        }
        t.Post();
        t.Close();
    }
    // Opens the file exclusively, so the caller's own table must be closed first. recNo has to lie
    // between 1 and the record count: First raises an error on an empty table, and Next stays on
    // the last record, so a larger number would never be reached.
    QString field1Of(int recNo) {
        TDBF t(&clock);
        t.SetTableName(path);
        t.Open();
        t.First();
        while (t.RecNo() < recNo) t.Next();
        return t.GetFieldData(1);
    }
};

TEST_F(TDBFTest, SevenCharacterFieldsGiveTheDocumentedLayout) {
    TDBF t(&clock);
    createSevenC(t);
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.FieldCount(), 7);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);
    t.Close();

    QByteArray f = readAll(path);
    ASSERT_EQ(f.size(), 258);
    EXPECT_EQ(f[0], 3);
    EXPECT_EQ(uchar(f[1]), 124);  // 2024 - 1900
    EXPECT_EQ(f[2], 3);
    EXPECT_EQ(f[3], 5);
    EXPECT_EQ(f.mid(4, 4), QByteArray(4, '\0'));
    EXPECT_EQ(uchar(f[8]) | uchar(f[9]) << 8, 257);
    EXPECT_EQ(uchar(f[10]) | uchar(f[11]) << 8, 211);
    EXPECT_EQ(f.mid(12, 20), QByteArray(20, '\0'));  // reserved and language byte
    for (int i = 0; i < 7; ++i) {
        // Descriptor i starts at 32 * (i + 1), after the fixed part. The name fills bytes 0 to 10,
        // padded with zeros; the type letter is at 11, the width at 16 and the decimals at 17.
        QByteArray d = f.mid(32 * (i + 1), 32);
        EXPECT_EQ(d[0], "ABCDEFG"[i]);
        EXPECT_EQ(d.mid(1, 10), QByteArray(10, '\0'));
        EXPECT_EQ(d[11], 'C');
        EXPECT_EQ(d.mid(12, 4), QByteArray(4, '\0'));
        EXPECT_EQ(d[16], 30);
        EXPECT_EQ(d[17], 0);
        EXPECT_EQ(d.mid(18), QByteArray(14, '\0'));
    }
    EXPECT_EQ(f[256], '\x0D');
    EXPECT_EQ(f[257], '\x1A');

    // Close dropped the descriptors but kept the name, so Open reads the fields back from the
    // file.
    t.Open();
    for (int n = 1; n <= 3; ++n) {
        t.Append();
        EXPECT_EQ(t.RecNo(), n);
        EXPECT_EQ(t.RecordCount(), n);
    }
    t.Post();
    f = readAll(path);
    ASSERT_EQ(f.size(), 258 + 211 * 3);
    EXPECT_EQ(f.back(), '\x1A');
    EXPECT_EQ(f[4], 3);
    // The records start at 257, where the end marker stood while the table was empty; the marker
    // moves behind the last record.
    EXPECT_EQ(f.mid(257, 211 * 3), QByteArray(211 * 3, ' '));  // blank records, flag included
}

// The requested size does not always count: a logical field is stored as 1 and a date as 8
// whatever was asked, and a character field drops its decimals. Names go in upper case, cut to ten
// characters, so LONGFIELDNAME becomes LONGFIELDN.
TEST_F(TDBFTest, FieldTypesAreStoredWithTheirWidthsAndDecimals) {
    struct Case {
        const char* name;
        TDBFFieldType type;
        quint8 size, precision;
        char letter;
        int width, decimals;
    } cases[] = {
        {"flag", dbfLogical, 5, 0, 'L', 1, 0},
        {"day", dbfDate, 3, 0, 'D', 8, 0},
        {"rate", dbfFloat, 10, 3, 'F', 10, 3},
        {"sum", dbfNumeric, 12, 2, 'N', 12, 2},
        {"whole", dbfNumeric, 4, 0, 'N', 4, 0},
        {"edge", dbfNumeric, 5, 3, 'N', 5, 3},  // decimals up to the width less two
        {"text", dbfCharacter, 200, 7, 'C', 200, 0},
        {"LONGFIELDNAME", dbfCharacter, 1, 0, 'C', 1, 0},
    };
    TDBF t(&clock);
    for (const Case& c : cases) t.AddFieldDefs(u(c.name), c.type, c.size, c.precision);
    t.SetTableName(path);
    t.CreateTable();
    t.Close();
    QByteArray f = readAll(path);
    int recordLength = 1;
    for (size_t i = 0; i < std::size(cases); ++i) {
        QByteArray d = f.mid(32 * int(i + 1), 32);
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(d.left(11), QByteArray(cases[i].name).toUpper().left(10).leftJustified(11, '\0'));
        EXPECT_EQ(d[11], cases[i].letter);
        EXPECT_EQ(uchar(d[16]), cases[i].width);
        EXPECT_EQ(uchar(d[17]), cases[i].decimals);
        recordLength += cases[i].width;
    }
    EXPECT_EQ(uchar(f[10]) | uchar(f[11]) << 8, recordLength);
}

TEST_F(TDBFTest, NextOnTheLastRecordStaysAndKeepsTheChangePending) {
    // Each of these writes the pending change of the last record; Close alone loses it.
    for (const char* op : {"First", "Last", "Prior", "Post", "Close"}) {
        SCOPED_TRACE(op);
        createNumbered(3);
        TDBF t(&clock);
        t.SetTableName(path);
        t.Open();
        t.Last();
        t.SetFieldData(1, QByteArray("changed"));
        t.Next();
        EXPECT_EQ(t.RecNo(), 3);
        EXPECT_TRUE(t.Modified());
        EXPECT_EQ(t.GetFieldData(1), "changed");
        QString name(op);
        if (name == "First") t.First();
        if (name == "Last") t.Last();
        if (name == "Prior") t.Prior();
        if (name == "Post") t.Post();
        // For Close the change is still pending at this point, so the flag is left out of the
        // check.
        if (name != "Close") {
            EXPECT_FALSE(t.Modified());
        }
        t.Close();
        EXPECT_EQ(field1Of(3), name == "Close" ? "r3" : "changed");
    }
}

TEST_F(TDBFTest, AnAppendedRecordKeepsItsChangePendingAsAnyOther) {
    // A record just appended holds its change till a move or Post writes it; Close alone, or the
    // table going away, leaves it blank.
    for (const char* op : {"First", "Last", "Prior", "Append", "Post", "Close", "destruction"}) {
        SCOPED_TRACE(op);
        const QString name(op);
        createNumbered(2);
        {
            TDBF t(&clock);
            t.SetTableName(path);
            t.Open();
            t.Append();
            t.SetFieldData(1, QByteArray("added"));
            t.Next();  // on the last record: stays, the change pending
            EXPECT_TRUE(t.Modified());
            EXPECT_EQ(t.GetFieldData(1), "added");
            if (name == "First") t.First();
            if (name == "Last") t.Last();
            if (name == "Prior") t.Prior();
            if (name == "Append") t.Append();
            if (name == "Post") {
                t.Post();
                EXPECT_EQ(t.GetFieldData(1), "added");
                // After Post a new edit is pending again; the stored text has to stay "added".
                t.SetFieldData(1, QByteArray("again"));  // not written: Close alone follows
            }
            // For "destruction" the end of the block closes the table; either way the file must be
            // free before field1Of opens it.
            if (name != "destruction") t.Close();
        }
        EXPECT_EQ(field1Of(3), name == "Close" || name == "destruction" ? "" : "added");
        // Append itself adds a record to the file, so its row is there even when the text is
        // dropped: 65 + 3 * 11 + 1 = 99 bytes, or 110 with the second Append.
        EXPECT_EQ(readAll(path).size(), 32 + 32 + 1 + 11 * (name == "Append" ? 4 : 3) + 1);
    }
}

TEST_F(TDBFTest, RecordsAppendedAcrossTheBlocksOfTheCopyLandAsFilled) {
    // 3000 bank list records: some lie across two blocks of the copy of the file, the others in
    // one; every seventh gets a second change after its row is filled.
    const int n = 3000;
    TDBF t(&clock);
    createSevenC(t);
    t.Close();
    QByteArray created = readAll(path);
    // Byte 29 is the language byte. It is patched while the table is closed, so that Open picks it
    // up and text is encoded in code page 866.
    created[29] = char(0x65);  // DOS text, as the list writer marks it
    writeAll(path, created);
    t.Open();
    QByteArray expected;
    for (int i = 1; i <= n; ++i) {
        t.Append();
        // The cells only point to these strings, so both must live until SetRecordData returns.
        const QString number = QString::number(i), name = u("Ёлкин-Щукин %1").arg(i * 7);
        TDBFCell cells[2];
        cells[0].text = &number;
        cells[1].text = &name;
        t.SetRecordData(cells, 2);
        // The flag byte and the two filled fields make 61 bytes; the branches below add the 150 of
        // the other five.
        QByteArray record = " " + number.toLatin1().leftJustified(30) + toCp866(name).leftJustified(30);
        if (i % 7 == 0) {
            t.SetFieldData(7, QByteArray("again"));
            record += QByteArray(4 * 30, ' ') + QByteArray("again").leftJustified(30);
        } else {
            record += QByteArray(5 * 30, ' ');
        }
        ASSERT_EQ(t.GetFieldData(2), name);
        expected += record;
    }
    t.Post();
    t.Close();
    const QByteArray f = readAll(path);
    ASSERT_EQ(f.size(), 257 + n * 211 + 1);
    for (int i = 0; i < n; ++i) ASSERT_EQ(f.mid(257 + i * 211, 211), expected.mid(i * 211, 211)) << i + 1;
    EXPECT_EQ(f.back(), '\x1A');
}

TEST_F(TDBFTest, CloseWithoutPostLosesOnlyTheBufferedChange) {
    createNumbered(3);
    TDBF t(&clock);
    t.SetTableName(path);
    t.Open();
    t.SetFieldData(1, QByteArray("one"));
    t.Next();  // writes record 1
    t.SetFieldData(1, QByteArray("two"));
    t.Close();
    EXPECT_EQ(field1Of(1), "one");
    EXPECT_EQ(field1Of(2), "r2");
}

TEST_F(TDBFTest, PostAndCloseBringWrittenRecordsToTheDisk) {
    TDBF t(&clock);
    t.AddFieldDefs("NAME", dbfCharacter, 10, 0);
    t.SetTableName(path);
    t.CreateTable();
    t.Append();
    t.SetFieldData(1, QByteArray("posted"));
    t.Post();
    QByteArray f = readAll(path);  // while the table is still open
    ASSERT_EQ(f.size(), 32 + 32 + 1 + 11 + 1);
    EXPECT_EQ(f.mid(65, 11), QByteArray(" posted    "));
    EXPECT_EQ(f[4], 1);
}

TEST_F(TDBFTest, SharedModeWritesEveryRecordAtOnce) {
    createNumbered(2);
    TDBF t(&clock);
    t.SetExclusive(false);
    t.SetTableName(path);
    t.Open();
    t.SetFieldData(1, QByteArray("direct"));
    // Moving on writes record 1; in shared mode it goes straight to the disk, with no Post.
    t.Next();
    EXPECT_EQ(readAll(path).mid(32 + 32 + 1 + 1, 6), QByteArray("direct"));

    TDBF other(&clock);  // a second shared opener sees it
    other.SetExclusive(false);
    other.SetTableName(path);
    other.Open();
    EXPECT_EQ(other.GetFieldData(1), "direct");
}

TEST_F(TDBFTest, ManyRecordsRoundTripAcrossTheCopyOfTheFile) {
    // 5000 records of 4000 bytes: more than the component keeps in memory at once.
    const int n = 5000;
    {
        TDBF t(&clock);
        // Widths of 10 + 15 * 255 + 164 plus the flag byte give 4000, the longest record allowed,
        // and 20 MB of records in all.
        t.AddFieldDefs("KEY", dbfCharacter, 10, 0);
        for (int i = 0; i < 15; ++i) t.AddFieldDefs(QString("F%1").arg(i), dbfCharacter, 255, 0);
        t.AddFieldDefs("TAIL", dbfCharacter, 164, 0);
        t.SetTableName(path);
        t.CreateTable();
        ASSERT_EQ(t.FieldCount(), 17);
        for (int i = 1; i <= n; ++i) {
            t.Append();
            t.SetFieldData(1, QByteArray::number(i));
        }
        t.First();
        for (int i = 1; i <= n; ++i) {  // a second pass over every record, as forming does
            t.SetFieldData(17, QByteArray("tail ") + QByteArray::number(i * 7));
            // Next writes each change on its way, except on record 5000, where it stays and leaves
            // the last one to Post.
            t.Next();
        }
        t.Post();
        t.Close();
    }
    QByteArray f = readAll(path);
    const int headerLength = 32 * 17 + 33, recordLength = 4000;
    ASSERT_EQ(f.size(), headerLength + qsizetype(recordLength) * n + 1);
    for (int i : {1, 17, 2500, 4999, n}) {
        QByteArray rec = f.mid(headerLength + qsizetype(recordLength) * (i - 1), recordLength);
        EXPECT_EQ(rec.mid(1, 10).trimmed(), QByteArray::number(i));
        EXPECT_EQ(rec.mid(4000 - 164, 164).trimmed(), "tail " + QByteArray::number(i * 7));
    }
    TDBF t(&clock);
    t.SetTableName(path);
    t.Open();
    ASSERT_EQ(t.RecordCount(), n);
    t.Last();
    EXPECT_EQ(t.GetFieldData(1), QString::number(n));
    for (int i = n - 1; i >= 1; --i) {
        t.Prior();
        ASSERT_EQ(t.GetFieldData(1), QString::number(i));
    }
}

TEST_F(TDBFTest, DatesKeepTwoDigitYearsOnTheDocumentedCentury) {
    // A value goes in as dd.mm.yy and is stored as yyyymmdd. Years up to 50 belong to 20xx and
    // those from 51 on to 19xx, as 31.12.50 and 01.01.51 show on either side of the border; an
    // empty value is stored as eight spaces.
    struct Case {
        const char* value;
        const char* stored;
        const char* read;
    } cases[] = {
        {"01.02.03", "20030201", "01.02.03"}, {"01.02.75", "19750201", "01.02.75"},
        {"31.12.50", "20501231", "31.12.50"}, {"01.01.51", "19510101", "01.01.51"},
        {"29.02.00", "20000229", "29.02.00"}, {"", "        ", ""},
    };
    std::vector<Stored> values;
    for (const Case& c : cases) values.push_back({c.value, c.read});
    const std::vector<QByteArray> stored = storeEach("DAY", dbfDate, 8, values);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(stored[i], QByteArray(cases[i].stored));
}

TEST_F(TDBFTest, NumbersAreStoredWithAPointAndReadWithTheDecimalSeparator) {
    // Values are rounded to the decimals of the field and set against its right edge: 3.14159 with
    // three decimals becomes 3.142 behind three spaces. A point, a comma and an exponent are all
    // accepted, and -0.001 loses its sign once it rounds to zero.
    struct Case {
        TDBFFieldType type;
        quint8 size, precision;
        const char* value;
        const char* stored;
        const char* read;  // Russian locale: decimal comma
    } cases[] = {
        {dbfNumeric, 10, 2, "12.5", "     12.50", "12,50"},
        {dbfNumeric, 10, 2, "12,5", "     12.50", "12,50"},
        {dbfNumeric, 10, 2, "-3", "     -3.00", "-3,00"},
        {dbfNumeric, 6, 2, "-0.001", "  0.00", "0,00"},
        {dbfNumeric, 8, 2, "1.005e2", "  100.50", "100,50"},
        {dbfNumeric, 5, 0, "12345", "12345", "12345"},
        {dbfNumeric, 5, 0, "2.4", "    2", "2"},
        {dbfFloat, 8, 3, "3.14159", "   3.142", "3,142"},
        {dbfFloat, 8, 3, "", "        ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QFile::remove(path);
        TDBF t(&clock);
        t.AddFieldDefs("X", c.type, c.size, c.precision);
        t.SetTableName(path);
        t.CreateTable();
        t.Append();
        t.SetFieldData(1, QByteArray(c.value));
        EXPECT_EQ(t.GetFieldData(1), u(c.read));
        t.Post();
        t.Close();
        EXPECT_EQ(readAll(path).mid(32 + 32 + 1 + 1, c.size), QByteArray(c.stored));
    }
}

TEST_F(TDBFTest, LogicalFieldsTakeWordsWhateverTheirLength) {
    // The field is one byte wide, yet YES passes: the width applies to the letter stored, not to
    // the word given. An unknown word such as "maybe" is stored as a space without an error.
    struct Case {
        const char* value;
        char stored;
        const char* read;
    } cases[] = {
        {"true", 'T', "True"}, {"YES", 'T', "True"}, {"False", 'F', "False"},
        {"no", 'F', "False"},  {"maybe", ' ', ""},   {"", ' ', ""},
    };
    std::vector<Stored> values;
    for (const Case& c : cases) values.push_back({c.value, c.read});
    const std::vector<QByteArray> stored = storeEach("OK", dbfLogical, 1, values);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(stored[i], QByteArray(1, cases[i].stored));

    // Other writers' letters
    writeAll(path, dbfImage({{"OK", 'L', 1}}, {"t", "y", "n", "f", "?"}));
    TDBF t(&clock);
    t.SetTableName(path);
    t.Open();
    QStringList read;
    // The Next after the fifth record stays there, so the loop ends without an error. The unknown
    // letter "?" reads as one space, while the space stored above reads as empty.
    for (int i = 0; i < 5; ++i, t.Next()) read << t.GetFieldData(1);
    EXPECT_EQ(read, QStringList({"True", "True", "False", "False", " "}));
}

TEST_F(TDBFTest, TextFitsItsWidthExactly) {
    TDBF t(&clock);
    createSevenC(t);
    t.Append();
    t.Append();
    QString thirty = u("Константинопольская-Щукина Ёж");
    ASSERT_EQ(thirty.size(), 29);
    // The thirtieth character has to convert to a single byte, or the text would overrun the
    // width.
    thirty += u("№");
    t.SetFieldData(3, ConvertCodePage(thirty));
    t.SetFieldData(4, QByteArray(30, 'x') + "   ");  // trailing spaces do not count
    EXPECT_EQ(errorOf([&] { t.SetFieldData(5, QByteArray(31, 'x')); }),
              u("SetFieldData: Недопустимый размер данных\rРяд: 2, Поле: 5"));
    t.Post();
    t.Close();
    // 257 for the header, 211 for record 1, 1 for the flag and 60 for fields 1 and 2: field 3 of
    // record 2 starts at 529.
    EXPECT_EQ(readAll(path).mid(257 + 211 + 1 + 60, 30), ConvertCodePage(thirty));
}

TEST_F(TDBFTest, TableNameTakesOnlyDbfFiles) {
    // Only the ending of the whole name counts, in any letter case: "adbf" has no point, and in
    // "x.dbf/a" the ending belongs to the folder.
    struct Case {
        QString name;
        bool accepted;
    } cases[] = {
        {folder.path("a.dbf"), true},      {folder.path("A.DBF"), true},    {folder.path("list.Dbf"), true},
        {folder.path("a.txt"), false},     {folder.path("a"), false},       {folder.path("adbf"), false},
        {folder.path("a.dbf.txt"), false}, {folder.path("x.dbf/a"), false},
    };
    for (const Case& c : cases) {
        TDBF t(&clock);
        QString err = errorOf([&] { t.SetTableName(c.name); });
        EXPECT_EQ(err, c.accepted ? u("(no error)") : u("TableName: Недопустимый тип файла"))
            << c.name.toStdString();
        EXPECT_EQ(t.TableName(), c.accepted ? c.name : QString());
    }
}

TEST_F(TDBFTest, CharacterFieldsAreDecodedByTheLanguageByte) {
    const QString text = u("Ёжиков №1 «Щ»");
    // 0x26 and 0x65 select code page 866; the other values tested, 0x00 and 0xC9 among them, are
    // read as 1251.
    struct Case {
        quint8 language;
        bool dos;
    } cases[] = {{0x26, true}, {0x65, true}, {0x57, false}, {0x00, false}, {0xC9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        QByteArray bytes = c.dos ? toCp866(text) : toCp1251(text);
        writeAll(path, dbfImage({{"NAME", 'C', 20}}, {bytes}, c.language));
        TDBF t(&clock);
        t.SetTableName(path);
        t.Open();
        EXPECT_EQ(t.LanguageByte(), c.language);
        // Code page 866 has no angle quotes, so they are stored as plain ones and cannot be
        // restored.
        QString expected = c.dos ? u("Ёжиков №1 \"Щ\"") : text;
        EXPECT_EQ(t.GetFieldData(1), expected);
        // Text set as text goes in the same code page.
        t.SetFieldData(1, expected);
        t.Post();
        t.Close();
        EXPECT_EQ(readAll(path).mid(32 + 32 + 1 + 1, bytes.size()), c.dos ? toCp866(expected) : bytes);
    }
}

// The argument type picks the direction: a QString becomes bytes of code page 866, a QByteArray
// becomes text. Characters that 866 lacks turn into a similar plain sign, such as a straight quote
// or a hyphen, or into "?" as the Japanese ones do.
TEST_F(TDBFTest, ConvertCodePageTakesTheDosCodePageRules) {
    EXPECT_EQ(ConvertCodePage(u("Іван і Ёлка №5")), toCp866(u("Iван i Ёлка №5")));
    EXPECT_EQ(ConvertCodePage(u("«ПАО» – „Банк“")), QByteArray("\"\x8F\x80\x8E\" - \"\x81\xA0\xAD\xAA\""));
    EXPECT_EQ(ConvertCodePage(u("a\u00A0b")), QByteArray("a b"));
    EXPECT_EQ(ConvertCodePage(u("日本")), QByteArray("??"));
    EXPECT_EQ(ConvertCodePage(QString()), QByteArray());
    EXPECT_EQ(ConvertCodePage(toCp866(u("Щёлково №2"))), u("Щёлково №2"));
    // c wraps from 0xFFFF to 0, which ends the loop after every non-zero code has been tried.
    for (char16_t c = 1; c != 0; ++c) {  // every other character as the platform's table has it
        if (c == 0x00A0) continue;
        ASSERT_EQ(ConvertCodePage(QString(QChar(c))), toCp866(QString(QChar(c)))) << int(c);
    }
    // The same in long texts, each character at every place of a run of eight and among
    // letters and digits, which are converted eight at a time.
    QString every;
    // Stops short of 0xFFFF, because a char16_t can never exceed it and <= would loop forever.
    // Each code adds ten characters, so its place within a run of eight shifts from one code to
    // the next.
    for (char16_t c = 0; c < 0xFFFF; ++c) every += u("Ёж9Я") + QChar(c) + u("яА1") + QChar(c) + u("р");
    for (qsizetype from : {0, 1, 3, 7}) {
        const QString text = every.mid(from);
        QByteArray expected = toCp866(text);
        expected.replace('\xFF', ' ');  // the no-break space, the one character that differs
        ASSERT_EQ(ConvertCodePage(text), expected) << from;
    }
    // Lengths below, at and above eight: 1, 4, 8, 9, 14 and 19, so both full runs and leftover
    // characters are covered.
    for (const char* text : {"Ё", "ёлка", "Щербаков", "Щербаков ", "Иванов-Петров9", "0123456789012345678"})
        EXPECT_EQ(ConvertCodePage(u(text)), toCp866(u(text))) << text;
    for (int b = 0x80; b < 0x100; ++b) {  // each byte reads as one character and comes back
        QByteArray one(1, char(b));
        if (b == 0xFF) continue;  // the no-break space comes back as a plain space
        EXPECT_EQ(ConvertCodePage(ConvertCodePage(one)), one) << b;
    }
}

TEST_F(TDBFTest, ExclusiveOpenersShareWithNobody) {
    createNumbered(1);
    const QString busy =
        u("Файл t.dbf невозможно открыть в монопольном\rрежиме, т.к. он уже используется "
          "другой программой");
    struct Case {
        // Two tables can be open together only if both are shared.
        bool first, second, secondOpens;
    } cases[] = {{true, true, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        TDBF a(&clock), b(&clock);
        a.SetExclusive(c.first);
        b.SetExclusive(c.second);
        a.SetTableName(path);
        b.SetTableName(path);
        a.Open();
        EXPECT_EQ(errorOf([&] { b.Open(); }), c.secondOpens ? u("(no error)") : busy);
        EXPECT_EQ(b.Active(), c.secondOpens);
        if (!c.secondOpens) {
            a.Close();
            b.Open();  // free again once the first one closes
            EXPECT_TRUE(b.Active());
        }
    }
}

TEST_F(TDBFTest, CreateTableReplacesAFileButNotOneInUse) {
    createNumbered(4);
    TDBF holder(&clock);
    holder.SetTableName(path);
    holder.Open();
    TDBF t(&clock);
    t.AddFieldDefs("X", dbfCharacter, 5, 0);
    t.SetTableName(path);
    // The check for other users has to come before the file is emptied, or the four records of
    // holder would be lost.
    EXPECT_EQ(errorOf([&] { t.CreateTable(); }),
              u("Файл t.dbf невозможно открыть в монопольном\rрежиме, т.к. он уже используется "
                "другой программой"));
    EXPECT_EQ(holder.RecordCount(), 4);
    holder.Close();
    EXPECT_EQ(readAll(path).size(), 65 + 44 + 1);  // untouched

    t.CreateTable();  // the descriptors survived the refused attempt
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.FieldCount(), 1);
    // 66 bytes, fewer than the 110 before: the old file is cut off, not just overwritten from the
    // start.
    EXPECT_EQ(readAll(path).size(), 32 + 32 + 1 + 1);
}

TEST_F(TDBFTest, CloseForgetsTheTableAndItsDescriptors) {
    TDBF t(&clock);
    createSevenC(t);
    t.Append();
    t.Close();
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.FieldCount(), 0);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);
    // The name survives Close but the descriptors do not, so CreateTable must fail here, and
    // without touching the file, because SetActive(true) then finds the appended record in it.
    EXPECT_EQ(errorOf([&] { t.CreateTable(); }), u("CreateTable: Не заданы описания полей"));
    t.SetActive(true);
    EXPECT_EQ(t.RecordCount(), 1);
    t.Reopen();
    EXPECT_TRUE(t.Active());
    t.SetActive(false);
    EXPECT_FALSE(t.Active());
}

TEST_F(TDBFTest, HeaderDateFollowsTheDayOfTheLastWrite) {
    createNumbered(2);
    clock.set(QDateTime(QDate(2003, 12, 31), QTime(23, 59)));
    TDBF t(&clock);
    t.SetTableName(path);
    t.Open();
    QByteArray before = readAll(path);
    t.First();  // nothing changed: nothing written
    t.Post();   // writes the record and the date
    QByteArray after = readAll(path);
    EXPECT_EQ(uchar(after[1]), 103);
    EXPECT_EQ(after[2], 12);
    EXPECT_EQ(after[3], 31);
    before.replace(1, 3, after.mid(1, 3));
    EXPECT_EQ(after, before);  // only the date changed
}

TEST_F(TDBFTest, AppendKeepsTheHeaderDateTillARecordIsWritten) {
    createNumbered(2);  // on 05.03.2024
    clock.set(QDateTime(QDate(2003, 12, 31), QTime(23, 59)));
    TDBF t(&clock);
    t.SetTableName(path);
    t.Open();
    t.Append();
    // Neither Append nor this Close counts as writing a record for the date: the blank row and the
    // new count reach the file, while the date stays 05.03.2024.
    t.Close();
    QByteArray f = readAll(path);
    EXPECT_EQ(uchar(f[1]), 124);
    EXPECT_EQ(f[2], 3);
    EXPECT_EQ(f[3], 5);
    EXPECT_EQ(f[4], 3);  // the record count did change
    t.Open();
    t.Last();
    t.SetFieldData(1, QByteArray("x"));
    t.Post();
    t.Close();
    f = readAll(path);
    EXPECT_EQ(uchar(f[1]), 103);
    EXPECT_EQ(f[2], 12);
    EXPECT_EQ(f[3], 31);
}

TEST_F(TDBFTest, AChangeWithNoCurrentRecordIsNotWrittenOverTheHeader) {
    TDBF t(&clock);
    createSevenC(t);
    QByteArray created = readAll(path);
    // By the usual formula record 0 would begin at 257 - 211 = 46, inside the descriptors. The
    // value is dropped, and the record appended next must come out blank.
    t.SetFieldData(1, QByteArray("lost"));  // RecNo 0: no record to hold it
    t.Append();
    t.Post();
    t.Close();
    QByteArray f = readAll(path);
    created[4] = 1;  // the record count is all that changed in the header
    EXPECT_EQ(f.left(257), created.left(257));
    EXPECT_EQ(f.mid(257, 211), QByteArray(211, ' '));
}

TEST_F(TDBFTest, FilesOfOtherWritersAreRead) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int fields, records;
    };
    QByteArray longerHeader = dbfImage({{"A", 'C', 3}}, {"abc"});
    // Fields are counted from the header length, not up to the terminator at byte 64: (97 - 33) /
    // 32 = 2.
    longerHeader.insert(65, QByteArray(32, '\0'));  // header of 97 bytes: one more (empty) field
    longerHeader[8] = 97;
    const Case cases[] = {
        {"signature blocks behind the data", dbfImage({{"A", 'C', 3}}, {"abc"}) + "SIGNATURE 0123 BICS", 1,
         1},
        {"no end-of-file marker", dbfImage({{"A", 'C', 3}}, {"abc"}, 0, false), 1, 1},
        {"longer header", longerHeader, 2, 1},
        {"fields shorter than the record",
         [] {
             QByteArray b = dbfImage({{"A", 'C', 3}}, {"abc"});
             // The record is declared as 10 bytes though the flag and field A use 4; the end
             // marker and six spaces fill the file up so that one record fits.
             b[10] = 10;
             return b + QByteArray(6, ' ');
         }(),
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path, c.bytes);
        TDBF t(&clock);
        t.SetTableName(path);
        t.Open();
        EXPECT_EQ(t.FieldCount(), c.fields);
        EXPECT_EQ(t.RecordCount(), c.records);
        EXPECT_EQ(t.GetFieldData(1), "abc");
    }
}

TEST_F(TDBFTest, MalformedFilesAreRefusedCleanly) {
    // The header takes 32 + 2 * 32 + 1 = 97 bytes and each of the two records 1 + 10 + 5 = 16; the
    // patched and cut cases start from this valid image.
    auto image = [] { return dbfImage({{"A", 'C', 10}, {"B", 'N', 5}}, {"first", "second"}); };
    // Overwrites bytes from the offset given: 4 is the record count, 8 the header length, 10 the
    // record length, 32 + 16 and 64 + 16 the widths of A and B.
    auto with = [&](int at, std::initializer_list<int> bytes) {
        QByteArray b = image();
        int i = at;
        for (int v : bytes) b[i++] = char(v);
        return b;
    };
    // Several cases sit just past a limit: 0x0FA1 is 4001, and a width of 6 for B makes 1 + 10 + 6
    // = 17 in a record of 16. The truncated file keeps 5 of the 16 bytes of record 2.
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"shorter than a header", image().left(31)},
        {"record length 0", with(10, {0, 0})},
        {"record length over 4000", with(10, {0xA1, 0x0F})},
        {"header length under 32", with(8, {31, 0})},
        {"header length past the end", with(8, {0xFF, 0xFF})},
        {"more records than the file holds", with(4, {3, 0, 0, 0})},
        {"record count past 32 bits signed", with(4, {0, 0, 0, 0x80})},
        {"a field past the record", with(32 + 16, {200})},
        {"fields together past the record", with(64 + 16, {6})},
        {"truncated records", image().left(97 + 16 + 5)},
        {"random text", QByteArray("This is not a table at all, only some text.\r\n").repeated(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path, c.bytes);
        TDBF t(&clock);
        t.SetTableName(path);
        EXPECT_EQ(errorOf([&] { t.Open(); }), u("ReadHeader: Ошибка чтения заголовка файла"));
        EXPECT_FALSE(t.Active());
        EXPECT_EQ(t.FieldCount(), 0);
        EXPECT_EQ(t.RecordCount(), 0);
        // No descriptor from the refused header may remain, so even field 1 is unknown.
        EXPECT_EQ(errorOf([&] { t.GetFieldData(1); }), u("GetFieldData: Неверный номер поля: 1"));
        EXPECT_EQ(readAll(path), c.bytes);  // nothing written
        writeAll(path, image());            // and the same component opens a sound file afterwards
        t.Open();
        EXPECT_EQ(t.GetFieldData(1), "first");
    }
}

TEST_F(TDBFTest, FormattedNumbersWiderThanTheFieldAreRefused) {
    TDBF t(&clock);
    t.AddFieldDefs("X", dbfFloat, 5, 2);
    t.AddFieldDefs("Y", dbfNumeric, 3, 0);
    t.AddFieldDefs("Z", dbfCharacter, 1, 0);
    t.SetTableName(path);
    t.CreateTable();
    t.Append();
    EXPECT_EQ(errorOf([&] { t.SetFieldData(1, QByteArray("123.4")); }),
              u("SetFieldData: Недопустимый размер данных\rРяд: 1, Поле: 1"));  // "123.40"
    // 1e9 is written out as ten digits for a width of 3, and 1e300 would take 301, so the length
    // has to be checked before anything is stored.
    EXPECT_EQ(errorOf([&] { t.SetFieldData(2, QByteArray("1e9")); }),
              u("SetFieldData: Недопустимый размер данных\rРяд: 1, Поле: 2"));
    EXPECT_EQ(errorOf([&] { t.SetFieldData(2, QByteArray("1e300")); }),
              u("SetFieldData: Недопустимый размер данных\rРяд: 1, Поле: 2"));
    t.SetFieldData(3, QByteArray("z"));
    t.Post();
    // The header takes 32 + 3 * 32 + 1 = 129 bytes, then comes the flag; the refused values leave
    // X and Y as 5 + 3 spaces.
    EXPECT_EQ(readAll(path).mid(129 + 1, 9), QByteArray("        z"));  // neighbours untouched
}

}  // namespace

TEST_F(TDBFTest, SetRecordDataSetsWhatSetFieldDataSetsFieldByField) {
    // Each row of cells into a one-record table both ways; the same message (or none) and, after
    // Post, the same file.
    const QString dosName = u("Ёжиков"), spaced = u("ab  \u00A0 "), ten = u("Щукина-Ёж!"),
                  eleven = u("Щукина-Ёжик"), tab = u("x\t");
    // The cell holds a pointer to the text, so T may only be given strings that live on, such as
    // the constants above.
    auto T = [](const QString& text) {
        TDBFCell c;
        c.text = &text;
        return c;
    };
    auto B = [](const char* bytes) {
        TDBFCell c;
        c.bytes = bytes;
        return c;
    };
    const std::vector<RawField> fields = {{"A", 'C', 6}, {"B", 'C', 10}, {"N", 'N', 8, 2}, {"C", 'C', 5}};
    // A row may have fewer cells than there are fields; five cells for four fields fail at number
    // 5.
    struct Case {
        std::vector<TDBFCell> cells;
        const char* error;
    } cases[] = {
        {{T(dosName), T(ten), B("12.5"), B("abc  ")}, "(no error)"},
        {{T(spaced), T(tab), B(""), T(spaced)}, "(no error)"},
        {{B("x"), T(eleven), B("1")}, "SetFieldData: Недопустимый размер данных\rРяд: 1, Поле: 2"},
        {{T(dosName), T(ten), B("1"), B("abcdef")},
         "SetFieldData: Недопустимый размер данных\rРяд: 1, Поле: 4"},
        {{T(dosName), B("y"), B("1x")}, "SetFieldData: Ошибка данных - Ряд: 1, Поле: 3"},
        {{T(dosName), T(ten), B("2"), T(tab), T(tab)}, "SetFieldData: Неверный номер поля: 5"},
    };
    const QString byFields = folder.path("fields.dbf"), byRecord = folder.path("record.dbf");
    for (quint8 language : {quint8(0x65), quint8(0x00)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(language) << " " << c.error);
            // The record starts full of dots, so a field left unset, or a value not padded to its
            // width, shows in the file.
            for (const QString& p : {byFields, byRecord})
                writeAll(p, dbfImage(fields, {QByteArray(6 + 10 + 8 + 5, '.')}, language));
            TDBF one(&clock), all(&clock);
            one.SetTableName(byFields);
            one.Open();
            all.SetTableName(byRecord);
            all.Open();
            // The loop stops at the first field that fails, with the earlier ones already set;
            // SetRecordData has to leave its record in the same state.
            const QString oneError = errorOf([&] {
                for (size_t i = 0; i < c.cells.size(); ++i) {
                    const TDBFCell& cell = c.cells[i];
                    if (cell.text)
                        one.SetFieldData(int(i) + 1, *cell.text);
                    else
                        one.SetFieldData(int(i) + 1,
                                         QByteArray(cell.bytes.data(), qsizetype(cell.bytes.size())));
                }
            });
            EXPECT_EQ(errorOf([&] { all.SetRecordData(c.cells.data(), int(c.cells.size())); }), oneError);
            EXPECT_EQ(oneError, u(c.error));
            EXPECT_EQ(all.Modified(), one.Modified());
            one.Post();
            all.Post();
            one.Close();
            all.Close();
            EXPECT_EQ(readAll(byRecord), readAll(byFields));
        }
    }
}
