// Every message TDBF raises, each from the situation that causes it, and the state it leaves.
#include "listfiles/dbf/TDBF.h"
#include "platform/Text.h"
#include "support/DbfFixtures.h"
#include "support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Drives TDBF into each failure in a table of cases and compares the message raised with the exact
// expected text; two more tests check that a failed write or read leaves the table usable. Each
// case pairs a message with a function that receives a new Env: a temporary folder, a fixed clock
// and one unopened TDBF. It builds a file through that Env where it needs one and makes the
// failing call last. The size limits rest on the file layout: a 65-byte header for a single field,
// records of the field width plus one, and one end marker byte.
struct Env {
    TestFolder folder;
    // The clock stands before t because t is built with its address, and members are destroyed in
    // reverse, so the clock outlives the table.
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    QString path = folder.path("list.dbf");
    TDBF t{&clock};

    // A closed table of n records of one "C" field of width 10.
    void table(int n) {
        // A separate TDBF writes the file, so t still has no name, fields or mode set when a case
        // takes over. Post runs even for n = 0 and has to pass without an error there, or the
        // cases built on open(0) would report the wrong message.
        TDBF w(&clock);
        w.AddFieldDefs("NAME", dbfCharacter, 10, 0);
        w.SetTableName(path);
        w.CreateTable();
        for (int i = 0; i < n; ++i) w.Append();
        w.Post();
        w.Close();
    }
    void open(int n) {
        table(n);
        t.SetTableName(path);
        t.Open();
    }
    // A new table of one field, left open with n blank records appended.
    void created(const char* name, TDBFFieldType type, int width, int decimals, int n) {
        t.AddFieldDefs(name, type, width, decimals);
        t.SetTableName(path);
        t.CreateTable();
        for (int i = 0; i < n; ++i) t.Append();
    }
};

struct Case {
    const char* message;
    std::function<void(Env&)> run;
};

const QString kBusy =
    u("Файл list.dbf невозможно открыть в монопольном\rрежиме, т.к. он уже используется "
      "другой программой");

