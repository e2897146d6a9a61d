// The process killed in the middle of forming or compaction: afterwards the folder holds the old
// list or the new one, never a partial one, and baza.mdb is whole with every row.
#include "app/TForm1.h"
#include "listfiles/BankListFile.h"
#include "platform/Platform.h"
#include "program/Program.h"
#include "store/TDataStore.h"
#include "support/StrictDoubles.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zorvik;
using zorvik::test::StrictPlatform;
using zorvik::test::TestFolder;

namespace {

QString child() { return QString::fromLocal8Bit(qgetenv("ZORVIK_BINARY_DIR")) + "/bin/fault_child"; }

// Starts the child, lets it work for the given time after it is ready, then kills it.
void runAndKill(const QString& mode, const QString& folder, int ms) {
    QProcess p;
    p.start(child(), {mode, folder});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForReadyRead(20000)) << "child never got ready";
    QThread::msleep(ms);
    p.kill();
    p.waitForFinished(10000);
}

QString integrity(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString result = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

}  // namespace

TEST(KilledMidway, FormingLeavesTheOldListOrTheNewOne) {
    for (int ms : {0, 3, 7, 13, 29, 61}) {
        TestFolder t;
        QDir().mkpath(t.path("ZELVO"));
        runAndKill("form", t.dir(), ms);
        const QStringList lists = QDir(t.path("ZELVO")).entryList({"*.dbf"}, QDir::Files);
        ASSERT_LE(lists.size(), 1) << ms;
        if (lists.isEmpty()) continue;  // killed before the first list was complete
        ASSERT_EQ(lists[0], "f0001001.dbf");
        BankListInfo info = readBankList(t.path("ZELVO/f0001001.dbf"));
        EXPECT_TRUE(info.employeeCount == 20 || info.employeeCount == 21)
            << ms << " ms: " << info.employeeCount;
        EXPECT_EQ(QFileInfo(t.path("ZELVO/f0001001.dbf")).size(), 258 + 211 * (7 + info.employeeCount)) << ms;
        EXPECT_EQ(info.employees.back()[2], QString::fromUtf8("Ёжиков")) << ms;
    }
}

TEST(KilledMidway, CompactionLeavesAWholeDatabase) {
    TestFolder t;
    {
        TDataStore s(t.path("baza.mdb"));
        s.Open();
        TTableView& v = s.BookName();
        v.BeginBatch();
        for (int i = 0; i < 2000; ++i) {
            v.Insert();
            v.SetValue(QString::fromUtf8("Фамилия"), QString::fromUtf8("Петров%1").arg(i));
            v.SetValue(QString::fromUtf8("Номер счёта"), QString::number(i));
            v.Post();
        }
        v.EndBatch();
    }
    for (int ms : {0, 5, 11, 23, 47, 95, 190}) {
        runAndKill("compact", t.dir(), ms);
        ASSERT_TRUE(QFileInfo::exists(t.path("baza.mdb"))) << ms;
        EXPECT_EQ(integrity(t.path("baza.mdb")), "ok") << ms;
        TDataStore s(t.path("baza.mdb"));
        ASSERT_NO_THROW(s.Open()) << ms;
        EXPECT_EQ(s.BookName().RecordCount(), 2000) << ms;
    }
    EXPECT_FALSE(QDir(t.path("BACKUP")).entryList({"*.mdb"}, QDir::Files).isEmpty());  // it did compact
}

// Killed while the amount window of "Добавить всех" waits, the program has lost none of the
// amounts typed before it, and the database is whole.
TEST(KilledMidway, AddAllKeepsEveryAmountTypedBeforeTheWindowThatWaits) {
    TestFolder t;
    {
        TDataStore s(t.path("baza.mdb"));
        s.Open();
        QVector<TEmployeeRec> rows;
        for (int i = 1; i <= 5; ++i)
            rows.push_back({QString::fromUtf8("Сотрудник%1").arg(i), QString::fromUtf8("Иван"),
                            QString::fromUtf8("Иванович"), QString(),
                            QString("4081781000000000000%1").arg(i)});
        s.InsertEmployees(rows);
    }
    runAndKill("add-all", t.dir(), 0);
    TDataStore s(t.path("baza.mdb"));
    ASSERT_NO_THROW(s.Open());
    TTableView& z = s.Zarplata();
    z.SetSort(QString::fromUtf8("Фамилия ASC"));
    QStringList kept;
    for (int i = 1; i <= z.RecordCount(); ++i) {
        z.MoveTo(i);
        kept << z.Text(QString::fromUtf8("Фамилия")) + "=" +
                    QString::number(z.Number(QString::fromUtf8("Сумма")));
    }
    EXPECT_EQ(kept,
              QStringList({QString::fromUtf8("Сотрудник1=1001.25"), QString::fromUtf8("Сотрудник2=1002.25"),
                           QString::fromUtf8("Сотрудник3=1003.25")}));
    s.Close();
    EXPECT_EQ(integrity(t.path("baza.mdb")), "ok");
}