const Case kCases[] = {
    {"TableName: Это свойство нельзя изменять, если файл открыт",
     [](Env& e) {
         e.open(0);
         e.t.SetTableName(e.folder.path("other.dbf"));
     }},
    {"TableName: Недопустимый тип файла", [](Env& e) { e.t.SetTableName(e.folder.path("list.txt")); }},
    {"Exclusive: Это свойство нельзя изменять, если файл открыт",
     [](Env& e) {
         e.open(0);
         e.t.SetExclusive(false);
     }},
    {"AddFieldDefs: В открытом файле нельзя изменять описания полей",
     [](Env& e) {
         e.open(0);
         e.t.AddFieldDefs("X", dbfCharacter, 1, 0);
     }},
    {"AddFieldDefs: Недопустимый размер поля", [](Env& e) { e.t.AddFieldDefs("X", dbfLogical, 0, 0); }},
    {"AddFieldDefs: Недопустимый размер поля",  // a record over 4000 bytes
     [](Env& e) {
         // Fifteen fields give 1 + 15 * 250 = 3751 bytes, flag byte included; the sixteenth would
         // make 4001.
         for (int i = 0; i < 16; ++i) e.t.AddFieldDefs("X", dbfCharacter, 250, 0);
     }},
    {"AddFieldDefs: Недопустимое значение FldPrecision",
     [](Env& e) { e.t.AddFieldDefs("X", dbfNumeric, 5, 4); }},
    {"AddFieldDefs: Недопустимое значение FldPrecision",
     [](Env& e) { e.t.AddFieldDefs("X", dbfFloat, 1, 1); }},
    {"AddFieldDefs: Недопустимый тип поля", [](Env& e) { e.t.AddFieldDefs("X", TDBFFieldType(7), 1, 0); }},
    {"CreateTable: Необходимо закрыть открытый файл",
     [](Env& e) {
         e.open(0);
         e.t.CreateTable();
     }},
    {"CreateTable: Необходимо указать имя файла",
     [](Env& e) {
         e.t.AddFieldDefs("X", dbfCharacter, 1, 0);
         e.t.CreateTable();
     }},
    {"CreateTable: Не заданы описания полей",
     [](Env& e) {
         e.t.SetTableName(e.path);
         e.t.CreateTable();
     }},
    {"CreateTable: Невозможно создать файл {folder}no/list.dbf",
     [](Env& e) {
         e.t.AddFieldDefs("X", dbfCharacter, 1, 0);
         e.t.SetTableName(e.folder.path("no/list.dbf"));
         e.t.CreateTable();
     }},
    {"WriteHeader: Ошибка сохранения заголовка файла",
     [](Env& e) {
         e.t.AddFieldDefs("X", dbfCharacter, 1, 0);
         e.t.SetTableName(e.path);
         // The limit is set after the name and the field are in place, so it bears on CreateTable
         // alone. At 40 bytes it falls inside the 65-byte header.
         FileSizeLimit limit(40);
         e.t.CreateTable();
     }},
    {"CreateTable: Ошибка записи EOF",
     [](Env& e) {
         e.t.AddFieldDefs("X", dbfCharacter, 1, 0);
         e.t.SetTableName(e.path);
         FileSizeLimit limit(65);  // the header fits, the end marker does not
         e.t.CreateTable();
     }},
    {"Open: Необходимо закрыть открытый файл",
     [](Env& e) {
         e.open(0);
         e.t.Open();
     }},
    {"Open: Не найден файл {folder}list.dbf",
     [](Env& e) {
         e.t.SetTableName(e.path);
         e.t.Open();
     }},
    {"{busy}",
     [](Env& e) {
         e.open(0);
         TDBF other(&e.clock);
         other.SetTableName(e.path);
         other.Open();
     }},
    {"Close: Файл не открыт", [](Env& e) { e.t.Close(); }},
    {"First: В файле нет записей",
     [](Env& e) {
         e.open(0);
         e.t.First();
     }},
    {"Last: В файле нет записей",
     [](Env& e) {
         e.open(0);
         e.t.Last();
     }},
    {"Next: В файле нет записей",
     [](Env& e) {
         e.open(0);
         e.t.Next();
     }},
    {"Prior: В файле нет записей", [](Env& e) { e.t.Prior(); }},
    {"Append: Ошибка сохранения записи", [](Env& e) { e.t.Append(); }},
    {"Append: Ошибка сохранения записи",
     [](Env& e) {
         e.table(1);
         e.t.SetExclusive(false);  // every write goes to the disk at once
         e.t.SetTableName(e.path);
         e.t.Open();
         // The file already has 65 + 11 + 1 = 77 bytes, so the limit leaves no room for a second
         // record, which would need 88.
         FileSizeLimit limit(77);
         e.t.Append();
     }},
    {"GetFieldData: Неверный номер поля: 0",
     [](Env& e) {
         e.open(1);
         e.t.GetFieldData(0);
     }},
    {"GetFieldData: Неверный номер поля: 2",
     [](Env& e) {
         e.open(1);
         e.t.GetFieldData(2);
     }},
    {"SetFieldData: Неверный номер поля: -1",
     [](Env& e) {
         e.open(1);
         e.t.SetFieldData(-1, QByteArray("x"));
     }},
    {"SetFieldData: Неверный номер поля: 2",
     [](Env& e) {
         e.open(1);
         e.t.SetFieldData(2, QByteArray("x"));
     }},
    {"SetFieldData: Недопустимый размер данных\rРяд: 1, Поле: 1",
     [](Env& e) {
         e.open(1);
         e.t.SetFieldData(1, QByteArray("12345678901"));
     }},
    {"SetFieldData: Ошибка данных - Ряд: 2, Поле: 1",
     [](Env& e) {
         e.created("N", dbfNumeric, 8, 2, 2);
         e.t.SetFieldData(1, QByteArray("12a"));
     }},
    {"SetFieldData: Ошибка данных - Ряд: 1, Поле: 1",
     [](Env& e) {
         // 31 February fits the dd.mm.yy pattern but is no real day; the next case has a real day
         // in the wrong pattern.
         e.created("D", dbfDate, 8, 0, 1);
         e.t.SetFieldData(1, QByteArray("31.02.03"));
     }},
    {"SetFieldData: Ошибка данных - Ряд: 1, Поле: 1",
     [](Env& e) {
         e.created("D", dbfDate, 8, 0, 1);
         e.t.SetFieldData(1, QByteArray("1.2.2003"));
     }},
    {"ReadHeader: Ошибка чтения заголовка файла",
     [](Env& e) {
         writeAll(e.path, QByteArray(20, '\x03'));
         e.t.SetTableName(e.path);
         e.t.Open();
     }},
    {"ReadRecord: Ошибка чтения записи",  // the file shrank under the table
     [](Env& e) {
         e.open(100000);  // 1.1 MB: the last records lie beyond the blocks read at Open
         // Record 100000 starts at 65 + 99999 * 11 = 1100054, far beyond the 1000 bytes that
         // remain.
         QFile(e.path).resize(1000);
         e.t.Last();
     }},
    {"WriteRecord: Ошибка сохранения записи",
     [](Env& e) {
         e.open(1);
         e.t.Append();
         // Set only once Append is through, so Post is the call that fails: the file with two
         // records takes 65 + 22 + 1 = 88 bytes.
         FileSizeLimit limit(80);
         e.t.Post();
     }},
    {"WriteRecord: Ошибка сохранения записи",
     [](Env& e) {
         e.open(1);
         e.t.Append();
         FileSizeLimit limit(80);
         e.t.Close();
     }},
    {"SetDbfDate: Неверное значение даты",
     [](Env& e) {
         e.open(1);
         // A default QDateTime is invalid, so there is no date to put in the header when Post
         // needs one.
         e.clock.set(QDateTime());
         e.t.Post();
     }},
    {"SetDbfDate: Ошибка записи в заголовок файла",
     [](Env& e) {
         e.table(1);
         // The file was stamped on the 5th; moving to the 6th makes the stored date differ, so
         // Post has to write it. The limit of one byte then shuts out the date, which starts at
         // byte 1.
         e.clock.set(QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
         e.t.SetExclusive(false);
         e.t.SetTableName(e.path);
         e.t.Open();
         FileSizeLimit limit(1);
         e.t.Post();
     }},
};

TEST(TDBFErrors, EachFailureRaisesItsOwnMessage) {
    for (const Case& c : kCases) {
        Env e;
        QString expected = u(c.message).replace("{folder}", e.folder.dir()).replace("{busy}", kBusy);
        SCOPED_TRACE(expected.toStdString());
        QString got = errorOf([&] { c.run(e); });
        EXPECT_EQ(got, expected);
    }
}

TEST(TDBFErrors, AFailedWriteLeavesTheTableOpenAsItWas) {
    Env e;
    e.open(2);
    e.t.Last();
    e.t.SetFieldData(1, QByteArray("kept"));
    // Moving off record 2 hands its change to the in-memory copy; the disk sees nothing yet, so
    // the failure comes only at Close.
    e.t.First();
    {
        FileSizeLimit limit(10);
        EXPECT_EQ(errorOf([&] { e.t.Close(); }), u("WriteRecord: Ошибка сохранения записи"));
    }
    EXPECT_TRUE(e.t.Active());
    EXPECT_EQ(e.t.RecNo(), 1);
    e.t.Post();  // once the disk takes it again, nothing was lost
    e.t.Close();
    // Header of 65, record 1 of 11 and the flag byte of record 2: its text starts at byte 77.
    EXPECT_EQ(readAll(e.path).mid(65 + 11 + 1, 4), QByteArray("kept"));
}

TEST(TDBFErrors, AFailedReadKeepsTheCurrentRecord) {
    Env e;
    e.open(100000);  // 1.1 MB: the last records lie beyond the blocks read at Open
    e.t.SetFieldData(1, QByteArray("first"));
    // The change to record 1 has not been posted here, so after the failed move both the row
    // number and the changed text must still be there.
    QFile(e.path).resize(1000);
    EXPECT_EQ(errorOf([&] { e.t.Last(); }), u("ReadRecord: Ошибка чтения записи"));
    EXPECT_EQ(e.t.RecNo(), 1);
    EXPECT_EQ(e.t.GetFieldData(1), "first");
}

}  // namespace