// Killed in the middle of forming, the program leaves its temporary list; the next start removes
// it (and only what has our temporaries' names), while the list already there stays as it was.
// A copy that cannot start because another one holds the folder removes nothing.
TEST(KilledMidway, TheNextStartRemovesTheTemporaryOfAKilledForming) {
    TestFolder t;
    QDir().mkpath(t.path("ZELVO"));
    writeBankList(t.path("ZELVO/f0001001.dbf"),
                  [] {
                      BankListHeader h;
                      h.bankName = "Bank";
                      h.kindCode = "01";
                      return h;
                  }(),
                  {});
    const QByteArray old = t.read("ZELVO/f0001001.dbf");
    t.write("ZELVO/.~notes.dbf", "the clerk's own");
    t.write("ZELVO/f0001001.dbf.bak", "the clerk's own");
    {
        QProcess p;
        p.start(child(), {"form-stuck", t.dir()});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(p.waitForReadyRead(20000)) << "child never got stuck";
        p.kill();
        p.waitForFinished(10000);
    }
    const QStringList temps =
        QDir(t.path("ZELVO")).entryList({".~f0001001-*.dbf"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(temps.size(), 1);

    {
        StrictPlatform first(ProgramFolder(t.dir()));
        Program running(first.platform());
        EXPECT_FALSE(t.exists("ZELVO/" + temps[0]));
        // While this copy runs (its own forming may be writing one), a second copy that cannot
        // start because the folder is held removes nothing.
        t.write("ZELVO/.~f0001002-AbC123.dbf", "being written");
        StrictPlatform second(ProgramFolder(t.dir()));
        EXPECT_THROW(Program(second.platform()), DataStoreError);
        EXPECT_TRUE(t.exists("ZELVO/.~f0001002-AbC123.dbf"));
    }
    EXPECT_EQ(t.read("ZELVO/f0001001.dbf"), old);
    EXPECT_TRUE(t.exists("ZELVO/.~notes.dbf"));
    EXPECT_TRUE(t.exists("ZELVO/f0001001.dbf.bak"));
}

// Killed after adding an employee in front of the list, before anything read the numbers: every
// row added is in the file, and the next start shows 1..N and writes them when the program closes.
TEST(KilledMidway, NumbersKeptBackFromTheFileAreRightAfterTheNextStart) {
    TestFolder t;
    runAndKill("add-stuck", t.dir(), 0);
    auto fileNumbers = [&] {
        return zorvik::test::queryFile(
            t.path("baza.mdb"),
            QString::fromUtf8(
                "SELECT \"Фамилия\" || '=' || ifnull(\"№ п/п\", '') FROM \"Зарплата\" ORDER BY 1"));
    };
    EXPECT_EQ(integrity(t.path("baza.mdb")), "ok");
    // What the kill left: the rows, with the numbers of the backup copy made before the last one.
    EXPECT_EQ(fileNumbers(),
              QStringList({QString::fromUtf8("Антонов="), QString::fromUtf8("Борисов=1"),
                           QString::fromUtf8("Васильев=2"), QString::fromUtf8("Григорьев=3")}));
    const QStringList right = {QString::fromUtf8("Антонов=1"), QString::fromUtf8("Борисов=2"),
                               QString::fromUtf8("Васильев=3"), QString::fromUtf8("Григорьев=4")};
    {
        ScriptedPlatform sp(ProgramFolder(t.dir()));
        Program program(sp.platform());
        TTableView& z = program.form1().Zarplata();
        QStringList shown;
        for (int i = 0; i < z.RecordCount(); ++i)
            shown << z.valueAt(i, 1).toString() + "=" +
                         z.valueAt(i, z.FieldIndex(QString::fromUtf8("№ п/п"))).toString();
        EXPECT_EQ(shown, right);
    }
    EXPECT_EQ(fileNumbers(), right);
}
